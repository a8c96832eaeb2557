#include "document/OldZet.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "model/Page.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// The most bytes a document file may have: the cap its unpacked text has too.
constexpr qsizetype MaxFileSize = DefaultInflateCap;

struct TByteOrderMark {
    QByteArrayView Mark;
    QStringConverter::Encoding Encoding;
};
const TByteOrderMark ByteOrderMarks[] = {
    {"\xEF\xBB\xBF", QStringConverter::Utf8},
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
};

// Valid UTF-8 as a whole, else none.
std::optional<QString> StrictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringView FirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(u'\n');
    return QStringView(text).left(end < 0 ? text.size() : end).trimmed();
}

bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Element and key names of the line form: class names and key names, plain ASCII.
bool IsName(QStringView name)
{
    if (name.isEmpty() || !IsNameStart(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    });
}

// One "key=value" field; a field without "=" or with a bad key adds nothing, and of two
// fields with the same key the first counts (as readers find the first).
void AddPair(QStringView field, pugi::xml_node node)
{
    const qsizetype equals = field.indexOf(u'=');
    if (equals < 0)
        return;
    const QStringView key = field.left(equals).trimmed();
    const QByteArray name = key.toUtf8();
    if (!IsName(key) || node.attribute(name.constData()))
        return;
    node.append_attribute(name.constData())
        .set_value(field.mid(equals + 1).trimmed().toUtf8().constData());
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("无法读取文件（%1）").arg(file.errorString()));
    if (file.size() > MaxFileSize)
        throw EReadError(QStringLiteral("文件太大，不是Korvex文件"));
    return file.readAll();
}

} // namespace

QString TOldZet::FileText(const QByteArray& bytes)
{
    for (const TByteOrderMark& bom : ByteOrderMarks)
        if (bytes.startsWith(bom.Mark)) {
            QStringDecoder decoder(bom.Encoding);
            return decoder.decode(QByteArrayView(bytes).sliced(bom.Mark.size()));
        }
    if (auto text = StrictUtf8(bytes))
        return *text;
    return FromCodePage936(bytes);
}

bool TOldZet::isOldVersion(const QString& fileText)
{
    const QStringView line = FirstLine(fileText);
    return line.contains(u"D2D3=2") || line.contains(u"D2D3=3");
}

bool TOldZet::isUnzipXmlVer(const QString& fileText)
{
    return FirstLine(fileText).contains(u"?xml");
}

void TOldZet::LoadFromFile(const QString& pFileName, pugi::xml_document& doc)
{
    const QString text = FileText(ReadFileBytes(pFileName));
    if (text.trimmed().isEmpty())
        throw EReadError(QStringLiteral("文件是空的"));
    if (isOldVersion(text))
        LoadFromOldZetFile(text, doc);
    else if (isUnzipXmlVer(text))
        TPage::ParseXml(text.toUtf8(), doc);
    else
        LoadFromZipZetFile(text, doc);
}

void TOldZet::LoadFromOldZetFile(const QString& fileText, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("Korvex");
    const QStringList lines = fileText.split(u'\n');
    const QStringView first = FirstLine(fileText);
    // The mode digit follows "D2D3=" (the sixth character of a well-formed first line).
    qsizetype mode = first.indexOf(u"D2D3=2");
    if (mode < 0)
        mode = first.indexOf(u"D2D3=3");
    if (mode < 0)
        return;
    root.append_attribute("D2D3").set_value(first.mid(mode + 5, 1).toUtf8().constData());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        pugi::xml_node node = root.append_child(pugi::node_element);
        if (!fillNode(lines[i], node))
            root.remove_child(node);
    }
}

void TOldZet::LoadFromZipZetFile(const QString& fileText, pugi::xml_document& doc)
{
    const QByteArray bytes = Reading([&] { return DecompressString(fileText.toUtf8()); });
    TPage::ParseXml(FromCodePage936(bytes).toUtf8(), doc);
}

bool TOldZet::fillNode(QStringView valueStr, pugi::xml_node Node)
{
    // Every field but the last is closed by ","; the last one is not and is ignored.
    const QList<QStringView> fields = valueStr.split(u',');
    const QStringView name = fields.front().trimmed();
    if (!IsName(name))
        return false;
    Node.set_name(name.toUtf8().constData());
    for (qsizetype i = 1; i + 1 < fields.size(); ++i)
        AddPair(fields[i], Node);
    return true;
}
