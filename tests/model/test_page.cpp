/*
 * Tests TPage's bookkeeping: where Add places controllers, animations and other objects, what
 * loading changes, and the undo notes and document-change calls Add makes. Further tests cover
 * selection order and counting, lookup by class and name, hit tests, passes that go on past a
 * failing object, DeleteALL and Close, background colours and MoveSmallToDistance. TRecordingPage
 * hooks the two callbacks so the tests can compare what Add reported.
 */
#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

using TKind = TTestAnimation::TKind;

// A page that records the undo notes and document changes Add reports.
struct TRecordingPage : TTestPage {
    TRecordingPage()
    {
        // Notes are appended in order, so a test can compare the whole sequence.
        Page.OnBackup = [this](const QString& note) { Notes.push_back(note); };
        Page.OnDocumentModified = [this] { ++DocumentChanges; };
    }
    QStringList Notes;
    int DocumentChanges = 0;
};

} // namespace

// Trace: c 0, rotations 1 and 2, point 3. The third rotation goes to 3, ahead of the point, and
// the variable to 4. The Move also goes to 4, ahead of the variable, leaving c, r, r, r, move,
// var, point, with the point at 6.
TEST(PageAdd, AnimationsAndVariablesGoBehindTheirControllersAnimations)
{
    TTestPage t;
    auto* c = t.Add<TTestController>();
    t.Add<TTestAnimation>(c, TKind::Rotate);
    t.Add<TTestAnimation>(c, TKind::Rotate);
    t.Add<TTestPoint>();
    EXPECT_EQ(t.Add<TTestAnimation>(c, TKind::Rotate)->Index(), 3);
    EXPECT_EQ(t.Add<TTestAnimation>(c, TKind::Variable)->Index(), 4);
    EXPECT_EQ(t.Add<TTestAnimation>(c, TKind::Move)->Index(), 4);
    EXPECT_EQ(t.Page.Items(6)->ClassName(), std::string("TTestPoint"));
}

// The first controller goes to the front, ahead of the point added before it.
TEST(PageAdd, ControllersGoBehindTheControllerBlock)
{
    TTestPage t;
    t.Add<TTestPoint>();
    auto* first = t.Add<TTestController>();
    EXPECT_EQ(first->Index(), 0);
    t.Add<TTestAnimation>(first, TKind::Trace);
    t.Add<TTestAnimation>(first, TKind::Move);
    EXPECT_EQ(t.Add<TTestController>()->Index(), 2);
}

// While loading, each object lands at the end in the order added. Param still records the measure,
// no backup note is made, and each of the five Adds reports one document change.
TEST(PageAdd, LoadingAppendsEverythingAndRecordsNoSnapshot)
{
    TRecordingPage t;
    t.Page.Loading = true;
    auto* c = t.Add<TTestController>();
    t.Add<TTestPoint>();
    auto* rotation = t.Add<TTestAnimation>(c, TKind::Rotate);
    auto* measure = t.Add<TTestMeasure>();
    auto* late = t.Add<TTestController>();
    EXPECT_EQ(rotation->Index(), 2);
    EXPECT_EQ(late->Index(), 4);
    EXPECT_EQ(t.Page.Param, (std::vector<TShapeObj*>{measure}));
    EXPECT_TRUE(t.Notes.isEmpty());
    EXPECT_TRUE(t.Page.Modified);
    EXPECT_EQ(t.DocumentChanges, 5);
}

// Adding a measure and adding a point make different notes, each ending with the object's text, in
// the order added.
TEST(PageAdd, RecordsASnapshotWithTheObjectsNote)
{
    TRecordingPage t;
    auto* measure = new TTestMeasure(&t.Page);
    measure->SetText(QStringLiteral("m1"));
    t.Page.Add(measure);
    auto* point = new TTestPoint(&t.Page);
    point->SetText(QStringLiteral("A"));
    t.Page.Add(point);
    EXPECT_EQ(t.Notes, (QStringList{QStringLiteral("添加变量m1"), QStringLiteral("添加对象A")}));
    EXPECT_EQ(t.Page.Param, (std::vector<TShapeObj*>{measure}));
}

// The selection runs from the last object back, and the template form keeps only objects of that
// class.
TEST(PageSelection, SelectAllWalksFromTheLastObject)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    auto* b = t.Add<TTestPoint>();
    auto* ab = t.Add<TTestSegment>(a, b);
    t.Page.SelectAll();
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{ab, b, a}));
    t.Page.UnSelectALL();
    EXPECT_TRUE(t.Page.SelectList.empty());
    EXPECT_FALSE(a->Selected());
    t.Page.SelectAll<TTestPoint>();
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{b, a}));
    EXPECT_EQ(t.Page.SelectedCount<TTestSegment>(), 0);
    EXPECT_EQ(t.Page.SelectedCount(), 2);
}

// The number counts from 1 among the selected objects of the class, in selecting order: q is the
// second point selected, and there is no third. The template form matches pq as a TShapeObj, but
// the class-name form matches only the exact name.
TEST(PageSelection, SelectedCountsInSelectingOrderByClass)
{
    TTestPage t;
    auto* p = t.Add<TTestPoint>();
    auto* q = t.Add<TTestPoint>();
    auto* pq = t.Add<TTestSegment>(p, q);
    pq->SetSelected(true);
    p->SetSelected(true);
    q->SetSelected(true);
    EXPECT_EQ(t.Page.Selected<TTestPoint>(2), q);
    EXPECT_EQ(t.Page.Selected<TTestPoint>(3), nullptr);
    EXPECT_EQ(t.Page.Selected<TShapeObj>(1), pq);
    EXPECT_EQ(t.Page.Selected(QStringLiteral("TTestPoint"), 1), p);
    EXPECT_EQ(t.Page.Selected(QStringLiteral("TShapeObj"), 1), nullptr);
}

TEST(PageLookup, FindsObjectsByClassAndName)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    auto* b = t.Add<TTestPoint>();
    auto* ab = t.Add<TTestSegment>(a, b);
    b->SetText(QStringLiteral("B"));
    EXPECT_EQ(t.Page.LastObj(typeid(TTestPoint)), b);
    EXPECT_EQ(t.Page.LastObj(typeid(TTestMeasure)), nullptr);
    // b is the second TTestPoint. With false, asking TShapeObj for the first finds nothing, while
    // with true the third object, ab, is found.
    EXPECT_EQ(t.Page.HasObj<TTestPoint>(2, false), b);
    EXPECT_EQ(t.Page.HasObj<TShapeObj>(3, true), ab);
    EXPECT_EQ(t.Page.HasObj<TShapeObj>(1, false), nullptr);
    EXPECT_EQ(t.Page.HasObj<TTestPoint>(QStringLiteral("B")), b);
    EXPECT_EQ(t.Page.IndexStrof(QStringLiteral("B")), 1);
    EXPECT_EQ(t.Page.IndexStrof(QStringLiteral("C")), -1);
    EXPECT_EQ(t.Page.ObjCount<TTestPoint>(), 2);
    // The counts follow the objects that join and leave after the first question.
    EXPECT_EQ(t.Page.ObjCount<TShapeObj>(), 3);
    auto* c = t.Add<TTestPoint>();
    EXPECT_EQ(t.Page.ObjCount<TTestPoint>(), 3);
    b->SetSelected(true);
    t.Page.DeleteSelected(); // b, and ab with it
    EXPECT_EQ(t.Page.ObjCount<TTestPoint>(), 2);
    EXPECT_EQ(t.Page.ObjCount<TTestSegment>(), 0);
    EXPECT_EQ(t.Page.ObjCount<TShapeObj>(), 2);
    t.Add<TTestSegment>(a, c);
    EXPECT_EQ(t.Page.ObjCount<TTestSegment>(), 1);
    t.Page.DeleteALL();
    EXPECT_EQ(t.Page.ObjCount<TTestPoint>(), 0);
    EXPECT_EQ(t.Page.ObjCount<TShapeObj>(), 0);
}

// (60, 60) lies in both left and over, and left, added first, answers.
TEST(PageHit, ClickAnswersTheFirstPanelAndTheBandSelectsEveryPanel)
{
    TTestPage t;
    auto* left = t.Add<TTestPanel>(QRect(0, 0, 100, 100));
    auto* over = t.Add<TTestPanel>(QRect(50, 50, 100, 100));
    auto* far = t.Add<TTestPanel>(QRect(500, 500, 10, 10));
    EXPECT_EQ(t.Page.Hit(60, 60), left);
    EXPECT_EQ(t.Page.Hit(140, 140), over);
    EXPECT_EQ(t.Page.Hit(300, 300), nullptr);

    // The last panel asked does not answer: the band answers null but still selects.
    EXPECT_EQ(t.Page.hit(40, 40, 70, 70, false), nullptr);
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{left, over}));
    t.Page.UnSelectALL();
    // The band over everything selects all three panels and answers far, the last one asked.
    EXPECT_EQ(t.Page.hit(0, 0, 600, 600, false), far);
    EXPECT_EQ(t.Page.SelectList.size(), 3u);
}

TEST(PagePasses, AFailingObjectIsReportedAndThePassGoesOn)
{
    // The thrower sits between two counters, so the counter after it shows whether the pass went
    // on.
    TTestPage t;
    auto* before = t.Add<TTestCounter>();
    t.Add<TTestThrower>();
    auto* after = t.Add<TTestCounter>();
    t.Page.Draw();
    t.Page.Draw();
    t.Page.UpdateProperty();
    EXPECT_EQ(before->Draws, 2);
    EXPECT_EQ(after->Draws, 2);
    EXPECT_EQ(after->Updates, 1);
    // The draw error is reported once per page life; the property error names the class.
    EXPECT_EQ(t.View.ReportedErrors(), (QStringList{QStringLiteral("TTestThrower: broken draw"),
                                                    QStringLiteral("TTestThrower")}));
}

TEST(PageEmpty, DeleteAllFreesEverythingAndHandlesAnswerNull)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    auto* m = t.Add<TTestMeasure>();
    // The scene node count taken before deletion, so the point's node can be seen to go.
    const std::size_t nodes = t.Page.CurrentDummy()->Children().size();
    // Held before DeleteALL, so the test shows that a handle to a deleted object reads as null.
    TShapeRef<TTestPoint> ref(a);
    t.Page.Center = a;
    m->SetSelected(true);
    t.Page.DeleteALL();
    EXPECT_EQ(t.Page.Count(), 0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(t.Page.Center);
    EXPECT_TRUE(t.Page.Param.empty());
    EXPECT_TRUE(t.Page.SelectList.empty());
    // The point freed its scene node.
    EXPECT_EQ(t.Page.CurrentDummy()->Children().size(), nodes - 1);

    t.Page.Modified = true;
    // Close resets Active and Modified even though Modified was set just before.
    t.Page.Close();
    EXPECT_FALSE(t.Page.Active);
    EXPECT_FALSE(t.Page.Modified);
}

TEST(PageScene, BackgroundSetsTheViewAndTheGridColour)
{
    TTestPage t;
    TViewScene& parts = t.View.Parts();
    t.Page.SetBackGroundColor(clBlack);
    // A black background sets a dark grey grid and a white one a light brown grid, both opaque.
    EXPECT_EQ(parts.Buffer.BackgroundColor, QColor(Qt::black));
    EXPECT_EQ(parts.GLXYZGrid1->LineColor, QVector4D(0.25f, 0.25f, 0.25f, 1));
    t.Page.SetBackGroundColor(clWhite);
    EXPECT_EQ(parts.Buffer.BackgroundColor, QColor(Qt::white));
    EXPECT_EQ(parts.GLXYZGrid1->LineColor, QVector4D(0.91f, 0.76f, 0.65f, 1));
}

TEST(PageScene, MoveSmallToDistanceMovesAwayFromTheCamera)
{
    TTestPage t;
    // The camera is at (0, 0, 70); in 2D the base frame is the absolute frame.
    const TGLBaseSceneObject& base = *t.Page.CurrentDummy();
    // The point moves 0.5 along the view line away from the camera at z = 70, so z goes from 0 to
    // -0.5.
    const TVector3f moved = t.Page.MoveSmallToDistance(TVector3f(0, 0, 0), base, 0.5);
    EXPECT_NEAR(moved.z(), -0.5f, 1e-5f);
    // Without a distance, z = 10 becomes 9.9, a step of 0.1 away from the camera, and w stays 1.
    const TVector4f moved4 = t.Page.MoveSmallToDistance(TVector4f(0, 0, 10, 1), base);
    EXPECT_NEAR(moved4.z(), 9.9f, 1e-5f);
    EXPECT_EQ(moved4.w(), 1.0f);
}
