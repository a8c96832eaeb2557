#pragma once
// The circle dialog ("编辑" + the circle's name): edits a circle or arc in place. The
// angle, inner-radius, radius and turn fields are formula texts (degrees) that the circle
// evaluates itself; each opens the formula builder. The fill and the bindings of the
// normal and of the up direction act at once; "应用" applies the rest without closing and
// without an undo step, "确定" applies it, records "修改圆" + name and closes. Closing
// otherwise keeps what was changed as one undo step of the same note. Every field is
// checked and parsed before anything is applied, so a refused commit changes nothing.

#include "dialogs/Dialog.h"

#include <QStringList>

class TDCircle;

// The commit path: the kind of circle the dialog was opened on.
enum class TCircleDialogClass { Circle1P, Circle2P, Circle3P, CircleRotate };

struct TCircleDialogState {
    TCircleDialogClass AClass = TCircleDialogClass::Circle1P;
    QString Caption;
    TTextFieldPtr EditCenterAng = std::make_shared<TTextField>();
    TTextFieldPtr EditStarAng = std::make_shared<TTextField>();
    TTextFieldPtr EditInnerRadius = std::make_shared<TTextField>();
    TTextFieldPtr EditFormuR = std::make_shared<TTextField>();
    TTextFieldPtr TurnAngEdit = std::make_shared<TTextField>();
    // "自动" beside the central angle.
    bool CenterAngAuto = false;
    // The normal: "定值法向量" (false) with its three components, or "以线段为法向量".
    bool NormalIsLine = false;
    QString xDir, yDir, zDir;
    QString DirLineText;
    QString UpText;
    QString PointCountText = QStringLiteral("50");
    bool PointCountAuto = true;
    bool Fill = false;

    // What is shown.
    bool AnglePanel = true;
    bool RadiusPanel = true;
    bool TwoPointPanel = false;
    bool CenterAngAutoVisible = false;
    bool CenterAngEnabled = true;
    bool REnabled = true;
    QString TurnHint;
};

class TCircleDialog : public TDialogPresenter {
public:
    explicit TCircleDialog(TDialogServices& services) : TDialogPresenter(services) {}

    static const QStringList& SampleCounts();
    // The hint of every angle field.
    static const QString& AngleHint();

    // The entry for the circle's kind (centre and radius, centre and point, three points
    // or the circle of a solid of revolution); nothing happens for null.
    void ShowCircle(TDCircle* circle);

    // Immediate actions on the circle.
    void SetFill(bool fill);
    void SetCenterAngAuto(bool on);
    void DefaultNormal();
    void BindNormal();
    void BindUp();
    void UnbindUp();
    // The field and free variable (none) a builder button opens the formula builder with.
    std::pair<TTextFieldPtr, QString> BuilderFor(const TTextFieldPtr& field) const
    {
        return {field, QString()};
    }

    // "应用" (close false) and "确定" (close true): false when a check refused.
    bool Commit(bool close);
    void Cancel() { Close(); }
    bool Refresh();

    TDCircle* Circle() const;

    TCircleDialogState State;

protected:
    QString KeptNote() const override;

private:
    void ShowNormalSources();
    TShapeRef<TDCircle> FCircle;
    // The normal's fields as shown (rounded): the stored normal stays unless they change.
    QString FShownDir[3];
};
