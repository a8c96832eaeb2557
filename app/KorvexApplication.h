#pragma once
// The application object: it sets the program's name and version (the project's) and
// applies the program's look (ProgramStyle.h). An exception that escapes an event
// handler (a widget's event, a timer's slot) is caught here, its text is reported, and
// the program goes on.

#include "model/Messages.h"

#include <QApplication>

#include <functional>

class TKorvexApplication : public QApplication {
public:
    TKorvexApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of a caught error; the main window routes it to its error
    // report. Without it the text goes to the log.
    std::function<void(const QString&)> OnError;

private:
    void Report(const QString& text);
};
