#include "app/KorvexApplication.h"

#include "app/ProgramStyle.h"

#include "objects/ClassTable.h"

TKorvexApplication::TKorvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallObjectClasses();
    setApplicationName(QStringLiteral("Korvex"));
    setApplicationVersion(QStringLiteral(KORVEX_VERSION));
    ApplyProgramStyle(*this);
}

bool TKorvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Report(CurrentExceptionText());
    }
    return false;
}

void TKorvexApplication::Report(const QString& text)
{
    if (OnError)
        OnError(text);
    else
        qWarning("%s", qUtf8Printable(text));
}
