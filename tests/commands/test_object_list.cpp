// The object list on a headless window: the check marks are the selection, "显示选中"
// lists only the selected objects, hide/show, delete with its undo note, the properties
// of the first checked object, and the reorder, whose reload keeps every reference on
// the same objects.

#include "commands/ObjectList.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

class ObjectListTest : public ::testing::Test {
protected:
    ObjectListTest()
    {
        C.W.Doc.Newproject();
        A = Add(new TDPoint(&C.W.Page, 0, 0, 0));
        B = Add(new TDPoint(&C.W.Page, 4, 0, 0));
        AB = Add(new TDLine2P(&C.W.Page, A, B));
        M = Add(new TDPointMiddle(&C.W.Page, AB, 0.5));
        D = Add(new TDPoint(&C.W.Page, 0, 3, 0));
        C.W.Page.UpdateProperty();
        C.W.Page.Draw();
        C.W.Doc.updatePage();
    }
    template <class T>
    T* Add(T* obj)
    {
        C.W.Page.Add(obj);
        return obj;
    }
    QStringList Captions(const TObjectList& list) const
    {
        QStringList names;
        for (const TObjectListEntry& e : list.Entries())
            names << e.Caption;
        return names;
    }
    QStringList PageNames() const
    {
        QStringList names;
        for (TShapeObj* obj : C.W.Page.Objects())
            names << obj->Text();
        return names;
    }

    THeadlessCommands C;
    TDPoint *A, *B, *M, *D;
    TDLine2P* AB;
};

TEST_F(ObjectListTest, ChecksSelectAndOnlySelectedListsTheSelection)
{
    TObjectList list(C.Context);
    ASSERT_EQ(list.Entries().size(), std::size_t(C.W.Page.Count()));
    EXPECT_EQ(Captions(list), PageNames());

    list.SetChecked(1, true);
    list.SetChecked(4, true);
    EXPECT_TRUE(B->Selected());
    EXPECT_TRUE(D->Selected());
    EXPECT_FALSE(A->Selected());

    list.SetOnlySelected(true);
    EXPECT_EQ(Captions(list), (QStringList{B->Text(), D->Text()}));
    // Hide/show toggles exactly the two listed objects, and the captions say so.
    list.ToggleVisible();
    EXPECT_FALSE(B->Visible());
    EXPECT_FALSE(D->Visible());
    EXPECT_TRUE(A->Visible());
    EXPECT_EQ(Captions(list), (QStringList{B->Text() + "(隐藏)", D->Text() + "(隐藏)"}));

    list.SetOnlySelected(false);
    list.InvertChecks();
    EXPECT_FALSE(B->Selected());
    EXPECT_TRUE(A->Selected());
    EXPECT_TRUE(M->Selected());
    list.CheckAll(false);
    EXPECT_EQ(C.W.Page.SelectedCount<TShapeObj>(), 0);
}

TEST_F(ObjectListTest, DeleteFreesTheSelectionWithItsCascadeAndRecordsTheNote)
{
    TObjectList list(C.Context);
    list.SetChecked(0, true); // A: the segment and its midpoint go with it
    list.Delete();
    EXPECT_EQ(PageNames(), (QStringList{B->Text(), D->Text()}));
    EXPECT_EQ(Captions(list), PageNames());
    EXPECT_EQ(C.W.Ui.Notes.value(C.W.Ui.Notes.size() - 1), QStringLiteral("删除选中对象"));

    // Nothing selected: nothing deleted, no note.
    const auto notes = C.W.Ui.Notes.size();
    list.Delete();
    EXPECT_EQ(C.W.Page.Count(), 2);
    EXPECT_EQ(C.W.Ui.Notes.size(), notes);
}

TEST_F(ObjectListTest, PropertiesOpenForTheFirstCheckedObjectOnly)
{
    TObjectList list(C.Context);
    list.ShowProperties();
    EXPECT_TRUE(C.Dialogs.Properties.empty());
    list.SetChecked(2, true);
    list.SetChecked(4, true);
    list.ShowProperties();
    ASSERT_EQ(C.Dialogs.Properties.size(), 1u);
    EXPECT_EQ(C.Dialogs.Properties[0], AB);
}

TEST_F(ObjectListTest, MovesCheckedEntriesAndRefusesWhenTheEndIsChecked)
{
    const QStringList before = PageNames();
    TObjectList list(C.Context);
    // Items 2 and 3 (B, AB) move to places 1 and 2.
    list.SetChecked(1, true);
    list.SetChecked(2, true);
    list.MoveUp();
    EXPECT_EQ(PageNames(), (QStringList{before[1], before[2], before[0], before[3], before[4]}));
    EXPECT_EQ(Captions(list), PageNames());
    EXPECT_TRUE(list.OrderChanged());
    // The first entry is checked now: nothing moves.
    list.MoveUp();
    EXPECT_EQ(Captions(list), PageNames());
    EXPECT_EQ(PageNames()[0], before[1]);

    list.CheckAll(false);
    list.SetChecked(4, true);
    list.MoveDown();
    EXPECT_EQ(PageNames()[4], before[4]);
    list.SetChecked(4, false);
    list.SetChecked(0, true);
    list.MoveDown();
    EXPECT_EQ(PageNames()[1], before[1]);
}

TEST_F(ObjectListTest, ReloadAfterReorderKeepsEveryReferenceOnTheSameObjects)
{
    const QString a = A->Text(), b = B->Text(), m = M->Text();
    TObjectList list(C.Context);
    // The midpoint and the segment climb above the points they are built on.
    list.SetChecked(2, true);
    list.SetChecked(3, true);
    list.MoveUp();
    list.MoveUp();
    list.CheckAll(false);
    list.SetChecked(4, true);
    list.MoveUp();
    list.Close();

    TPage& page = C.W.Page;
    ASSERT_EQ(page.Count(), 5);
    auto* seg = dynamic_cast<TDLine2P*>(page.Items(0));
    ASSERT_NE(seg, nullptr);
    ASSERT_TRUE(seg->StarPoint() && seg->EndPoint());
    EXPECT_EQ(seg->StarPoint()->Text(), a);
    EXPECT_EQ(seg->EndPoint()->Text(), b);
    auto* mid = dynamic_cast<TDPointMiddle*>(page.Items(1));
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->Text(), m);
    EXPECT_NEAR(mid->Position().x(), 2.0, 1e-6);

    // Stored again, the page reads back the same.
    const QByteArray stored = page.SavePageToString();
    C.W.Doc.SwitchPage(C.W.Doc.PageOrder().ActiveIndex());
    EXPECT_EQ(page.SavePageToString(), stored);
}

TEST_F(ObjectListTest, NoReloadWithoutReorderAndNothingWithoutADocument)
{
    C.W.Page.Items(0)->SetVisible(false); // only the live page knows
    {
        TObjectList list(C.Context);
        list.Close();
    }
    EXPECT_FALSE(C.W.Page.Items(0)->Visible());
    C.FreeDocument();
    TObjectList list(C.Context);
    EXPECT_TRUE(list.Entries().empty());
    list.MoveUp();
    list.Delete();
    list.Close();
}

} // namespace
