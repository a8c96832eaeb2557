// The page's draw pass lets its objects follow a changed zoom once, and only then: a frame
// of a zoom sizes what depends on the scale without a property pass, and frames that do
// not zoom cost nothing for it.

#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

class TScaleCounter : public TTestPoint {
public:
    using TTestPoint::TTestPoint;
    void FollowScale() override
    {
        ++Calls;
        Scale = View().PixPerUnit();
    }
    int Calls = 0;
    float Scale = 0;
};

} // namespace

TEST(PageScale, DrawPassFollowsAChangedZoomOnce)
{
    TTestPage t;
    auto* a = t.Add<TScaleCounter>(TVector3f(0, 0, 0));
    auto* b = t.Add<TScaleCounter>(TVector3f(1, 0, 0));
    t.View.PixPerUnitCaculate();
    t.Page.UpdateProperty();
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 0) << "the property pass sized everything";

    const float before = t.View.PixPerUnit();
    t.View.RotateGlobal(QStringLiteral("放大"), 10);
    EXPECT_NEAR(t.View.PixPerUnit(), before * 1.1f, 0.01f) << "the frame draws at the new zoom";
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 1);
    EXPECT_EQ(b->Calls, 1);
    EXPECT_EQ(a->Scale, t.View.PixPerUnit());
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 1) << "nothing more while the zoom stays";

    // Turning and panning leave the scale as it is.
    t.View.RotateGlobal(QStringLiteral("左"), 10);
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 1);

    // The whole-view animation's zoom too.
    t.View.SetZoomScale(0.5);
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 2);

    // A property pass at a new zoom leaves nothing to follow.
    t.View.RotateGlobal(QStringLiteral("缩小"), 10);
    t.Page.UpdateProperty();
    t.Page.Draw();
    EXPECT_EQ(a->Calls, 2);
}
