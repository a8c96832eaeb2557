// The lines of a screen text through everything that writes and reads its page: a
// hand-written page file whose lines end in CR LF, LF or CR (and one as the program wrote a
// long text before, its lines joined by CR CR LF) is opened, saved and opened again, undone
// and redone, and switched away from and back to: the same lines each time, and a page
// saved unchanged is the same text. A standard XML reader reads the same lines from the
// page the program wrote.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "objects/panels/Panel.h"
#include "support/HeadlessUi.h"
#include "support/PageObjects.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// How a hand-written file ends its lines, and what its attributes hold for a line break.
struct TLineEnd {
    const char* Name;
    QString File;
    QString Attribute;
    // The lines of a long text are joined by CR LF before the file's line breaks are made
    // CR LF, as the program wrote them before: CR CR LF (a short text is as with CR LF).
    bool AsWritten = false;
};

const TLineEnd kLineEnds[] = {
    {"CR LF", QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")},
    {"LF", QStringLiteral("\n"), QStringLiteral("&#10;")},
    {"CR", QStringLiteral("\r"), QStringLiteral("&#13;")},
    // A text's line breaks as the program wrote them before in a file of CR LF lines.
    {"CR CR LF", QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;"), true},
};

// One to three lines, each kind once all short (an attribute) and once long (an element).
std::vector<QStringList> LineCases()
{
    const QString wide = QStringLiteral("长句") + QString(60, u'w');
    return {
        {QStringLiteral("勾股定理")},
        {QStringLiteral("第一行"), QStringLiteral("a²+b²=c²")},
        {QStringLiteral("一"), QString(), QStringLiteral("三 & <四>")},
        {QString(120, u'w')},
        {wide + "1", wide + "2"},
        {wide, QString(), QStringLiteral("x\ty") + wide},
    };
}

QString Escaped(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// Whether the program stores lines as an element (else as an attribute).
bool Long(const QStringList& lines)
{
    return lines.join("\r\n").size() > 100;
}

// A page file of one text holding lines, written with the line ends of end.
QByteArray HandWrittenPage(const QStringList& lines, const TLineEnd& end)
{
    QStringList escaped;
    for (const QString& line : lines)
        escaped << Escaped(line);
    QString text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Korvex D2D3=\"2\">\n"
                   "\t<TDText Text=\"文本1\" top=\"20\" left=\"10\"";
    if (!Long(lines)) {
        text += " Lines=\"" + escaped.join(end.Attribute) + "\" />\n";
    } else {
        text += ">\n\t\t<Lines>" + escaped.join(end.AsWritten ? QStringLiteral("\r\n") : "\n") +
                "</Lines>\n\t</TDText>\n";
    }
    text += "</Korvex>\n";
    // Every line break of the file takes the form of end; a CR LF kept above becomes
    // CR CR LF.
    return text.replace("\n", end.File).toUtf8();
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lines as a failure shows them: each in quotes.
std::string Shown(const QStringList& lines)
{
    return ("\"" + lines.join("\", \"") + "\"").toStdString();
}

// The lines of the one text on the page, shown.
std::string TextLines(const TPage& page)
{
    const std::vector<TDText*> texts = AllOf<TDText>(page);
    return texts.size() == 1 ? Shown(texts[0]->Lines()) : "no text, or more than one";
}

std::string PageXml(TPage& page)
{
    return FromCodePage936(DecompressString(page.SavePageToString())).toStdString();
}

// The lines of the one text of a page text as a standard XML reader (pugixml with its
// default options, which read each line end as the standard says) reads them.
std::string StandardLines(const std::string& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return "not XML";
    const pugi::xml_node text = doc.document_element().child("TDText");
    const char* lines = text.attribute("Lines") ? text.attribute("Lines").value()
                                                : text.child("Lines").text().get();
    return Shown(TDText::SplitLines(QString::fromUtf8(lines)));
}

TEST(TextLines, StayTheSameThroughSaveReopenUndoRedoAndPageSwitches)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("text.kvx"));
    const QString saved = dir.filePath(QStringLiteral("saved.kvx"));
    for (const TLineEnd& end : kLineEnds) {
        for (const QStringList& lines : LineCases()) {
            if (end.AsWritten && !Long(lines))
                continue;
            SCOPED_TRACE(std::string(end.Name) + ": " + Shown(lines));
            WriteFile(file, HandWrittenPage(lines, end));

            THeadlessWindow first;
            ASSERT_TRUE(first.Doc.LoadFromPage(file, true));
            EXPECT_EQ(TextLines(first.Page), Shown(lines)) << "opened";
            ASSERT_TRUE(first.Doc.Save(saved));

            THeadlessWindow w;
            ASSERT_TRUE(w.Doc.LoadFromPage(saved, true));
            EXPECT_EQ(TextLines(w.Page), Shown(lines)) << "saved and opened again";
            // Saved again unchanged, the page is the same text.
            EXPECT_EQ(PageXml(w.Page), PageXml(first.Page));
            EXPECT_EQ(StandardLines(PageXml(w.Page)), Shown(lines)) << "a standard reader";

            AllOf<TDText>(w.Page).front()->SetLeft(40);
            w.History.Backup(QStringLiteral("移动对象"), true);
            w.History.Restore(-1);
            EXPECT_EQ(TextLines(w.Page), Shown(lines)) << "undone";
            w.History.Restore(+1);
            EXPECT_EQ(TextLines(w.Page), Shown(lines)) << "redone";
            EXPECT_EQ(AllOf<TDText>(w.Page).front()->Left(), 40);

            w.Doc.PageOrder().Add(QStringLiteral("第2页"));
            w.Doc.SwitchPage(1);
            w.Doc.SwitchPage(0);
            EXPECT_EQ(TextLines(w.Page), Shown(lines)) << "switched away and back";
        }
    }
}

} // namespace
