// A lesson built through the real window: points and a circle placed with the mouse,
// constructions and measurements from the menus, pages added from the tabs' menu, copied
// and renamed in the page manager, saved, and read again into a new window with every
// page as it was.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/PageManagerView.h"
#include "commands/FileCommands.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A main window whose two questions are answered from fields: AskText returns Text and
// AskSaveFileName returns SaveAs, whatever the prompt, so a test sets them before it runs the
// action that asks. Left unset, each returns an empty optional.
class TScriptedForm : public TMainForm {
public:
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override
    {
        return Text;
    }
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveAs; }

    std::optional<QString> Text;
    std::optional<QString> SaveAs;
};

// Each test gets a fresh window, shown active at 900 by 700, and a temporary directory that is
// removed with the fixture, so the saved lesson never outlives the test.
class PagesWindowTest : public ::testing::Test, private TWithApp {
protected:
    PagesWindowTest() { ShowActive(Form, {900, 700}); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    void Click(QPoint at)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    }
    // The selection is cleared first, so the next action sees exactly the given objects.
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        Page().UnSelectALL();
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }
    // Actions are found by object name; a failed assertion here ends only this helper, not the
    // calling test.
    void Run(const char* action)
    {
        auto* item = Form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }
    // Points are looked up by name; the three clicks below name them A, B and C in click order.
    TDPoint* Point(const char* name) { return Page().HasObj<TDPoint>(QLatin1String(name)); }
    void Screenshot(const QString& name)
    {
        QCoreApplication::processEvents();
        View().grabFramebuffer().save(QDir::temp().filePath(name));
    }

    TScriptedForm Form;
    QTemporaryDir Dir;
};

TEST_F(PagesWindowTest, ALessonOfThreePagesThroughMenusAndTabsIsSavedAndReadBack)
{
    Form.PointBtn->click();
    // In view units: A at (-3, -1), B at (3, -1), C at (-2, 3).
    for (const QPoint p : {Pixel(-3, -1), Pixel(3, -1), Pixel(-2, 3)})
        Click(p);
    ASSERT_EQ(Page().ObjCount<TDPoint>(), 3);
    Form.SelectBtn->click();

    Select({Point("A"), Point("B")});
    Run("ID_LINE_CONNECT"); // 作图 → 连线
    auto* ab = Page().HasObj<TDLine2P>(1, false);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->LineType(), "线段");
    Select({ab});
    Run("ID_MID_POINT");
    // This answers the count box of "n等分点". The midpoint gave one TDPointMiddle, and dividing into
    // 3 adds two more, so 1 + 2 = 3.
    Form.Text = QStringLiteral("3");
    Select({ab});
    Run("DengFenNN"); // 作图 → 等分点 → n等分点
    EXPECT_EQ(Page().ObjCount<TDPointMiddle>(), 3);
    Select({Point("C"), ab});
    Run("ID_LINE_CHUI");
    EXPECT_EQ(Page().ObjCount<TDPointChuiZuToLine>(), 1);
    Select({ab});
    Run("ID_M_L");
    Select({Point("B"), Point("A"), Point("C")});
    Run("ID_M_ANG");
    EXPECT_EQ(Page().ObjCount<TDMeasureLine>(), 1);
    EXPECT_EQ(Page().ObjCount<TDAng>(), 1);

    // The circle tool: centre A, through a new point.
    Form.findChild<QAction*>(QStringLiteral("PointPointCircle"))->trigger();
    ASSERT_TRUE(Form.CircleBtn->isChecked());
    Click(Pixel(-3, -1));
    Click(Pixel(-3, 1));
    ASSERT_EQ(Page().ObjCount<TDCircle2P>(), 1);
    EXPECT_EQ(Page().HasObj<TDCircle2P>(1, false)->Center(), Point("A"))
        << Page().HasObj<TDCircle2P>(1, false)->Center()->ClassName() << " "
        << Page().HasObj<TDCircle2P>(1, false)->Center()->Text().toStdString();
    Form.SelectBtn->click();
    Page().UnSelectALL();
    Screenshot(QStringLiteral("korvex-lesson-page1.png"));
    // Counted with the circle, the measurements and every construction, so both page copies can be
    // compared with it.
    const int firstCount = Page().Count();

    // A copy of the first page, renamed in the page manager.
    {
        // The manager is scoped so it is closed before the checks. The copy is made through a
        // second TPageManager over the same commands, and the manager's Edit1 then renames the
        // copy when editing finishes.
        TPageManagerForm manager(Form.Commands(), &Form);
        TPageManager(Form.Commands()).CopyFrom(0);
        manager.show();
        auto* edit = manager.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("复习&练习"));
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), QStringLiteral("复习&练习"));
        manager.grab().save(QDir::temp().filePath(QStringLiteral("korvex-page-manager.png")));
    }
    EXPECT_EQ(Form.Document().PageOrder().Names(),
              (QStringList{QStringLiteral("第1页"), QStringLiteral("复习&练习")}));
    // The ampersand is doubled in the tab text so the tab shows it literally instead of taking it
    // as a shortcut mark.
    EXPECT_EQ(Form.TabSet1->tabText(1), QStringLiteral("复习&&练习")) << "shown as typed";
    // The copy did not switch pages: Page() is still the first one.
    EXPECT_EQ(Page().Count(), firstCount);

    // A blank third page from the tabs' menu, with one point.
    Run("N130");
    EXPECT_EQ(Form.TabSet1->count(), 3);
    EXPECT_EQ(Form.TabSet1->currentIndex(), 2);
    EXPECT_EQ(Page().Count(), 0);
    Form.PointBtn->click();
    Click(Pixel(1, 1));
    Form.SelectBtn->click();

    const QString file = Dir.filePath(QStringLiteral("lesson.kvx"));
    // The save action takes this name instead of showing a file dialog.
    Form.SaveAs = file;
    Run("ID_FILE_SAVE");
    ASSERT_TRUE(QFile::exists(file));

    // A second window reads the file. The third page was current when saving, so it is active
    // again (index 2) and holds its single point. Pages 0 and 1 must both match the first page.
    TScriptedForm reader;
    reader.resize(900, 700);
    reader.show();
    ASSERT_TRUE(OpenDocument(reader.Commands(), file));
    TDocument& doc = reader.Document();
    ASSERT_EQ(doc.PageOrder().Names(),
              (QStringList{QStringLiteral("第1页"), QStringLiteral("复习&练习"),
                           QStringLiteral("第2页")}));
    EXPECT_EQ(doc.PageOrder().ActiveIndex(), 2);
    EXPECT_EQ(reader.Page().Count(), 1);
    for (int page : {0, 1}) {
        reader.TabSet1->setCurrentIndex(page);
        EXPECT_EQ(reader.Page().Count(), firstCount) << page;
        EXPECT_EQ(reader.Page().ObjCount<TDCircle2P>(), 1) << page;
        EXPECT_EQ(reader.Page().ObjCount<TDPointMiddle>(), 3) << page;
    }
    QCoreApplication::processEvents();
    reader.GLSceneViewer1().grabFramebuffer().save(
        QDir::temp().filePath(QStringLiteral("korvex-lesson-reread.png")));
}

} // namespace
