// The text dialog: a new text where the view was clicked, editing a text's lines and
// font with its undo note, the formatting buttons, a typed or pasted text with line breaks
// and control characters, a label whose OK changes only its font, and an edited text
// undone away before OK.

#include "dialogs/TextDialog.h"
#include "document/History.h"
#include "model/Label.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

struct TTextFixture {
    TTextFixture() { W.History.Backup("start", true); }
    std::vector<TDText*> Texts() const
    {
        std::vector<TDText*> texts;
        for (TShapeObj* obj : W.Page.Objects())
            if (auto* t = dynamic_cast<TDText*>(obj))
                texts.push_back(t);
        return texts;
    }
    QString LastNote() const { return W.Ui.Notes.value(W.Ui.Notes.size() - 1); }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

TEST(TextDialog, ANewTextIsMadeAtTheClickedPixelWithOneUndoStep)
{
    TTextFixture f;
    TTextDialog d(f.Services);
    d.Add(100, 200);
    EXPECT_EQ(d.WindowPos(), QPoint(125, 225));
    EXPECT_EQ(d.State.Lines, QStringList{"在此加入文字"});
    EXPECT_EQ(d.State.Font.Size, 28);

    const auto notes = f.W.Ui.Notes.size();
    d.State.Lines = QStringList{"勾股定理", "a²+b²=c²"};
    d.Ok();
    EXPECT_TRUE(d.Closed());
    ASSERT_EQ(f.Texts().size(), 1u);
    TDText* text = f.Texts()[0];
    EXPECT_EQ(text->Lines(), (QStringList{"勾股定理", "a²+b²=c²"}));
    EXPECT_EQ(text->Left(), 100);
    EXPECT_EQ(text->Top(), 200);
    EXPECT_EQ(text->Font().Size, 28);
    EXPECT_EQ(f.W.Ui.Notes.size(), notes + 1);
    EXPECT_EQ(f.LastNote(), QStringLiteral("添加文本勾股定理"));
}

TEST(TextDialog, EditingATextTakesItsLinesAndFontAndRecordsTheNote)
{
    TTextFixture f;
    auto* text = new TDText(&f.W.Page, 10, 20, QStringList{"旧的"});
    f.W.Page.Add(text);
    TFont font = text->Font();
    font.Size = 20;
    font.Bold = true;
    text->SetFont(font);

    TTextDialog d(f.Services);
    d.Edit(text);
    EXPECT_EQ(d.State.Lines, QStringList{"旧的"});
    EXPECT_TRUE(d.State.Font.Bold);
    d.Larger(); // 20 * 1.1 = 22
    EXPECT_EQ(d.State.Font.Size, 22);
    d.Smaller(); // 22 * 0.9 = 19.8
    EXPECT_EQ(d.State.Font.Size, 20);
    d.MathFont();
    EXPECT_EQ(d.State.Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(d.State.Font.Italic);
    EXPECT_FALSE(d.State.Font.Bold);

    d.State.Lines = QStringList{"新的"};
    d.Ok();
    ASSERT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(text->Lines(), QStringList{"新的"});
    EXPECT_TRUE(text->Font().Italic);
    EXPECT_TRUE(f.LastNote().startsWith(QStringLiteral("添加文本")));
}

// What the text shows is what its page stores: a line break within a typed or pasted line
// starts a new line, and control characters other than tabs are dropped (the stored text
// ended at a NUL while the shown one went on), for a new text and an edited one alike.
TEST(TextDialog, TypedLineBreaksStartLinesAndControlCharactersAreDropped)
{
    const QChar nul(0);
    const struct {
        QStringList Typed;
        QStringList Lines;
    } cases[] = {
        {{QStringLiteral("甲") + nul + "乙"}, {"甲乙"}},
        {{"a\r\nb", "c\rd\ne"}, {"a", "b", "c", "d", "e"}},
        {{"\tx\x01\x1b[0m\x7f", QStringLiteral("y\u0085z") + nul}, {"\tx[0m", "yz"}},
        {{"", "一", ""}, {"", "一", ""}},
    };
    for (const bool edit : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(edit ? "edited: " : "new: ") +
                         c.Lines.join('|').toStdString());
            TTextFixture f;
            TTextDialog d(f.Services);
            if (edit) {
                auto* text = new TDText(&f.W.Page, 10, 20, QStringList{"旧的"});
                f.W.Page.Add(text);
                d.Edit(text);
            } else {
                d.Add(10, 20);
            }
            d.State.Lines = c.Typed;
            d.Ok();
            ASSERT_EQ(f.Texts().size(), 1u);
            EXPECT_EQ(f.Texts()[0]->Lines(), c.Lines);
            EXPECT_EQ(f.Texts()[0]->DLabel->Items(), c.Lines);
            // Read back from the page text the OK stored.
            f.W.History.Restore(-1);
            f.W.History.Restore(+1);
            ASSERT_EQ(f.Texts().size(), 1u);
            EXPECT_EQ(f.Texts()[0]->Lines(), c.Lines);
        }
    }
}

TEST(TextDialog, ALabelTakesOnlyTheFont)
{
    TTextFixture f;
    auto* point = new TDPoint(&f.W.Page, 1, 2, 0);
    f.W.Page.Add(point);
    TDTextOnObj* label = point->HasLabel();
    ASSERT_NE(label, nullptr);
    const QString name = point->Text();
    TTextDialog d(f.Services);
    d.Edit(label);
    EXPECT_EQ(d.State.Lines, QStringList{name});
    d.State.Lines = QStringList{"Z"};
    d.State.Font.Size = 40;
    d.Ok();
    EXPECT_EQ(point->Text(), name);
    EXPECT_EQ(label->Font().Size, 40);
}

TEST(TextDialog, OkAfterTheTextWasUndoneAwayClosesWithoutWriting)
{
    TTextFixture f;
    TTextDialog add(f.Services);
    add.Add(5, 5);
    add.Ok();
    ASSERT_EQ(f.Texts().size(), 1u);

    TTextDialog edit(f.Services);
    edit.Edit(f.Texts()[0]);
    f.W.History.Restore(-1);
    ASSERT_TRUE(f.Texts().empty());
    const auto notes = f.W.Ui.Notes.size();
    edit.State.Lines = QStringList{"x"};
    edit.Ok();
    EXPECT_TRUE(edit.Closed());
    EXPECT_TRUE(f.Texts().empty());
    EXPECT_EQ(f.W.Ui.Notes.size(), notes);
}

} // namespace
