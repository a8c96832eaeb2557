// The coordinate-system commands on a headless window: the kinds of system with their
// stored keys and the one snapshot each, the tick toggles, the axis font sizes, and the
// background colours of the view menu.

#include "commands/AxisCommands.h"
#include "commands/FileCommands.h"
#include "commands/ViewMenuCommands.h"
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "support/HeadlessCommands.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>

namespace {

// Returns the first row whose text equals the item and skips rows whose text is null. It throws
// with the item text when nothing matches, so a misspelled item fails the test instead of yielding
// a dangling reference.
const TCommandRow& Row(const TCommandRows& rows, const char* text)
{
    for (const TCommandRow& row : rows)
        if (row.Text && qstrcmp(row.Text, text) == 0)
            return row;
    throw std::runtime_error(text);
}

class AxisCommandsTest : public ::testing::Test {
protected:
    // Every test here starts from the same 800 by 600 viewport, and the fresh windows built inside
    // the loops below set the same size.
    AxisCommandsTest() { C.W.View.SetViewportSize(800, 600); }

    void Run(const TCommandRows& rows, const char* text) { Row(rows, text).Handler(C.Context); }
    // Axe and Axis differ only in the second argument to HasObj, true for the system itself and
    // false for one of its axes.
    TDAxe* Axe() { return C.W.Page.HasObj<TDAxe>(1, true); }
    template <class T>
    T* Axis()
    {
        return C.W.Page.HasObj<T>(1, false);
    }
    QStringList Notes() { return C.W.Ui.Notes; }

    THeadlessCommands C;
};

void ExpectNear(const TVector4f& v, float x, float y)
{
    // Only x and y are compared, within 1e-4, and z is left unchecked.
    EXPECT_NEAR(v.x(), x, 1e-4);
    EXPECT_NEAR(v.y(), y, 1e-4);
}

} // namespace

TEST_F(AxisCommandsTest, NumberSystemIsCreatedOnceAndReusedWithOneSnapshotEach)
{
    TPage& page = C.W.Page;
    C.W.Ui.Notes.clear();
    // The first run appends the system followed by its x, y and z axes, in that order, and adds
    // one note.
    Run(AxeKindRows(), "数值坐标系");
    ASSERT_EQ(page.Count(), 4);
    EXPECT_STREQ(page.Items(0)->ClassName(), "TDAxe");
    EXPECT_STREQ(page.Items(1)->ClassName(), "TD3X");
    EXPECT_STREQ(page.Items(2)->ClassName(), "TD3Y");
    EXPECT_STREQ(page.Items(3)->ClassName(), "TD3Z");
    EXPECT_EQ(Notes(), QStringList{"设置坐标系为“数坐标系”"});
    EXPECT_TRUE(C.W.History.BackupEnable());
    EXPECT_EQ(Axe()->AxeType(), "数坐标系");
    auto* x = Axis<TD3X>();
    EXPECT_EQ(x->AXE.Get(), Axe());
    // The x axis runs along y = 0 from -6.5 to 6.7.
    ExpectNear(x->GetVa(), -6.5f, 0);
    ExpectNear(x->GetVb(), 6.7f, 0);

    // The second run finds the existing system of the same kind, so it adds no objects and no
    // note.
    Run(AxeKindRows(), "数值坐标系");
    EXPECT_EQ(page.Count(), 4) << "the second time reuses the system and its axes";
    EXPECT_EQ(page.ObjCount<TDAxe>(), 1);
    EXPECT_EQ(Notes().size(), 1) << "the same system again changes nothing and records nothing";
}

TEST_F(AxisCommandsTest, EveryKindShapesTheSystem)
{
    // Each row gives the menu rows and item, the type text stored on the system, and what that
    // kind shows: the y axis, the x label, the ticks together with their values, the grid, and the
    // x axis ends.
    struct TCase {
        const TCommandRows& Rows;
        const char* Item;
        const char* Type;
        bool YVisible;
        bool XLabel;
        bool Ticks;
        bool Grid;
        float XVa, XVb;
    };
    // The polar rows stand apart from the rest: they hide the y axis and the label, show the grid
    // only for the first item, and run the x axis from 0 to 11 instead of -6.5 to 6.7.
    const TCase cases[] = {
        {AxeKindRows(), "角度坐标系", "角度坐标系", true, true, true, false, -6.5f, 6.7f},
        {AxeKindRows(), "弧度坐标系", "弧度坐标系", true, true, true, false, -6.5f, 6.7f},
        {AxeKindRows(), "数轴", "数轴", false, true, false, false, -6.5f, 6.7f},
        {PolarKindRows(), "显示网格", "极坐标系", false, false, false, true, 0, 11},
        {PolarKindRows(), "不显示网格", "极坐标系无网格", false, false, false, false, 0, 11},
        {AxeKindRows(), "数值坐标系", "数坐标系", true, true, false, false, -6.5f, 6.7f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        // Each case starts from a fresh 3D page whose system has its ticks off.
        THeadlessCommands fresh;
        fresh.W.View.SetViewportSize(800, 600);
        // The page starts in 3D so that a switch to 2D by the command can be seen.
        fresh.W.Page.D2D3 = 3;
        Row(c.Rows, c.Item).Handler(fresh.Context);
        TPage& page = fresh.W.Page;
        auto* axe = page.HasObj<TDAxe>(1, true);
        ASSERT_NE(axe, nullptr);
        EXPECT_EQ(axe->AxeType(), QString::fromUtf8(c.Type));
        EXPECT_TRUE(axe->Visible());
        EXPECT_EQ(page.HasObj<TD3Y>(1, false)->Visible(), c.YVisible);
        auto* x = page.HasObj<TD3X>(1, false);
        EXPECT_EQ(x->ShowText(), c.XLabel);
        EXPECT_EQ(axe->KeDuVisible, c.Ticks);
        EXPECT_EQ(axe->KeDuValueVisible, c.Ticks);
        EXPECT_EQ(axe->Line->Visible, c.Grid);
        ExpectNear(x->GetVa(), c.XVa, 0);
        ExpectNear(x->GetVb(), c.XVb, 0);
        // Only the numbers system keeps the page in 3D, and every other kind leaves it at 2.
        const bool keeps3D = QLatin1String(c.Type) == QLatin1String("数坐标系");
        EXPECT_EQ(page.D2D3, keeps3D ? 3 : 2);
        EXPECT_EQ(fresh.W.Ui.Notes.last(),
                  QStringLiteral("设置坐标系为“") + QString::fromUtf8(c.Type) + "”");
    }
}

TEST_F(AxisCommandsTest, PolarXAxisKeepsItsEndsThroughUndoRedoAndReopening)
{
    // The polar systems start the x axis at the pole: undo and redo, and a saved and
    // reopened document, read the page back with the axis from (0, 0, 0) to (11, 0, 0).
    const auto expectPolarEnds = [](TPage& page) {
        auto* x = page.HasObj<TD3X>(1, false);
        ASSERT_NE(x, nullptr);
        const TVector4f va = x->GetVa(), vb = x->GetVb();
        EXPECT_EQ((std::array{va.x(), va.y(), va.z()}), (std::array{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ((std::array{vb.x(), vb.y(), vb.z()}), (std::array{11.0f, 0.0f, 0.0f}));
    };
    QTemporaryDir dir;
    for (const char* item : {"显示网格", "不显示网格"}) {
        SCOPED_TRACE(item);
        THeadlessCommands c;
        c.W.View.SetViewportSize(800, 600);
        // This snapshot, taken before the command, is what Restore(-1) goes back to, which is why
        // the page count is 0 below.
        c.W.History.Backup(QStringLiteral("准备"), true);
        Row(PolarKindRows(), item).Handler(c.Context);
        expectPolarEnds(c.W.Page);

        // Stepping back and then forward must rebuild the axis with the same ends from the
        // snapshot.
        c.W.History.Restore(-1);
        EXPECT_EQ(c.W.Page.Count(), 0);
        c.W.History.Restore(1);
        expectPolarEnds(c.W.Page);

        const QString file = dir.filePath(QStringLiteral("polar.kvx"));
        ASSERT_TRUE(c.W.Doc.Save(file));
        // Reopening in a separate window means the ends can only come from the saved file, and a
        // failure prints the messages that window showed.
        THeadlessCommands reopened;
        reopened.W.View.SetViewportSize(800, 600);
        ASSERT_TRUE(OpenDocument(reopened.Context, file))
            << reopened.W.Ui.Messages.join('\n').toStdString();
        expectPolarEnds(reopened.W.Page);
    }
}

TEST(AxisKinds, TextsAndSettingsIndexesMatch)
{
    // Each kind must round-trip through its text and through its settings index. The grid flag
    // passed to AxeKindOfIndex is false only for the no-grid polar kind.
    for (const TAxeKind kind : {TAxeKind::NumberLine, TAxeKind::Numbers, TAxeKind::Degree,
                                TAxeKind::Radian, TAxeKind::Polar, TAxeKind::PolarNoGrid}) {
        EXPECT_EQ(AxeKindOf(AxeKindText(kind)), kind);
        const bool grid = kind != TAxeKind::PolarNoGrid;
        EXPECT_EQ(AxeKindOfIndex(AxeKindIndex(kind), grid), kind);
    }
    EXPECT_EQ(AxeKindIndex(TAxeKind::PolarNoGrid), 4);
    EXPECT_EQ(AxeKindOfIndex(4, false), TAxeKind::PolarNoGrid);
    // Index 5 maps to no kind at all.
    EXPECT_EQ(AxeKindOfIndex(5, true), std::nullopt) << "deleting is the window's own";
    EXPECT_EQ(AxeKindOf(QStringLiteral("其他")), std::nullopt);
}

TEST_F(AxisCommandsTest, TickTogglesInvertAndRestoreAndNeedAnAxis)
{
    // Without an axis line nothing happens.
    Run(KeDuRows(), "隐藏/显示刻度");
    EXPECT_EQ(C.W.Page.Count(), 0);
    EXPECT_FALSE(C.W.Page.Modified);

    Run(AxeKindRows(), "数值坐标系");
    TDAxe* axe = Axe();
    const bool ticks = axe->KeDuVisible, values = axe->KeDuValueVisible;
    // Clearing the flag lets the next check show that the toggle itself marks the page.
    C.W.Page.Modified = false;
    Run(KeDuRows(), "隐藏/显示刻度");
    EXPECT_EQ(axe->KeDuVisible, !ticks);
    // Toggling the ticks leaves the values flag alone, and the values toggle below likewise leaves
    // the ticks alone.
    EXPECT_EQ(axe->KeDuValueVisible, values);
    EXPECT_TRUE(C.W.Page.Modified);
    Run(KeDuRows(), "隐藏/显示刻度");
    EXPECT_EQ(axe->KeDuVisible, ticks) << "twice restores the tick marks";
    Run(KeDuRows(), "隐藏/显示刻度值");
    EXPECT_EQ(axe->KeDuValueVisible, !values);
    EXPECT_EQ(axe->KeDuVisible, ticks);

    // The flag is stored with the page.
    pugi::xml_document doc;
    // Saving to native XML and loading into a fresh window proves the values flag is stored, not
    // just held in memory.
    C.W.Page.SaveToNativeXml(doc);
    THeadlessCommands reread;
    reread.W.Page.LoadFromNativeXml(doc, true);
    EXPECT_EQ(reread.W.Page.HasObj<TDAxe>(1, true)->KeDuValueVisible, !values);
}

TEST_F(AxisCommandsTest, FontSizesStepByATenthOrAreSetByTheItem)
{
    Run(AxeKindRows(), "数值坐标系");
    // Gives every object on the page, the system and its three axes alike, the same starting size
    // before each case.
    const auto setAll = [this](int size) {
        for (TShapeObj* object : C.W.Page.Objects()) {
            TFont font = object->GetFont();
            font.Size = size;
            object->SetFont(font);
        }
    };
    struct TCase {
        const TCommandRows& Rows;
        const char* Item;
        int Before, After;
    };
    const TCase cases[] = {
        {AxeFontStepRows(), "加大字号", 12, 13}, {AxeFontStepRows(), "减小字号", 12, 11},
        {AxeFontStepRows(), "加大字号", 25, 28}, // 27.5 rounds to the even 28
        {AxeFontSizeRows(), "8", 12, 8},         {AxeFontSizeRows(), "9", 12, 9},
        {AxeFontSizeRows(), "36", 12, 36},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        setAll(c.Before);
        Run(c.Rows, c.Item);
        for (TShapeObj* object : C.W.Page.Objects())
            EXPECT_EQ(object->GetFont().Size, c.After) << object->ClassName();
    }
    // The size rows offer eleven fixed sizes, and 8, 9 and 36 are the ones tried here.
    EXPECT_EQ(AxeFontSizeRows().size(), 11u);
}

TEST_F(AxisCommandsTest, BackgroundColoursAreStoredAndMarkTheDocument)
{
    TPage& page = C.W.Page;
    struct TCase {
        const char* Item;
        TColor Colour;
    };
    // The named colours are compared as raw TColor values, and each one must also set Modified
    // after it was cleared.
    for (const TCase c : {TCase{"白色", clWhite}, TCase{"奶黄色", 0xF0FBFF},
                          TCase{"舒适绿", 0x808000}, TCase{"黑色", 0}}) {
        page.Modified = false;
        Run(BackGroundColorRows(), c.Item);
        EXPECT_EQ(page.BackGroundColor(), c.Colour) << c.Item;
        EXPECT_TRUE(page.Modified) << c.Item;
    }

    // "自定义": cancelled leaves the colour, confirmed sets it.
    page.Modified = false;
    Run(BackGroundColorRows(), "自定义");
    // The colour box is asked with the current colour, which is 0 after the loop ended on black.
    // With no queued answer the box counts as cancelled.
    EXPECT_EQ(C.Dialogs.ColorAsks, std::vector<TColor>{0});
    EXPECT_EQ(page.BackGroundColor(), 0);
    EXPECT_FALSE(page.Modified);
    // A queued answer makes the next box confirm with that colour.
    C.Dialogs.Colors.push_back(0x123456);
    Run(BackGroundColorRows(), "自定义");
    EXPECT_EQ(page.BackGroundColor(), 0x123456);
    EXPECT_TRUE(page.Modified);
}
