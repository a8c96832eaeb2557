// A y-up page reopens as it was saved, in the real window: solids made from the solid
// button's menu on the 3D y-up view stand along y; the file is saved, the view switched to
// z up, and the file opened again: the view shows the same picture as before the save.
// With KORVEX_SHOTS set the frames are saved there.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "commands/FileCommands.h"
#include "model/Page.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class TScriptedForm : public TMainForm {
public:
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveAs; }
    std::optional<QString> SaveAs;
};

class YUpPageReopenWindowTest : public ::testing::Test, private TWithApp {
protected:
    YUpPageReopenWindowTest()
    {
        Form.resize(1000, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    void Run(const char* action)
    {
        auto* item = Form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
        QCoreApplication::processEvents();
    }
    QImage Shot(const QString& name)
    {
        Form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        const QImage image = Form.GLSceneViewer1().grabFramebuffer();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + name + QStringLiteral(".png"));
        return image;
    }

    TScriptedForm Form;
    QTemporaryDir Dir;
};

// The share of pixels that differ clearly between two pictures of the same size.
double Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                     std::abs(p.blue() - q.blue()) >
                 60;
        }
    return double(n) / (a.width() * a.height());
}

} // namespace

TEST_F(YUpPageReopenWindowTest, SolidsOfAYUpPageStandAsTheyStoodWhenTheFileIsOpenedAgain)
{
    Run("D3yUpN"); // 3D-Y轴向上
    ASSERT_TRUE(Form.Page().YUp);
    for (const char* solid : {"SolidYuanZhuN", "SolidLengZhuiN", "SolidCubeN"})
        Run(solid);
    ASSERT_EQ(Form.Page().ObjCount<TDSolid>(), 3);
    const QImage saved = Shot(QStringLiteral("yup_saved"));

    const QString file = Dir.filePath(QStringLiteral("standing.kvx"));
    Form.SaveAs = file;
    Run("ID_FILE_SAVE");
    ASSERT_TRUE(QFile::exists(file));
    Run("D3zUpN"); // the window left with z up when the file is opened
    const QImage lying = Shot(QStringLiteral("yup_switched"));
    EXPECT_GT(Differing(lying, saved), 0.01);

    ASSERT_TRUE(OpenDocument(Form.Commands(), file));
    EXPECT_TRUE(Form.Page().YUp);
    EXPECT_EQ(Form.Page().ObjCount<TDSolid>(), 3);
    EXPECT_LT(Differing(Shot(QStringLiteral("yup_reopened")), saved), 0.002);
}
