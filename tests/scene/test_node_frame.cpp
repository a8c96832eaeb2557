// The frame of a node whose direction runs along its up vector, or nearly so (a plane
// turned towards the up vector, its normal computed with rounding errors): the frame
// takes the same axes as when the two are exactly parallel, never collapsing.

#include "scene/GLScene.h"

#include <gtest/gtest.h>

#include <QVector3D>

#include <cmath>

namespace {

struct TCase {
    const char* Name;
    QVector3D Direction, Up;
};

} // namespace

TEST(NodeFrame, ADirectionAlongTheUpVectorOrNearlySoGivesAWholeFrame)
{
    // The rounding error a normal computed from two lines carries.
    constexpr float tiny = 2.3e-8f;
    const TCase cases[] = {
        {"exactly along up", {0, -1, 0}, {0, 1, 0}},
        {"along up but for rounding", {tiny, -1, 0}, {0, 1, 0}},
        {"along up but for rounding, the other way", {0, 1, tiny}, {0, 1, 0}},
        {"along a tilted up but for rounding", QVector3D(1, 1, tiny).normalized(), {1, 1, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGLDummyCube node;
        node.SetDirection(TVector4f(c.Direction, 0));
        node.SetUp(TVector4f(c.Up, 0));
        const TMatrix4f m = node.LocalMatrix();
        const QVector3D x = m.column(0).toVector3D(), y = m.column(1).toVector3D(),
                        z = m.column(2).toVector3D();
        EXPECT_NEAR(x.length(), 1, 1e-5);
        EXPECT_NEAR(y.length(), 1, 1e-5);
        EXPECT_NEAR(QVector3D::dotProduct(x, y), 0, 1e-5);
        EXPECT_NEAR(QVector3D::dotProduct(x, z), 0, 1e-5);
        EXPECT_NEAR(QVector3D::dotProduct(y, z), 0, 1e-5);
    }
    // Rounding does not turn the frame: the same axes as exactly along up.
    TGLDummyCube exact, rounded;
    for (auto [node, direction] :
         {std::pair{&exact, QVector3D(0, -1, 0)}, std::pair{&rounded, QVector3D(tiny, -1, 0)}}) {
        node->SetDirection(TVector4f(direction, 0));
        node->SetUp(TVector4f(0, 1, 0, 0));
    }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(rounded.LocalMatrix()(k, i), exact.LocalMatrix()(k, i), 1e-5)
                << "column " << i << " row " << k;
}
