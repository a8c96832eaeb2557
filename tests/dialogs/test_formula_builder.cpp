/*
 * Tests the formula builder and the pick router. The builder edits the text of a caller's field in
 * its own FormuEdit and writes back only on Ok. The router sends a picked page object to the
 * builder registered in the FormulaBuilder slot. The fixture puts 2*x in the field and opens the
 * builder on it with free variable x. Later tests reset FormuEdit to start from empty text.
 */
#include "dialogs/FormulaBuilder.h"
#include "dialogs/PickRouter.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

struct TBuilderFixture {
    TBuilderFixture()
    {
        Field->SetText("2*x");
        Builder.EditFormu(Field, "x");
    }
    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    // The field is held by shared pointer, so a test can reset it while a builder is open.
    TTextFieldPtr Field = std::make_shared<TTextField>();
    TFormulaBuilder Builder{Services};
};

} // namespace

TEST(FormulaBuilder, OkWritesBackCancelAndAGoneFieldDoNot)
{
    TBuilderFixture f;
    f.Builder.Ok();
    EXPECT_EQ(f.Field->Text, "2*x");
    EXPECT_TRUE(f.Builder.Closed());

    // Cancel discards the "+1" typed into the builder, and the field keeps 2*x.
    TFormulaBuilder cancelled(f.Services);
    cancelled.EditFormu(f.Field, "x");
    cancelled.SymbolButton("+");
    cancelled.SymbolButton("1");
    cancelled.Cancel();
    EXPECT_EQ(f.Field->Text, "2*x");

    TFormulaBuilder orphan(f.Services);
    orphan.EditFormu(f.Field, "x");
    orphan.SymbolButton("+");
    f.Field.reset(); // the calling dialog closed first
    // Ok with the field gone still closes the builder.
    orphan.Ok();
    EXPECT_TRUE(orphan.Closed());
}

TEST(FormulaBuilder, InsertionsGoToTheCaret)
{
    TBuilderFixture f;
    TTextField& edit = f.Builder.FormuEdit;
    edit = {};
    // A function item wraps the free variable, giving "sqrt(x)" with the caret at 6, just after x.
    f.Builder.FunctionItem("sqrt");
    EXPECT_EQ(edit.Text, "sqrt(x)");
    EXPECT_EQ(edit.Caret, 6);
    // Inserting "&2" at position 0 returns 1 and adds only 2 to the text.
    EXPECT_EQ(f.Builder.InsertIntoEdit(0, "&2"), 1);
    EXPECT_EQ(edit.Text, "2sqrt(x)");

    TFormulaBuilder plain(f.Services);
    plain.EditFormu(std::make_shared<TTextField>(), QString());
    // With no free variable, sin gets empty parentheses and the caret sits between them, at 4.
    plain.FunctionItem("sin");
    EXPECT_EQ(plain.FormuEdit.Text, "sin()");
    EXPECT_EQ(plain.FormuEdit.Caret, 4);
}

TEST(FormulaBuilder, LetterButtonsInsertOnlyTheFreeVariableAndPageVariables)
{
    TBuilderFixture f;
    f.W.Page.Add(new TDCaculate(&f.W.Page, "a", "2", 2));
    f.Builder.FormuEdit = {};
    const struct {
        const char* caption;
        bool inserted;
    } cases[] = {{"x", true}, {"e", true}, {"π", true},  {"^", true},  {"7", true},
                 {".", true}, {"a", true}, {"y", false}, {"θ", false}, {"t", false}};
    for (const auto& c : cases) {
        const QString before = f.Builder.FormuEdit.Text;
        f.W.Ui.Messages.clear();
        f.Builder.SymbolButton(QString::fromUtf8(c.caption));
        EXPECT_EQ(f.Builder.FormuEdit.Text != before, c.inserted) << c.caption;
        EXPECT_EQ(f.W.Ui.Messages.isEmpty(), c.inserted) << c.caption;
        if (!c.inserted) {
            EXPECT_EQ(f.W.Ui.Messages.value(0), "变量未定义，请变量菜单添加再输入");
        }
    }
    EXPECT_EQ(f.Builder.FormuEdit.Text, "xeπ^7.a");
}

TEST(FormulaBuilder, PicksOfMeasuresInsertTheirNameOthersNothing)
{
    TBuilderFixture f;
    auto* measure = new TDCaculate(&f.W.Page, "AB", "1", 2);
    f.W.Page.Add(measure);
    auto* point = new TDPoint(&f.W.Page);
    f.W.Page.Add(point);
    f.Builder.FormuEdit = {};
    f.Builder.Visible = true;
    TPickRouter router;
    router.Register(TPickSlot::FormulaBuilder, &f.Builder);
    // Picking a point inserts nothing; picking a calculated value inserts its name.
    router.Route(point);
    EXPECT_EQ(f.Builder.FormuEdit.Text, "");
    router.Route(measure);
    EXPECT_EQ(f.Builder.FormuEdit.Text, "AB");
    EXPECT_EQ(f.Builder.FormuEdit.Caret, 1);

    // Hidden, or replaced by a newer builder: no more picks; the old one's closing
    // leaves the newer one registered.
    f.Builder.Visible = false;
    router.Route(measure);
    EXPECT_EQ(f.Builder.FormuEdit.Text, "AB");
    TFormulaBuilder newer(f.Services);
    newer.Visible = true;
    router.Register(TPickSlot::FormulaBuilder, &newer);
    // Unregistering the old builder leaves the slot alone, because the newer one holds it.
    router.Unregister(TPickSlot::FormulaBuilder, &f.Builder);
    router.Route(measure);
    EXPECT_EQ(newer.FormuEdit.Text, "AB");
    router.Unregister(TPickSlot::FormulaBuilder, &newer);
    EXPECT_EQ(router.Listener(TPickSlot::FormulaBuilder), nullptr);
}
