/*
 * Tests panels on a page: where a new panel is placed, how clicks and rubber bands hit it, how its
 * label shows text, star and font size, and how its keys survive saving and loading. PanelTest
 * holds one test page T. Its Panel helper places a panel at a given rectangle. RoundTrip writes T
 * into Saved and loads that into a fresh page. TextTest builds on it for text panels, whose lines
 * are shown by a separate DLabel rather than by the panel's own label L.
 */
#include "model/Label.h"
#include "objects/panels/Panel.h"
#include "support/TestObjects.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A panel standing for a control whose object may be selected.
class TCtrlPanel : public TDPanel {
public:
    // The base gets this class's own type id, so class-filtered queries such as
    // CaculateTop<TCtrlPanel> count these panels apart from plain TDPanel ones.
    explicit TCtrlPanel(TPage* owner) : TDPanel(owner, typeid(TCtrlPanel)) {}
    // Returns a plain flag the test sets, so the starred label can be checked without any real
    // control object.
    bool CtrlObjSelected() const override { return CtrlSelected; }
    bool CtrlSelected = false;
};

class PanelTest : public ::testing::Test {
protected:
    // Position goes through the setters and size through the fields, so the panel's label and
    // rectangle follow the same path a user edit would.
    TDPanel* Panel(int left, int top, int width, int height)
    {
        auto* panel = T.Add<TDPanel>();
        panel->SetLeft(left);
        panel->SetTop(top);
        panel->Width = width;
        panel->Height = height;
        return panel;
    }

    // The page read back from what it wrote (kept in Saved), in a fresh page.
    std::unique_ptr<TTestPage> RoundTrip()
    {
        // Saved is a member and outlives this call, so the node handles left on the source objects
        // (read later as panel->Node) still point into a live document.
        T.Page.SaveToNativeXml(Saved);
        auto copy = std::make_unique<TTestPage>();
        copy->Page.LoadFromNativeXml(Saved, true);
        return copy;
    }

    TTestPage T;
    pugi::xml_document Saved;
};

// Each new panel's top is the lowest left-column panel's top plus its height plus 5. An empty page
// starts at 35; 35 + 37 + 5 = 77 and 77 + 37 + 5 = 119. The 10-high panel at 119 gives 119 + 10 +
// 5 = 134, and the default panel placed there gives 134 + 37 + 5 = 176.
TEST_F(PanelTest, NewPanelsStackBelowTheLowestPanelAtTheLeft)
{
    EXPECT_EQ(T.Add<TDPanel>()->Top(), 35) << "an empty page";
    EXPECT_EQ(T.Add<TDPanel>()->Top(), 77) << "below 35 + 37";
    Panel(300, 500, 50, 50);
    EXPECT_EQ(T.Add<TDPanel>()->Top(), 119) << "a panel further right does not count";
    Panel(10, 119, 50, 10);
    EXPECT_EQ(T.Add<TDPanel>()->Top(), 134) << "of equal tops the later panel counts";
    T.Add<TTestPanel>(QRect(0, 1000, 10, 10));
    EXPECT_EQ(TDPanel::CaculateTop<TDPanel>(T.Page), 176) << "only panels of the class count";
    EXPECT_EQ(TDPanel::CaculateTop<TCtrlPanel>(T.Page), 35);
}

// The panel covers 10..50 by 20..50, and all four edges miss: x 10 or 50 and y 20 or 50 return no
// panel, while (49, 49) still hits.
TEST_F(PanelTest, IsHitStrictlyInsideItsRectangle)
{
    TDPanel* panel = Panel(10, 20, 40, 30);
    struct TCase {
        int X, Y;
        bool Hit;
    };
    const TCase cases[] = {{11, 21, true},  {49, 49, true},  {10, 21, false},
                           {11, 20, false}, {50, 30, false}, {30, 50, false}};
    for (const TCase& c : cases)
        EXPECT_EQ(T.Page.Hit(c.X, c.Y), c.Hit ? panel : nullptr) << c.X << ", " << c.Y;

    panel->SetVisible(false);
    EXPECT_EQ(T.Page.Hit(11, 21), nullptr) << "hidden";
    panel->SetVisible(true);
    panel->Pickable = false;
    EXPECT_EQ(T.Page.Hit(11, 21), nullptr) << "not pickable";
}

// A panel is selected when one of its corners lies strictly inside the band. The band is
// normalised first, so one drawn from bottom right to top left behaves the same. A band crossing
// a's middle covers no corner, and one starting exactly on (50, 50) only touches it.
TEST_F(PanelTest, RubberBandsSelectThePanelsWhoseCornerTheyCover)
{
    TDPanel* a = Panel(10, 20, 40, 30);  // 10..50 x 20..50
    TDPanel* b = Panel(300, 20, 40, 30); // 300..340 x 20..50
    struct TCase {
        const char* What;
        int Lx, Ly, Rx, Ry;
        bool A, B;
    };
    const TCase cases[] = {
        {"everything", 0, 0, 1000, 1000, true, true},
        {"drawn from the bottom right", 1000, 1000, 0, 0, true, true},
        {"across a's middle only", 0, 30, 1000, 40, false, false},
        {"a band corner inside a", 45, 45, 100, 100, true, false},
        {"a's bottom-right corner inside", 45, 45, 60, 60, true, false},
        {"b's top-left corner inside", 290, 10, 310, 30, false, true},
        {"touching a's corner only", 50, 50, 60, 60, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Selection is cleared before every case so that one case's result does not carry into the
        // next.
        T.Page.UnSelectALL();
        T.Page.hit(c.Lx, c.Ly, c.Rx, c.Ry, false);
        EXPECT_EQ(a->Selected(), c.A);
        EXPECT_EQ(b->Selected(), c.B);
    }
    T.Page.UnSelectALL();
    b->SetVisible(false);
    T.Page.hit(0, 0, 1000, 1000, false);
    EXPECT_FALSE(b->Selected()) << "hidden panels are passed over";
}

// UpdateProperty must run after each change for the label to pick up the new text or the star.
TEST_F(PanelTest, ShowsItsTextWithAStarWhileItsControlObjectIsSelected)
{
    auto* panel = T.Add<TCtrlPanel>();
    panel->SetDisplayText(QStringLiteral("动画1"));
    panel->SetLeft(40);
    panel->SetTop(60);
    panel->UpdateProperty();
    EXPECT_EQ(panel->L->Text, QStringLiteral("动画1"));
    // The label sits at the panel's left and three pixels above its top: 60 becomes 57.
    EXPECT_EQ(panel->L->Position(), TVector4f(40, 57, 0, 1));
    panel->CtrlSelected = true;
    panel->UpdateProperty();
    EXPECT_EQ(panel->L->Text, QStringLiteral("动画1*"));
}

// The label is scaled by size / 32, so 16 gives 0.5 and 24 gives 0.75. Width is the text's advance
// in the bitmap font, times the width factor, times that scale, rounded; only Times New Roman
// widens by 1.3. A name with no font of its own, such as Arial, falls back to FontTextSONG.
TEST_F(PanelTest, TakesItsSizeFromTheBitmapFontOfItsFontName)
{
    const TViewScene& parts = T.View.Parts();
    struct TCase {
        QString Name;
        int Size;
        const TGLBitmapFont* Font;
        double WidthFactor;
    };
    const TCase cases[] = {
        {"Times New Roman", 32, &parts.FontRoman, 1.3},
        {"楷体", 16, &parts.FontTextKAI, 1},
        {"黑体", 24, &parts.FontTextHEI, 1},
        {"Symbol", 24, &parts.FontSymbol, 1},
        {"Arial", 24, &parts.FontTextSONG, 1},
    };
    auto* panel = T.Add<TDPanel>();
    panel->SetDisplayText(QStringLiteral("Ab 12"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        TFont font = panel->Font();
        font.Name = c.Name;
        font.Size = c.Size;
        font.Color = clRed;
        panel->SetFont(font);
        panel->UpdateProperty();
        const double scale = c.Size / 32.0;
        const double width = QFontMetricsF(c.Font->ToQFont()).horizontalAdvance("Ab 12");
        EXPECT_EQ(panel->L->Font.Family, c.Font->Family);
        EXPECT_EQ(panel->L->Font.Color, QColor(Qt::red));
        EXPECT_EQ(panel->L->Scale(), TVector3f(scale, scale, 1));
        EXPECT_EQ(panel->WidthDiff(), c.WidthFactor);
        EXPECT_EQ(panel->Width, std::lrint(width * c.WidthFactor * scale));
        EXPECT_EQ(panel->Height, std::lrint(c.Font->CharHeight * scale));
    }
}

TEST_F(PanelTest, StoredKeysReadBack)
{
    TDPanel* panel = Panel(12, 34, 56, 78);
    panel->SetDisplayText(QStringLiteral("说明"));
    panel->ImageIndex = 3;
    panel->Align = QStringLiteral("alClient");
    TDPanel* plain = Panel(1, 2, 3, 4);

    // Size is written as Width and Height keys. An ImageIndex of -1 is not written at all, and the
    // second panel reads back with -1 and an empty Align.
    const auto copy = RoundTrip();
    EXPECT_EQ(panel->Node.attribute("Width").as_int(), 56);
    EXPECT_EQ(panel->Node.attribute("Height").as_int(), 78);
    ASSERT_EQ(copy->Page.Count(), 2);
    auto* read = dynamic_cast<TDPanel*>(copy->Page.Items(0));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->ClassName(), "TDPanel");
    EXPECT_EQ(read->DisplayText(), QStringLiteral("说明"));
    EXPECT_EQ(read->ImageIndex, 3);
    EXPECT_EQ(read->Align, QStringLiteral("alClient"));
    EXPECT_EQ(QPoint(read->Left(), read->Top()), QPoint(12, 34));
    EXPECT_EQ(read->BrushColor(), clWhite);
    EXPECT_EQ(read->L->Text, QStringLiteral("说明")) << "shown by the property pass";
    const auto* second = static_cast<TDPanel*>(copy->Page.Items(1));
    EXPECT_EQ(second->ImageIndex, -1);
    EXPECT_EQ(second->Align, QString());
    EXPECT_FALSE(plain->Node.attribute("ImageIndex")) << "-1 is the table's default";
}

// Key names match in any case, so LEFT and WIDTH are read. The top and height, absent here, come
// back as -1.
TEST_F(PanelTest, KeysAreFoundWithoutRegardToCaseAndAbsentOnesReadAsMinusOne)
{
    pugi::xml_document doc;
    TPage::ParseXml("<TDPanel Text='p' LEFT='4' WIDTH='9'/>", doc);
    TDPanel panel(&T.Page);
    panel.Node = doc.document_element();
    panel.XMLRead();
    EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width, panel.Height), QRect(4, -1, 9, -1));
    EXPECT_EQ(panel.Text(), QStringLiteral("p"));
}

TEST_F(PanelTest, FactoryCreatesThePanelClasses)
{
    // Every panel class named here can be made from its stored class name, and each reports
    // IsPanel.
    for (const char* name : {"TDPanel", "TDText", "TDMeasure", "TDCaculate"}) {
        std::unique_ptr<TShapeObj> obj(T.Page.NewObj(QString::fromLatin1(name)));
        ASSERT_NE(obj, nullptr) << name;
        EXPECT_STREQ(obj->ClassName(), name);
        EXPECT_TRUE(obj->IsPanel()) << name;
    }
}

// --- texts

class TextTest : public PanelTest {
protected:
    // The text is built with its lines at (left, top) and added to the page, which gives it the
    // next free numbered name.
    TDText* Text(const QStringList& lines, int left = 100, int top = 50)
    {
        auto* text = new TDText(&T.Page, left, top, lines);
        T.Page.Add(text);
        return text;
    }
};

// A second text takes the next number, 2. The display text joins the lines with CR LF. The panel's
// own label L stays empty, and the size is taken from DLabel.
TEST_F(TextTest, TakesTheLabelsSizeAndAFreeName)
{
    TDText* text = Text({"第一行", "x#1#\\2\\"});
    EXPECT_EQ(text->Text(), QStringLiteral("文本1"));
    EXPECT_EQ(Text({"b"})->Text(), QStringLiteral("文本2"));
    EXPECT_EQ(text->LineCount(), 2);
    EXPECT_EQ(text->DisplayText(), QStringLiteral("第一行\r\nx#1#\\2\\"));
    EXPECT_EQ(text->Width, text->DLabel->Width());
    EXPECT_EQ(text->Height, text->DLabel->height());
    EXPECT_GT(text->Width, 0);
    EXPECT_EQ(text->Font().Name, QStringLiteral("楷体"));
    EXPECT_TRUE(text->L->Text.isEmpty());
    EXPECT_TRUE(text->IsPanel());
}

TEST_F(TextTest, ItsLabelFollowsPositionVisibilityAndFont)
{
    TDText* text = Text({"abc"});
    EXPECT_EQ(text->DLabel->Left(), 100);
    EXPECT_EQ(text->DLabel->Top(), 50);
    text->SetLeft(7);
    text->SetTop(9);
    EXPECT_EQ(text->DLabel->Left(), 7);
    EXPECT_EQ(text->DLabel->Top(), 9);
    EXPECT_EQ(T.Page.Hit(8, 10), text);

    // The height is kept so the test can check that enlarging the font to 48 grows the panel.
    const int height = text->Height;
    TFont font = text->Font();
    font.Size = 48;
    text->SetFont(font);
    text->UpdateProperty();
    EXPECT_EQ(text->DLabel->Font().Size, 48);
    EXPECT_GT(text->Height, height);

    text->SetVisible(false);
    EXPECT_FALSE(text->DLabel->Visible());
    EXPECT_EQ(T.Page.Hit(8, 10), nullptr);
}

TEST_F(TextTest, LinesReadBack)
{
    const QString longLine(150, QLatin1Char('w'));
    // An empty line and a 150-character line are included to check that neither is dropped or
    // split on the way through storage.
    TDText* text = Text({"一", "", "x#1#", longLine});
    TFont font = text->Font();
    font.Color = clBlue;
    text->SetFont(font);
    text->UpdateProperty();

    const auto copy = RoundTrip();
    auto* read = dynamic_cast<TDText*>(copy->Page.Items(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Lines(), text->Lines());
    EXPECT_EQ(read->DLabel->Items(), text->Lines());
    EXPECT_EQ(read->DLabel->Font().Color, clBlue);
    EXPECT_EQ(QRect(read->DLabel->Left(), read->DLabel->Top(), read->Width, read->Height),
              QRect(100, 50, text->Width, text->Height));
    EXPECT_EQ(read->Text(), QStringLiteral("文本1"));
}

TEST_F(TextTest, LinesOfTheOlderStoredFormAreShown)
{
    pugi::xml_document doc;
    // In this older form the lines are child Line elements, and the Lines key is empty.
    TPage::ParseXml("<Korvex><TDText Lines='' left='5' top='6'>"
                    "<Lines><Line>甲</Line><Line>乙</Line></Lines></TDText></Korvex>",
                    doc);
    T.Page.LoadFromNativeXml(doc, false);
    const auto* text = static_cast<TDText*>(T.Page.Items(0));
    EXPECT_EQ(text->Lines(), QStringList({"甲", "乙"}));
    EXPECT_EQ(text->DLabel->Items(), QStringList({"甲", "乙"}));
    EXPECT_GT(text->Height, 0);
}

} // namespace
