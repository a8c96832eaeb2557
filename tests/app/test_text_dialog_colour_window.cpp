// The colour box of the text dialog "编辑文字" in the real window: it lists the colours
// by the names a teacher uses (those of the program's other colour boxes), shows the
// edited text's own colour, a colour not in the list as a custom entry, and a colour
// chosen in its list is the text's colour after "确定".

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/views/TextDialogView.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace {

class TextDialogColourWindowTest : public ::testing::Test, private TWithApp {
protected:
    TextDialogColourWindowTest()
    {
        Form.resize(900, 700);
        Form.show();
        QCoreApplication::processEvents();
    }
    ~TextDialogColourWindowTest() override
    {
        for (TAddTextForm* view : Form.findChildren<TAddTextForm*>())
            view->close();
        QCoreApplication::processEvents();
    }

    TDText* Text(TColor colour)
    {
        auto* text = new TDText(&Form.Page(), 40, 40, QStringList{QStringLiteral("ABC")});
        Form.Page().Add(text);
        TFont font = text->Font();
        font.Color = colour;
        text->SetFont(font);
        Form.Page().UpdateProperty();
        return text;
    }
    // The text dialog of text, as its property command opens it, with its colour box.
    TAddTextForm* Open(TDText* text, QComboBox*& box)
    {
        Form.ShowTextDialog(text);
        QCoreApplication::processEvents();
        auto* view = Form.findChild<TAddTextForm*>();
        box = view ? view->findChild<QComboBox*>(QStringLiteral("ColorBox1")) : nullptr;
        return view;
    }
    // Picks the entry named name from the box's list as the mouse does.
    static void Choose(QComboBox* box, const QString& name)
    {
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
        const QRect item = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

TEST_F(TextDialogColourWindowTest, TheBoxShowsTheTextsColourByItsNameAndOkGivesTheChosenOne)
{
    // A text in the default colour (the window text colour: black), a black, a red text.
    const struct {
        TColor Colour;
        const char* Shown;
    } cases[] = {{TFont().Color, "黑色"}, {clBlack, "黑色"}, {clRed, "红色"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        QComboBox* box = nullptr;
        TAddTextForm* view = Open(Text(c.Colour), box);
        ASSERT_TRUE(view && box);
        EXPECT_EQ(box->currentText().toStdString(), c.Shown);
        view->close();
        QCoreApplication::processEvents();
    }

    // The names of the program's colour boxes, not Qt's English names.
    QComboBox* box = nullptr;
    TDText* text = Text(clRed);
    TAddTextForm* view = Open(text, box);
    ASSERT_TRUE(view && box);
    EXPECT_EQ(box->findText(QStringLiteral("aliceblue")), -1);
    for (const char* name : {"黑色", "红色", "绿色", "蓝色"})
        EXPECT_GE(box->findText(QString::fromUtf8(name)), 0) << name;
    Choose(box, QStringLiteral("蓝色"));
    EXPECT_EQ(box->currentText(), QStringLiteral("蓝色"));
    if (const char* dir = std::getenv("KORVEX_SHOTS"))
        view->grab().save(QString::fromUtf8(dir) + "/text_dialog_colour.png");
    view->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(text->Font().Color, clBlue);
}

TEST_F(TextDialogColourWindowTest, AColourNotInTheListIsShownAsACustomEntryAndKept)
{
    const TColor teal = ColorFromRGB(0x12, 0x80, 0x90);
    TDText* text = Text(teal);
    QComboBox* box = nullptr;
    TAddTextForm* view = Open(text, box);
    ASSERT_TRUE(view && box);
    EXPECT_EQ(box->currentText(), QStringLiteral("自定义"));
    // Choosing away from it and back keeps one such entry, and the colour.
    const int entries = box->count();
    Choose(box, QStringLiteral("绿色"));
    Choose(box, QStringLiteral("自定义"));
    EXPECT_EQ(box->count(), entries);
    view->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(text->Font().Color, teal);
}

} // namespace
