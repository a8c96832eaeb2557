// The frame clock: elapsed time from its time source, the node handlers of a tick,
// and handlers that change the tree while the tick runs.

#include "scene/GLCadencer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh scene and a clock whose time source returns Now, so a test moves time by
// setting Now and calling Progress. Names, Deltas and Times record one entry per handler call, in
// call order.
class CadencerTest : public ::testing::Test {
protected:
    CadencerTest() : Clock(&Scene)
    {
        Clock.SetTimeSource([this] { return Now; });
    }
    // A node whose handler logs its name and the times it was given.
    TGLBaseSceneObject* AddNode(const std::string& name, TGLBaseSceneObject* parent = nullptr)
    {
        // A null parent puts the node at the scene's top level.
        auto* node = new TGLDummyCube(parent ? parent : Scene.Objects());
        // The name is captured by value because the argument does not outlive this call.
        node->SetOnProgress([this, name](double delta, double time) { Log(name, delta, time); });
        return node;
    }
    void Log(const std::string& name, double delta, double time)
    {
        Names.push_back(name);
        Deltas.push_back(delta);
        Times.push_back(time);
    }
    // Progress reads Now through the time source, so Now must be set before the call.
    void Tick(double now)
    {
        Now = now;
        Clock.Progress();
    }

    // The start is non-zero, so a first tick at 100.5 giving 0.5 shows the clock measures from the
    // time read when it was enabled.
    double Now = 100.0;
    TGLScene Scene;
    // Declared after Scene, so Scene is already built when the constructor passes its address to
    // the clock.
    TGLCadencer Clock;
    std::vector<std::string> Names;
    std::vector<double> Deltas, Times;
};

TEST_F(CadencerTest, DisabledClockDoesNothing)
{
    AddNode("a");
    Clock.OnProgress = [this](double d, double t) { Log("clock", d, t); };
    // A new clock starts disabled: ticks call no handler and leave CurrentTime at 0.
    EXPECT_FALSE(Clock.Enabled());
    Tick(101.0);
    Tick(105.0);
    EXPECT_TRUE(Names.empty());
    EXPECT_EQ(Clock.CurrentTime(), 0.0);
}

TEST_F(CadencerTest, HandlersGetElapsedAndAccumulatedSecondsInTreeOrder)
{
    TGLBaseSceneObject* a = AddNode("a");
    AddNode("a1", a);
    new TGLDummyCube(a); // no handler
    AddNode("b");
    Clock.OnProgress = [this](double d, double t) { Log("clock", d, t); };
    Clock.SetEnabled(true);

    // Depth-first order: a, then its child a1, then b. The child without a handler is skipped, and
    // the clock's own handler runs last.
    Tick(100.5);
    EXPECT_EQ(Names, (std::vector<std::string>{"a", "a1", "b", "clock"}));
    EXPECT_EQ(Deltas, std::vector<double>(4, 0.5));
    EXPECT_EQ(Times, std::vector<double>(4, 0.5));

    Names.clear();
    // 101.25 - 100.5 gives a delta of 0.75; the accumulated time becomes 0.5 + 0.75 = 1.25.
    Tick(101.25);
    EXPECT_DOUBLE_EQ(Deltas.back(), 0.75);
    EXPECT_DOUBLE_EQ(Times.back(), 1.25);
    EXPECT_DOUBLE_EQ(Clock.CurrentTime(), 1.25);
}

TEST_F(CadencerTest, TimeGoingBackOrNotFiniteCountsAsNoTime)
{
    AddNode("a");
    Clock.SetEnabled(true);
    Tick(101.0);
    Tick(99.0);
    Tick(std::numeric_limits<double>::quiet_NaN());
    Tick(std::numeric_limits<double>::infinity());
    Tick(std::numeric_limits<double>::infinity());
    // Traced: 100 to 101 gives 1. Going back to 99, NaN and both infinities each give 0, so the
    // total stays 1.
    EXPECT_EQ(Deltas, (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(Clock.CurrentTime(), 1.0);
}

TEST_F(CadencerTest, PausedTimeIsNotCounted)
{
    AddNode("a");
    Clock.SetEnabled(true);
    Tick(101.0);
    Clock.SetEnabled(false);
    // Time spent disabled is skipped: enabling again restarts the measurement at 160, so the tick
    // at 160.5 adds only 0.5.
    Now = 160.0;
    Clock.SetEnabled(true);
    Clock.SetEnabled(true); // already on: keeps measuring from 160
    Tick(160.5);
    EXPECT_EQ(Deltas, (std::vector<double>{1.0, 0.5}));
    EXPECT_DOUBLE_EQ(Clock.CurrentTime(), 1.5);
}

TEST_F(CadencerTest, HandlerMayDestroyNodesOfTheTick)
{
    TGLBaseSceneObject* a = AddNode("a");
    TGLBaseSceneObject* b = AddNode("b");
    AddNode("c");
    AddNode("doomed child", b);
    // a destroys itself (its handler is running) and b with its child, both still due.
    a->SetOnProgress([this, a, b](double d, double t) {
        delete b;
        delete a;
        Log("a", d, t);
    });
    Clock.SetEnabled(true);
    Tick(101.0);
    Tick(102.0);
    // Node a runs only on the first tick and c runs on both; b and its child, deleted before their
    // turn, never run, and c is the last node left.
    EXPECT_EQ(Names, (std::vector<std::string>{"a", "c", "c"}));
    EXPECT_EQ(Scene.Objects()->Count(), 1);
}

TEST_F(CadencerTest, NodesCreatedDuringATickRunFromTheNextTick)
{
    TGLBaseSceneObject* a = AddNode("a");
    int created = 0;
    a->SetOnProgress(
        [this, &created](double, double) { AddNode("new " + std::to_string(++created)); });
    Clock.SetEnabled(true);
    Tick(101.0);
    // The node created during the first tick is not visited in that tick, so nothing is logged
    // until the second tick.
    EXPECT_TRUE(Names.empty());
    Tick(102.0);
    EXPECT_EQ(Names, (std::vector<std::string>{"new 1"}));
}

TEST_F(CadencerTest, TickFromInsideAHandlerIsIgnored)
{
    TGLBaseSceneObject* a = AddNode("a");
    a->SetOnProgress([this](double d, double t) {
        Log("a", d, t);
        // The nested Tick sets Now to 102 but its Progress is ignored. The later tick at 103 then
        // measures 103 - 101 = 2.
        Tick(Now + 1.0);
    });
    Clock.SetEnabled(true);
    Tick(101.0);
    EXPECT_EQ(Names, (std::vector<std::string>{"a"}));
    // The ignored tick moved nothing: the next one measures from the last real tick.
    Tick(103.0);
    EXPECT_EQ(Deltas, (std::vector<double>{1.0, 2.0}));
}

} // namespace
