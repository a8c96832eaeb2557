#pragma once
// What a menu command works on: the live page and its document, the undo history, the
// view, the message and question services, the mouse's state and the dialog host. The
// main window builds one context for its lifetime; tests build one over a headless page.
//
// The page and the document exist together: the main window frees both when it closes
// with the save question answered (or nothing to save), and from then on the context
// has no document. Every command that needs one does nothing then.

#include <cassert>

class TDialogHost;
class TDocument;
class THistory;
class TMouseInteraction;
class TPage;
class TSceneViewContext;
class TUiServices;

class TCommandContext {
public:
    TCommandContext(TSceneViewContext& view, THistory& history, TUiServices& ui,
                    TMouseInteraction& mouse, TDialogHost& dialogs)
        : FView(view), FHistory(history), FUi(ui), FMouse(mouse), FDialogs(dialogs)
    {
    }
    TCommandContext(const TCommandContext&) = delete;
    TCommandContext& operator=(const TCommandContext&) = delete;

    // The live page and its document, both or neither (null: no document any more).
    void SetDocument(TPage* page, TDocument* document)
    {
        assert((page == nullptr) == (document == nullptr));
        FPage = page;
        FDocument = document;
    }
    bool HasDocument() const { return FDocument != nullptr; }
    // Only while HasDocument().
    TPage& Page() const
    {
        assert(FPage);
        return *FPage;
    }
    TDocument& Document() const
    {
        assert(FDocument);
        return *FDocument;
    }

    THistory& History() const { return FHistory; }
    // The view: camera, grid, view modes, navigation speed and the frame clock.
    TSceneViewContext& View() const { return FView; }
    // Messages, the Yes/No/Cancel question, the save dialog and the caption.
    TUiServices& Ui() const { return FUi; }
    // The mouse: the hovered and picked objects and an unfinished construction.
    TMouseInteraction& Mouse() const { return FMouse; }
    TDialogHost& Dialogs() const { return FDialogs; }

private:
    TSceneViewContext& FView;
    THistory& FHistory;
    TUiServices& FUi;
    TMouseInteraction& FMouse;
    TDialogHost& FDialogs;
    TPage* FPage = nullptr;
    TDocument* FDocument = nullptr;
};
