#include "app/KorvexApplication.h"

#include "objects/ClassTable.h"

#include <exception>

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

TKorvexApplication::TKorvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallObjectClasses();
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
