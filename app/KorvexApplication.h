#pragma once
// The application object: it sets the program's name and version (the project's),
// applies the program's look (ProgramStyle.h) and installs Qt's own Chinese texts (the
// buttons of message boxes, the file, colour and input dialogs), so that no window speaks
// another language than the program's. An exception that escapes an event handler (a
// widget's event, a timer's slot) is caught here, its text is reported, and the program
// goes on. A paste into a memo of any window from a clipboard without text is taken here:
// there is nothing to paste, and Qt's text control cannot take an empty clipboard.

#include "model/Messages.h"

#include <QApplication>
#include <QTranslator>

#include <functional>
#include <memory>

class TKorvexApplication : public QApplication {
public:
    TKorvexApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of a caught error; the main window routes it to its error
    // report. Without it the text goes to the log.
    std::function<void(const QString&)> OnError;

    // Whether Qt's Chinese texts were found and installed. They come from Qt's
    // translations folder, or from "translations" beside the program; without them Qt's
    // texts stay in English (dates and numbers still follow the Chinese locale).
    bool QtTranslated() const { return FQtTranslated; }

private:
    void Report(const QString& text);

    QTranslator FQtTranslator;
    std::unique_ptr<QTranslator> FQtTextsBeyond; // what the translation lacks
    bool FQtTranslated = false;
};
