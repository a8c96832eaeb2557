// The bytes written for pages of every class are fixed: a table of pages is written and
// compared with the files kept in tests/objects/golden (written by this test, before any
// change to the writing path, with KORVEX_WRITE_GOLDEN=1). Reading them back and writing
// again gives the same bytes, and undo and redo restore the pages exactly.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Measure.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString GoldenDir = QStringLiteral(KORVEX_TEST_DATA "/objects/golden/");

TDPoint* Point(TPage& page, double x, double y, const QString& name = {})
{
    auto* point = new TDPoint(&page, x, y, 0);
    page.Add(point);
    if (!name.isEmpty())
        point->SetText(name);
    return point;
}

template <class T, class... Args>
T* Add(TPage& page, Args&&... args)
{
    auto* obj = new T(&page, std::forward<Args>(args)...);
    page.Add(obj);
    return obj;
}

struct TPageCase {
    QString Name;
    std::function<void(TPage&)> Build;
};

const TPageCase Pages[] = {
    {"points",
     [](TPage& p) {
         TDPoint* a = Point(p, 1, 2, QStringLiteral("A"));
         TDPoint* b = Point(p, -3.25, 4.5, QStringLiteral("B12"));
         TFont font = b->Font();
         font.Size = 31;
         font.Bold = true;
         font.Color = 255;
         b->SetFont(font);
         b->SetPenColor(0x00FF00);
         Point(p, 0.1, 1e-7, QStringLiteral("点甲"));
         Add<TDLine2P>(p, a, b);
         Add<TDLine>(p);
         Add<TDTrace>(p);
     }},
    {"circles",
     [](TPage& p) {
         TDPoint* o = Point(p, 0, 0);
         TDPoint* a = Point(p, 3, 0);
         TDPoint* b = Point(p, 0, 2);
         Add<TDCircle1P>(p, o, 2.5, 270.0, 45.0);
         Add<TDCircle2P>(p, o, a);
         Add<TDCircle3P>(p, o, a, b);
         auto* segment = Add<TDLine2P>(p, a, b);
         Add<TDCircleM>(p, b, segment);
     }},
    {"graphs",
     [](TPage& p) {
         auto* axe = Add<TDAxe>(p);
         Add<TD3X>(p, axe);
         Add<TD3Y>(p, axe);
         Add<TD3Z>(p, axe);
         Add<T3DObj>(p);
         Add<TDExp>(p, 2.0);
         Add<TDExpLine>(p, 2.5);
         Add<TDLogLine>(p, 3.0);
         Add<TDMiExpLine>(p, 0.5);
         Add<TDSin>(p, 2.0, 3.0, 30.0);
         Add<TDCos>(p, -1.0, 0.5, 0.0);
         Add<TDTan>(p, 1.5, 2.0, -45.0);
         Add<TDCtg>(p, 0.5, 1.0, 10.0);
         Add<TDTriAngFun>(p);
         Add<TD2Curve>(p, QStringLiteral("x^2-1"));
         Add<TD2Trace>(p);
         Add<TDPanelFormu>(p);
         Add<TDFunFx>(p);
     }},
    {"panels",
     [](TPage& p) {
         Add<TDPanel>(p);
         Add<TDText>(p, 10, 20,
                     QStringList{QStringLiteral("面积#1#"), QStringLiteral("x\\2\\ & <y>")});
         Add<TDMeasure>(p);
         Add<TDCaculate>(p, QStringLiteral("a"), QStringLiteral("1+2*3"), 2);
     }},
};

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The document of all pages in the table, the first one active.
void BuildDocument(THeadlessWindow& w)
{
    w.History.DisableBackup();
    TPageOrder& order = w.Doc.PageOrder();
    order.Clear();
    for (const TPageCase& c : Pages)
        order.Add(c.Name);
    for (int i = int(std::size(Pages)) - 1; i >= 0; --i) {
        order.Activate(i);
        w.Page.DeleteALL();
        Pages[i].Build(w.Page);
        // Lines and curves start in a random colour: give them a fixed one.
        int n = 0;
        for (TShapeObj* obj : w.Page.Objects())
            if (dynamic_cast<TDTrace*>(obj))
                obj->SetBrushColor(0x102030 + 0x10101 * n++);
        // Written as the page shows them: measured and drawn.
        w.Page.UpdateProperty();
        w.Page.Draw();
        w.Doc.updatePage(Pages[i].Name, w.Page.SavePageToString());
    }
    w.History.EnableBackup();
}

bool WritingGoldens()
{
    return qEnvironmentVariableIsSet("KORVEX_WRITE_GOLDEN");
}

} // namespace

TEST(StoredPages, PagesOfEveryClassAreWrittenAsBefore)
{
    THeadlessWindow w;
    BuildDocument(w);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.kvx"));
    ASSERT_TRUE(w.Doc.Save(file));
    const QByteArray saved = ReadFile(file);
    if (WritingGoldens()) {
        QDir().mkpath(GoldenDir);
        WriteFile(GoldenDir + "all.kvx", saved);
        for (int i = 0; i < w.Doc.PageCount(); ++i)
            WriteFile(GoldenDir + w.Doc.Pages(i).PageName + ".xml",
                      DecompressString(w.Doc.Pages(i).PageXMLString));
    }
    // Each page text, readable on its own, then the document file.
    for (const TPageCase& c : Pages) {
        SCOPED_TRACE(c.Name.toStdString());
        const int index = w.Doc.IndexOfPage(c.Name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(DecompressString(w.Doc.Pages(index).PageXMLString),
                  ReadFile(GoldenDir + c.Name + ".xml"));
    }
    EXPECT_EQ(saved, ReadFile(GoldenDir + "all.kvx"));

    // Read back and written again, twice: the second writing gives the bytes of the first
    // (a page that was read once is written as it reads).
    QByteArray previous;
    for (int round = 0; round < 2; ++round) {
        THeadlessWindow opened;
        ASSERT_TRUE(opened.Doc.LoadFromPage(file, true))
            << opened.Ui.Messages.join('\n').toStdString();
        for (int i = opened.Doc.PageOrder().Count() - 1; i >= 0; --i)
            opened.Doc.SwitchPage(i);
        ASSERT_TRUE(opened.Doc.Save(file));
        if (round == 1) {
            EXPECT_EQ(ReadFile(file), previous);
        }
        previous = ReadFile(file);
    }
}

TEST(StoredPages, UndoAndRedoRestoreEveryPageExactly)
{
    THeadlessWindow w;
    BuildDocument(w);
    w.History.Clear();
    const TDocumentState before = w.Doc.State();
    w.Doc.SwitchPage(2);
    w.Page.DeleteALL();
    w.History.Backup(QStringLiteral("删除"), false);
    const TDocumentState after = w.Doc.State();
    for (int round = 0; round < 2; ++round) {
        w.History.Restore(-1);
        const TDocumentState undone = w.Doc.State();
        ASSERT_EQ(undone.Pages.size(), before.Pages.size());
        for (std::size_t i = 0; i < before.Pages.size(); ++i)
            EXPECT_EQ(undone.Pages[i].PageXMLString, before.Pages[i].PageXMLString) << i;
        EXPECT_EQ(undone.ActivePage, before.ActivePage);
        w.History.Restore(1);
        const TDocumentState redone = w.Doc.State();
        for (std::size_t i = 0; i < after.Pages.size(); ++i)
            EXPECT_EQ(redone.Pages[i].PageXMLString, after.Pages[i].PageXMLString) << i;
        EXPECT_EQ(redone.ActivePage, after.ActivePage);
    }
}

// Reading a page paints each label once, with the text and font it ends up with.
TEST(StoredPages, ReadingPaintsEachLabelOnce)
{
    THeadlessWindow w;
    TDPoint* a = Point(w.Page, 1, 2, QStringLiteral("A1"));
    TFont font = a->Font();
    font.Size = 40;
    a->SetFont(font);
    Point(w.Page, 3, 4, QStringLiteral("B"));
    const QByteArray text = w.Page.SavePageToString();

    THeadlessWindow r;
    r.Page.LoadPagefromString(text, true, true);
    ASSERT_EQ(r.Page.Count(), 2);
    for (TShapeObj* obj : r.Page.Objects()) {
        const TDLabel& label = *static_cast<TDPoint*>(obj)->HasLabel()->DLabel;
        EXPECT_EQ(label.PaintCount(), 1) << obj->Text().toStdString();
        EXPECT_EQ(label.PointLabel(), obj->Text());
    }
    const TDLabel& big = *static_cast<TDPoint*>(r.Page.Items(0))->HasLabel()->DLabel;
    EXPECT_EQ(big.Font().Size, 40);
    EXPECT_EQ(big.Image().height(), big.height());
}
