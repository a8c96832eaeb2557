// A formula the program cannot read, typed into the f(x) button's dialog and sent with
// Enter, is refused through the real window: a message box names the text, the dialog
// stays open with it, and the page gets no graph and draws not one pixel differently. The
// same dialog then takes a formula that reads and draws its graph.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace {

class FormulaRefusedWindowTest : public ::testing::Test, private TWithApp {
protected:
    FormulaRefusedWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    ~FormulaRefusedWindowTest() override
    {
        for (QMessageBox* box : Boxes())
            box->close();
        QCoreApplication::processEvents();
    }

    QImage Frame()
    {
        QCoreApplication::processEvents();
        return Form.GLSceneViewer1().grabFramebuffer();
    }
    QList<QMessageBox*> Boxes()
    {
        QList<QMessageBox*> shown;
        for (QMessageBox* box : Form.findChildren<QMessageBox*>())
            if (box->isVisible())
                shown << box;
        return shown;
    }
    // The y field of the dialog the f(x) button opens.
    QLineEdit* OpenFx()
    {
        auto* button = Form.findChild<QToolButton*>("ToolButton37");
        EXPECT_NE(button, nullptr);
        button->click();
        QCoreApplication::processEvents();
        const auto views = Form.findChildren<TCurveDialogView*>();
        EXPECT_EQ(views.size(), 1);
        return views.isEmpty() ? nullptr : views.last()->findChild<QLineEdit*>("Edity");
    }
    // Types text into the field as a user does and presses Enter.
    static void TypeAndEnter(QLineEdit* field, const char* text)
    {
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
        // The message box opens once the key's handler has returned.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void Shot(QWidget* widget, const char* name)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            widget->grab().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
    }

    TMainForm Form;
};

} // namespace

TEST_F(FormulaRefusedWindowTest, AnUnreadableFormulaGetsAMessageAndNoGraph)
{
    const QImage before = Frame();
    const int objects = Form.Page().Count();
    const int steps = Form.History().Count();

    QPointer<QLineEdit> field = OpenFx();
    ASSERT_TRUE(field);
    TypeAndEnter(field, "x^*2+");

    const QList<QMessageBox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->text(), QStringLiteral("“x^*2+”不是有效的公式"));
    Shot(boxes.front(), "formula_refused_message");
    ASSERT_TRUE(field) << "the dialog stays open";
    EXPECT_TRUE(field->window()->isVisible());
    EXPECT_EQ(field->text(), "x^*2+");
    Shot(field->window(), "formula_refused_dialog");
    boxes.front()->accept();
    QCoreApplication::processEvents();

    EXPECT_EQ(Form.Page().Count(), objects);
    EXPECT_EQ(Form.Page().ObjCount<TD2Curve>(), 0);
    EXPECT_EQ(Form.Page().ObjCount<TDPanelFormu>(), 0);
    EXPECT_EQ(Form.History().Count(), steps);
    EXPECT_FALSE(Form.Document().Modified);
    EXPECT_EQ(Frame(), before) << "the page draws as it did";

    // The same dialog takes a formula that reads.
    TypeAndEnter(field, "x^2/4");
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(field) << "the dialog closed";
    ASSERT_EQ(Form.Page().ObjCount<TD2Curve>(), 1);
    EXPECT_EQ(Form.Page().HasObj<TD2Curve>(1, false)->Expression, "x^2/4");
    EXPECT_NE(Frame(), before);
    Shot(&Form, "formula_accepted");
}
