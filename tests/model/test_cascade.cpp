// The deletion cascade: deleting objects frees, transitively, every object whose
// Valid turns false, and no list keeps a freed object.

#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using TKind = TTestAnimation::TKind;

// The names of the objects on the page, in list order.
QStringList Names(const TPage& page)
{
    QStringList names;
    for (const TShapeObj* obj : page.Objects())
        names << obj->Text();
    return names;
}

// Returns the point it was given, so a point can be named inside the expression that adds it.
TTestPoint* Named(TTestPoint* p, const QString& name)
{
    p->SetText(name);
    return p;
}

// A page of points, each built on random others (also on points behind it in the list,
// which only repeated passes catch).
struct TRandomPage {
    // Point i takes zero to two sources, drawn with replacement from points 0 to i-1, so one
    // source may be listed twice; its text is i, which is also its index in Points and Sources.
    TRandomPage(std::mt19937& rng, int count)
    {
        std::uniform_int_distribution<int> sources(0, 2);
        for (int i = 0; i < count; ++i) {
            std::vector<TTestPoint*> from;
            // Point 0 gets no sources because the range 0 to i-1 is empty for it.
            const int n = i == 0 ? 0 : sources(rng);
            for (int k = 0; k < n; ++k)
                from.push_back(Points[std::uniform_int_distribution<int>(0, i - 1)(rng)]);
            auto* p = new TTestPoint(&t.Page, {}, from);
            p->SetText(QString::number(i));
            // Now and then in front of its sources.
            if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
                p->InsertAt = std::uniform_int_distribution<int>(0, t.Page.Count())(rng);
            t.Page.Add(p);
            Points.push_back(p);
            Sources.push_back({});
            // Sources holds ids, not pointers; std::find yields the id because each point appears
            // once in Points.
            for (TTestPoint* s : from)
                Sources.back().push_back(
                    int(std::find(Points.begin(), Points.end(), s) - Points.begin()));
        }
    }

    // The cascade as first stated: scan from the last object towards the front; free
    // an object whose sources are not all present, and restart at the new last object.
    QStringList ReferenceSurvivors(const std::vector<int>& deleted) const
    {
        // Each text holds the creation id, so toInt maps a listed object back to its entry in
        // Sources.
        std::vector<int> list; // ids in list order
        for (const TShapeObj* obj : t.Page.Objects())
            list.push_back(obj->Text().toInt());
        std::vector<bool> present(Points.size(), true);
        for (int id : deleted)
            present[std::size_t(id)] = false;
        std::erase_if(list, [&](int id) { return !present[std::size_t(id)]; });
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            const auto& from = Sources[std::size_t(list[std::size_t(i)])];
            if (std::all_of(from.begin(), from.end(),
                            [&](int s) { return present[std::size_t(s)]; }))
                continue;
            present[std::size_t(list[std::size_t(i)])] = false;
            list.erase(list.begin() + i);
            // Setting i to the new size makes the loop's decrement resume at the new last object.
            // For F(on B), A, B(on A), Z with A deleted: the list F, B, Z drops B at i = 1,
            // restarts at Z, then drops F at i = 0, leaving Z.
            i = int(list.size());
        }
        QStringList names;
        for (int id : list)
            names << QString::number(id);
        return names;
    }

    TTestPage t;
    std::vector<TTestPoint*> Points;
    std::vector<std::vector<int>> Sources;
};

} // namespace

// The segment AB and the point M are built on A and go; BC rests only on B and C and stays.
TEST(PageCascade, DeletingAPointRemovesExactlyWhatIsBuiltOnIt)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>(TVector3f(0, 0, 0));
    auto* b = t.Add<TTestPoint>(TVector3f(2, 0, 0));
    auto* c = t.Add<TTestPoint>(TVector3f(5, 5, 0));
    a->SetText("A");
    b->SetText("B");
    c->SetText("C");
    t.Add<TTestSegment>(a, b)->SetText("AB");
    t.Add<TTestPoint>(TVector3f(), std::vector<TTestPoint*>{a, b})->SetText("M");
    t.Add<TTestSegment>(b, c)->SetText("BC");
    a->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(Names(t.Page), (QStringList{"B", "C", "BC"}));
    EXPECT_TRUE(t.Page.SelectList.empty());
    EXPECT_TRUE(t.Page.Modified);
}

TEST(PageCascade, ALongChainGoesInOneCall)
{
    TTestPage t;
    auto* last = Named(t.Add<TTestPoint>(), "first");
    t.Add<TTestPoint>()->SetText("free");
    // Each of the 2000 points is built on the one before, so deleting "first" must free the whole
    // chain in one call, while "free" stays.
    for (int i = 0; i < 2000; ++i)
        last = t.Add<TTestPoint>(TVector3f(), std::vector<TTestPoint*>{last});
    TShapeRef<TTestPoint> end(last);
    t.Page.Items(0)->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(Names(t.Page), QStringList{"free"});
    EXPECT_FALSE(end);
}

TEST(PageCascade, ADependentInFrontOfItsSourceIsFoundByALaterPass)
{
    TTestPage t;
    auto* a = Named(t.Add<TTestPoint>(), "A");
    auto* b = Named(t.Add<TTestPoint>(TVector3f(), std::vector<TTestPoint*>{a}), "B");
    auto* front = new TTestPoint(&t.Page, {}, {b});
    // Index 0 gives the order F, A, B, Z, so a back-to-front scan reaches F before B is removed.
    front->InsertAt = 0;
    t.Page.Add(Named(front, "F"));
    Named(t.Add<TTestPoint>(), "Z");
    a->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(Names(t.Page), QStringList{"Z"});
}

TEST(PageCascade, FreedObjectsLeaveParamAndTheSelection)
{
    TTestPage t;
    auto* c = t.Add<TTestController>();
    auto* variable = t.Add<TTestAnimation>(c, TKind::Variable);
    auto* rotation = t.Add<TTestAnimation>(c, TKind::Rotate);
    auto* measure = t.Add<TTestMeasure>();
    ASSERT_EQ(t.Page.Param, (std::vector<TShapeObj*>{variable, measure}));
    rotation->SetSelected(true);
    // Deleting the controller also frees the variable built on it, so only the measure is left in
    // the list and in Param.
    c->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.Objects(), (std::vector<TShapeObj*>{measure}));
    EXPECT_EQ(t.Page.Param, (std::vector<TShapeObj*>{measure}));
    EXPECT_TRUE(t.Page.SelectList.empty());
}

TEST(PageCascade, MatchesTheRestartFromTheEndAlgorithmOnRandomPages)
{
    // A fixed seed repeats each round's pages and deletions; round r deletes 1 + r % 4 ids, which
    // may repeat.
    std::mt19937 rng(20240517);
    for (int round = 0; round < 40; ++round) {
        TRandomPage page(rng, 60);
        std::vector<int> deleted;
        for (int k = 0; k < 1 + round % 4; ++k) {
            const int id = std::uniform_int_distribution<int>(0, 59)(rng);
            page.Points[std::size_t(id)]->SetSelected(true);
            deleted.push_back(id);
        }
        // The reference reads the page's list order, so it must run before DeleteSelected.
        const QStringList expected = page.ReferenceSurvivors(deleted);
        page.t.Page.DeleteSelected();
        EXPECT_EQ(Names(page.t.Page), expected) << "round " << round;
        // After the removals, each survivor's Index must equal its position.
        for (int i = 0; i < page.t.Page.Count(); ++i)
            ASSERT_EQ(page.t.Page.Items(i)->Index(), i);
    }
}
