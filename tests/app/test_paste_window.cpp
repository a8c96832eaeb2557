// Ctrl+V in every text and formula field of every dialog the main window opens, through the
// real window, whatever the clipboard holds: nothing (as a fresh session leaves it, and
// after objects were copied in the main window, which copies them on the page), the view's
// pixels of "复制区域", or text. Nothing but text is pasted, and the program goes on. A
// text pasted into a new text shows what the document saves.

#include "AppFixture.h"
#include "EveryDialog.h"
#include "app/MainForm.h"
#include "app/views/TextDialogView.h"
#include "document/Document.h"
#include "model/Label.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Window tests share one X server and its clipboard: ctest runs the Clipboard fixtures one
// at a time.
class ClipboardPasteWindowTest : public ::testing::Test, private TWithApp {
protected:
    ClipboardPasteWindowTest() { ShowActive(Form, {900, 700}); }
    ~ClipboardPasteWindowTest() override { CloseDialogsOver(Form); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }

    // Runs act on the window named name once it is up (WhenWindowUp).
    void WhenShown(const char* name, const std::function<void()>& open,
                   const std::function<void(QWidget*)>& act)
    {
        WhenWindowUp(Form, name, false, open, act);
    }

    // Ctrl+V in every field of window that takes typing, with the caret at the end of what
    // the field holds; the fields that then hold anything but their text followed by
    // pasted (nothing when pasted is empty). A field that checks what is typed (a number
    // box) may refuse the text, but never takes anything else. How many fields there were
    // is added to fields.
    static QStringList PasteIntoEveryField(QWidget* window, const QString& pasted, int& fields)
    {
        QStringList wrong;
        const auto check = [&](QWidget* field, const QString& before, const QString& after,
                               bool checked) {
            ++fields;
            const QString expected = before + pasted;
            if (after != expected && !(checked && after == before))
                wrong << QStringLiteral("%1: \"%2\" -> \"%3\"")
                             .arg(field->objectName(), before, after);
        };
        for (QWidget* field : window->findChildren<QWidget*>()) {
            if (!field->isVisible() || !field->isEnabled())
                continue;
            if (auto* edit = qobject_cast<QLineEdit*>(field); edit && !edit->isReadOnly()) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->deselect();
                edit->end(false);
                const QString before = edit->text();
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                const bool checks = edit->validator() || !edit->inputMask().isEmpty() ||
                                    qobject_cast<QAbstractSpinBox*>(edit->parentWidget());
                check(edit, before, edit->text(), checks);
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field);
                       memo && !memo->isReadOnly()) {
                memo->setFocus(Qt::OtherFocusReason);
                memo->moveCursor(QTextCursor::End);
                const QString before = memo->toPlainText();
                QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                check(memo, before, memo->toPlainText(), false);
            } else if (auto* rich = qobject_cast<QTextEdit*>(field); rich && !rich->isReadOnly()) {
                rich->setFocus(Qt::OtherFocusReason);
                rich->moveCursor(QTextCursor::End);
                const QString before = rich->toPlainText();
                QTest::keyClick(rich, Qt::Key_V, Qt::ControlModifier);
                check(rich, before, rich->toPlainText(), false);
            }
        }
        return wrong;
    }

    TMainForm Form;
};

// What the clipboard holds when the user presses Ctrl+V, and the text that is pasted.
struct TClipboardCase {
    const char* Name;
    std::function<void(TMainForm&)> Fill;
    QString Pasted;
};

} // namespace

TEST_F(ClipboardPasteWindowTest, CtrlVInEveryFieldOfEveryDialogPastesOnlyText)
{
    const std::vector<TDialogCase> dialogs = EveryDialog(Form);
    const TClipboardCase clipboards[] = {
        {"nothing copied", [](TMainForm&) { QApplication::clipboard()->clear(); }, {}},
        {"objects copied in the main window",
         [](TMainForm& form) {
             QApplication::clipboard()->clear();
             TPage& page = form.Page();
             page.UnSelectALL();
             page.HasObj<TDText>(1, false)->SetSelected(true);
             const int count = page.Count();
             SendKey(form, Qt::Key_C, Qt::ControlModifier);
             EXPECT_EQ(page.Count(), count + 1) << "the text was copied on the page";
             page.UnSelectALL();
         },
         {}},
        {"the view's pixels of 复制区域",
         [](TMainForm& form) {
             QApplication::clipboard()->clear();
             form.Action(QStringLiteral("ID_EDIT_COPY_RECT"))->trigger();
             const QPoint from(100, 100), to(200, 160);
             SendMouseMove(form.GLSceneViewer1(), from);
             QTest::mousePress(&form.GLSceneViewer1(), Qt::LeftButton, {}, from);
             SendMouseMove(form.GLSceneViewer1(), to, Qt::LeftButton);
             QTest::mouseRelease(&form.GLSceneViewer1(), Qt::LeftButton, {}, to);
             QCoreApplication::processEvents();
             EXPECT_FALSE(QApplication::clipboard()->image().isNull());
         },
         {}},
        {"text", [](TMainForm&) { QApplication::clipboard()->setText("x+1"); },
         QStringLiteral("x+1")},
    };
    for (const TClipboardCase& clipboard : clipboards) {
        SCOPED_TRACE(clipboard.Name);
        clipboard.Fill(Form);
        QCoreApplication::processEvents();
        int fields = 0;
        for (const TDialogCase& dialog : dialogs) {
            SCOPED_TRACE(dialog.Name);
            WhenShown(dialog.Window, dialog.Open, [&](QWidget* view) {
                const QStringList wrong = PasteIntoEveryField(view, clipboard.Pasted, fields);
                EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
            });
            Form.Page().UnSelectALL();
            Form.SelectBtn->click();
        }
        // The count box of "n等分点" too.
        bool asked = false;
        QTimer::singleShot(0, &Form, [&] {
            QPointer<QInputDialog> box;
            (void)QTest::qWaitFor(
                [&] {
                    return (box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) !=
                           nullptr;
                },
                3000);
            ASSERT_TRUE(box);
            const QStringList wrong = PasteIntoEveryField(box, clipboard.Pasted, fields);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
            asked = true;
            box->reject();
        });
        Form.Action(QStringLiteral("DengFenNN"))->trigger();
        EXPECT_TRUE(asked);
        EXPECT_GT(fields, 60) << "the dialogs' fields were found";
    }
}

// A text holding a NUL, another control character and a line break, pasted into the
// window of a new text: the text shows its lines without the control characters, and the
// document saves and opens again just these lines (the NUL once cut the saved text short).
TEST_F(ClipboardPasteWindowTest, APastedTextWithANulShowsWhatTheDocumentSaves)
{
    QApplication::clipboard()->setText(QStringLiteral("甲") + QChar(0) +
                                       QStringLiteral("乙\r\n丙\x01丁"));
    QCoreApplication::processEvents();
    const QStringList lines{QStringLiteral("甲乙"), QStringLiteral("丙丁")};
    Form.TextBtn->click();
    WhenShown(
        "AddTextForm",
        [this] {
            const QPoint at = ViewPixel(Form, -4, -3);
            SendMouseMove(View(), at);
            QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
        },
        [](QWidget* window) {
            auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            ASSERT_TRUE(memo);
            memo->setFocus(Qt::OtherFocusReason);
            memo->selectAll();
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
            window->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
    std::vector<TDText*> texts = AllOf<TDText>(Form.Page());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Lines(), lines);
    EXPECT_EQ(texts[0]->DLabel->Items(), lines);
    ViewShot(View(), QStringLiteral("pasted_text"));

    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pasted.kvx"));
    ASSERT_TRUE(Form.Document().Save(file));
    ASSERT_TRUE(Form.Document().LoadFromPage(file, true));
    texts = AllOf<TDText>(Form.Page());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Lines(), lines);
}

// A middle click in the memo of "编辑文字" pastes the window system's selection: nothing when
// nothing is selected anywhere, the text when a text is.
TEST_F(ClipboardPasteWindowTest, AMiddleClickInTheMemoPastesOnlyASelectedText)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "no selection on this window system";
    auto* text = new TDText(&Form.Page(), 40, 40, QStringList{QStringLiteral("ABC")});
    Form.Page().Add(text);
    Form.Page().UpdateProperty();
    Form.ShowTextDialog(text);
    auto* view = Form.findChild<TAddTextForm*>();
    ASSERT_TRUE(view);
    QPlainTextEdit* memo = view->Memo();
    const QPoint below = memo->viewport()->rect().center();

    clipboard->clear(QClipboard::Selection);
    QCoreApplication::processEvents();
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, below);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ABC"));

    clipboard->setText(QStringLiteral("D"), QClipboard::Selection);
    QCoreApplication::processEvents();
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, below);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ABCD"));
}
