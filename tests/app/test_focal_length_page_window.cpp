// A page shown smaller through a focal length of 650, in the real window, as the teacher
// works on it: open it with Ctrl+O, click an empty spot with the point tool, Ctrl+S. The
// axes keep the ends the file gave them and the picture bound to a point stays where it
// was drawn when the page opened, on the screen and in the saved file. With KORVEX_SHOTS set
// the frames are saved there.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/FocalLengthPage.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

namespace {

class FocalLengthPageWindowTest : public ::testing::Test, private TWithApp {
protected:
    FocalLengthPageWindowTest() { ShowActive(Form, {1000, 760}); }
    ~FocalLengthPageWindowTest() override { CloseMessageBoxes(); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    void Click(QPoint at)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QImage Frame(const QString& name)
    {
        View().update();
        return ViewShot(View(), name);
    }
    TDImg* Picture()
    {
        for (TShapeObj* obj : Form.Page().Objects())
            if (auto* picture = dynamic_cast<TDImg*>(obj))
                return picture;
        return nullptr;
    }

    QTemporaryDir Dir;
    TOpeningForm Form;
};

// A document of one page at the focal length 650: axes from -6 to 6 along x and from -4 to
// 4 along y, and a dark square bound to the point (2, 3).
void WritePage(const QString& file)
{
    THeadlessWindow w;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 120));
    BuildFocalLengthPage(w, 4, image);
    ASSERT_TRUE(w.Doc.Save(file));
}

// The elements of the first page of a document file.
pugi::xml_node FirstPage(const QString& file, pugi::xml_document& page)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    pugi::xml_document document;
    TPage::ParseXml(CodePage936ToUtf8(DecompressString(f.readAll())), document);
    for (pugi::xml_node tab : document.document_element().children()) {
        TPageTab read;
        read.XMLRead(tab);
        if (!read.PageXMLString.IsEmpty()) {
            TPage::ParseXml(CodePage936ToUtf8(DecompressString(read.PageXMLString.Packed())), page);
            return page.document_element();
        }
    }
    return {};
}

// The number of pixels, in a box round the picture, that differ between two frames.
int ChangedAround(const QImage& a, const QImage& b, const QRect& box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST_F(FocalLengthPageWindowTest, AClickAndASaveKeepTheAxisEndsAndThePicture)
{
    const QString file = Dir.filePath(QStringLiteral("缩小的页面.kvx"));
    WritePage(file);
    Form.OpenName = file;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form.Page().Count(), 5);
    EXPECT_EQ(Form.ViewContext().Parts().GLCamera1->FocalLength, 650.0f);
    TDImg* picture = Picture();
    ASSERT_NE(picture, nullptr);
    const QPoint placed(picture->Left(), picture->Top());
    const QImage opened = Frame(QStringLiteral("focal650-opened"));
    const QRect box = QRect(placed - QPoint(20, 20), QSize(80, 80)) & opened.rect();
    ASSERT_GT(box.width(), 60);
    ASSERT_GT(box.height(), 60);

    Form.PointBtn->click();
    Click(ViewPixel(Form, -3, -3));
    ASSERT_EQ(Form.Page().Count(), 6) << "a new point on the empty spot";
    const QImage clicked = Frame(QStringLiteral("focal650-clicked"));
    EXPECT_EQ(QPoint(picture->Left(), picture->Top()), placed);
    EXPECT_EQ(ChangedAround(opened, clicked, box), 0) << "the picture stays where it was drawn";

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form.Document().Modified);
    EXPECT_TRUE(MessageBoxTexts().isEmpty());
    pugi::xml_document page;
    const pugi::xml_node root = FirstPage(file, page);
    EXPECT_STREQ(root.attribute("FocalLength").value(), "650");
    EXPECT_STREQ(root.child("TD3X").attribute("Vax").value(), "-6");
    EXPECT_STREQ(root.child("TD3X").attribute("Vbx").value(), "6");
    EXPECT_STREQ(root.child("TD3Y").attribute("Vay").value(), "-4");
    EXPECT_STREQ(root.child("TD3Y").attribute("Vby").value(), "4");
    EXPECT_EQ(root.child("TDImg").attribute("left").as_int(), placed.x());
    EXPECT_EQ(root.child("TDImg").attribute("top").as_int(), placed.y());
}
