// A read that fails changes nothing: an undo or redo whose snapshot cannot be read, a page
// switch to a page that cannot be read and an open of a file whose page cannot be read
// leave the live page, the view, the page order, the history's position and the modified
// flags as they were, and the error reaches the caller, which says why. What the page is
// put back from is the text it was last written to or read from while it has not changed
// since, so a read that succeeds does not write the page it replaces first.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "model/ClassFactory.h"
#include "objects/curves/Axes.h"
#include "objects/points/Point.h"
#include "support/BrittleObject.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QString PageXml(TPage& page)
{
    return FromCodePage936(DecompressString(page.SavePageToString()));
}

// Everything a failed read must leave as it was.
struct TSeen {
    QString Page;
    TColor Background;
    QString Grid;
    TVector4f Camera;
    float FocalLength;
    QStringList Names;
    int Active;
    int Position;
    bool CanUndo, CanRedo;
    bool Modified, PageModified;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* out)
{
    const TVector4f& c = s.Camera;
    *out << s.Page.size() << " characters of page, background " << s.Background << ", grid "
         << s.Grid.toStdString() << ", camera " << c.x() << ',' << c.y() << ',' << c.z()
         << " focal length " << s.FocalLength << ", pages " << s.Names.join(',').toStdString()
         << " @" << s.Active << ", position " << s.Position << ", undo " << s.CanUndo << " redo "
         << s.CanRedo << ", modified " << s.Modified << " page " << s.PageModified;
}

TSeen Seen(THeadlessWindow& w)
{
    return {PageXml(w.Page),
            w.Page.BackGroundColor(),
            w.Page.GridMode,
            w.View.Parts().GLCamera1->Position(),
            w.View.Parts().GLCamera1->FocalLength,
            w.Doc.PageOrder().Names(),
            w.Doc.PageOrder().ActiveIndex(),
            w.History.CurrentID(),
            w.Ui.CanUndo,
            w.Ui.CanRedo,
            w.Doc.Modified,
            w.Page.Modified};
}

// The camera somewhere no page stores: reading a page with its view would move it back.
void MoveCamera(THeadlessWindow& w)
{
    w.View.Parts().GLCamera1->SetPosition(3, -2, 40);
}

// A page text that parses and whose point fails to read (an integer key holding a word);
// its view is smaller than the default one.
QByteArray BrokenPage()
{
    return CompressString(ToCodePage936(
        R"(<Korvex D2D3="2" FocalLength="650"><TDPoint x="1" ImageIndex="zwei"/></Korvex>)"));
}

} // namespace

// Two snapshots with an object each, 甲 and then 乙 on another background; the one that
// cannot be read is the one not on the page.
TEST(FailedReads, UndoAndRedoThatCannotReadChangeNothing)
{
    TBrittleClasses classes;
    THeadlessWindow w;
    w.History.Clear();
    w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("甲")));
    {
        THistory::TSuspend off(w.History);
        w.Page.Items(0)->SetSelected(true);
        w.Page.DeleteSelected();
        w.Page.SetBackGroundColor(255);
    }
    w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("乙")));
    w.History.Restore(-1);
    ASSERT_EQ(w.Page.Count(), 1);
    ASSERT_EQ(w.Page.Items(0)->Text(), QStringLiteral("甲"));
    w.Page.GridMode = QStringLiteral("Show");
    MoveCamera(w);
    w.Doc.Modified = false;
    w.Page.Modified = false;

    TBrittleObject::Failing = QStringLiteral("乙");
    const TSeen before = Seen(w);
    EXPECT_THROW(w.History.Restore(+1), EReadError);
    EXPECT_EQ(Seen(w), before);
    EXPECT_TRUE(w.History.BackupEnable());

    TBrittleObject::Failing.clear();
    w.History.Restore(+1);
    ASSERT_EQ(w.Page.Count(), 1);
    ASSERT_EQ(w.Page.Items(0)->Text(), QStringLiteral("乙"));
    EXPECT_EQ(w.Page.BackGroundColor(), 255);

    TBrittleObject::Failing = QStringLiteral("甲");
    w.Doc.Modified = false;
    const TSeen redone = Seen(w);
    EXPECT_THROW(w.History.Restore(-1), EReadError);
    EXPECT_EQ(Seen(w), redone);
    // The step not taken is still there to take.
    TBrittleObject::Failing.clear();
    w.History.Restore(-1);
    ASSERT_EQ(w.Page.Count(), 1);
    EXPECT_EQ(w.Page.Items(0)->Text(), QStringLiteral("甲"));
}

// Each way of reading another page in place of the live one (甲 and 乙, two snapshots):
// how often the objects of the page replaced were written. Only a page switch writes it,
// once, to store it.
TEST(FailedReads, ReadingAnotherPageDoesNotWriteTheOneItReplaces)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("丙.kvx"));
    TBrittleClasses classes;
    {
        THeadlessWindow writer;
        writer.Page.Add(new TBrittleObject(&writer.Page, QStringLiteral("丙")));
        ASSERT_TRUE(writer.Doc.Save(file));
    }
    struct TCase {
        const char* what;
        std::function<void(THeadlessWindow&)> read;
        int written; // of 甲 and of 乙 each
    };
    const TCase cases[] = {
        {"undo", [](THeadlessWindow& w) { w.History.Restore(-1); }, 0},
        {"undo and redo",
         [](THeadlessWindow& w) {
             w.History.Restore(-1);
             w.History.Restore(+1);
         },
         0},
        {"open", [&file](THeadlessWindow& w) { EXPECT_TRUE(w.Doc.LoadFromPage(file, true)); }, 0},
        {"the document without the page shown (deleting it)",
         [](THeadlessWindow& w) {
             w.Doc.PageOrder().Add(QStringLiteral("第2页"));
             TDocumentState state = w.Doc.State();
             state.Pages.erase(state.Pages.begin());
             w.Doc.SetState(state);
         },
         1},
        {"page switch",
         [](THeadlessWindow& w) {
             w.Doc.PageOrder().Add(QStringLiteral("第2页"));
             w.Doc.SwitchPage(1);
         },
         1},
    };
    for (const TCase& c : cases) {
        THeadlessWindow w;
        w.History.Clear();
        w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("甲")));
        w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("乙")));
        TBrittleObject::Writes.clear();
        c.read(w);
        EXPECT_EQ(TBrittleObject::Writes[QStringLiteral("甲")], c.written) << c.what;
        EXPECT_EQ(TBrittleObject::Writes[QStringLiteral("乙")], c.written) << c.what;
    }
}

// Changes made since the last snapshot that the page sees (marked, or objects added or
// freed) are still there after an undo that cannot be read.
TEST(FailedReads, AFailedUndoKeepsTheChangesMadeSinceTheLastSnapshot)
{
    struct TCase {
        const char* what;
        std::function<void(THeadlessWindow&)> change;
    };
    const TCase cases[] = {
        {"a marked change",
         [](THeadlessWindow& w) {
             w.Page.Items(1)->SetText(QStringLiteral("丁"));
             w.Page.MarkModified();
         }},
        {"an object added without a snapshot",
         [](THeadlessWindow& w) {
             THistory::TSuspend off(w.History);
             w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("戊")));
         }},
        {"an object freed without a snapshot",
         [](THeadlessWindow& w) {
             THistory::TSuspend off(w.History);
             w.Page.Items(0)->SetSelected(true);
             w.Page.DeleteSelected();
         }},
    };
    TBrittleClasses classes;
    for (const TCase& c : cases) {
        // A snapshot of 甲, then one of 乙 and 丙 in its place.
        THeadlessWindow w;
        w.History.Clear();
        w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("甲")));
        {
            THistory::TSuspend off(w.History);
            w.Page.Items(0)->SetSelected(true);
            w.Page.DeleteSelected();
            w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("乙")));
        }
        w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("丙")));
        c.change(w);
        const TSeen before = Seen(w);
        TBrittleObject::Failing = QStringLiteral("甲");
        EXPECT_THROW(w.History.Restore(-1), EReadError) << c.what;
        EXPECT_EQ(Seen(w), before) << c.what;
        TBrittleObject::Failing.clear();
    }
}

// Objects sized in pixels (an axis, whose ends follow the zoom) read their stored values at
// the scale the view shows: after a zoom, which changes no object, an undo that cannot be
// read leaves the axis as it is shown, not as it was when the page was last written.
TEST(FailedReads, AFailedUndoAfterAZoomKeepsTheAxisAsShown)
{
    const TObjCreator axe = FindObjCreator("TDAxe");
    const TObjCreator axis = FindObjCreator("TD3X");
    TBrittleClasses classes;
    static TFactoryEntry table[] = {
        {"TBrittleObject", [](TPage* page) -> TShapeObj* { return new TBrittleObject(page); }},
        {"TDAxe", nullptr},
        {"TD3X", nullptr},
    };
    table[1].Create = axe;
    table[2].Create = axis;
    InstallObjCreators(table);

    THeadlessWindow w;
    w.History.Clear();
    {
        THistory::TSuspend off(w.History);
        auto* origin = new TDAxe(&w.Page);
        w.Page.Add(origin);
        auto* x = new TD3X(&w.Page, origin);
        w.Page.Add(x);
        x->SetAxisVa({-6, 0, 0, 0});
        x->SetAxisVb({6, 0, 0, 0});
    }
    // A snapshot with 甲, then one with 乙 in its place.
    w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("甲")));
    {
        THistory::TSuspend off(w.History);
        w.Page.Items(2)->SetSelected(true);
        w.Page.DeleteSelected();
    }
    w.Page.Add(new TBrittleObject(&w.Page, QStringLiteral("乙")));
    // The view zoomed out: the axis keeps its length on the screen.
    const float scale = w.View.PixPerUnit();
    w.View.Parts().GLCamera1->FocalLength = 650;
    w.View.PixPerUnitCaculate();
    ASSERT_NE(w.View.PixPerUnit(), scale);
    w.Page.UpdateProperty();
    w.Page.Draw();
    const TSeen before = Seen(w);

    TBrittleObject::Failing = QStringLiteral("甲");
    EXPECT_THROW(w.History.Restore(-1), EReadError);
    EXPECT_EQ(Seen(w), before);
}

TEST(FailedReads, PageSwitchThatCannotReadKeepsThePageAndTheView)
{
    THeadlessWindow w;
    w.Page.Add(new TDPoint(&w.Page, 1, 2, 0));
    w.Doc.AppendPage(QStringLiteral("坏"), BrokenPage());
    w.Doc.PageOrder().Add(QStringLiteral("坏"));
    MoveCamera(w);
    w.Doc.Modified = false;
    const TSeen before = Seen(w);
    EXPECT_THROW(w.Doc.SwitchPage(1), EReadError);
    EXPECT_EQ(Seen(w), before);
}

TEST(FailedReads, OpenThatCannotReadKeepsTheDocumentAndTheView)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("坏.kvx"));
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("KorvexDocument");
        TPageTab{QStringLiteral("甲"), TPageText::FromPacked(BrokenPage())}.XMLWrite(root);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(CompressString(ToCodePage936(TPage::XmlText(doc))));
    }
    THeadlessWindow w;
    w.Page.Add(new TDPoint(&w.Page, 1, 2, 0));
    w.Doc.FileName = QStringLiteral("课件.kvx");
    MoveCamera(w);
    const TSeen before = Seen(w);
    EXPECT_FALSE(w.Doc.LoadFromPage(file, true));
    EXPECT_EQ(Seen(w), before);
    EXPECT_EQ(w.Doc.FileName, QStringLiteral("课件.kvx"));
    ASSERT_EQ(w.Ui.Messages.size(), 1);
    EXPECT_TRUE(w.Ui.Messages[0].contains(file) && w.Ui.Messages[0].contains(u"zwei"))
        << w.Ui.Messages[0].toStdString();
}
