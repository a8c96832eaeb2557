#pragma once
// A scripted main window for tests and benchmarks: questions and save dialogs take the
// answers a test queued (Cancel when none is left); messages, error reports and notes are
// kept. Header-only, so every test program can use it.

#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "model/UiServices.h"

#include <QStringList>

#include <deque>

class THeadlessUi : public TUiServices {
public:
    void ShowMessage(const QString& text) override { Messages << text; }
    void ReportError(const QString& text) override { Errors << text; }
    void ShowError(const QString& text) override { ErrorBoxes << text; }
    TAnswer AskYesNoCancel(const QString& text, const QString&) override
    {
        Questions << text;
        return Take(Answers, TAnswer::Cancel);
    }
    std::optional<QString> AskSaveFileName(const QString& proposed) override
    {
        Proposals << proposed;
        // An empty queued name stands for a cancelled dialog.
        const QString name = Take(SaveNames, QString());
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    void SetCaption(const QString& text) override { Caption = text; }
    void HistoryChanged(bool canUndo, bool canRedo) override
    {
        CanUndo = canUndo;
        CanRedo = canRedo;
    }
    void BackupNote(const QString& note) override { Notes << note; }

    // Queued answers, taken from the front.
    std::deque<TAnswer> Answers;
    std::deque<QString> SaveNames; // empty: cancel

    QStringList Messages;
    QStringList Errors;
    QStringList ErrorBoxes;
    QStringList Questions;
    QStringList Proposals;
    QStringList Notes;
    QString Caption;
    bool CanUndo = false;
    bool CanRedo = false;

private:
    template <class T>
    static T Take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T front = queue.front();
        queue.pop_front();
        return front;
    }
};

// What the main window owns, headless: its services, the view, the live page, the undo
// history and the document, bound to each other as the main window binds them (the view
// hands its messages to the services).
struct THeadlessWindow {
    THeadlessWindow()
    {
        View.SetPage(&Page);
        View.SetMessages(&Ui);
    }

    THeadlessUi Ui;
    TSceneViewContext View;
    TPage Page{&View};
    THistory History{Ui};
    TDocument Doc{Page, History, Ui};
};
