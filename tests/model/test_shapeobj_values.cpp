/*
 * Checks how a shape object's style and references go to and from the attributes of its element.
 * It covers which style keys are written and in what order, which are left out because reading
 * restores them, and how older or absent keys read. It also covers how references are stored as
 * page indices shifted by the page's BaseIndex and resolved with a class check. Each fixture keeps
 * a pugixml document with a Korvex root, to which elements are appended, and a page holding the
 * objects the references point at.
 */
#include "codec/ValueText.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names come back in document order, so the tests can check the order they were written in.
std::vector<std::string> AttributeNames(pugi::xml_node node)
{
    std::vector<std::string> names;
    for (pugi::xml_attribute a : node.attributes())
        names.emplace_back(a.name());
    return names;
}

// Alpha is written with two decimals, so the read value is compared with the written one rounded
// the same way.
void ExpectSameStyle(const TShapeObj& read, const TShapeObj& written)
{
    EXPECT_EQ(read.Text(), written.Text());
    EXPECT_EQ(read.Visible(), written.Visible());
    EXPECT_EQ(read.ShowText(), written.ShowText());
    EXPECT_EQ(read.ShowSelectedMark, written.ShowSelectedMark);
    EXPECT_EQ(read.BrushColor(), written.BrushColor());
    EXPECT_EQ(read.BrushStyle, written.BrushStyle);
    EXPECT_EQ(read.Alpha(), RoundTo(written.Alpha(), 2));
    EXPECT_EQ(read.PenStyle(), written.PenStyle());
    EXPECT_EQ(read.PenColor(), written.PenColor());
    EXPECT_EQ(read.PenWidth(), written.PenWidth());
    EXPECT_EQ(read.Font(), written.Font());
}

class ShapeObjKeys : public ::testing::Test {
protected:
    // Writes obj into the document and reads the element into a fresh object.
    void ExpectRoundTrip(TShapeObj& obj, TShapeObj&& back)
    {
        // XMLWrite appends a new element and points obj.Node at it; back then reads that same
        // element.
        obj.XMLWrite(root);
        back.Node = obj.Node;
        back.XMLRead();
        ExpectSameStyle(back, obj);
    }

    // A point whose element holds the given attributes, read.
    TTestPoint& ReadPoint(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        // Each call appends a new element, so attributes from earlier calls in the same test never
        // mix in; the same read object is reused.
        Node = root.append_child("TTestPoint");
        for (const auto& [name, value] : attributes)
            Node.append_attribute(name) = value;
        read.Node = Node;
        read.XMLRead();
        return read;
    }

    TTestPage t;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Korvex");
    pugi::xml_node Node;
    TTestPoint read{&t.Page};
};

// Every style is moved off its default so that every key is written; Alpha 0.456 is written as
// 0.46, and BrushStyle is written as its name text.
TEST_F(ShapeObjKeys, EveryChangedStyleIsWrittenInOrderAndReadBack)
{
    TTestPoint p(&t.Page);
    p.SetText(QStringLiteral("甲"));
    p.SetVisible(false);
    p.SetShowText(false);
    p.ShowSelectedMark = false;
    p.SetBrushColor(clGreen);
    p.BrushStyle = TBrushStyle::bsDiagCross;
    p.SetAlpha(0.456);
    p.SetPenStyle(TPenStyle::psDot);
    p.SetPenColor(clRed);
    p.SetPenWidth(0);
    p.SetFont(TFont{
        .Name = QStringLiteral("宋体"), .Size = 12, .Color = clBlue, .Bold = true, .Italic = true});
    ExpectRoundTrip(p, TTestPoint(&t.Page));

    const std::vector<std::string> order = {
        "Text",       "Visible",  "ShowText",  "ShowSelectedMark", "BrushColor",
        "BrushStyle", "Alpha",    "PenStyle",  "PenColor",         "PenWidth",
        "FontName",   "FontSize", "FontColor", "FontBold",         "FontXie"};
    EXPECT_EQ(AttributeNames(p.Node), order);
    EXPECT_STREQ(p.Node.attribute("Alpha").value(), "0.46");
    EXPECT_STREQ(p.Node.attribute("PenWidth").value(), "0");
    EXPECT_STREQ(p.Node.attribute("BrushStyle").value(), "网格");
    EXPECT_EQ(p.Node.parent(), root);
    EXPECT_EQ(root.last_child(), p.Node);
}

TEST_F(ShapeObjKeys, ValuesThatReadingRestoresAreLeftOutExceptFontSize)
{
    // Every value below is what an absent key reads as.
    TTestPoint p(&t.Page);
    p.SetShowText(true);
    p.SetBrushColor(8421504);
    p.SetAlpha(0.8);
    p.SetPenColor(clBlack);
    p.SetFont(TFont{.Color = clBlack});
    // Only FontSize is written, even though 24 is also what a missing FontSize reads as.
    ExpectRoundTrip(p, TTestPoint(&t.Page));
    EXPECT_EQ(AttributeNames(p.Node), std::vector<std::string>{"FontSize"});

    // Alpha is compared after rounding to two decimals.
    p.SetAlpha(0.799);
    p.XMLWrite(root);
    EXPECT_FALSE(p.Node.attribute("Alpha"));
}

// White is what a panel's missing BrushColor reads as, so it is left out for the panel; a point's
// missing BrushColor reads as 8421504, so a point's white brush is written as 16777215.
TEST_F(ShapeObjKeys, BrushColourDefaultDependsOnTheClass)
{
    TTestPanel panel(&t.Page, QRect());
    TTestPoint point(&t.Page);
    panel.SetBrushColor(clWhite);
    point.SetBrushColor(clWhite);
    ExpectRoundTrip(panel, TTestPanel(&t.Page, QRect()));
    ExpectRoundTrip(point, TTestPoint(&t.Page));
    EXPECT_FALSE(panel.Node.attribute("BrushColor"));
    EXPECT_STREQ(point.Node.attribute("BrushColor").value(), "16777215");
    EXPECT_EQ(t.Page.GetDefaultValue(QStringLiteral("BrushColor"), &panel),
              QStringLiteral("16777215"));
    EXPECT_EQ(t.Page.GetDefaultValue(QStringLiteral("BrushColor"), &point),
              QStringLiteral("8421504"));
}

// The platform text-colour value is written as a plain integer and must read back as that same
// value.
TEST_F(ShapeObjKeys, SystemFontColourSurvivesARoundTrip)
{
    // Objects that inherit their style keep the platform's default text colour.
    TTestPoint p(&t.Page);
    p.SetFont(TFont{.Color = clWindowText});
    ExpectRoundTrip(p, TTestPoint(&t.Page));
    EXPECT_EQ(p.Node.attribute("FontColor").as_int(), clWindowText);
}

// When both keys are present, the first two cases follow FVisible rather than Visible.
TEST_F(ShapeObjKeys, OlderVisibleKeyWins)
{
    EXPECT_FALSE(ReadPoint({{"FVisible", "否"}, {"Visible", "是"}}).Visible());
    EXPECT_TRUE(ReadPoint({{"FVisible", "是"}, {"Visible", "否"}}).Visible());
    EXPECT_FALSE(ReadPoint({{"FVisible", ""}, {"Visible", "否"}}).Visible());
}

TEST_F(ShapeObjKeys, AbsentKeysReadAsTheirDefaults)
{
    // Bold is set before the read so that the check below shows the read clearing it.
    read.SetFont(TFont{.Bold = true});
    const TTestPoint& p = ReadPoint({{"FontName", ""}});
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(p.ShowText());
    EXPECT_EQ(p.BrushColor(), 8421504);
    EXPECT_EQ(p.Alpha(), 0.8);
    EXPECT_EQ(p.PenWidth(), 2.0);
    // An empty FontName reads as the same font as a missing one.
    EXPECT_EQ(p.Font().Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.Font().Size, 24);
    EXPECT_EQ(p.Font().Color, clBlack);
    // A style is written only when it is on: one the element does not name is off.
    EXPECT_FALSE(p.Font().Bold);
    EXPECT_FALSE(p.Font().Italic);
    // A FontSize that is not a number throws EConvertError rather than falling back to a default.
    EXPECT_THROW(ReadPoint({{"FontSize", "big"}}), EConvertError);
}

// --- references

class ShapeObjReferences : public ::testing::Test {
protected:
    // The five points sit at indices 0 to 4, with points[1] left unnamed; the segment joins points
    // 0 and 1 at index 5. The reader is loose and gets its own element to hold test attributes.
    ShapeObjReferences()
    {
        for (int i = 0; i < 5; ++i)
            points.push_back(t.Add<TTestPoint>());
        points[0]->SetText(QStringLiteral("A"));
        points[2]->SetText(QStringLiteral("C"));
        points[3]->SetText(QStringLiteral("D"));
        points[4]->SetText(QStringLiteral("E"));
        segment = t.Add<TTestSegment>(points[0], points[1]);
        reader.Node = root.append_child("TTestSegment");
    }

    TTestPage t;
    std::vector<TTestPoint*> points;
    TTestSegment* segment;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Korvex");
    TTestPoint reader{&t.Page};
};

// With BaseIndex 2, the stored value 1 reads as index 3 and 0 as index 2. Stored 3 reads as index
// 5, the segment, which only a TShapeObj read accepts. Stored 4 reads as index 6, past the last
// object, and -1 and an empty value read as null. A value that is not a number throws.
TEST_F(ShapeObjReferences, StoredIndexIsShiftedAndChecked)
{
    t.Page.BaseIndex = 2;
    const struct {
        const char* stored;
        TShapeObj* point; // read as a point
        TShapeObj* any;   // read as any object
    } cases[] = {
        {"1", points[3], points[3]}, {"0", points[2], points[2]},
        {"3", nullptr, segment}, // a segment is no point
        {"4", nullptr, nullptr}, // beyond the last object
        {"-1", nullptr, nullptr},    {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        reader.Node.remove_attribute("P1");
        reader.Node.append_attribute("P1") = c.stored;
        EXPECT_EQ(reader.ReadPointerKey<TTestPoint>(QStringLiteral("P1")), c.point) << c.stored;
        EXPECT_EQ(reader.ReadPointerKey<TShapeObj>(QStringLiteral("P1")), c.any) << c.stored;
    }
    reader.Node.attribute("P1") = "p";
    EXPECT_THROW(reader.ReadPointerKey<TShapeObj>(QStringLiteral("P1")), EConvertError);
}

// The stored value is the page index, 4 here with BaseIndex 0; nothing is written for null or for
// an object that is not on the page.
TEST_F(ShapeObjReferences, ReferenceIsWrittenOnlyForAnObjectOnThePage)
{
    TTestPoint loose(&t.Page);
    reader.WriteReference(QStringLiteral("P1"), points[4]);
    reader.WriteReference(QStringLiteral("P2"), nullptr);
    reader.WriteReference(QStringLiteral("P3"), &loose);
    EXPECT_EQ(AttributeNames(reader.Node), std::vector<std::string>{"P1"});
    EXPECT_STREQ(reader.Node.attribute("P1").value(), "4");
}

TEST_F(ShapeObjReferences, ListsSkipWhatIsGoneOrUnreadable)
{
    // Each TShapeRef follows its point, so after the deletion the one for points[1] reads null and
    // is left out of the text.
    std::vector<TShapeRef<TTestPoint>> refs(points.begin(), points.end());
    points[1]->SetSelected(true);
    t.Page.DeleteSelected(); // takes the segment on points[1] along
    // The remaining points now sit at indices 0 to 3, and each piece is followed by the separator.
    EXPECT_EQ(t.Page.PointArrayToString(refs, QStringLiteral("-")), QStringLiteral("0-1-2-3-"));
    const std::vector<TShapeObj*> raw = {points[4], points[0]};
    EXPECT_EQ(t.Page.PointArrayToString(raw, QStringLiteral("-")), QStringLiteral("3-0-"));

    // extra sits at index 4, and with BaseIndex 1 each stored value reads one index higher.
    const TShapeObj* extra = t.Add<TTestSegment>(points[0], points[2]); // index 4
    t.Page.BaseIndex = 1;
    // Each text replaces the whole list and returns the names of the points found. In the second
    // case, x, the empty piece and 9 (index 10) give nothing, 2 gives E and 1 gives D, and the
    // trailing 0, with no separator after it, gives nothing. In the third case, 3 is the segment,
    // which a list of points rejects.
    const struct {
        const char* text;
        const char* names;
        std::vector<const TShapeObj*> objects;
    } cases[] = {
        {"2-0-", "EC", {points[4], points[2]}},
        {"x-2--9-1-0", "ED", {points[4], points[3]}},
        {"3-", "", {}}, // the segment is no point
        {"", "", {}},
    };
    for (const auto& c : cases) {
        refs.assign(3, points[0]);
        EXPECT_EQ(t.Page.PointStringToArray(QString::fromLatin1(c.text), refs),
                  QString::fromLatin1(c.names))
            << c.text;
        std::vector<const TShapeObj*> got;
        for (const auto& r : refs)
            got.push_back(r.Get());
        EXPECT_EQ(got, c.objects) << c.text;
    }
    std::vector<TShapeObj*> any;
    // A list of TShapeObj accepts the segment that a list of points refused.
    t.Page.PointStringToArray(QStringLiteral("3-"), any);
    EXPECT_EQ(any, std::vector<TShapeObj*>{const_cast<TShapeObj*>(extra)});
}

} // namespace
