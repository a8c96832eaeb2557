#pragma once
// Dialog presenters over the headless window: the services answer questions from a
// queue and record them; messages land in the window's services. Header-only.

#include "dialogs/DialogServices.h"
#include "support/HeadlessUi.h"

#include <QStringList>

#include <deque>
#include <utility>

class THeadlessDialogServices : public TDialogServices {
public:
    explicit THeadlessDialogServices(THeadlessWindow& window) : W(window) {}

    TPage* Page() override { return HasPage ? &W.Page : nullptr; }
    THistory& History() override { return W.History; }
    void ShowMessage(const QString& text) override { W.Ui.ShowMessage(text); }
    bool AskOkCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        if (Answers.empty())
            return false;
        const bool ok = Answers.front();
        Answers.pop_front();
        return ok;
    }
    void D2D3Switch(TD2D3ViewMode mode) override
    {
        Switches << int(mode);
        W.View.D2D3Switch(mode);
    }

    THeadlessWindow& W;
    bool HasPage = true;
    std::deque<bool> Answers; // empty: Cancel
    QStringList Questions;
    QList<int> Switches;
};

// A page a test builds for the dialogs: objects join it through Add, and Store leaves it as
// a file saved a moment ago leaves it (drawn, the undo history started anew at "保存",
// neither the document nor the page modified).
struct THeadlessDialogPage {
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        W.Page.Add(obj);
        return obj;
    }
    void Store()
    {
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.History.Clear(QStringLiteral("保存"));
        W.Doc.Modified = false;
        W.Page.Modified = false;
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};
