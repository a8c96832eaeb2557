// The document: its page store, saving and opening in every container form, what a
// damaged file leaves behind (nothing), and the save dialog and question.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/PageFile.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/FileBytes.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <csignal>

#include <sys/resource.h>

namespace {

// Until it goes, a file of this process may grow to limit bytes, and a write past that fails
// instead of ending the process.
class TFileSizeLimit {
public:
    // The old limit and the old SIGXFSZ handler are saved first, so the destructor can put both
    // back.
    explicit TFileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of the signal
        // ending the process.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. Keeping the hard limit lets the destructor raise the
        // soft limit again, which a process without privileges could not do once its hard limit
        // had dropped.
        const rlimit lower{limit, FOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit is restored before the handler, so no write between the two steps can meet the low
    // limit with the default signal action.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    // Copying is deleted so the limits are restored exactly once.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// 120 characters, over the 100 at which a name is written as a child element instead of an
// attribute.
const QString LongName = QString(120, u'长');
// "&" and "<" must be escaped in XML, so this name checks that escaping survives a round trip.
const QString SpecialName = QStringLiteral("A & B <C>");

TDPoint* AddPoint(THeadlessWindow& w, double x, double y)
{
    auto* point = new TDPoint(&w.Page, x, y, 0);
    w.Page.Add(point);
    return point;
}

QString Unpacked(const QByteArray& packed)
{
    // Empty packed text gives a null string instead of being decompressed; anything else is
    // decompressed and decoded from code page 936.
    return packed.isEmpty() ? QString() : FromCodePage936(DecompressString(packed));
}

QString PageXml(TPage& page)
{
    return Unpacked(page.SavePageToString());
}

// Four pages: two points and their segment; a page named with "&" and "<"; a page with a
// long name that was never stored; and the active page, named in Chinese, with its own
// background colour.
void BuildSample(THeadlessWindow& w)
{
    // Items 0 and 1 are the points and item 2 the segment; the round-trip test reads Items(2).
    w.Page.Add(new TDLine2P(&w.Page, AddPoint(w, 1, 2), AddPoint(w, 3, -4)));
    w.Doc.PageOrder().Add(SpecialName);
    // The long-named page is added but never switched to, so its stored text stays empty.
    // SwitchPage(3) makes the last page active, and the colour is set on it.
    w.Doc.SwitchPage(1);
    AddPoint(w, -1, 0.5);
    w.Doc.PageOrder().Add(LongName);
    w.Doc.PageOrder().Add(QStringLiteral("函数图像"));
    w.Doc.SwitchPage(3);
    AddPoint(w, 7, 8)->SetText(QStringLiteral("甲"));
    w.Page.SetBackGroundColor(255);
}

// What a document shows: page names and texts in tab order, the active tab.
struct TContent {
    QStringList Names;
    QStringList Pages;
    int Active = -1;
    bool operator==(const TContent&) const = default;
};

TContent Content(THeadlessWindow& w)
{
    TContent content;
    // Page texts are unpacked from the document state, so two documents compare by content and not
    // by compressed bytes.
    const TDocumentState state = w.Doc.State();
    for (const TPageTab& page : state.Pages) {
        content.Names << page.PageName;
        content.Pages << Unpacked(page.PageXMLString.Packed());
    }
    content.Active = state.ActivePage;
    return content;
}

// Everything a failed open must leave alone, observed without changing anything.
struct TObserved {
    QStringList Records;
    QStringList Tabs;
    int ActiveTab = -1;
    QString LivePage;
    QString FileName;
    QString Caption;
    bool Modified = false;
    int Snapshots = 0;
    bool operator==(const TObserved&) const = default;
};

// The page records as "name=text", in record order.
QStringList Records(const TDocument& doc)
{
    QStringList records;
    for (int i = 0; i < doc.PageCount(); ++i)
        records << doc.Pages(i).PageName + '=' +
                       QString::fromLatin1(doc.Pages(i).PageXMLString.Packed());
    return records;
}

TObserved Observe(THeadlessWindow& w)
{
    TObserved seen;
    seen.Records = Records(w.Doc);
    seen.Tabs = w.Doc.PageOrder().Names();
    seen.ActiveTab = w.Doc.PageOrder().ActiveIndex();
    seen.LivePage = PageXml(w.Page);
    seen.FileName = w.Doc.FileName;
    seen.Caption = w.Ui.Caption;
    seen.Modified = w.Doc.Modified;
    seen.Snapshots = w.History.Count();
    return seen;
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    // A failed ASSERT returns only from this helper, leaving the file unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString DocumentXml(THeadlessWindow& w)
{
    pugi::xml_document tree;
    w.Doc.SaveToNativeXml(tree);
    return TPage::XmlText(tree);
}

class DocumentTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
    THeadlessWindow W;
};

} // namespace

TEST_F(DocumentTest, SampleRoundTripsThroughSaveAndOpen)
{
    BuildSample(W);
    ASSERT_TRUE(W.Doc.Save(Path("sample.kvx")));
    THeadlessWindow opened;
    ASSERT_TRUE(opened.Doc.LoadFromPage(Path("sample.kvx"), true));

    const TContent content = Content(W);
    EXPECT_EQ(content.Names, (QStringList{QStringLiteral("第1页"), SpecialName, LongName,
                                          QStringLiteral("函数图像")}));
    EXPECT_EQ(content.Pages[2], QString());
    EXPECT_EQ(Content(opened), content);
    EXPECT_EQ(opened.Doc.PageOrder().Names(), W.Doc.PageOrder().Names());
    // Index 3 is the page that was active when saved, and its colour 255 comes back with it.
    EXPECT_EQ(opened.Doc.PageOrder().ActiveIndex(), 3);
    EXPECT_EQ(opened.Page.BackGroundColor(), 255);
    EXPECT_EQ(opened.Doc.FileName, Path("sample.kvx"));
    EXPECT_FALSE(opened.Doc.Modified);
    EXPECT_EQ(opened.Ui.Caption, QStringLiteral("sample.kvx - Korvex 0.1"));
    EXPECT_TRUE(opened.Ui.Messages.isEmpty()) << opened.Ui.Messages.join('\n').toStdString();

    // The first page's segment still joins the same two points.
    W.Doc.SwitchPage(0);
    opened.Doc.SwitchPage(0);
    ASSERT_EQ(opened.Page.Count(), 3);
    const auto* before = dynamic_cast<TDLine2P*>(W.Page.Items(2));
    const auto* after = dynamic_cast<TDLine2P*>(opened.Page.Items(2));
    ASSERT_TRUE(before && after && after->StarPoint() && after->EndPoint());
    // Endpoints are compared by index, since the two windows hold different objects.
    EXPECT_EQ(after->StarPoint()->Index(), before->StarPoint()->Index());
    EXPECT_EQ(after->EndPoint()->Index(), before->EndPoint()->Index());
}

TEST_F(DocumentTest, DocumentTreeHoldsTabsInOrderWithLongValuesAsElements)
{
    BuildSample(W);
    pugi::xml_document tree;
    W.Doc.SaveToNativeXml(tree);
    const pugi::xml_node root = tree.document_element();
    EXPECT_STREQ(root.name(), "KorvexDocument");
    EXPECT_STREQ(root.attribute("ActivePage").value(), "3");
    std::vector<pugi::xml_node> tabs(root.children("TPageTab").begin(),
                                     root.children("TPageTab").end());
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(QString::fromUtf8(tabs[1].attribute("PageName").value()), SpecialName);
    // A name over 100 characters and every stored page text are child elements; the text
    // of a page never stored is an empty attribute.
    EXPECT_EQ(QString::fromUtf8(tabs[2].child("PageName").text().get()), LongName);
    // The page that was never stored keeps an empty PageXMLString attribute, while the first
    // page's text is a child element.
    EXPECT_TRUE(tabs[2].attribute("PageXMLString"));
    EXPECT_STREQ(tabs[2].attribute("PageXMLString").value(), "");
    EXPECT_TRUE(tabs[0].child("PageXMLString"));
}

// Plain XML opens like the packed form, whatever the text's encoding.
TEST_F(DocumentTest, PlainXmlOpensLikeThePackedForm)
{
    BuildSample(W);
    const QString xml = DocumentXml(W);
    const struct {
        const char* name;
        QByteArray bytes;
    } forms[] = {
        {"utf-8", xml.toUtf8()},
        {"utf-8 with mark", "\xEF\xBB\xBF" + xml.toUtf8()},
        {"code page 936", ToCodePage936(xml)},
        {"utf-16 with mark",
         QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(xml)},
    };
    // The same document text in UTF-8 with and without a byte order mark, code page 936 and UTF-16
    // with a mark must all open to the same content.
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        WriteFile(Path("plain.kvx"), form.bytes);
        THeadlessWindow opened;
        ASSERT_TRUE(opened.Doc.LoadFromPage(Path("plain.kvx"), true))
            << opened.Ui.Messages.join('\n').toStdString();
        EXPECT_EQ(Content(opened), Content(W));
    }
}

TEST_F(DocumentTest, PageFileOpensAsOnePageDocument)
{
    AddPoint(W, 1, 1);
    AddPoint(W, 2, 5);
    WriteFile(Path("page.kvx"), W.Page.SavePageToString());
    THeadlessWindow opened;
    // The opened window starts with two tabs, which a page file replaces with one default-named
    // tab.
    opened.Doc.PageOrder().Assign(QStringList{"x", "y"}, 0);
    ASSERT_TRUE(opened.Doc.LoadFromPage(Path("page.kvx"), true));
    EXPECT_EQ(opened.Doc.PageOrder().Names(), QStringList{QStringLiteral("第1页")});
    EXPECT_EQ(opened.Doc.PageCount(), 1);
    EXPECT_EQ(PageXml(opened.Page), PageXml(W.Page));
}

TEST_F(DocumentTest, LineFormOpensLikeTheSameKeysInXml)
{
    // The line form has CRLF lines, a key=value header, then one object per line as a class name
    // and comma-separated pairs; spaces and a trailing comma are accepted and blank lines skipped.
    WriteFile(Path("old.kvx"), "D2D3=2\r\nTDPoint, x=1, y=2, Text=P,\r\n\r\nTDPoint,x=3,y=4\r\n");
    WriteFile(Path("new.kvx"), R"(<?xml version="1.0"?>
<Korvex D2D3="2"><TDPoint x="1" y="2" Text="P"/><TDPoint x="3"/></Korvex>)");
    THeadlessWindow old, plain;
    ASSERT_TRUE(old.Doc.LoadFromPage(Path("old.kvx"), true));
    ASSERT_TRUE(plain.Doc.LoadFromPage(Path("new.kvx"), true));
    EXPECT_EQ(old.Page.D2D3, 2);
    ASSERT_EQ(old.Page.Count(), 2);
    EXPECT_EQ(old.Page.Items(0)->Text(), "P");
    EXPECT_EQ(PageXml(old.Page), PageXml(plain.Page));
}

TEST_F(DocumentTest, ReadingMakesPageNamesUniqueAndClampsTheActivePage)
{
    const struct {
        const char* xml;
        QStringList tabs;
        int active;
    } cases[] = {
        {R"x(<KorvexDocument ActivePage="7"><TPageTab PageName="甲"/><TPageTab PageName="甲"/>
            <TPageTab PageName="甲(2)"/></KorvexDocument>)x",
         {"甲", "甲(3)", "甲(2)"},
         2},
        {R"(<KorvexDocument ActivePage="-3"><TPageTab PageName="a"/></KorvexDocument>)", {"a"}, 0},
        {R"(<KorvexDocument ActivePage="1"/>)", {"第1页"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        WriteFile(Path("doc.kvx"), QByteArray("<?xml version=\"1.0\"?>\n") + c.xml);
        ASSERT_TRUE(W.Doc.LoadFromPage(Path("doc.kvx"), true));
        EXPECT_EQ(W.Doc.PageOrder().Names(), c.tabs);
        EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), c.active);
        EXPECT_EQ(W.Doc.PageCount(), c.tabs.size());
    }
}

// Every damaged file gives one message naming the file, and the open document, its
// tabs, the live page, its name and its history stay exactly as they were.
TEST_F(DocumentTest, DamagedFilesChangeNothing)
{
    BuildSample(W);
    // The file is saved and opened again, then a point is added, so the live page differs from its
    // stored record; a failed open must keep that unsaved point.
    ASSERT_TRUE(W.Doc.Save(Path("good.kvx")));
    ASSERT_TRUE(W.Doc.LoadFromPage(Path("good.kvx"), true));
    AddPoint(W, 9, 9);
    const QByteArray packed = FileBytes(Path("good.kvx"));
    // The base64 text is decoded and half of the compressed bytes are dropped before encoding it
    // in lines again, so decompression fails partway.
    QByteArray truncated = Base64Decode(packed);
    truncated.chop(truncated.size() / 2);
    const QByteArray xmlHead = "<?xml version=\"1.0\"?>\n";

    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"empty", ""},
        {"blank lines", " \r\n\r\n"},
        {"bad base64", "eJz*&^%$#@!\r\n"},
        {"truncated zlib", Base64Lines(truncated)},
        {"unclosed xml", xmlHead + "<KorvexDocument><TPageTab PageName=\"a\">"},
        {"other root", xmlHead + "<Something/>"},
        {"no element", xmlHead},
        {"page text that is no xml", xmlHead +
                                         "<KorvexDocument><TPageTab PageName=\"a\" "
                                         "PageXMLString=\"" +
                                         CompressString("<Korvex><TDPoint") +
                                         "\"/></KorvexDocument>"},
        {"active page not a number", xmlHead + R"(<KorvexDocument ActivePage="x"/>)"},
        {"value that does not convert", xmlHead + R"(<Korvex><TDPoint x="1"/>
             <TDPoint ImageIndex="zwei"/></Korvex>)"},
    };
    // Each case is compared with this single snapshot, and messages are cleared first, so every
    // case must give exactly one message.
    const TObserved before = Observe(W);
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        W.Ui.Messages.clear();
        WriteFile(Path("bad.kvx"), d.bytes);
        EXPECT_FALSE(W.Doc.LoadFromPage(Path("bad.kvx"), true));
        ASSERT_EQ(W.Ui.Messages.size(), 1);
        EXPECT_TRUE(W.Ui.Messages[0].contains(Path("bad.kvx"))) << W.Ui.Messages[0].toStdString();
        EXPECT_EQ(Observe(W), before);
        EXPECT_TRUE(W.History.BackupEnable());
    }
}

// A page read that fails after the live page was emptied puts the page and the document
// back as they were.
TEST_F(DocumentTest, ActivePageThatDoesNotConvertIsTakenBack)
{
    BuildSample(W);
    THeadlessWindow other;
    AddPoint(other, 1, 1);
    pugi::xml_document tree;
    other.Page.SaveToNativeXml(tree);
    // The last object of an otherwise valid page gets an ImageIndex that cannot convert, so
    // reading fails only after the live page has started to change.
    tree.document_element().last_child().append_attribute("ImageIndex") = "zwei";
    const TPageTab bad{QStringLiteral("坏"),
                       TPageText::FromPacked(CompressString(ToCodePage936(TPage::XmlText(tree))))};
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("KorvexDocument");
    // The tab is written without an ActivePage attribute, so the bad page is the one opened into
    // the live page.
    bad.XMLWrite(root);
    WriteFile(Path("bad.kvx"), ToCodePage936(TPage::XmlText(doc)));

    const TObserved before = Observe(W);
    EXPECT_FALSE(W.Doc.LoadFromPage(Path("bad.kvx"), true));
    EXPECT_EQ(Observe(W), before);
    // Colour 255 belongs to the live page before the open, so seeing it again shows the page was
    // put back.
    EXPECT_EQ(W.Page.BackGroundColor(), 255);
}

TEST_F(DocumentTest, MissingFileShowsItsNameAndChangesNothing)
{
    BuildSample(W);
    const TObserved before = Observe(W);
    EXPECT_FALSE(W.Doc.LoadFromPage(Path("none.kvx"), true));
    EXPECT_EQ(W.Ui.Messages, QStringList{"文件:\"" + Path("none.kvx") + "\"不存在"});
    EXPECT_EQ(Observe(W), before);
}

// A write that fails half-way (here past the file size limit, as on a full disk) fails for
// every user, also one allowed to write everywhere.
TEST_F(DocumentTest, FailedSaveKeepsTheOldFileAndModified)
{
    const QString name = Path("lesson.kvx");
    BuildSample(W);
    WriteFile(name, "old contents");
    W.Doc.Modified = true;
    {
        // 16 bytes is too small for the sample document, so the write fails partway; leaving this
        // scope restores the limit before the file is checked.
        const TFileSizeLimit limit(16);
        EXPECT_FALSE(W.Doc.Save(name));
    }
    EXPECT_EQ(FileBytes(name), "old contents");
    EXPECT_TRUE(W.Doc.Modified);
    EXPECT_EQ(W.Ui.ErrorBoxes.size(), 1);
    // A save into a folder that does not exist also fails and leaves Modified set.
    EXPECT_FALSE(W.Doc.Save(Path("no such folder/x.kvx")));
    EXPECT_TRUE(W.Doc.Modified);
}

TEST_F(DocumentTest, SavingThroughTheDialog)
{
    W.Doc.Newproject();
    EXPECT_EQ(W.Ui.Caption, QStringLiteral("画板文件1.kvx - Korvex 0.1"));
    AddPoint(W, 1, 1);

    // Cancelling asks again next time and keeps everything; the question becomes Cancel.
    W.Ui.Answers = {TAnswer::Yes};
    EXPECT_EQ(W.Doc.AskSave(), TAnswer::Cancel);
    EXPECT_EQ(W.Ui.Proposals, QStringList{QStringLiteral("未命名")});
    EXPECT_TRUE(W.Doc.FileName.isEmpty());
    EXPECT_FALSE(W.Doc.SavePageFileAs());
    EXPECT_TRUE(W.Doc.FileName.isEmpty());

    // The first save restarts the history from the saved state.
    W.Ui.SaveNames = {Path("first.kvx")};
    ASSERT_TRUE(W.Doc.SavePageFile());
    EXPECT_EQ(W.Doc.FileName, Path("first.kvx"));
    EXPECT_EQ(W.Ui.Caption, QStringLiteral("first.kvx - Korvex 0.1"));
    EXPECT_FALSE(W.Doc.Modified);
    // The first save to a new name leaves one snapshot; a later save to the same name keeps the
    // history, so the count goes to 2 after one more point.
    EXPECT_EQ(W.History.Count(), 1);
    EXPECT_EQ(W.Doc.AskSave(), TAnswer::Yes);

    // Saving to the known name keeps the history; "save as" proposes the name.
    AddPoint(W, 2, 2);
    EXPECT_TRUE(W.Doc.SavePageFile());
    EXPECT_EQ(W.History.Count(), 2);
    W.Ui.SaveNames = {Path("second.kvx")};
    EXPECT_TRUE(W.Doc.SavePageFileAs());
    EXPECT_EQ(W.Ui.Proposals.back(), Path("first.kvx"));
    EXPECT_EQ(W.Doc.FileName, Path("second.kvx"));

    AddPoint(W, 3, 3);
    W.Ui.Answers = {TAnswer::No};
    EXPECT_EQ(W.Doc.AskSave(), TAnswer::No);
    EXPECT_TRUE(W.Doc.Modified);
}

TEST_F(DocumentTest, PageStoreFindsTheFirstRecordOfAName)
{
    TDocument& doc = W.Doc;
    // Names may repeat; CurrentID is 2, the index of the last record appended.
    doc.AppendPage("a", "1");
    doc.AppendPage("b", "2");
    doc.AppendPage("a", "3");
    EXPECT_EQ(doc.CurrentID, 2);
    EXPECT_EQ(doc.IndexOfPage("a"), 0);
    EXPECT_EQ(doc.IndexOfPage("c"), -1);
    // updatePage changes the first record named "a" and appends "c" because it is missing;
    // CopyAsNewPage copies the text of "b" as "d" and does nothing for an unknown source.
    // ReNamePage renames only the first "a".
    doc.updatePage("a", "4");
    doc.updatePage("c", "5");
    doc.CopyAsNewPage("b", "d");
    doc.CopyAsNewPage("none", "e");
    doc.ReNamePage("a", "f");
    doc.DeletePage("b");
    EXPECT_EQ(Records(doc), (QStringList{"f=4", "a=3", "c=5", "d=2"}));
    doc.Clear();
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(doc.CurrentID, -1);
}

TEST_F(DocumentTest, CloseLeavesOneEmptyTabAndNoDocument)
{
    BuildSample(W);
    W.Doc.Close();
    EXPECT_FALSE(W.Doc.Active);
    EXPECT_EQ(W.Doc.PageCount(), 0);
    EXPECT_EQ(W.Page.Count(), 0);
    EXPECT_EQ(W.Doc.PageOrder().Names(), QStringList{QStringLiteral("第1页")});
    EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), 0);
    EXPECT_EQ(W.Ui.Caption, QStringLiteral("Korvex 0.1"));
    // A new project after Close starts with one snapshot and nothing to undo.
    W.Doc.Newproject();
    EXPECT_TRUE(W.Doc.Active);
    EXPECT_EQ(W.History.Count(), 1);
    EXPECT_FALSE(W.History.CanUndo());
}

TEST_F(DocumentTest, PageFilesReadBehindThePageObjects)
{
    TPageFile file(W.Page, W.History, W.Ui);
    AddPoint(W, 1, 1);
    AddPoint(W, 2, 2);
    W.Ui.SaveNames = {Path("page.kvx")};
    ASSERT_TRUE(file.SavePageFile());
    EXPECT_EQ(W.Page.FileName, Path("page.kvx"));
    EXPECT_FALSE(W.Page.Modified);
    EXPECT_EQ(file.AskSave(), TAnswer::Yes);

    AddPoint(W, 3, 3);
    // Loading a page file adds the file's two points after the three on the page, giving 5, and
    // restarts the history at one snapshot.
    ASSERT_TRUE(file.LoadFromPage(Path("page.kvx"), true));
    EXPECT_EQ(W.Page.Count(), 5);
    EXPECT_EQ(W.History.Count(), 1);

    // A document is no page file, and a damaged one changes nothing.
    ASSERT_TRUE(W.Doc.Save(Path("doc.kvx")));
    WriteFile(Path("bad.kvx"),
              "<?xml version=\"1.0\"?><Korvex><TDPoint ImageIndex=\"x\"/></Korvex>");
    const QString before = PageXml(W.Page);
    // A document file, a page with an ImageIndex that cannot convert and a missing file each give
    // one message and leave the page and its file name unchanged.
    for (const char* name : {"doc.kvx", "bad.kvx", "none.kvx"})
        EXPECT_FALSE(file.LoadFromPage(Path(name), true)) << name;
    EXPECT_EQ(W.Ui.Messages.size(), 3);
    EXPECT_EQ(PageXml(W.Page), before);
    EXPECT_EQ(W.Page.FileName, Path("page.kvx"));
}

// The page's messages, the document's and the view's error reports take one path: the
// view context logs them and hands them to the window's one message service.
TEST_F(DocumentTest, PageAndDocumentMessagesReachTheOneService)
{
    WriteFile(Path("unknown.kvx"), R"(<?xml version="1.0"?>
<Korvex D2D3="2"><TDPoint x="1"/><TNoSuchThing/></Korvex>)");
    // An unknown element does not fail the open; the known point is read and one message reports
    // what was skipped.
    ASSERT_TRUE(W.Doc.LoadFromPage(Path("unknown.kvx"), true));
    EXPECT_FALSE(W.Doc.LoadFromPage(Path("none.kvx"), true));
    ASSERT_EQ(W.Ui.Messages.size(), 2);
    EXPECT_TRUE(W.Ui.Messages[0].endsWith(QStringLiteral("（共1个）")))
        << W.Ui.Messages[0].toStdString();
    EXPECT_EQ(W.Ui.Messages[1], "文件:\"" + Path("none.kvx") + "\"不存在");
    // The view keeps its own log of every message it handed to the window's service, so both lists
    // must match.
    EXPECT_EQ(W.View.ShownMessages(), W.Ui.Messages);

    W.View.ReportError(QStringLiteral("坏了"));
    EXPECT_EQ(W.Ui.Errors, QStringList{QStringLiteral("坏了")});
    EXPECT_EQ(W.View.ReportedErrors(), W.Ui.Errors);

    W.View.ShowError(QStringLiteral("没有保存"));
    EXPECT_EQ(W.Ui.ErrorBoxes, QStringList{QStringLiteral("没有保存")});
    EXPECT_EQ(W.View.ShownErrors(), W.Ui.ErrorBoxes);
}
