// The page text written in one pass is, byte for byte, the text of the page's tree:
// escaping, long values as child elements, keys written again or left out, empty pages.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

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
