// A document read and saved again is the same document. Every page of the stored-page table
// (a page of every class) and every example page is opened as a file, clicked once with the
// point tool on an empty spot, saved, opened again and saved again: the second file holds
// the bytes of the first, the click changed no value of what the page held, and an undo and
// a redo of the click give back the page text exactly.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "commands/AnimationCommands.h"
#include "commands/AxisCommands.h"
#include "commands/ConstructionCommands.h"
#include "commands/EditCommands.h"
#include "commands/ExamplePages.h"
#include "commands/FileCommands.h"
#include "document/Document.h"
#include "document/PageFile.h"
#include "objects/curves/Axes.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "support/FileBytes.h"
#include "support/FocalLengthPage.h"
#include "support/HeadlessCommands.h"
#include "support/StoredDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct TSamplePage {
    std::string Name;
    QByteArray Packed;
    // An example page as the program ships it: opened and stored unchanged, it is the very
    // text it was read from.
    bool Shipped = false;
};

// A 2D page shown smaller through a focal length of 650: a coordinate system whose axes
// end at x = -6 and 6, y = -5 and 5, and a picture bound to a point.
QByteArray FocalLengthPage()
{
    THeadlessWindow w;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    BuildFocalLengthPage(w, 5, image);
    return w.Page.SavePageToString();
}

// The pages of every class (the golden pages of the objects' tests), the example pages and
// a page of another focal length.
std::vector<TSamplePage> SamplePages()
{
    std::vector<TSamplePage> pages{{"focal length 650", FocalLengthPage()}};
    const QDir golden(QStringLiteral(KORVEX_TEST_DATA "/objects/golden"));
    for (const QString& file : golden.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        pages.push_back({file.toStdString(), CompressString(FileBytes(golden.filePath(file)))});
    for (const TExampleTab& tab : ExampleTabs())
        for (const QString& page : tab.Pages)
            pages.push_back({(tab.Caption + u'/' + page).toStdString(),
                             ExamplePageText(tab.Caption, page), true});
    return pages;
}

// The lines of two page texts that differ, "-" for the expected text and "+" for the actual
// one (the lines both share in order are left out): empty when the texts are equal.
std::string Differences(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> e = expected.split('\n');
    const QList<QByteArray> a = actual.split('\n');
    // Longest common subsequence of lines, from the back.
    const qsizetype n = e.size(), m = a.size();
    std::vector<std::vector<int>> common(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = e[i] == a[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && e[i] == a[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            out += "- " + e[i++].trimmed().toStdString() + "\n";
        } else {
            out += "+ " + a[j++].trimmed().toStdString() + "\n";
        }
    }
    return out;
}

// The text of a packed page (in the characters the packed form has).
QByteArray Plain(const QByteArray& packed)
{
    return CodePage936ToUtf8(DecompressString(packed));
}

// The plain text of the active page of a document file.
QByteArray DocumentXml(const QByteArray& file)
{
    pugi::xml_document tree;
    TPage::ParseXml(CodePage936ToUtf8(DecompressString(file)), tree);
    for (pugi::xml_node node : tree.document_element().children()) {
        TPageTab tab;
        tab.XMLRead(node);
        if (!tab.PageXMLString.IsEmpty())
            return Plain(tab.PageXMLString.Packed());
    }
    return {};
}

// The page's text without its last element (the point a click added).
QByteArray WithoutLastElement(const QByteArray& xml)
{
    const qsizetype end = xml.lastIndexOf("</Korvex>");
    const qsizetype start = xml.lastIndexOf("\r\n\t<", end);
    if (end < 0 || start < 0)
        return xml;
    return xml.left(start + 2) + xml.mid(end);
}

// A headless main window as the program shows it: a view of 800 x 600 pixels in the 2D
// mode, the point tool down.
struct TWindow {
    TWindow()
    {
        C.W.View.SetViewportSize(800, 600);
        C.W.View.D2D3Switch(TD2D3ViewMode::vD2);
        C.W.View.PixPerUnitCaculate();
        C.W.Doc.Newproject();
        C.Mouse.SetTools({.Tool = TMouseTool::Point});
    }

    bool Open(const QString& file) { return OpenDocument(C.Context, file); }

    // The live page's text as the document stores it.
    QByteArray PageText()
    {
        C.W.Doc.updatePage();
        const TDocumentState state = C.W.Doc.State();
        return Plain(state.Pages.at(std::size_t(state.ActivePage)).PageXMLString.Packed());
    }

    // A spot where a click of the point tool makes a new free point: nothing is picked
    // there and no point stands at its grid spot.
    std::optional<QPoint> EmptySpot()
    {
        for (const QPoint p : {QPoint(777, 577), QPoint(23, 577), QPoint(777, 23), QPoint(400, 577),
                               QPoint(23, 300), QPoint(777, 300), QPoint(400, 23), QPoint(23, 23),
                               QPoint(612, 455), QPoint(188, 455)})
            if (!C.Mouse.PickObjAt(p.x(), p.y()) && !C.Mouse.PickPointRoundedAt(p.x(), p.y()))
                return p;
        return std::nullopt;
    }

    void Click(QPoint p)
    {
        C.Mouse.MouseDown({p.x(), p.y(), Qt::LeftButton, Qt::LeftButton, {}, {}});
        C.Mouse.MouseUp({p.x(), p.y(), Qt::LeftButton, {}, {}, {}});
    }

    TDPoint* AddPoint(double x, double y, double z = 0)
    {
        auto* point = new TDPoint(&C.W.Page, x, y, z);
        C.W.Page.Add(point);
        return point;
    }
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }

    THeadlessCommands C;
};

TEST(PagesReadBack, ClickedSavedAndReopenedPagesAreWrittenAsTheyWereRead)
{
    const std::vector<TSamplePage> pages = SamplePages();
    ASSERT_GT(pages.size(), 20u);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.kvx"));
    THeadlessUi ui;
    for (const TSamplePage& page : pages) {
        SCOPED_TRACE(page.Name);
        TDocumentState state;
        state.Pages.push_back({QStringLiteral("第1页"), TPageText::FromPacked(page.Packed)});
        ASSERT_TRUE(SavePackedFile(ui, file, PackDocument(state)));

        QByteArray firstSave;
        {
            TWindow w;
            ASSERT_TRUE(w.Open(file)) << w.C.W.Ui.Messages.join('\n').toStdString();
            const QByteArray opened = w.PageText();
            if (page.Shipped) {
                EXPECT_EQ(Differences(Plain(page.Packed), opened), "")
                    << "opening changed the example page";
            }
            const std::optional<QPoint> spot = w.EmptySpot();
            ASSERT_TRUE(spot);
            const int count = w.C.W.Page.Count();
            w.Click(*spot);
            ASSERT_EQ(w.C.W.Page.Count(), count + 1);
            const TShapeObj* added = w.C.W.Page.Items(count);
            ASSERT_EQ(typeid(*added), typeid(TDPoint));
            const QByteArray clicked = w.PageText();
            EXPECT_EQ(Differences(opened, WithoutLastElement(clicked)), "")
                << "the click changed what the page held";

            w.C.W.History.Restore(-1);
            EXPECT_EQ(Differences(opened, w.PageText()), "") << "undo";
            w.C.W.History.Restore(1);
            EXPECT_EQ(Differences(clicked, w.PageText()), "") << "redo";

            FileSave(w.C.Context);
            firstSave = FileBytes(file);
            ASSERT_FALSE(firstSave.isEmpty());
        }
        TWindow w;
        ASSERT_TRUE(w.Open(file));
        FileSave(w.C.Context);
        const QByteArray secondSave = FileBytes(file);
        EXPECT_TRUE(secondSave == firstSave)
            << "saved again after reopening:\n"
            << Differences(DocumentXml(firstSave), DocumentXml(secondSave));
    }
}

// Every page above, as it reads, writes each value against the default it is read with
// (support/StoredDefaults.h): the example pages hold the classes in many more states than
// the page of every class does.
TEST(PagesReadBack, EveryValueIsWrittenAgainstTheDefaultItIsReadWith)
{
    std::set<std::string> differing;
    for (const TSamplePage& page : SamplePages()) {
        TWindow w;
        w.C.W.Page.LoadPagefromString(page.Packed, true, true);
        w.C.W.Page.UpdateProperty();
        w.C.W.Page.Draw();
        TWindow r;
        for (const std::string& line : DifferingDefaults(w.C.W.Page, r.C.W.Page))
            differing.insert(line + " (" + page.Name + ")");
    }
    std::string report;
    for (const std::string& line : differing)
        report += line + "\n";
    EXPECT_TRUE(differing.empty()) << report;
}

// A command (or a drag) leaves a page that undo and redo, and saving and reopening, give
// back as the command left it.
TEST(PagesReadBack, PagesACommandLeftReadBackAsTheyWereLeft)
{
    struct TCase {
        const char* Name;
        std::function<void(TWindow&)> Build;
        std::function<void(TWindow&)> Act;
    };
    const TCase cases[] = {
        {"三等分 of two points, the first third on a whole number",
         [](TWindow& w) {
             w.Select({w.AddPoint(-4, 1), w.AddPoint(2, 1)});
         },
         [](TWindow& w) { DengFen3NClick(w.C.Context); }},
        {"渐显动画 of a selected segment",
         [](TWindow& w) {
             auto* line = new TDLine2P(&w.C.W.Page, w.AddPoint(-1, 0), w.AddPoint(3, 2));
             w.C.W.Page.Add(line);
             w.Select({line});
         },
         [](TWindow& w) { N200Click(w.C.Context); }},
        {"the plane popup's 透明度 › 100% on a plane and its corners",
         [](TWindow& w) {
             const std::vector<TDPoint*> corners{w.AddPoint(0, 0), w.AddPoint(3, 0),
                                                 w.AddPoint(0, 2)};
             auto* plane = new TDPlaneNPoint(&w.C.W.Page, corners);
             w.C.W.Page.Add(plane);
             w.Select({corners[0], corners[1], corners[2], plane});
         },
         [](TWindow& w) { PlanePopupTransparencyRows().back().Handler(w.C.Context); }},
        {"数值坐标系", [](TWindow&) {}, [](TWindow& w) { AxeKindRows()[1].Handler(w.C.Context); }},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.kvx"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindow w;
        c.Build(w);
        w.C.W.Page.UpdateProperty();
        w.C.W.Page.Draw();
        w.C.W.History.Backup(QStringLiteral("准备"), true);
        const QByteArray before = w.PageText();
        c.Act(w);
        const QByteArray after = w.PageText();
        ASSERT_NE(after, before) << "the command changed nothing";

        w.C.W.History.Restore(-1);
        EXPECT_EQ(Differences(before, w.PageText()), "") << "undo";
        w.C.W.History.Restore(1);
        EXPECT_EQ(Differences(after, w.PageText()), "") << "redo";

        ASSERT_TRUE(w.C.W.Doc.Save(file));
        TWindow reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(Differences(after, reopened.PageText()), "") << "reopened";
    }
}

} // namespace
