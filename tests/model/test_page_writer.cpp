// The page text written in one pass is, byte for byte, the text of the page's tree:
// escaping, long values as child elements, keys written again or left out, empty pages.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "model/PageWriter.h"
#include "model/XmlValues.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/PhotoDocuments.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

QByteArray TreeText(TPage& page)
{
    pugi::xml_document doc;
    page.SaveToNativeXml(doc);
    return TPage::XmlBytes(doc);
}

// A point that writes some of its keys more than once, in other letter cases, first long
// then short (and back), and leaves out keys written before.
class TRewritingPoint : public TTestPoint {
public:
    using TTestPoint::TTestPoint;
    void XMLWrite(pugi::xml_node root) override
    {
        TTestPoint::XMLWrite(root);
        WriteString(QStringLiteral("Key"), QStringLiteral("first"));
        WriteString(QStringLiteral("Other"), QStringLiteral("stays"));
        WriteString(QStringLiteral("kEY"), QStringLiteral("second"));
        WriteString(QStringLiteral("Long"), QString(150, u'x'));
        WriteString(QStringLiteral("Short"), QString(150, u'y'));
        WriteString(QStringLiteral("LONG"), QStringLiteral("now short"));
        WriteString(QStringLiteral("Gone"), QStringLiteral("x"));
        WriteString(QStringLiteral("GONE"), QString());
        WriteString(QStringLiteral("Text"), QStringLiteral("again"));
        WriteVector4f(QStringLiteral("V"), TVector4f(1, 2, 0, 4), TVector4f(0, 0, 0, 0));
        WriteVector4f(QStringLiteral("v"), TVector4f(0, 5, 0, 0), TVector4f(0, 0, 0, 0));
        WriteInteger(QStringLiteral("Short"), 7);
        // Names alike in length and in their first, middle and last letters.
        WriteString(QStringLiteral("Axyb"), QStringLiteral("1"));
        WriteString(QStringLiteral("AzYB"), QStringLiteral("2"));
        WriteFloat(QStringLiteral("AXyb"), 2.5, 0);
        WriteBool(QStringLiteral("azyb"), true, false);
        // A name holding a NUL ends there, as in a tree.
        WriteString(QString::fromUtf16(u"Nul\0x", 5), QStringLiteral("cut"));
        WriteColor(QString::fromUtf16(u"Color\0x", 7), 5, 0);
    }
};

// Texts a name or a panel line may hold: markup characters, control characters, line
// breaks, characters outside code page 936 and outside the BMP, an embedded NUL (a tree
// keeps values as C strings), and texts past the 100 characters that make a child element.
const QString kTexts[] = {
    QStringLiteral("A&B<C>\"D'E"),
    QStringLiteral("tab\tline\nreturn\r\x01\x1f end"),
    QStringLiteral("点甲 ä € 😀"),
    QStringLiteral("甲乙丙 12345 a&b \"quoted\" <tag>\x07 tail"),
    QString::fromUtf16(u"ab\0cd", 5),
    QString(101, u'长') + QStringLiteral("<&>\"\n\r\t\x02"),
    QString(120, u'z') + QStringLiteral("😀\n"),
    QString(),
};

} // namespace

TEST(PageWriter, WritesTheBytesOfTheTree)
{
    const struct {
        const char* Name;
        std::function<void(TTestPage&)> Build;
    } cases[] = {
        {"empty page", [](TTestPage&) {}},
        {"view attributes",
         [](TTestPage& t) {
             t.Page.D2D3 = 2;
             t.Page.GridMode = QStringLiteral("Show&<\"x\"\n");
             t.Page.xyzView = TVector4f(0, 0, 0, 1.5f);
             t.View.Parts().GLDummyXYZ->Visible = true;
             t.Add<TTestPoint>();
         }},
        {"names",
         [](TTestPage& t) {
             for (const QString& text : kTexts) {
                 auto* p = t.Add<TDPoint>(1.0, 2.0, 0.0);
                 p->SetText(text);
             }
         }},
        {"panel lines",
         [](TTestPage& t) {
             t.Add<TDText>(10, 20, QStringList(std::begin(kTexts), std::end(kTexts)));
             t.Add<TDText>(0, 0, QStringList{kTexts[0]});
         }},
        {"keys written again or left out",
         [](TTestPage& t) {
             t.Add<TRewritingPoint>();
             auto* a = t.Add<TDPoint>(0.0, 0.0, 0.0);
             auto* b = t.Add<TDPoint>(1.0, 1.0, 0.0);
             t.Add<TDLine2P>(a, b);
             t.Add<TRewritingPoint>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestPage t;
        c.Build(t);
        const QByteArray tree = TreeText(t.Page);
        EXPECT_EQ(t.Page.SavePageToXmlBytes().toStdString(), tree.toStdString());
        // The packed text is the tree's text in code page 936, packed.
        EXPECT_EQ(DecompressString(t.Page.SavePageToString()), Utf8ToCodePage936(tree));
        for (const TShapeObj* obj : t.Page.Objects())
            EXPECT_FALSE(obj->Node);
    }
}

TEST(PageWriter, APageReadFromItsPlainTextWritesTheSameText)
{
    TTestPage t;
    for (const QString& text : {kTexts[0], kTexts[2]})
        t.Add<TDPoint>(1.0, 2.0, 0.0)->SetText(text);
    const QByteArray text = t.Page.SavePageToXmlBytes();

    TTestPage r;
    r.Page.LoadPageFromXmlBytes(text, true);
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    EXPECT_EQ(r.Page.SavePageToXmlBytes().toStdString(), text.toStdString());
    EXPECT_THROW(r.Page.LoadPageFromXmlBytes("<Korvex><TDPoint></Korvex>", true), EReadError);
}

// Values of LongValueSize characters and more are kept apart as pieces (a picture text as the
// very bytes its object holds): spliced into their places they give the tree's text, and the
// text parsed with its pieces apart gives the tree of the whole text, which reads back to the
// same page.
TEST(PageWriter, LongValuesKeptApartGiveTheTextAndTheTreeOfTheWholeText)
{
    const QString line = QStringLiteral("甲&<>\"\r\n\t\x01 ]]> line");
    const struct {
        const char* Name;
        QString Text;
        bool Piece;
    } cases[] = {
        {"markup, controls, line breaks, non-ASCII", line.repeated(300), true},
        {"white space only", QString(5000, u' ') + QStringLiteral("\r\n\t"), false},
        {"cut at a NUL", QString(5000, u'x') + QChar(0) + QStringLiteral("after"), true},
        {"white space around, a CR last", QStringLiteral(" \r\n") + QString(5000, u'y') + '\r',
         true},
        {"short of a piece", QString(int(TPageWriter::LongValueSize) - 1, u'z'), false},
    };
    TTestPage t;
    std::size_t pieces = 0;
    for (const auto& c : cases) {
        t.Add<TTestPoint>()->SetText(c.Text);
        pieces += c.Piece;
    }
    auto* picture = new TDImg(&t.Page, 10, 10, RandomPicture(200, 200));
    t.Page.Add(picture);
    ASSERT_GE(picture->PictureText().size(), TPageWriter::LongValueSize);

    const TPageXml xml = t.Page.WritePageXml();
    ASSERT_EQ(xml.Pieces.size(), pieces + 1);
    EXPECT_EQ(xml.Pieces.back().Value.constData(), picture->PictureText().constData());
    const QByteArray whole = xml.Spliced();
    EXPECT_EQ(whole.toStdString(), TreeText(t.Page).toStdString());
    EXPECT_EQ(t.Page.SavePageToXmlBytes(), whole);

    pugi::xml_document wholeTree, apartTree;
    TLongValues longValues;
    TPage::ParseXml(whole, wholeTree);
    TPage::ParseXml(xml, apartTree, longValues);
    EXPECT_EQ(TPage::XmlBytes(apartTree).toStdString(), TPage::XmlBytes(wholeTree).toStdString());

    // The picture read from the tree shares the bytes of its piece, and writes them again.
    pugi::xml_node root = apartTree.document_element();
    while (std::strcmp(root.first_child().name(), "TDImg") != 0)
        root.remove_child(root.first_child());
    TTestPage r;
    r.Page.LoadParsedPage(apartTree, true, {NoPixelPool, false, &longValues});
    ASSERT_EQ(r.Page.Count(), 1);
    const auto* read = dynamic_cast<const TDImg*>(r.Page.Items(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PictureText().constData(), picture->PictureText().constData());
    const TPageXml again = r.Page.WritePageXml();
    ASSERT_EQ(again.Pieces.size(), 1u);
    EXPECT_EQ(again.Pieces[0].Value.constData(), picture->PictureText().constData());
}

// A long value is kept in a block of its size, however many bytes a character takes: the
// snapshots that share it hold it for as long as they last.
TEST(PageWriter, ALongValueIsKeptInABlockOfItsSize)
{
    const struct {
        const char* Name;
        QString Text;
    } cases[] = {
        {"ASCII", QString(5000, u'a')},
        {"Chinese", QString(5000, u'甲')},
        {"mostly ASCII", QString(5000, u'b') + QStringLiteral("乙")},
    };
    TTestPage t;
    for (const auto& c : cases)
        t.Add<TTestPoint>()->SetText(c.Text);
    const TPageXml xml = t.Page.WritePageXml();
    ASSERT_EQ(xml.Pieces.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QByteArray& value = xml.Pieces[i].Value;
        EXPECT_EQ(value, cases[i].Text.toUtf8()) << cases[i].Name;
        EXPECT_EQ(value.capacity(), value.size()) << cases[i].Name;
    }
}
