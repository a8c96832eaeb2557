#pragma once
// The picture dialog ("图片编辑"): the horizontal and vertical scale of a picture in percent,
// with the aspect ratio locked or not, its mirroring, and its binding to a point or a plane
// of the selection. Every change acts on the picture at once; "确定" records the undo note
// "调整图片大小" and closes, and closing otherwise keeps the changes as a step of the same note.
//
// Binding to a point keeps the picture where it stands: its offset from the point is taken
// in the stored unit (1/54 of a world unit at the current zoom).

#include "dialogs/Dialog.h"

class TDImg;

struct TPictureDialogState {
    // "水平缩放%" and "竖直缩放%".
    int Horizontal = 100;
    int Vertical = 100;
    // "锁定纵横比".
    bool Lock = true;
    // "水平翻转", "竖直翻转".
    bool MirrorU = false;
    bool MirrorV = false;
    // The bound object's name, or "无绑定".
    QString BindName;
};

class TPictureDialog : public TDialogPresenter {
public:
    using TDialogPresenter::TDialogPresenter;

    static const QString NoBinding;
    static const QString BindMessage;

    // Loads the state from the picture.
    void Show(TDImg* img);
    // The picture while it is on the live page.
    TDImg* Img() const;

    // The spin edits and the mirror boxes: each acts at once.
    void SetHorizontal(int percent);
    void SetVertical(int percent);
    void SetMirrorU(bool on);
    void SetMirrorV(bool on);
    // "绑定点或面": the first selected point, else the first selected plane; the message
    // without either. "解除绑定".
    void Bind();
    void Unbind();
    // "确定".
    void Ok();
    // False (and closed) once the picture has gone.
    bool Refresh();

    TPictureDialogState State;

protected:
    QString KeptNote() const override;

private:
    void Redraw(TDImg& img);

    TShapeRef<TDImg> FImg;
};
