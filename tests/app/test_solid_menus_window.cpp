// Solid geometry through the real window: a triangle mirrored in a marked axis from the
// menu "变换", a square and a plane through three points, the cube template and a sphere
// from the solid button's menu, saved and read again into a new window unchanged.
// With KORVEX_SHOTS set the view is saved to /tmp after each step.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "commands/FileCommands.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

namespace {

class TScriptedForm : public TMainForm {
public:
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveAs; }
    std::optional<QString> SaveAs;
};

std::map<QString, int> ClassCount(const TPage& page)
{
    std::map<QString, int> classes;
    for (TShapeObj* obj : page.Objects())
        ++classes[QLatin1String(obj->ClassName())];
    return classes;
}

class SolidMenusWindowTest : public ::testing::Test, private TWithApp {
protected:
    SolidMenusWindowTest()
    {
        Form.resize(1000, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    TPage& Page() { return Form.Page(); }
    // Runs a menu item found in the menu it belongs to.
    void Run(QMenu* menu, const char* action)
    {
        ASSERT_NE(menu, nullptr);
        auto* item = menu->findChild<QAction*>(QLatin1String(action));
        if (!item)
            for (QAction* a : menu->actions())
                if (a->menu())
                    if (QAction* sub = a->menu()->findChild<QAction*>(QLatin1String(action)))
                        item = sub;
        ASSERT_NE(item, nullptr) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
        QCoreApplication::processEvents();
    }
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        Page().UnSelectALL();
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }
    void Shot(const char* name)
    {
        if (!qEnvironmentVariableIsSet("KORVEX_SHOTS"))
            return;
        QCoreApplication::processEvents();
        Form.GLSceneViewer1().grabFramebuffer().save(QStringLiteral("/tmp/korvex-") +
                                                     QLatin1String(name) + QStringLiteral(".png"));
    }
    template <class T>
    T* Add(T* obj)
    {
        return static_cast<T*>(Page().Add(obj));
    }

    TScriptedForm Form;
    QTemporaryDir Dir;
};

TEST_F(SolidMenusWindowTest, ReflectionAndTemplatesFromTheMenusAreSavedAndReadBack)
{
    TPage& page = Page();
    auto* a = Add(new TDPoint(&page, 1, 0, 0));
    auto* b = Add(new TDPoint(&page, 4, 1, 0));
    auto* c = Add(new TDPoint(&page, 2, 3, 0));
    auto* ab = Add(new TDLine2P(&page, a, b));
    auto* bc = Add(new TDLine2P(&page, b, c));
    auto* ca = Add(new TDLine2P(&page, c, a));
    auto* y1 = Add(new TDPoint(&page, 0, -4, 0));
    auto* y2 = Add(new TDPoint(&page, 0, 4, 0));
    auto* axis = Add(new TDLine2P(&page, y1, y2));
    page.UpdateProperty();
    page.Draw();

    // 变换: the axis marked, the triangle mirrored.
    Select({axis});
    Run(Form.Transaction, "ID_TRANSLATE_MARKAXE");
    Select({ab, bc, ca});
    Run(Form.Transaction, "ID_TRANSLATE_AXE");
    EXPECT_EQ(page.ObjCount<TDPointReflect>(), 3);
    EXPECT_EQ(page.ObjCount<TDLine2P>(), 7);
    Shot("reflection");

    // 作图 → 创建平面: a plane through the three points; the tool button does the same.
    Select({a, b, c});
    Run(Form.Construction, "N7");
    Form.FillFaceBtn->click();
    EXPECT_EQ(page.ObjCount<TDPlaneNPoint>(), 2);
    Select({});

    // The solid button's menu: a square, the cube template, a sphere.
    // The button's menu, opened as a press opens it (closed again at once).
    QTimer::singleShot(0, Form.DrapMenuMutiFace, &QMenu::close);
    Form.MutiFaceBtn->showMenu();
    EXPECT_TRUE(Form.SelectBtn->isChecked()) << "opening the menu takes the select tool";
    Run(Form.DrapMenuMutiFace, "N22");
    Run(Form.DrapMenuMutiFace, "Bulk");
    EXPECT_TRUE(page.is3D());
    EXPECT_TRUE(page.YUp);
    EXPECT_EQ(page.ObjCount<TDPlaneNPoint>(), 8);
    Run(Form.DrapMenuMutiFace, "SolidQiuN");
    EXPECT_EQ(page.ObjCount<TDSphere>(), 1);
    Shot("cube");
    const std::map<QString, int> built = ClassCount(page);

    const QString file = Dir.filePath(QStringLiteral("solids.kvx"));
    Form.SaveAs = file;
    Form.findChild<QAction*>(QStringLiteral("ID_FILE_SAVE"))->trigger();
    ASSERT_TRUE(QFile::exists(file));

    TScriptedForm reader;
    reader.resize(1000, 700);
    reader.show();
    ASSERT_TRUE(OpenDocument(reader.Commands(), file));
    EXPECT_EQ(ClassCount(reader.Page()), built);
    EXPECT_TRUE(reader.Page().is3D());
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("KORVEX_SHOTS"))
        reader.GLSceneViewer1().grabFramebuffer().save(
            QStringLiteral("/tmp/korvex-solids-reread.png"));
}

} // namespace
