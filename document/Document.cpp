#include "document/Document.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "codec/PictureStore.h"
#include "codec/ReadError.h"
#include "document/History.h"
#include "document/OldZet.h"
#include "document/PageFile.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "model/XmlValues.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr qsizetype LongKeyLength = 100;

QString FirstPageName()
{
    return QStringLiteral("第1页");
}

// A value of so many characters, as UTF-8.
void PutKey(pugi::xml_node node, const char* key, const QByteArray& utf8, qsizetype characters)
{
    if (characters > LongKeyLength)
        node.append_child(key).text().set(utf8.constData());
    else
        node.append_attribute(key).set_value(utf8.constData());
}

void PutKey(pugi::xml_node node, const char* key, const QString& value)
{
    PutKey(node, key, value.toUtf8(), value.size());
}

// A document or page tree as a file holds it: its text in code page 936, packed.
struct TPackedTree {
    QByteArray Packed;
    qsizetype Unpacked = 0; // the bytes of the text that was packed
};

TPackedTree PackTree(const pugi::xml_document& tree)
{
    const QByteArray text = Utf8ToCodePage936(TPage::XmlBytes(tree));
    return {CompressString(text), text.size()};
}

// The pages of a document together unpacked more than the budget of the file's size.
struct EPagesTooBig : EPackedTextTooBig {
    using EPackedTextTooBig::EPackedTextTooBig;
};

// What the stored page texts of a document file may unpack to: each within its own budget
// (PackedTextBudget, as when the page is shown), all together within the budget of the
// file's size. A text is only unpacked to count its bytes, keeping none; its XML is parsed
// only when the page is shown.
class TPagesBudget {
public:
    explicit TPagesBudget(qsizetype fileSize) : FTotal(InflateBudget(fileSize)), FLeft(FTotal) {}
    // Throws EPackedTextError when the text does not unpack, EPackedTextTooBig past its own
    // budget and EPagesTooBig past what is left of the file's.
    void Count(const TPageText& text)
    {
        if (text.IsEmpty())
            return;
        const qsizetype own = PackedTextBudget(text.Packed());
        try {
            FLeft -= text.UnpackedSize(std::min(own, FLeft));
        } catch (const EPackedTextTooBig&) {
            if (own <= FLeft)
                throw;
            throw EPagesTooBig("the pages unpack to more than " + std::to_string(FTotal) + " bytes",
                               FTotal);
        }
    }

private:
    qsizetype FTotal;
    qsizetype FLeft;
};

// A stored page text read from a file is checked cheaply: it must unpack within the budget.
void CheckPageText(const TPageTab& page, TPagesBudget& budget)
{
    try {
        budget.Count(page.PageXMLString);
    } catch (...) {
        throw EReadError(QStringLiteral("页面“%1”：%2")
                             .arg(page.PageName, ReadErrorOf(std::current_exception()).Text()));
    }
}

// Why reading would refuse the document file of state, packed as file: empty when it opens.
// The checks are those of reading (the file's size, its unpacked text, the pages' budget, the
// objects of a page), made on the program's own page texts before the file is written.
QString UnreadableReason(const TDocumentState& state, const TPackedTree& file)
{
    if (QString reason = UnreadableFileReason(file.Packed, file.Unpacked); !reason.isEmpty())
        return reason;
    TPagesBudget budget(file.Packed.size() + 2); // the file ends with CR LF
    for (const TPageTab& page : state.Pages) {
        if (QString reason = UnreadablePageReason(page.PageName, page.PageXMLString.Objects());
            !reason.isEmpty())
            return reason;
        try {
            budget.Count(page.PageXMLString);
        } catch (const EPagesTooBig& e) {
            return QStringLiteral("所有页面解压后超过 %1 MB，保存后将无法打开").arg(e.Cap >> 20);
        } catch (const EPackedTextTooBig& e) {
            return QStringLiteral("页面“%1”解压后超过 %2 MB，保存后将无法打开")
                .arg(page.PageName)
                .arg(e.Cap >> 20);
        } catch (...) {
            return QStringLiteral("页面“%1”：%2")
                .arg(page.PageName, ReadErrorOf(std::current_exception()).Text());
        }
    }
    return {};
}

// Later pages with a name already used get the first free "name(2)", "name(3)", ...
void MakeNamesUnique(std::vector<TPageTab>& pages)
{
    QSet<QString> taken;
    for (const TPageTab& page : pages)
        taken.insert(page.PageName);
    QSet<QString> seen;
    for (TPageTab& page : pages) {
        if (seen.contains(page.PageName)) {
            int n = 2;
            while (taken.contains(page.PageName + '(' + QString::number(n) + ')'))
                ++n;
            page.PageName += '(' + QString::number(n) + ')';
            taken.insert(page.PageName);
        }
        seen.insert(page.PageName);
    }
}

// An unchanged text keeps the one stored, so it stays shared with the snapshots (and its
// packed form is made once). Only texts in the same form are compared: the plain form
// of the live page is not packed just to find out.
bool SameStoredText(const TPageText& stored, const TPageText& text)
{
    if (stored.HasXml() != text.HasXml())
        return false;
    return stored == text;
}

int ReadActivePage(pugi::xml_node root)
{
    TXmlValues values;
    values.Node = root;
    return Reading([&] { return values.ReadInteger(QStringLiteral("ActivePage"), 0); });
}

TDocumentState ReadDocument(pugi::xml_node root, qsizetype fileSize)
{
    TDocumentState state;
    TPagesBudget budget(fileSize);
    for (pugi::xml_node child : root.children("TPageTab")) {
        TPageTab& page = state.Pages.emplace_back();
        page.XMLRead(child);
        page.PageXMLString = page.PageXMLString.WithFileBytes(fileSize);
        CheckPageText(page, budget);
    }
    MakeNamesUnique(state.Pages);
    if (state.Pages.empty())
        state.Pages.push_back({FirstPageName(), {}});
    state.ActivePage = std::clamp(ReadActivePage(root), 0, int(state.Pages.size()) - 1);
    return state;
}

// A document tree, or a page tree as a document of the one page "第1页".
TDocumentState ReadState(const pugi::xml_document& tree, qsizetype fileSize)
{
    const pugi::xml_node root = tree.document_element();
    if (std::strcmp(root.name(), "KorvexDocument") == 0)
        return ReadDocument(root, fileSize);
    if (std::strcmp(root.name(), "Korvex") == 0) {
        // From here on the page's text is held as the program's own: the file's limit
        // applies now.
        TPage::CheckObjectCount(tree);
        return {
            {{FirstPageName(), TPageText::FromXml(TPage::XmlBytes(tree)).WithFileBytes(fileSize)}},
            0};
    }
    throw EReadError(QStringLiteral("不是Korvex文件"));
}

// The pixels the pictures of a page read from a file's text share beyond the floor of a page
// read: PixelFactor for each byte the page takes in the file (the zlib stream of its packed
// text, or the whole file of a page file), but no more than for the whole file, whose packing
// may squeeze the page's own; none for the program's own text.
qint64 PicturePool(const TPageText& text)
{
    if (text.FileBytes() < 0)
        return NoPixelPool;
    qsizetype bytes = text.FileBytes();
    if (!text.HasXml())
        bytes = std::min(bytes, PackedStreamSize(text.Packed()));
    return PixelFactor * bytes;
}

// The tree of a stored page text; false for an empty text. A text in the plain form is the
// program's own; a packed one came from a file and is held to the limits of a page read
// from a file. Throws EReadError.
// The long texts of a plain form are copied into the tree, longValues telling the copies.
bool ParseStored(const TPageText& text, pugi::xml_document& tree, TLongValues& longValues)
{
    if (text.HasXml()) {
        TPage::ParseXml(text.PageXml(), tree, longValues);
        return true;
    }
    if (text.IsEmpty())
        return false;
    TPage::ParsePagefromString(text.Packed(), true, tree);
    return true;
}

} // namespace

// --- TPageTab

void TPageTab::XMLWrite(pugi::xml_node root) const
{
    pugi::xml_node node = root.append_child("TPageTab");
    PutKey(node, "PageName", PageName);
    // Packed text is ASCII, taken as it is (a page of photos is large).
    const QByteArray& packed = PageXMLString.Packed();
    PutKey(node, "PageXMLString", packed, packed.size());
}

void TPageTab::XMLRead(pugi::xml_node node)
{
    TXmlValues values;
    values.Node = node;
    PageName = values.ReadKey(QStringLiteral("PageName"));
    PageXMLString = TPageText::FromPacked(values.ReadKey(QStringLiteral("PageXMLString")).toUtf8());
}

// --- TDocument

TDocument::TDocument(TPage& page, THistory& history, TUiServices& ui)
    : ProductName(QStringLiteral("Korvex 0.1")), FPage(page), FHistory(history), FUi(ui)
{
    page.OnDocumentModified = [this] { Modified = true; };
    page.OnBackup = [&history](const QString& note) { history.Backup(note, false); };
    page.OnBeforeObjectsLeave = [&history] { history.KeepPending(); };
    history.SetDocument(this);
    FOrder.Add(FirstPageName());
}

TDocument::~TDocument()
{
    FPage.OnDocumentModified = nullptr;
    FPage.OnBackup = nullptr;
    FPage.OnBeforeObjectsLeave = nullptr;
    FHistory.SetDocument(nullptr);
}

TPageTab* TDocument::Find(const QString& PageName)
{
    const int index = IndexOfPage(PageName);
    return index < 0 ? nullptr : &FPages[std::size_t(index)];
}

void TDocument::AppendPage(const QString& PageName, const TPageText& PageXMLString)
{
    FPages.push_back({PageName, PageXMLString});
    CurrentID = PageCount() - 1;
}

void TDocument::AppendPage(const QString& PageName, const QByteArray& PageXMLString)
{
    AppendPage(PageName, TPageText::FromPacked(PageXMLString));
}

int TDocument::IndexOfPage(const QString& PageName) const
{
    const auto it = std::ranges::find(FPages, PageName, &TPageTab::PageName);
    return it == FPages.end() ? -1 : int(it - FPages.begin());
}

void TDocument::updatePage(const QString& PageName, const TPageText& PageString)
{
    TPageTab* page = Find(PageName);
    if (!page)
        AppendPage(PageName, PageString);
    else if (!SameStoredText(page->PageXMLString, PageString))
        page->PageXMLString = PageString;
}

void TDocument::updatePage(const QString& PageName, const QByteArray& PageString)
{
    updatePage(PageName, TPageText::FromPacked(PageString));
}

void TDocument::updatePage()
{
    if (FOrder.ActiveIndex() < 0)
        return;
    const TPageTab* stored = Find(FOrder.ActiveName());
    updatePage(FOrder.ActiveName(),
               TPageText::FromXml(FPage.WritePageXml(), FPage.Count(),
                                  stored ? stored->PageXMLString : TPageText()));
    // The text stored (an equal one already there is kept, and shared).
    KeepLiveText(Find(FOrder.ActiveName())->PageXMLString);
}

TDocument::TLiveText::TLiveText(const TPageText& text, const TPage& page)
    : Text(text), Revision(page.Revision()), View(page.ReadingView())
{
}

bool TDocument::TLiveText::Matches(const TPage& page) const
{
    return Revision == page.Revision() && View == page.ReadingView();
}

void TDocument::KeepLiveText(const TPageText& text)
{
    FLive.emplace(text, FPage);
}

TPageText TDocument::LiveText()
{
    if (!FLive || !FLive->Matches(FPage))
        KeepLiveText(TPageText::FromXml(FPage.WritePageXml(), FPage.Count()));
    return FLive->Text;
}

void TDocument::LoadPage(int APageIndex)
{
    const bool valid = APageIndex >= 0 && APageIndex < PageCount();
    ReadLivePage(valid ? Pages(APageIndex).PageXMLString : TPageText());
}

void TDocument::ReadLivePage(const TPageText& text)
{
    pugi::xml_document tree;
    TLongValues longValues;
    if (!ParseStored(text, tree, longValues)) {
        FPage.DeleteALL();
        if (FOpening)
            FPage.RefusedPictures.Clear();
        KeepLiveText(TPageText());
        return;
    }
    // What a failed read puts back, taken while the page is still there.
    const TPageText live = LiveText();
    const bool modified = Modified;
    const bool pageModified = FPage.Modified;
    FPage.DeleteALL();
    try {
        FPage.LoadParsedPage(tree, true, {PicturePool(text), FOpening, &longValues});
    } catch (...) {
        // The failed read took back what it made and left the view alone; the page reads
        // its own text again without the stored view, so the view stays as it is.
        const auto flags = qScopeGuard([&] {
            FPage.Modified = pageModified;
            Modified = modified;
        });
        FPage.DeleteALL();
        pugi::xml_document own;
        TLongValues ownLongValues;
        if (ParseStored(live, own, ownLongValues))
            FPage.LoadParsedPage(own, false, {NoPixelPool, false, &ownLongValues});
        KeepLiveText(live);
        throw;
    }
    KeepLiveText(text);
}

void TDocument::LoadPage(const QString& PageName)
{
    LoadPage(IndexOfPage(PageName));
}

void TDocument::CopyAsNewPage(const QString& fromPageName, const QString& toPageName)
{
    if (const TPageTab* from = Find(fromPageName))
        AppendPage(toPageName, TPageText(from->PageXMLString));
}

void TDocument::DeletePage(const QString& PageName)
{
    if (const int index = IndexOfPage(PageName); index >= 0)
        FPages.erase(FPages.begin() + index);
}

void TDocument::ReNamePage(const QString& oldPageName, const QString& NewPageName)
{
    if (TPageTab* page = Find(oldPageName))
        page->PageName = NewPageName;
}

void TDocument::Clear()
{
    FPages.clear();
    CurrentID = -1;
}

void TDocument::SwitchPage(int index)
{
    if (index < 0 || index >= FOrder.Count())
        return;
    // The page left is stored, and its text is what a failed read puts back.
    updatePage();
    LoadPage(IndexOfPage(FOrder.Name(index)));
    FOrder.Activate(index);
}

void TDocument::Newproject()
{
    Active = true;
    FileName.clear();
    Modified = false;
    SetMainFormCaption();
    FHistory.Clear(QStringLiteral("新建文件初始状态"));
    FHistory.EnableBackup();
}

void TDocument::Close()
{
    // What open dialogs changed is kept while the document is still whole.
    FHistory.KeepPending();
    // No file name survives, so a later save cannot overwrite the last file with an
    // empty document.
    Active = false;
    FileName.clear();
    Clear();
    FPage.Close();
    FLive.reset();
    // The pictures of the document closed are kept as the store keeps any (a document opened
    // next may show them), but no more of them: after a document of many photos, 新建 gives
    // their texts back.
    TPictureStore::Instance().KeepWithinBounds();
    Modified = false;
    SetMainFormCaption();
    FOrder.Assign({FirstPageName()}, 0);
}

bool TDocument::LoadFromPage(const QString& pFileName, bool ResetViewMode)
{
    // A file that reads only in part gives the live page its own text again: what open
    // dialogs changed is a step before that.
    FHistory.KeepPending();
    if (!ReadFileTree(FPage.View(), pFileName,
                      [this](const pugi::xml_document& tree, qsizetype fileSize) {
                          LoadFromNativeXml(tree, fileSize);
                      }))
        return false;
    if (ResetViewMode)
        FileName = pFileName;
    Modified = false;
    Active = true;
    SetMainFormCaption();
    FHistory.Clear(QStringLiteral("打开文档初始状态"));
    FHistory.EnableBackup();
    return true;
}

void TDocument::LoadFromNativeXml(const pugi::xml_document& AXmlDoc, qsizetype fileSize)
{
    const TDocumentState state = ReadState(AXmlDoc, fileSize);
    THistory::TSuspend off(FHistory);
    // The page read begins a memory of refused pictures of its own.
    const bool opening = std::exchange(FOpening, true);
    const auto restore = qScopeGuard([this, opening] { FOpening = opening; });
    SetState(state);
}

void WriteDocumentTree(const TDocumentState& state, pugi::xml_document& tree)
{
    tree.reset();
    pugi::xml_node root = tree.append_child("KorvexDocument");
    root.append_attribute("ActivePage").set_value(state.ActivePage);
    for (const TPageTab& page : state.Pages)
        page.XMLWrite(root);
}

namespace {

TPackedTree PackedDocument(const TDocumentState& state)
{
    pugi::xml_document tree;
    WriteDocumentTree(state, tree);
    return PackTree(tree);
}

} // namespace

QByteArray PackDocument(const TDocumentState& state)
{
    return PackedDocument(state).Packed;
}

void TDocument::SaveToNativeXml(pugi::xml_document& AXmlDoc)
{
    WriteDocumentTree(State(), AXmlDoc);
}

bool TDocument::Save(const QString& pFileName)
{
    const TDocumentState state = State();
    const TPackedTree file = PackedDocument(state);
    if (const QString reason = UnreadableReason(state, file); !reason.isEmpty()) {
        FPage.View().ShowError(SaveFailedText(pFileName, reason));
        return false;
    }
    if (!SavePackedFile(FPage.View(), pFileName, file.Packed))
        return false;
    Modified = false;
    SetMainFormCaption();
    return true;
}

bool TDocument::SavePageFile()
{
    bool saved = false;
    if (!FileName.isEmpty()) {
        saved = Save(FileName);
    } else if (auto name = SaveThroughDialog(FUi, ProposedFileName(FPage),
                                             [this](const QString& file) { return Save(file); })) {
        FileName = *name;
        FHistory.Clear();
        saved = true;
    }
    SetMainFormCaption();
    return saved;
}

bool TDocument::SavePageFileAs()
{
    const QString proposed = FileName.isEmpty() ? QStringLiteral("未命名") : FileName;
    const auto name =
        SaveThroughDialog(FUi, proposed, [this](const QString& file) { return Save(file); });
    if (!name)
        return false;
    FileName = *name;
    SetMainFormCaption();
    return true;
}

TAnswer TDocument::AskSave()
{
    return AskToSave(FUi, Modified, [this] { return SavePageFile(); });
}

void TDocument::SetMainFormCaption()
{
    if (!Active) {
        FUi.SetCaption(ProductName);
        return;
    }
    const QString name =
        FileName.isEmpty() ? QStringLiteral("画板文件1.kvx") : QFileInfo(FileName).fileName();
    FUi.SetCaption(name + QStringLiteral(" - ") + ProductName);
}

TDocumentState TDocument::State()
{
    updatePage();
    TDocumentState state;
    state.ActivePage = std::max(FOrder.ActiveIndex(), 0);
    for (const QString& name : FOrder.Names()) {
        const TPageTab* page = Find(name);
        state.Pages.push_back(page ? *page : TPageTab{name, {}});
    }
    return state;
}

void TDocument::SetState(const TDocumentState& state)
{
    const bool valid = state.ActivePage >= 0 && state.ActivePage < int(state.Pages.size());
    // The records and the order change only once the page is read.
    ReadLivePage(valid ? state.Pages[std::size_t(state.ActivePage)].PageXMLString : TPageText());
    FPages = state.Pages;
    CurrentID = PageCount() - 1;
    QStringList names;
    for (const TPageTab& page : state.Pages)
        names << page.PageName;
    FOrder.Assign(names, state.ActivePage);
}
