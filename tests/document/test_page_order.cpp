// The page order: where the active mark goes on each edit, what its observer is told, and
// the document keeping it: refilled on open, put back after a failed open and an undo,
// switched page by page.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes down each notification as "names a,b,c @active" or "active n".
class TRecordingObserver : public TPageOrderObserver {
public:
    void PageNamesChanged(const TPageOrder& order) override
    {
        Seen << QStringLiteral("names %1 @%2")
                    .arg(order.Names().join(','), QString::number(order.ActiveIndex()));
    }
    void ActivePageChanged(const TPageOrder& order) override
    {
        Seen << QStringLiteral("active %1").arg(order.ActiveIndex());
    }
    QStringList Seen;
};

QString State(const TPageOrder& order)
{
    return order.Names().join(',') + '@' + QString::number(order.ActiveIndex());
}

void AddPoint(THeadlessWindow& w, double x)
{
    w.Page.Add(new TDPoint(&w.Page, x, 0, 0));
}

} // namespace

TEST(PageOrder, EditsKeepTheActiveMarkOnAPage)
{
    const struct {
        const char* what;
        std::function<void(TPageOrder&)> edit;
        const char* after; // starting from a,b,c,d with c active
        const char* seen;
    } cases[] = {
        {"insert before the active", [](TPageOrder& o) { o.Insert(0, "x"); }, "x,a,b,c,d@3",
         "names x,a,b,c,d @3"},
        {"insert at the active", [](TPageOrder& o) { o.Insert(2, "x"); }, "a,b,x,c,d@3",
         "names a,b,x,c,d @3"},
        {"insert after the active", [](TPageOrder& o) { o.Insert(3, "x"); }, "a,b,c,x,d@2",
         "names a,b,c,x,d @2"},
        {"insert outside appends", [](TPageOrder& o) { o.Insert(9, "x"); }, "a,b,c,d,x@2",
         "names a,b,c,d,x @2"},
        {"remove before the active", [](TPageOrder& o) { o.Remove(0); }, "b,c,d@1",
         "names b,c,d @1"},
        {"remove the active", [](TPageOrder& o) { o.Remove(2); }, "a,b,d@2", "names a,b,d @2"},
        {"remove the active last",
         [](TPageOrder& o) {
             o.Activate(3);
             o.Remove(3);
         },
         "a,b,c@2", "active 3|names a,b,c @2"},
        {"remove outside", [](TPageOrder& o) { o.Remove(4); }, "a,b,c,d@2", ""},
        {"move the active down", [](TPageOrder& o) { o.Move(2, 0); }, "c,a,b,d@0",
         "names c,a,b,d @0"},
        {"move across the active", [](TPageOrder& o) { o.Move(0, 3); }, "b,c,d,a@1",
         "names b,c,d,a @1"},
        {"move from after to before", [](TPageOrder& o) { o.Move(3, 1); }, "a,d,b,c@3",
         "names a,d,b,c @3"},
        {"move outside", [](TPageOrder& o) { o.Move(1, 4); }, "a,b,c,d@2", ""},
        {"rename", [](TPageOrder& o) { o.Rename(1, "a"); }, "a,a,c,d@2", "names a,a,c,d @2"},
        {"rename to the same", [](TPageOrder& o) { o.Rename(1, "b"); }, "a,b,c,d@2", ""},
        {"activate outside", [](TPageOrder& o) { o.Activate(7); }, "a,b,c,d@0", "active 0"},
        {"activate negative", [](TPageOrder& o) { o.Activate(-1); }, "a,b,c,d@0", "active 0"},
        {"activate the active", [](TPageOrder& o) { o.Activate(2); }, "a,b,c,d@2", ""},
        {"assign outside",
         [](TPageOrder& o) {
             o.Assign({"p", "q"}, 5);
         },
         "p,q@0", "names p,q @0"},
        {"assign the same names",
         [](TPageOrder& o) {
             o.Assign({"a", "b", "c", "d"}, 1);
         },
         "a,b,c,d@1", "active 1"},
        {"clear", [](TPageOrder& o) { o.Clear(); }, "@-1", "names  @-1"},
        {"clear, then add",
         [](TPageOrder& o) {
             o.Clear();
             o.Activate(0);
             o.Add("x");
         },
         "x@0", "names  @-1|names x @0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPageOrder order;
        order.Assign({"a", "b", "c", "d"}, 2);
        TRecordingObserver observer;
        order.SetObserver(&observer);
        c.edit(order);
        EXPECT_EQ(State(order), c.after);
        EXPECT_EQ(observer.Seen.join('|'), c.seen);
    }
}

TEST(PageOrder, LooksUpTheFirstOfARepeatedName)
{
    TPageOrder order;
    EXPECT_EQ(order.ActiveName(), "");
    order.Assign({"a", "b", "a"}, 2);
    EXPECT_EQ(order.IndexOf("a"), 0);
    EXPECT_EQ(order.IndexOf("z"), -1);
    EXPECT_EQ(order.ActiveName(), "a");
    EXPECT_EQ(order.Name(3), "");
}

class DocumentPageOrderTest : public ::testing::Test {
protected:
    DocumentPageOrderTest() { W.Doc.PageOrder().SetObserver(&Observer); }
    ~DocumentPageOrderTest() override { W.Doc.PageOrder().SetObserver(nullptr); }

    QString Path(const QString& name) const { return Dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString PageXml() { return FromCodePage936(DecompressString(W.Page.SavePageToString())); }

    QTemporaryDir Dir;
    THeadlessWindow W;
    TRecordingObserver Observer;
};

// The page order is what is written, in its order and with its active page, whatever
// order the records were made in; reading refills it and tells the observer once.
TEST_F(DocumentPageOrderTest, OrderAndActivePageSurviveSaveAndOpen)
{
    TPageOrder& order = W.Doc.PageOrder();
    EXPECT_EQ(State(order), "第1页@0");
    AddPoint(W, 1);
    order.Add("乙");
    order.Add("丙");
    W.Doc.SwitchPage(2);
    AddPoint(W, 3);
    AddPoint(W, 4);
    W.Doc.SwitchPage(1);
    AddPoint(W, 2);
    order.Move(1, 0); // 乙 first, still active
    order.Move(2, 1);
    EXPECT_EQ(State(order), "乙,丙,第1页@0");
    ASSERT_TRUE(W.Doc.Save(Path("order.kvx")));

    THeadlessWindow opened;
    TRecordingObserver seen;
    opened.Doc.PageOrder().SetObserver(&seen);
    ASSERT_TRUE(opened.Doc.LoadFromPage(Path("order.kvx"), true));
    EXPECT_EQ(State(opened.Doc.PageOrder()), "乙,丙,第1页@0");
    EXPECT_EQ(seen.Seen, QStringList{"names 乙,丙,第1页 @0"});
    EXPECT_EQ(opened.Page.Count(), 1);
    opened.Doc.SwitchPage(1);
    EXPECT_EQ(opened.Page.Count(), 2);
    EXPECT_EQ(seen.Seen.last(), "active 1");
    opened.Doc.SwitchPage(2);
    EXPECT_EQ(opened.Page.Count(), 1);
    opened.Doc.PageOrder().SetObserver(nullptr);
}

// Switching stores the page left under its name, so coming back finds it as it was; a
// page never stored loads empty.
TEST_F(DocumentPageOrderTest, SwitchingStoresThePageLeftAndLoadsTheChosenOne)
{
    AddPoint(W, 1);
    const QString first = PageXml();
    W.Doc.PageOrder().Add("空");
    Observer.Seen.clear();
    W.Doc.SwitchPage(1);
    EXPECT_EQ(W.Page.Count(), 0);
    EXPECT_EQ(Observer.Seen, QStringList{"active 1"});
    W.Doc.SwitchPage(0);
    EXPECT_EQ(PageXml(), first);
    W.Doc.SwitchPage(5);
    EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), 0);
    EXPECT_EQ(PageXml(), first);
}

// A stored page that does not read: the error reaches the caller, and the page left is
// loaded again and stays active, so nothing is stored under the wrong name.
TEST_F(DocumentPageOrderTest, PageThatDoesNotReadLeavesThePageLeftActive)
{
    AddPoint(W, 1);
    AddPoint(W, 2);
    const QString first = PageXml();
    const QString broken = R"(<Korvex D2D3="2"><TDPoint x="1" ImageIndex="zwei"/></Korvex>)";
    W.Doc.AppendPage("坏", CompressString(ToCodePage936(broken)));
    W.Doc.PageOrder().Add("坏");
    Observer.Seen.clear();
    EXPECT_THROW(W.Doc.SwitchPage(1), EReadError);
    EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), 0);
    EXPECT_TRUE(Observer.Seen.isEmpty());
    EXPECT_EQ(PageXml(), first);
    W.Doc.updatePage();
    EXPECT_EQ(FromCodePage936(
                  DecompressString(W.Doc.Pages(W.Doc.IndexOfPage("坏")).PageXMLString.Packed())),
              broken);
}

// Every way the document replaces its pages reaches the mirror: a damaged file puts the
// order back, undo refills it, closing leaves "第1页".
TEST_F(DocumentPageOrderTest, ObserverFollowsFailedOpenUndoAndClose)
{
    W.History.Clear();
    W.Doc.PageOrder().Add("乙");
    W.Doc.SwitchPage(1);
    AddPoint(W, 1);
    Observer.Seen.clear();

    Write("bad.kvx", R"(<?xml version="1.0"?><KorvexDocument ActivePage="1">
        <TPageTab PageName="x"/><TPageTab PageName="y" PageXMLString="eJz"/></KorvexDocument>)");
    EXPECT_FALSE(W.Doc.LoadFromPage(Path("bad.kvx"), true));
    EXPECT_EQ(State(W.Doc.PageOrder()), "第1页,乙@1");
    EXPECT_EQ(W.Ui.Messages.size(), 1);

    W.History.Restore(-1);
    EXPECT_EQ(State(W.Doc.PageOrder()), "第1页@0");
    W.History.Restore(+1);
    EXPECT_EQ(State(W.Doc.PageOrder()), "第1页,乙@1");
    W.Doc.Close();
    EXPECT_EQ(Observer.Seen,
              (QStringList{"names 第1页 @0", "names 第1页,乙 @1", "names 第1页 @0"}));
}
