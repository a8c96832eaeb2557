// The container forms of files and the older line form's parser.

#include "codec/CodePage.h"
#include "document/OldZet.h"

#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <random>

namespace {

// The element names and attributes of a tree, one element a line: "TDPoint x=1 y=2".
QStringList Elements(const pugi::xml_document& doc)
{
    // Lists only the children of the root element, one string per child, with attributes in file
    // order, so a whole parsed page can be checked with one list comparison.
    QStringList lines;
    for (pugi::xml_node node : doc.document_element().children()) {
        QString line = QString::fromUtf8(node.name());
        for (pugi::xml_attribute a : node.attributes())
            line += ' ' + QString::fromUtf8(a.name()) + '=' + QString::fromUtf8(a.value());
        lines << line;
    }
    return lines;
}

} // namespace

TEST(OldZet, FormIsToldByTheFirstLine)
{
    // Each case checks both detectors on the same text, so a text may count as both forms; the
    // cases show that a leading empty line or a version of 4 is not the line form.
    const struct {
        const char* text;
        bool old;
        bool plainXml;
    } cases[] = {
        {"D2D3=2\r\nTDPoint,x=1,", true, false},
        {"  D2D3=3  \nrest", true, false},
        {"<?xml version=\"1.0\"?>\n<Korvex/>", false, true},
        {"<?xml D2D3=2 ?>", true, true}, // both hold; the line form is tested first
        {"eJzLSM3JyQcABiwCFQ==", false, false},
        {"\nD2D3=2", false, false}, // only the first line counts
        {"D2D3=4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TOldZet::isOldVersion(c.text), c.old);
        EXPECT_EQ(TOldZet::isUnzipXmlVer(c.text), c.plainXml);
    }
}

TEST(OldZet, LineFormBuildsThePageTree)
{
    pugi::xml_document doc;
    TOldZet::LoadFromOldZetFile(QStringLiteral(" D2D3=3 \r\n"
                                               "TDPoint, x = 1 ,y=2, Text=名字\r\n"
                                               "   \r\n"
                                               " TDLine2P ,StarPoint=0,EndPoint=1,\r\n"),
                                doc);
    EXPECT_STREQ(doc.document_element().name(), "Korvex");
    EXPECT_STREQ(doc.document_element().attribute("D2D3").value(), "3");
    // The last pair of the first line has no "," behind it and is ignored.
    EXPECT_EQ(Elements(doc), (QStringList{"TDPoint x=1 y=2", "TDLine2P StarPoint=0 EndPoint=1"}));
}

TEST(OldZet, LinesThatMakeNoSenseAreSkipped)
{
    pugi::xml_document doc;
    TOldZet::LoadFromOldZetFile(QStringLiteral("D2D3=2\n"
                                               ",x=1,\n"
                                               "1abc,x=1,\n"
                                               "<b>,x=1,\n"
                                               "TDPoint\n"
                                               "TDPoint,=5,noequals,k=v=w,k=again,é=1,\n"),
                                doc);
    // Only two elements survive: lines whose name is empty, starts with a digit or holds markup
    // are dropped. A bare name with no comma still makes an element. Of the pairs, an empty key, a
    // pair without '=', a repeated key and a non-ASCII key are dropped, and "k=v=w" splits at its
    // first '='.
    EXPECT_EQ(Elements(doc), (QStringList{"TDPoint", "TDPoint k=v=w"}));

    // The same tree is reused, and the expectations of no attribute and no child show that loading
    // replaces the earlier tree rather than adding to it when the first line names no mode.
    TOldZet::LoadFromOldZetFile(QStringLiteral("no mode here\nTDPoint,x=1,\n"), doc);
    EXPECT_STREQ(doc.document_element().name(), "Korvex");
    EXPECT_FALSE(doc.document_element().first_attribute());
    EXPECT_FALSE(doc.document_element().first_child());
}

// Any text, however broken, gives a tree whose every element has a usable name.
TEST(OldZet, LineFormParserAcceptsAnyText)
{
    // The alphabet mixes separators, markup characters, digits and a non-ASCII letter so that
    // random lines hit empty names, leading digits and broken pairs; the fixed seed makes a
    // failing round repeat.
    const QString alphabet = QStringLiteral("D2=3,\r\n \t<>&\"'Tx_9é页=,,==");
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        // Every round starts with a valid mode line, so the random text always reaches the line
        // parser instead of being refused at the first line.
        QString text = QStringLiteral("D2D3=2\n");
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i)
            text += alphabet[qsizetype(random() % alphabet.size())];
        pugi::xml_document doc;
        ASSERT_NO_THROW(TOldZet::LoadFromOldZetFile(text, doc));
        for (pugi::xml_node node : doc.document_element().children()) {
            const char first = node.name()[0];
            // The cast to unsigned char keeps std::isalpha defined for bytes of non-ASCII names,
            // whose char value may be negative.
            ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(first)) || first == '_');
        }
    }
}

TEST(OldZet, FileTextFollowsTheByteOrderMarkElseUtf8ElseCodePage936)
{
    const QString text = QStringLiteral("D2D3=2 第1页");
    const struct {
        const char* name;
        QByteArray bytes;
    } forms[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-16le", QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text)},
        {"utf-16be", QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(text)},
        {"code page 936", ToCodePage936(text)},
    };
    // All five byte forms hold the same text, so each must decode back to exactly that string,
    // marks removed.
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(TOldZet::FileText(form.bytes), text);
    }
}
