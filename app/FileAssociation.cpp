/*
 * Writes and checks a per-user file association: a MIME package that gives *.kvx files their type,
 * and a desktop entry whose Exec line starts the program with the opened file. Both paths are
 * built from one data folder, normally XdgDataHome(). WriteFileAssociation writes the package
 * first, then the entry, and stops at the first failure. FileAssociationIsSet reads the entry's
 * Exec line back and compares it with the line this program would write, so a program that has
 * moved counts as not associated.
 */
#include "app/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kMimeType = QStringLiteral("application/x-korvex");

// A desktop-entry argument in double quotes. Inside the quotes ", `, $ and \ take a
// backslash; the entry's string escaping then doubles every backslash, and a literal
// percent sign is written twice so it is no field code.
QString QuoteExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Doubling comes after the loop so the backslashes it added are doubled too: /opt/a$b becomes
    // /opt/a\$b, then /opt/a\\$b, written as "/opt/a\\$b".
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // Percent signs take no backslash; 50% becomes 50%%.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString DesktopEntry(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvex\n"
                          "Comment=Korvex文件(*.kvx)\n"
                          "Exec=%1\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "Categories=Education;Math;\n")
        .arg(AssociationExecLine(programPath), kMimeType);
}

QString MimePackage()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Korvex文件</comment>\n"
               "    <glob pattern=\"*.kvx\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(kMimeType);
}

// Writes the whole text or nothing; answers an error text, empty on success.
QString WriteText(const QString& path, const QString& text)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return {};
}

QString ReadExecLine(const QString& desktopFile)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = QStringLiteral("Exec=");
    // The first Exec= line wins; trimmed() also drops a trailing \r from CRLF files.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

} // namespace

QString XdgDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // qEnvironmentVariable answers empty both for an unset and an empty variable, so both fall
    // back.
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QString AssociationDesktopFile(const QString& dataHome)
{
    return dataHome + QStringLiteral("/applications/korvex.desktop");
}

QString AssociationMimeFile(const QString& dataHome)
{
    return dataHome + QStringLiteral("/mime/packages/korvex.xml");
}

QString AssociationExecLine(const QString& programPath)
{
    return QuoteExecArgument(programPath) + QStringLiteral(" %f");
}

bool FileAssociationIsSet(const QString& dataHome, const QString& programPath)
{
    // Only the package's existence is checked; the Exec lines must match exactly.
    return QFileInfo::exists(AssociationMimeFile(dataHome)) &&
           ReadExecLine(AssociationDesktopFile(dataHome)) == AssociationExecLine(programPath);
}

QString WriteFileAssociation(const QString& dataHome, const QString& programPath)
{
    const QString error = WriteText(AssociationMimeFile(dataHome), MimePackage());
    if (!error.isEmpty())
        return error;
    // Reached only when the package was written; a failure here leaves that package in place.
    return WriteText(AssociationDesktopFile(dataHome), DesktopEntry(programPath));
}
