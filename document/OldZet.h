#pragma once
// The container forms of document and page files, told by the first line of the file's
// text (leading and trailing blanks ignored), tested in this order:
//   1. the older line form: the line contains "D2D3=2" or "D2D3=3";
//   2. plain XML: the line contains "?xml";
//   3. otherwise packed text (Compressor.h) of code page 936 XML.
// The older line form is "D2D3=<mode>" on the first line, then one object per line:
// "ClassName, key=value, key=value," (a last pair without its "," is ignored).
// Files are outside input: reading gives a whole tree or throws EReadError, and the
// line-form parser accepts any text (lines it cannot make sense of are skipped).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <pugixml.hpp>

class TOldZet {
public:
    // The text of a file's bytes: decoded per its byte-order mark (UTF-8, UTF-16); without
    // one as UTF-8 when the bytes are valid UTF-8 (as today's editors save plain XML),
    // else in code page 936.
    static QString FileText(const QByteArray& bytes);

    // Test 1 and test 2 above, on the file's text.
    static bool isOldVersion(const QString& fileText);
    static bool isUnzipXmlVer(const QString& fileText);

    // The most bytes a document or page file may have. Reading a file costs a few times its
    // size, in proportion, whatever it holds (what it unpacks to has its own budget,
    // InflateBudget), so the limit is far above any lesson: a document of 300 photos.
    static constexpr qsizetype MaxFileSize = qsizetype(1) << 30;

    // Reads a document or page file of any form into doc and answers the file's size in
    // bytes. Throws EReadError when the file cannot be read, is empty or larger than
    // MaxFileSize, or its packed text or XML is damaged or unpacks past its budget.
    static qsizetype LoadFromFile(const QString& pFileName, pugi::xml_document& doc);

    // The page tree of a text in the older line form: root "Korvex" with the view mode,
    // one element per object line. A first line without a view mode gives the bare root.
    static void LoadFromOldZetFile(const QString& fileText, pugi::xml_document& doc);
    // Parses packed text: unpacked (within its budget, PackedTextBudget), taken in code page
    // 936. Throws EReadError.
    static void LoadFromZipZetFile(const QString& fileText, pugi::xml_document& doc);
    // Names Node and adds its keys from one object line. False, leaving Node as it was,
    // when the line names no element.
    static bool fillNode(QStringView valueStr, pugi::xml_node Node);
};
