// The animated lesson pages in the plane, loaded as the example window loads them: their
// animations play the lesson they show. The rolled rectangle comes back to where it
// started, the pieces of the square of a sum move apart, the ball of the spring stays at
// the height of the point on the circle and of the point on the curve (whose formula its
// explanation writes as the curve's panel shows it), the mirror image
// of a point on y=2^x lies on y=log₂x, the interval marks follow their variables and the
// integral region ends where its line meets the parabola.

#include "commands/ExampleWindow.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Intervals.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLLines.h"
#include "support/HeadlessCommands.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double kPiForTests = 3.14159265358979;

class LessonPagesTest : public ::testing::Test {
protected:
    LessonPagesTest() { C.W.Doc.Newproject(); }

    TPage& Load(const char* tab, const char* name)
    {
        TExampleWindow window(C.Context);
        EXPECT_TRUE(window.Select(QString::fromUtf8(tab), QString::fromUtf8(name)));
        return C.W.Page;
    }
    template <class T = TShapeObj>
    T* Named(const QString& name)
    {
        for (TShapeObj* obj : C.W.Page.Objects())
            if (obj->Text() == name)
                if (auto* found = dynamic_cast<T*>(obj))
                    return found;
        ADD_FAILURE() << "no " << name.toStdString();
        return nullptr;
    }
    // Plays ctrl as the frame clock does, a tenth of a second a tick, until it stops.
    void PlayToStop(TDAminateCtrl& ctrl)
    {
        ctrl.SetActive(true);
        for (int tick = 0; tick < 1000 && ctrl.Active(); ++tick) {
            ctrl.UpdateValue(0.1);
            C.W.Page.Draw();
        }
        ASSERT_FALSE(ctrl.Active());
    }
    // Puts ctrl at value and draws the page.
    void Show(TDAminateCtrl& ctrl, double value)
    {
        ctrl.value = value;
        C.W.Page.Draw();
        C.W.Page.Draw();
    }

    THeadlessCommands C;
};

void ExpectAt(const TDPoint* p, double x, double y, double slack = 1e-4)
{
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->Position().x(), x, slack) << p->Text().toStdString();
    EXPECT_NEAR(p->Position().y(), y, slack) << p->Text().toStdString();
}

TEST_F(LessonPagesTest, TheRectangleRollsFourTimesAlongTheLineAndBackAgain)
{
    Load("初中几何", "长方形翻转");
    const QString names[] = {"A", "B", "C", "D"};
    std::vector<TVector4f> start;
    for (const QString& n : names)
        start.push_back(Named<TDPoint>(n)->Position());
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 1u);
    // Each quarter turn moves it on by one side: after four, by twice the perimeter's half.
    const double shift = 2 * ((start[1] - start[0]).length() + (start[3] - start[0]).length());
    PlayToStop(*ctrls[0]);
    for (int i = 0; i < 4; ++i)
        ExpectAt(Named<TDPoint>(names[i]), start[std::size_t(i)].x() + shift,
                 start[std::size_t(i)].y(), 1e-3);
    // Played again it rolls back the same way.
    PlayToStop(*ctrls[0]);
    for (int i = 0; i < 4; ++i)
        ExpectAt(Named<TDPoint>(names[i]), start[std::size_t(i)].x(), start[std::size_t(i)].y(),
                 1e-3);
}

TEST_F(LessonPagesTest, TheSquareOfASumFallsApartIntoFourPiecesAndComesTogether)
{
    Load("初中代数", "完全平方公式");
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 1u);
    // The lower left corners of a², ab, ab and b² with the way each moves.
    const struct {
        const char* Name;
        double X, Y, Dx, Dy;
    } pieces[] = {{"P1", 0, -3, -0.8, -0.8},
                  {"P2", 0, 0, -0.8, 0.8},
                  {"P3", 3, -3, 0.8, -0.8},
                  {"P4", 3, 0, 0.8, 0.8}};
    for (const auto& p : pieces)
        ExpectAt(Named<TDPoint>(p.Name), p.X, p.Y);
    PlayToStop(*ctrls[0]);
    for (const auto& p : pieces)
        ExpectAt(Named<TDPoint>(p.Name), p.X + p.Dx, p.Y + p.Dy);
    // The far corner of b² moved with its piece.
    TDPlaneNPoint* square = nullptr;
    for (TDPlaneNPoint* face : AllOf<TDPlaneNPoint>(C.W.Page))
        if (face->LabText() == QStringLiteral("b²"))
            square = face;
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->PointD.size(), 4u);
    ExpectAt(square->PointD[2].Get(), 3 + 2 + 0.8, 0 + 2 + 0.8);
    PlayToStop(*ctrls[0]);
    for (const auto& p : pieces)
        ExpectAt(Named<TDPoint>(p.Name), p.X, p.Y);
}

TEST_F(LessonPagesTest, TheBallOfTheSpringStaysLevelWithThePointsOnTheCircleAndTheCurve)
{
    Load("其它", "弹簧振子");
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 1u);
    TDPoint* q = Named<TDPoint>("Q");
    TDPoint* m = Named<TDPoint>("M");
    TDPoint* p = Named<TDPoint>("P");
    auto pictures = AllOf<TDImg>(C.W.Page);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->BindObj(), m);
    for (double v : {0.0, 0.1, 0.3, 0.55, 0.8}) {
        SCOPED_TRACE(v);
        Show(*ctrls[0], v);
        const double height = 1.5 * std::sin(2 * kPiForTests * v);
        // The point on the circle is on a chord of the drawn circle: close, not exact.
        EXPECT_NEAR(q->Position().y(), height, 0.01);
        EXPECT_NEAR(m->Position().y(), q->Position().y(), 1e-4);
        EXPECT_NEAR(m->Position().x(), -3, 1e-4);
        EXPECT_NEAR(p->Position().y(), height, 1e-4);
    }
}

TEST_F(LessonPagesTest, TheSpringsExplanationGivesTheFormulaOfItsCurve)
{
    Load("其它", "弹簧振子");
    auto graphs = AllOf<TD2Curve>(C.W.Page);
    ASSERT_EQ(graphs.size(), 1u);
    auto texts = AllOf<TDText>(C.W.Page);
    ASSERT_EQ(texts.size(), 1u);
    // Without multiplication signs, brackets and blanks, the explanation's formula is the
    // one the curve's panel shows.
    static const QRegularExpression decoration(QStringLiteral("[*() ]"));
    const QString lines = texts[0]->Lines().join(QString());
    const qsizetype at = lines.lastIndexOf(QStringLiteral("y="));
    ASSERT_GE(at, 0);
    EXPECT_EQ(
        lines.mid(at).remove(decoration).toStdString(),
        graphs[0]->CurveEquationText(QLatin1Char('x'), false).remove(decoration).toStdString());
}

TEST_F(LessonPagesTest, TheMirrorImageOfAPointOnTheExponentialLiesOnTheLogarithm)
{
    Load("高中代数三角", "轴对称");
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 1u);
    TDPoint* p = Named<TDPoint>("P");
    TDPoint* q = Named<TDPoint>("Q");
    TDPoint* h = Named<TDPoint>("H");
    for (double v : {0.1, 0.25, 0.4}) {
        SCOPED_TRACE(v);
        Show(*ctrls[0], v);
        const TVector4f at = p->Position();
        EXPECT_NEAR(at.y(), std::pow(2.0, at.x()), 0.02);
        ExpectAt(q, at.y(), at.x());
        ExpectAt(h, (at.x() + at.y()) / 2, (at.x() + at.y()) / 2);
    }
    // Folded over about y=x, the exponential lands on the logarithm.
    auto turns = AllOf<TDAminateRotate>(C.W.Page);
    ASSERT_EQ(turns.size(), 1u);
    Show(*ctrls[0], 1);
    const std::vector<TGLLinesNode>& folded = turns[0]->RotateLine->Nodes();
    ASSERT_FALSE(folded.empty());
    for (const TGLLinesNode& n : folded)
        EXPECT_NEAR(n.Position.y(), std::log2(n.Position.x()), 1e-3);
}

TEST_F(LessonPagesTest, TheIntervalMarksFollowTheirVariables)
{
    Load("高中代数三角", "区间，不等式");
    auto marks = AllOf<TDInEqu>(C.W.Page);
    ASSERT_EQ(marks.size(), 4u);
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 3u);
    const auto texts = [&] {
        QStringList list;
        for (TDInEqu* mark : marks) {
            EXPECT_NE(mark->ListedPanel(), nullptr);
            list << (mark->ListedPanel() ? mark->ListedPanel()->DisplayText() : QString());
        }
        return list;
    };
    EXPECT_EQ(texts(), (QStringList{"x<-5.5", "[-3.5,-1.5]", "-0.5<x≤2.75", "[3.75,∞)"}));
    for (TDAminateCtrl* ctrl : ctrls)
        Show(*ctrl, 0);
    EXPECT_EQ(texts(), (QStringList{"x<-6.2", "[-4.5,-2.5]", "-1.5<x≤2", "[3,∞)"}));
}

TEST_F(LessonPagesTest, TheIntegralRegionEndsWhereTheLineMeetsTheParabola)
{
    Load("其它", "积分区域");
    auto ctrls = AllOf<TDAminateCtrl>(C.W.Page);
    ASSERT_EQ(ctrls.size(), 1u);
    for (int step = 0; step <= 20; ++step) {
        const double v = step / 20.0;
        SCOPED_TRACE(v);
        Show(*ctrls[0], v);
        const double a = 1 + v;
        ExpectAt(Named<TDPoint>("O"), 0, 0, 0.01);
        ExpectAt(Named<TDPoint>("A"), a, a * a, 0.02);
    }
}

} // namespace
