/*
 * Checks how a page is read from and written to its XML text. It covers the element classes the
 * page's factory creates, how unknown elements are counted and skipped, how references between
 * objects resolve by element position, and that a failed read leaves the page unchanged. It also
 * covers how damaged or too deeply nested text is refused, how line breaks survive both the
 * program's reader and standard readers, and how the root's view attributes and whole pages come
 * back as saved. The helpers in the unnamed namespace parse text into a pugixml document, load it
 * into a TTestPage and save it back to text. Each test builds its own TTestPage, so no state
 * passes from one test to the next.
 */
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "model/PageWriter.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "support/TestObjects.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>

namespace {

// The exact message the view must show once when a read meets elements it cannot create; the tests
// append the count suffix the read adds.
const QString kUnknown =
    QStringLiteral("文件中包含不可识别的元素，可能是由更高版本的软件创建的，建议升级到最新版");

// Wraps the body in the Korvex root that every page document has. With no root attributes the
// start tag is left with a trailing space, which an XML parser accepts.
QString PageXml(const QString& body, const QString& rootAttributes = {})
{
    return QStringLiteral("<Korvex %1>%2</Korvex>").arg(rootAttributes, body);
}

// Parsing and loading are two steps, so a parse error throws before the page is touched. Passing
// false for resetViewMode is how a template is appended to a page that already holds objects.
void Load(TTestPage& t, const QString& xml, bool resetViewMode)
{
    pugi::xml_document doc;
    TPage::ParseXml(xml.toUtf8(), doc);
    t.Page.LoadFromNativeXml(doc, resetViewMode);
}

// Saves into a fresh document each time, so comparing two results compares the whole written text
// of two pages.
QString SavedText(TPage& page)
{
    pugi::xml_document doc;
    page.SaveToNativeXml(doc);
    return TPage::XmlText(doc);
}

// The name set here is what line texts and label tests compare against.
TDPoint* AddPoint(TTestPage& t, const QString& name, const TVector4f& at)
{
    auto* p = t.Add<TDPoint>(at);
    p->SetText(name);
    return p;
}

// The cast yields null when the item at that index is not a two-point line, so a wrong class fails
// an assertion instead of crashing.
TDLine2P* Line(TTestPage& t, int index)
{
    return dynamic_cast<TDLine2P*>(t.Page.Items(index));
}

TDPoint* Point(TTestPage& t, int index)
{
    return dynamic_cast<TDPoint*>(t.Page.Items(index));
}

// Compares all four components, w included, each within 1e-5.
void ExpectNear(const TVector4f& a, const TVector4f& b)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5) << "component " << i;
}

} // namespace

// Only exact class names create objects; a lowercase name, a trailing space, the base class, a
// class the file format knows but the factory does not build, and the empty name all give null.
// The caller owns what the factory returns, hence the delete.
TEST(ClassFactory, CreatesTheClassOfAnExactName)
{
    TTestPage t;
    for (const char* name : {"TDTrace", "TDLine", "TDPoint", "TDLine2P", "TDTextOnObj"}) {
        TShapeObj* obj = t.Page.NewObj(QString::fromLatin1(name));
        ASSERT_NE(obj, nullptr) << name;
        EXPECT_STREQ(obj->ClassName(), name);
        delete obj;
    }
    for (const char* name : {"tdpoint", "TDPoint ", "TShapeObj", "TDTextOnTrace", ""})
        EXPECT_EQ(t.Page.NewObj(QString::fromLatin1(name)), nullptr) << name;
}

// A segment made by the factory starts with both endpoints null and gets them only when its
// element is read.
TEST(ClassFactory, ATwoPointLineMadeByTheFactoryHasNoPointsUntilItReads)
{
    TTestPage t;
    auto* line = static_cast<TDLine2P*>(t.Page.NewObj(QStringLiteral("TDLine2P")));
    EXPECT_EQ(line->StarPoint(), nullptr);
    EXPECT_EQ(line->EndPoint(), nullptr);
    delete line;
}

TEST(PageXmlRead, UnknownElementsGiveOneMessageWithTheirCount)
{
    // TDTextOnTrace and TDOrderList are known names and give no message although neither becomes
    // an object; a lowercase name counts as unknown. The third case has two TDFuture elements and
    // one Other element, so the single message carries the count 3.
    const struct {
        const char* body;
        QStringList messages;
    } cases[] = {
        {"<TDPoint/><TDTextOnTrace/><TDOrderList/>", {}},
        {"<tdpoint/><TDPoint/>", {kUnknown + QStringLiteral("（共1个）")}},
        {"<TDFuture/><TDPoint/><TDFuture/><Other/>", {kUnknown + QStringLiteral("（共3个）")}},
    };
    for (const auto& c : cases) {
        TTestPage t;
        Load(t, PageXml(QString::fromLatin1(c.body)), true);
        EXPECT_EQ(t.View.ShownMessages(), c.messages) << c.body;
        // In every case only the TDPoint becomes an object.
        EXPECT_EQ(t.Page.Count(), 1) << c.body;
    }
}

// References count every element of the file, skipped ones included: StarPoint 4 is the fifth
// element, point B, which lands at page index 2, and EndPoint 1 is point A at index 1. They are
// resolved only after all elements are read, so a segment may name points written after it.
TEST(PageXmlRead, ReferencesResolveByElementPositionAlsoBehindTheReader)
{
    TTestPage t;
    // The segment stands before its points, and skipped elements lie between them.
    Load(t,
         PageXml(QStringLiteral("<TDLine2P StarPoint='4' EndPoint='1'/>"
                                "<TDPoint x='1' Text='A'/>"
                                "<TDUnknown/><TDTextOnTrace/>"
                                "<TDPoint x='3' y='4' Text='B'/>")),
         true);
    ASSERT_EQ(t.Page.Count(), 3);
    TDLine2P* line = Line(t, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StarPoint(), Point(t, 2));
    EXPECT_EQ(line->EndPoint(), Point(t, 1));
    // Va follows the start point, B at (3, 4).
    ExpectNear(line->Va(), TVector4f(3, 4, 0, 0));
    // The segment's text joins the start point's name with the end point's name, B then A.
    EXPECT_EQ(line->Text(), QStringLiteral("BA"));
}

// The page already holds five points, so the template's references 0 and 1 are shifted to indices
// 5 and 6 and the segment lands at index 7. With resetViewMode false the template's root
// attributes are ignored: D2D3, background, grid, focal length 500 and the Jin direction all stay
// as they were. Once the read is done, BaseIndex is back to 0 and Loading is false.
TEST(PageXmlRead, ATemplateAppendedToAPageResolvesItsReferencesBehindThePageAndKeepsTheView)
{
    TTestPage t;
    for (int i = 0; i < 5; ++i)
        AddPoint(t, QString(QChar(u'A' + i)), TVector4f(float(i), 0, 0, 0));
    const TColor background = t.Page.BackGroundColor();
    const QString grid = t.Page.GridMode;
    const TVector4f jin = t.View.Parts().GLDummyJin->Direction();
    Load(t,
         PageXml(QStringLiteral("<TDPoint x='7'/><TDPoint x='8'/>"
                                "<TDLine2P StarPoint='0' EndPoint='1'/>"),
                 QStringLiteral("D2D3='3' BackGroundColor='0' GridMode='Hide' FocalLength='90' "
                                "Jin_Direction_x='1' AxisVisible='1'")),
         false);
    ASSERT_EQ(t.Page.Count(), 8);
    EXPECT_EQ(Line(t, 7)->StarPoint(), Point(t, 5));
    EXPECT_EQ(Line(t, 7)->EndPoint(), Point(t, 6));
    EXPECT_EQ(t.Page.D2D3, 2);
    EXPECT_EQ(t.Page.BackGroundColor(), background);
    EXPECT_EQ(t.Page.GridMode, grid);
    EXPECT_EQ(t.View.Parts().GLCamera1->FocalLength, 500.0f);
    ExpectNear(t.View.Parts().GLDummyJin->Direction(), jin);
    EXPECT_EQ(t.Page.BaseIndex, 0);
    EXPECT_FALSE(t.Page.Loading);
}

// Each case leaves the segment's StarPoint unresolved: 9 lies past the five elements, 2 is the
// skipped TDTextOnTrace, 1 is a TDLine rather than a point, -1 is negative, and the last case has
// no StarPoint at all. The segment and the label whose ParentObj 3 names it are both dropped,
// leaving only the TDPoint and the TDLine, and no error is reported.
TEST(PageXmlRead, ObjectsWhoseReferencesDoNotResolveAreRemovedBeforeTheyDraw)
{
    const char* references[] = {
        "StarPoint='9' EndPoint='0'", // beyond the last element
        "StarPoint='2' EndPoint='0'", // a skipped element
        "StarPoint='1' EndPoint='0'", // an element that is no point
        "StarPoint='-1' EndPoint='0'", "EndPoint='0'",
    };
    for (const char* refs : references) {
        TTestPage t;
        Load(t,
             PageXml(QStringLiteral("<TDPoint/><TDLine/><TDTextOnTrace/>"
                                    "<TDLine2P %1/><TDTextOnObj ParentObj='3'/>")
                         .arg(QString::fromLatin1(refs))),
             true);
        // The label of the removed segment goes with it.
        ASSERT_EQ(t.Page.Count(), 2) << refs;
        EXPECT_STREQ(t.Page.Items(1)->ClassName(), "TDLine") << refs;
        EXPECT_TRUE(t.View.ReportedErrors().isEmpty()) << refs;
    }
}

// The cases hold an unreadable PenColor in a middle element, a reference that is not a number, an
// unreadable root BackGroundColor and an unreadable D2D3. Each must throw EReadError and leave the
// two existing points, the page flags, BaseIndex and Loading exactly as they were before the read.
TEST(PageXmlRead, AFailedReadLeavesThePageAndTheViewAsTheyWere)
{
    const struct {
        const char* body;
        const char* rootAttributes;
    } cases[] = {
        {"<TDPoint/><TDPoint PenColor='blue'/><TDPoint/>", ""},
        {"<TDPoint/><TDLine2P StarPoint='x0' EndPoint='0'/>", ""},
        {"<TDPoint/>", "BackGroundColor='white'"},
        {"<TDPoint/>", "D2D3='3D'"},
    };
    for (const auto& c : cases) {
        TTestPage t;
        AddPoint(t, QStringLiteral("A"), {});
        AddPoint(t, QStringLiteral("B"), {});
        // Cleared so the check below shows that a failed read does not mark the page modified.
        t.Page.Modified = false;
        const TColor background = t.Page.BackGroundColor();
        EXPECT_THROW(
            Load(t, PageXml(QString::fromLatin1(c.body), QString::fromLatin1(c.rootAttributes)),
                 true),
            EReadError)
            << c.body << c.rootAttributes;
        EXPECT_EQ(t.Page.Count(), 2);
        EXPECT_FALSE(t.Page.Loading);
        EXPECT_EQ(t.Page.BaseIndex, 0);
        EXPECT_FALSE(t.Page.Modified);
        EXPECT_EQ(t.Page.D2D3, 2);
        EXPECT_FALSE(t.Page.YUp);
        EXPECT_FALSE(t.Page.isLeftAxe);
        EXPECT_EQ(t.Page.BackGroundColor(), background);
    }
}

TEST(PageXmlRead, DamagedTextIsAReadError)
{
    // A hundred levels of nesting lies past the parser's bound; the next test shows that 64 levels
    // parse.
    const QByteArray nested = QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100);
    // Empty text, an unclosed element, text with no markup and over-deep nesting are all refused
    // by ParseXml.
    for (const QByteArray& text : {QByteArray(), QByteArray("<Korvex><TDPoint></Korvex>"),
                                   QByteArray("plain words"), nested}) {
        pugi::xml_document doc;
        EXPECT_THROW(TPage::ParseXml(text, doc), EReadError) << text.left(20).constData();
    }
    TTestPage t;
    // The packed path refuses the same things: packed over-deep text, a string that is not base64,
    // and packed text that is cut off. None of them adds an object.
    EXPECT_THROW(t.Page.LoadPagefromString(CompressString(nested), true, true), EReadError);
    EXPECT_THROW(t.Page.LoadPagefromString("not*base64", true, true), EReadError);
    EXPECT_THROW(t.Page.LoadPagefromString(CompressString("<Korvex>"), true, true), EReadError);
    EXPECT_EQ(t.Page.Count(), 0);
}

// Together with the hundred-level case this puts the nesting bound between 64 and 100 levels.
TEST(PageXmlRead, NestingUpToTheBoundParses)
{
    const QByteArray nested = QByteArray("<a>").repeated(64) + QByteArray("</a>").repeated(64);
    pugi::xml_document doc;
    EXPECT_NO_THROW(TPage::ParseXml(nested, doc));
}

// XML attribute-value normalisation would turn the tab, CR and LF into spaces; ParseXml must keep
// them byte for byte.
TEST(PageXmlRead, LineBreaksInAttributeValuesSurvive)
{
    for (const char* value : {"a\r\nb\tc", "a\nb", "a\rb"}) {
        pugi::xml_document doc;
        TPage::ParseXml(QByteArray("<Korvex><TDPoint Text='") + value + "'/></Korvex>", doc);
        EXPECT_STREQ(doc.document_element().first_child().attribute("Text").value(), value);
    }
}

// Every XML reader reads each line break of element text once: a page text's line ends and
// each line break of a value are CR LF, which a standard reader reads as one line feed and
// the program reads back as the CR LF it was. A lone CR is written as a reference, so every
// reader reads the CR itself; a lone LF (only a file from elsewhere holds one) is written
// as a line end like any other and reads back as CR LF. A value of many lines is written
// in pieces (pugixml's buffer): a CR LF cut between two of them is still one line end.
TEST(PageXmlText, EachLineBreakOfElementTextIsOneForEveryReader)
{
    // Four hundred lines of lengths 0 to 399, each ended by CR LF, so the value is long enough to
    // be written in several pieces.
    QByteArray manyLines;
    for (int length = 0; length < 400; ++length)
        manyLines += QByteArray(length, 'w') + "\r\n";
    // The program reads the value back unchanged because all of its line ends are already CR LF.
    QByteArray manyRead = manyLines;
    const struct {
        QByteArray Value;
        QByteArray Read;     // as the program reads it back
        QByteArray Standard; // as a standard reader reads it
    } cases[] = {
        {"a\r\nb", "a\r\nb", "a\nb"},
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", "a\n\nb\n"},
        {"a\nb", "a\r\nb", "a\nb"},
        {"a\rb", "a\rb", "a\rb"},
        {"a\r\r\nb", "a\r\r\nb", "a\r\nb"},
        {"\r\n\tx\r", "\r\n\tx\r", "\n\tx\r"},
        {"&<>\r\n\n\r", "&<>\r\n\r\n\r", "&<>\n\n\r"},
        {manyLines, manyRead, QByteArray(manyLines).replace("\r\n", "\n")},
    };
    // Each value is written as element text both by pugixml and by TPageWriter. The text is then
    // read back by ParseXml, by pugixml's default load and by QXmlStreamReader.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value.left(40).toPercentEncoding("\t<>&").constData());
        pugi::xml_document written;
        written.append_child("Korvex").append_child("TDText").append_child("Lines").text().set(
            c.Value.constData());
        const QByteArray text = TPage::XmlBytes(written);
        // Every LF written belongs to a CR LF and no CR is doubled, so a lone CR in the value must
        // have been written as a reference.
        EXPECT_EQ(text.count('\n'), text.count("\r\n"));
        EXPECT_FALSE(text.contains("\r\r"));

        // The one-pass writer writes the same bytes.
        TPageWriter writer;
        writer.Root("Korvex");
        writer.Begin(nullptr, "TDText");
        writer.Put(std::string_view("Lines"), c.Value.toStdString(), false, true);
        // The single-pass writer must produce text identical to the document writer's, byte for
        // byte.
        EXPECT_EQ(writer.Finish().toStdString(), text.toStdString());

        pugi::xml_document doc;
        TPage::ParseXml(text, doc);
        EXPECT_EQ(QByteArray(doc.document_element().first_child().child("Lines").text().get()),
                  c.Read);

        pugi::xml_document standard;
        // pugixml's default parse options turn each CR LF into LF, which is what a standard reader
        // does.
        ASSERT_TRUE(standard.load_buffer(text.constData(), std::size_t(text.size())));
        EXPECT_EQ(QByteArray(standard.document_element().first_child().child("Lines").text().get()),
                  c.Standard);
        QXmlStreamReader qt(text);
        // Skips tokens until the start tag of the Lines element, where readElementText begins.
        while (!qt.atEnd() && !(qt.isStartElement() && qt.name() == QLatin1String("Lines")))
            qt.readNext();
        EXPECT_EQ(qt.readElementText().toUtf8(), c.Standard);
        EXPECT_FALSE(qt.hasError());
    }
}

// Files written before line breaks were written CR LF hold the CR LF of a value as
// CR CR LF: it reads as the one break it was written for. A hand-written file's line ends
// in element text read as they are (CR LF, LF, CR).
TEST(PageXmlRead, OlderAndHandWrittenElementTextReadsAsTheLinesItHeld)
{
    // Older files hold a value's CR LF as CR CR LF, and it reads as the one CR LF. In CR CR CR LF
    // the first CR is the value's own, giving CR CR LF. Plain CR LF, LF and lone CR read as they
    // stand. A CR given as a reference before a CR LF keeps both.
    const struct {
        const char* File;
        const char* Read;
    } cases[] = {
        {"a\r\r\nb\r\r\n\r\r\nc", "a\r\nb\r\n\r\nc"},
        // A value's own CR before the CR LF of two lines.
        {"a\r\r\r\nb", "a\r\r\nb"},
        {"a\r\nb\r\n\r\nc", "a\r\nb\r\n\r\nc"},
        {"a\nb\n\nc", "a\nb\n\nc"},
        {"a\rb\r\rc", "a\rb\r\rc"},
        {"a&#13;\r\nb", "a\r\r\nb"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        // The root's content starts with CR LF, as it does in a saved file.
        TPage::ParseXml(QByteArray("<Korvex>\r\n<Lines>") + c.File + "</Lines></Korvex>", doc);
        EXPECT_STREQ(doc.document_element().child("Lines").text().get(), c.Read) << c.File;
    }
}

// A fresh page saves D2D3 as 2 and xyzViewx as -10 and always writes isLeftAxe, YUp and
// BackGroundColor. A root lacking these reads as different defaults: D2D3 3, YUp and isLeftAxe
// true, grid hidden, a white background and xyzView (-10, -6, -10).
TEST(PageXmlRoot, ViewModeAndTheAlwaysWrittenAttributes)
{
    TTestPage t;
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Korvex");
    EXPECT_STREQ(root.attribute("D2D3").value(), "2");
    EXPECT_STREQ(root.attribute("xyzViewx").value(), "-10");
    for (const char* always : {"isLeftAxe", "YUp", "BackGroundColor"})
        EXPECT_FALSE(root.attribute(always).empty()) << always;

    TTestPage absent;
    Load(absent, PageXml(QStringLiteral("<TDPoint/>")), true);
    EXPECT_EQ(absent.Page.D2D3, 3);
    EXPECT_TRUE(absent.Page.YUp);
    EXPECT_TRUE(absent.Page.isLeftAxe);
    EXPECT_EQ(absent.Page.GridMode, QStringLiteral("Hide"));
    EXPECT_FALSE(absent.View.Parts().GLXYZGrid1->Visible);
    EXPECT_EQ(absent.Page.BackGroundColor(), clWhite);
    ExpectNear(absent.Page.xyzView, TVector4f(-10, -6, -10, 0));
}

// Every view setting is moved away from its default before saving, so each value checked below can
// only have come from the saved text.
TEST(PageXmlRoot, TheViewComesBackAsSaved)
{
    TTestPage t;
    t.Page.isLeftAxe = false;
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    t.View.RotateGlobal(QStringLiteral("左"), 30);
    t.View.RotateGlobal(QStringLiteral("上"), 20);
    t.View.ApplyGridMode(QStringLiteral("Show"));
    t.Page.SetBackGroundColor(0x123456);
    t.Page.xyzView = TVector4f(0, 2, -3, 0);
    TViewScene& saved = t.View.Parts();
    saved.GLCamera1->FocalLength = 300;
    saved.GLDummyXYZ->Visible = true;

    TTestPage r;
    Load(r, SavedText(t.Page), true);
    TViewScene& read = r.View.Parts();
    EXPECT_EQ(r.Page.D2D3, 3);
    EXPECT_FALSE(r.Page.YUp);
    EXPECT_FALSE(r.Page.isLeftAxe);
    EXPECT_EQ(r.Page.GridMode, QStringLiteral("Show"));
    EXPECT_TRUE(read.GLXYZGrid1->Visible);
    EXPECT_EQ(r.Page.BackGroundColor(), 0x123456);
    EXPECT_EQ(read.GLCamera1->FocalLength, 300.0f);
    EXPECT_TRUE(read.GLDummyXYZ->Visible);
    ExpectNear(r.Page.xyzView, TVector4f(0, 2, -3, 0));
    ExpectNear(read.GLDummyJin->Direction(), saved.GLDummyJin->Direction());
    ExpectNear(read.GLDummyJin->Up(), saved.GLDummyJin->Up());
    ExpectNear(read.GLDummyWei->Direction(), saved.GLDummyWei->Direction());
    ExpectNear(read.GLDummyWei->Up(), saved.GLDummyWei->Up());
    EXPECT_EQ(read.GLDummyBase->Scale().z(), saved.GLDummyBase->Scale().z());
}

// Item indices are: a at 0, b at 1, the six line types at 2 to 7, TDLine at 8, TDTrace at 9, then
// a label on a at 10 and a label on the first segment at 11. Line(r, 5) is the fourth type in the
// list. Saving the read page must reproduce the first save exactly.
TEST(PageXmlRoundTrip, PointsLinesOfEveryTypeAndListedLabels)
{
    TTestPage t;
    t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    TDPoint* a = AddPoint(t, QStringLiteral("A"), TVector4f(1, 2, 0, 0));
    TDPoint* b = AddPoint(t, QStringLiteral("B"), TVector4f(-3, 1, 2.5f, 0));
    b->SetPointSize(4);
    b->SetPenColor(clRed);
    for (const char* type : {"线段", "直线", "射线→", "射线←", "箭头→", "箭头←"}) {
        auto* line = t.Add<TDLine2P>(a, b);
        line->SetLineType(QString::fromUtf8(type));
    }
    t.Add<TDLine>();
    t.Add<TDTrace>();
    t.Page.Add(new TDTextOnObj(a, true, QString(), -1.0));
    t.Page.Add(new TDTextOnObj(t.Page.Items(2), true, QString(), -1.0));
    const QString text = SavedText(t.Page);

    TTestPage r;
    Load(r, text, true);
    EXPECT_TRUE(r.View.ShownMessages().isEmpty());
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    for (int i = 0; i < t.Page.Count(); ++i)
        EXPECT_STREQ(r.Page.Items(i)->ClassName(), t.Page.Items(i)->ClassName());
    EXPECT_EQ(static_cast<TDTextOnObj*>(r.Page.Items(11))->ParentObj.Get(), r.Page.Items(2));
    EXPECT_EQ(Line(r, 5)->LineType(), QStringLiteral("射线←"));
    EXPECT_EQ(SavedText(r.Page), text);
}

// The names cover CJK text, a 101-character name, all five XML special characters, a character
// outside code page 936, and special characters after 96 plain letters.
TEST(PageXmlRoundTrip, PackedTextKeepsEveryName)
{
    const QString names[] = {
        QStringLiteral("甲乙丙"),
        QString(101, u'名'),
        QStringLiteral("A&B<C>\"D'"),
        QStringLiteral("x\U0001F600y"), // beyond code page 936
        QString(96, u'a') + QStringLiteral("&<>&"),
    };
    TTestPage t;
    for (const QString& name : names)
        AddPoint(t, name, {});
    const QByteArray packed = t.Page.SavePageToString();
    EXPECT_TRUE(packed.startsWith("eJ"));

    TTestPage r;
    r.Page.LoadPagefromString(packed, true, true);
    ASSERT_EQ(r.Page.Count(), int(std::size(names)));
    for (int i = 0; i < r.Page.Count(); ++i)
        EXPECT_EQ(r.Page.Items(i)->Text(), names[i]);
    // Packing the read page again must give the same packed bytes, so neither the text nor the
    // packing drifts.
    EXPECT_EQ(r.Page.SavePageToString(), packed);
}

// Saved text starts with the declaration and a CR LF, indents each object element with one tab
// under the root, ends with CR LF, and holds no LF outside a CR LF.
TEST(PageXmlText, DeclarationTabsAndCrLf)
{
    TTestPage t;
    AddPoint(t, QStringLiteral("A"), {});
    const QString text = SavedText(t.Page);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                               "<Korvex ")));
    EXPECT_TRUE(text.contains(QStringLiteral(">\r\n\t<TDPoint ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Korvex>\r\n")));
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
}
