/*
 * Gives the text of the exception being handled, for showing in a message.
 */
#include "model/Messages.h"

#include <exception>

QString CurrentExceptionText()
{
    try {
        // Rethrowing lets the handlers below tell a std::exception from anything else.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}
