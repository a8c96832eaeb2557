// The coordinate-system and background menus and the object list in the real main window,
// each followed through a saved document opened again: choosing "数值坐标系" twice keeps
// one system, a size from "指定字号" reaches every axis, each background colour shows in
// the view and is stored, and a page reordered in the object list reads back unchanged.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ObjectListView.h"
#include "codec/Compressor.h"
#include "commands/FileCommands.h"
#include "commands/ViewMenuCommands.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>

namespace {

// Each test gets its own window Form, shown on construction, a temporary directory and, only after
// Reopened, a second window Reader; members are destroyed in reverse order, so Reader goes before
// Form and the directory outlives both.
class ViewMenusWindowTest : public ::testing::Test, private TWithApp {
protected:
    ViewMenusWindowTest() { Show(Form); }

    static void Show(TMainForm& form)
    {
        // A fixed size gives the GL view a real framebuffer; processEvents lets showing and
        // activation take effect before actions are triggered or frames grabbed.
        form.resize(900, 660);
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    static void Trigger(TMainForm& form, const char* name)
    {
        auto* item = form.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        // A disabled menu item fails here instead of being triggered without effect.
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }

    // Saves the document and opens it in a second window, which the test then reads.
    TMainForm& Reopened()
    {
        const QString file = Dir.filePath(QStringLiteral("lesson.kvx"));
        // EXPECT rather than ASSERT keeps the helper returning the reader, so a failed save or
        // open shows up as wrong values in the test.
        EXPECT_TRUE(Form.Document().Save(file));
        // A second call replaces and destroys the previous reader window.
        Reader = std::make_unique<TMainForm>();
        Show(*Reader);
        EXPECT_TRUE(OpenDocument(Reader->Commands(), file));
        return *Reader;
    }

    // The colour most of the view shows: its background.
    static QColor MostSeen(TMainForm& form)
    {
        form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        const QImage image = form.GLSceneViewer1().grabFramebuffer();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + QStringLiteral("/view-menus.png"));
        std::map<QRgb, int> seen;
        // Samples every seventh pixel in each direction, so a 900 by 660 view gives about 129 by
        // 95 samples.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                ++seen[image.pixel(x, y) | 0xFF000000u];
        // Ties go to the smaller QRgb, because the map is ordered and max_element keeps the first
        // maximum.
        const auto most = std::ranges::max_element(
            seen, [](const auto& a, const auto& b) { return a.second < b.second; });
        return QColor::fromRgb(most->first);
    }

    QTemporaryDir Dir;
    TMainForm Form;
    std::unique_ptr<TMainForm> Reader;
};

TEST_F(ViewMenusWindowTest, NumberSystemTwiceIsOneSystemAndSizeNineReachesEveryAxis)
{
    TPage& page = Form.Page();
    Trigger(Form, "AxeNumberN");
    // The second trigger must not add a second system: still one TDAxe and three TD3X below.
    Trigger(Form, "AxeNumberN");
    EXPECT_EQ(page.ObjCount<TDAxe>(), 1);
    EXPECT_EQ(page.ObjCount<TD3X>(), 3) << "x, y and z, once each";
    EXPECT_EQ(page.HasObj<TDAxe>(1, true)->AxeType(), QStringLiteral("数坐标系"));
    EXPECT_EQ(Form.LastBackupNote, QStringLiteral("设置坐标系为“数坐标系”"));

    Trigger(Form, "AxeFont9N");
    // Takes the page as a parameter so the same check runs on the reopened page.
    const auto sizes = [](TPage& p) {
        std::vector<int> all;
        for (TShapeObj* object : p.Objects())
            if (dynamic_cast<TDAxe*>(object) || dynamic_cast<TD3X*>(object))
                all.push_back(object->GetFont().Size);
        return all;
    };
    // Four sizes of 9: the one TDAxe and its three TD3X.
    EXPECT_EQ(sizes(page), std::vector<int>(4, 9));
    EXPECT_TRUE(Form.Document().Modified);

    TPage& read = Reopened().Page();
    EXPECT_EQ(read.ObjCount<TDAxe>(), 1);
    EXPECT_EQ(read.ObjCount<TD3X>(), 3);
    EXPECT_EQ(sizes(read), std::vector<int>(4, 9));
}

TEST_F(ViewMenusWindowTest, EachBackgroundColourShowsAndIsStored)
{
    struct TCase {
        const char* Item;
        TColor Colour;
    };
    // Menu object names paired with the colour each must set on the page.
    const TCase cases[] = {
        {"N194", clWhite},
        {"N195", kCreamColor},
        {"N196", kTealColor},
        {"N186", clBlack},
    };
    TPage& page = Form.Page();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        // Cleared before every item so each one is shown to mark the document modified.
        Form.Document().Modified = false;
        Trigger(Form, c.Item);
        EXPECT_EQ(page.BackGroundColor(), c.Colour);
        EXPECT_TRUE(Form.Document().Modified);
        EXPECT_EQ(Form.ViewContext().Parts().Buffer.BackgroundColor, ToQColor(c.Colour));
        const QColor shown = MostSeen(Form);
        const QColor wanted = ToQColor(c.Colour);
        // Channel differences summed; for example a shown (253, 255, 255) against white gives 2,
        // within 6.
        EXPECT_LE(std::abs(shown.red() - wanted.red()) + std::abs(shown.green() - wanted.green()) +
                      std::abs(shown.blue() - wanted.blue()),
                  6)
            << shown.name().toStdString();
    }

    // The last, black, is stored as 0 and read back.
    EXPECT_TRUE(DecompressString(page.SavePageToString()).contains("BackGroundColor=\"0\""));
    TMainForm& reader = Reopened();
    EXPECT_EQ(reader.Page().BackGroundColor(), 0);
    EXPECT_EQ(reader.ViewContext().Parts().Buffer.BackgroundColor, QColor(Qt::black));
}

TEST_F(ViewMenusWindowTest, AReorderedPageIsSavedAndOpensUnchanged)
{
    TPage& page = Form.Page();
    // Two points fix the circle added last; the third point is free and is the one moved.
    auto* a = new TDPoint(&page, 0, 0, 0);
    auto* b = new TDPoint(&page, 2, 1, 0);
    auto* c = new TDPoint(&page, -1, 2, 0);
    page.Add(a);
    page.Add(b);
    page.Add(c);
    page.Add(new TDCircle2P(&page, a, b));
    page.UpdateProperty();
    page.Draw();
    const QStringList before{a->Text(), b->Text(), c->Text()};
    {
        TObjViewerForm list(Form.Commands(), &Form);
        list.show();
        // Checking row 2 and moving up twice takes order a, b, c to c, a, b; the circle stays
        // fourth.
        list.List().SetChecked(2, true); // the third point goes to the top
        list.List().MoveUp();
        list.List().MoveUp();
        list.UpdateList();
        list.accept();
    }
    ASSERT_EQ(page.Count(), 4);
    EXPECT_EQ(page.Items(0)->Text(), before[2]);
    EXPECT_EQ(page.Items(1)->Text(), before[0]);
    EXPECT_EQ(page.Items(2)->Text(), before[1]);
    // Captured after the reorder so the reopened page can be compared byte for byte.
    const QByteArray stored = page.SavePageToString();

    TPage& read = Reopened().Page();
    ASSERT_EQ(read.Count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.Items(i)->Text(), page.Items(i)->Text()) << i;
    // The circle keeps its fourth place and its type after the round trip.
    EXPECT_NE(dynamic_cast<TDCircle2P*>(read.Items(3)), nullptr);
    EXPECT_EQ(read.SavePageToString(), stored);
}

} // namespace
