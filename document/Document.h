#pragma once
// The open document: its pages, each stored as packed page text under the page's name,
// its file, and the reading and writing of document files.
//
// Only the current page exists as live objects (TPage); the other pages live here as
// text, and the current one is stored back under its name whenever the document is
// written or a snapshot is taken. The order of the pages and the active page are the
// document's page order (TPageOrder), which the main window's tab strip mirrors: pages are
// written in that order and found by their names. Records are kept in the order they were
// added; lookups by name find the first.
//
// Opening reads and checks the whole file before anything changes: on any failure the
// document, its page order and the live page stay exactly as they were, and a message
// names the file and what was wrong. Messages go through the live page's view context.

#include "document/PageOrder.h"
#include "document/PageText.h"
#include "model/UiServices.h"
#include "model/ViewContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class TPage;
class THistory;

// One page of the document: its name and its text, empty for a page that was never stored.
// Files hold the packed form; the live page is stored in the plain form.
struct TPageTab {
    QString PageName;
    TPageText PageXMLString;

    // Each key is an attribute when its value has at most 100 characters, else a child
    // element holding it as text; both are always written.
    void XMLWrite(pugi::xml_node root) const;
    // A key is read from the attribute, else the child element's text, else empty.
    void XMLRead(pugi::xml_node node);
};

// The pages in page order and the active page's index: what a document file and an undo
// snapshot hold. Copies share the texts (TPageText is shared).
struct TDocumentState {
    std::vector<TPageTab> Pages;
    int ActivePage = 0;

    // The same pages (names and texts) in the same order, the same one active.
    friend bool operator==(const TDocumentState& a, const TDocumentState& b)
    {
        return a.ActivePage == b.ActivePage && SamePages(a, b);
    }
    // The same pages (names and texts) in the same order, whichever is active.
    static bool SamePages(const TDocumentState& a, const TDocumentState& b)
    {
        return std::equal(a.Pages.begin(), a.Pages.end(), b.Pages.begin(), b.Pages.end(),
                          [](const TPageTab& x, const TPageTab& y) {
                              return x.PageName == y.PageName && x.PageXMLString == y.PageXMLString;
                          });
    }
};

// The tree of a document file holding the state's pages (what was in the tree is dropped).
void WriteDocumentTree(const TDocumentState& state, pugi::xml_document& tree);
// The packed text of that tree: the bytes of a document file, as TDocument::Save writes them.
QByteArray PackDocument(const TDocumentState& state);

class TDocument {
public:
    // Binds the page's change and snapshot hooks to this document and the history, and
    // attaches the history to this document. Page and history must outlive the document.
    TDocument(TPage& page, THistory& history, TUiServices& ui);
    ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    // --- the page store
    int PageCount() const { return int(FPages.size()); }
    const TPageTab& Pages(int index) const { return FPages[std::size_t(index)]; }
    // Appends a record; CurrentID becomes its index. The QByteArray form takes a packed text.
    void AppendPage(const QString& PageName, const TPageText& PageXMLString);
    void AppendPage(const QString& PageName, const QByteArray& PageXMLString);
    // Index of the first record with the name; -1 when none.
    int IndexOfPage(const QString& PageName) const;
    // Stores the text into the first record with the name, or appends a record; the
    // QByteArray form takes a packed text.
    void updatePage(const QString& PageName, const TPageText& PageString);
    void updatePage(const QString& PageName, const QByteArray& PageString);
    // Stores the live page (in the plain form) under the active page's name.
    void updatePage();
    // Empties the live page and reads the record's text into it (with its view
    // attributes); an index outside the records or an empty text leaves it empty.
    // Throws EReadError when the text cannot be read, and then leaves the live page and
    // the view as they were. A packed text (one read from a file) is held to the limits
    // of a page read from a file; the plain form, the program's own, is not. The pictures of
    // a text read from a file decode within a budget of what the page takes in the file.
    void LoadPage(int APageIndex);
    void LoadPage(const QString& PageName);
    // Appends a record toPageName with the text of the first record fromPageName.
    void CopyAsNewPage(const QString& fromPageName, const QString& toPageName);
    void DeletePage(const QString& PageName);
    void ReNamePage(const QString& oldPageName, const QString& NewPageName);
    // Frees all records; CurrentID -1. The page order stays.
    void Clear();

    // --- the page order (starts with the one page "第1页")
    TPageOrder& PageOrder() { return FOrder; }
    const TPageOrder& PageOrder() const { return FOrder; }
    // Stores the live page under the active name, loads the page named at index (empty
    // when never stored) and makes it active; an index outside the pages changes nothing.
    // When that page cannot be read (EReadError), the page left stays live and active, the
    // view as it was, and the error is thrown on.
    void SwitchPage(int index);

    // --- the document
    // A new, unnamed document; the history restarts from it ("新建文件初始状态").
    void Newproject();
    // No document open: records freed, live page closed, one page "第1页".
    void Close();
    // Opens a document file (root "KorvexDocument") or a page file (root "Korvex", which
    // becomes the page "第1页") in any container form and replaces this document with it;
    // FileName becomes pFileName when ResetViewMode. False, with a message and nothing
    // changed, when the file is missing or cannot be read.
    bool LoadFromPage(const QString& pFileName, bool ResetViewMode);
    // Replaces this document with the one of a tree read from a file of fileSize bytes;
    // throws EReadError, changing nothing. Its pages may unpack to InflateBudget(fileSize)
    // bytes together.
    void LoadFromNativeXml(const pugi::xml_document& AXmlDoc, qsizetype fileSize);
    // Stores the live page, then writes the document into the emptied tree.
    void SaveToNativeXml(pugi::xml_document& AXmlDoc);
    // Writes the document file through a temporary file that replaces pFileName only once
    // it is complete. False, with a message, Modified kept and the old file intact, on failure;
    // also, before anything is written, when the file would not open again (larger than a
    // file may be, a page of more objects than a page read from a file may have, more
    // unpacked text than its budget).
    bool Save(const QString& pFileName);
    // Saves to FileName, or asks for one (then the history restarts from the saved state).
    bool SavePageFile();
    // Asks for a file name (proposing FileName, or "未命名") and saves there.
    bool SavePageFileAs();
    // Yes when nothing changed; else asks, and a Yes whose save fails becomes Cancel.
    TAnswer AskSave();
    void SetMainFormCaption();

    // --- snapshots
    // Stores the live page, then answers the pages in page order and the active index.
    TDocumentState State();
    // Replaces the records and the page order by the state's pages and loads its active page.
    // Throws EReadError when the active page cannot be read, and then changes nothing: the
    // records, the order, the live page, the view and the modified flags stay as they were.
    void SetState(const TDocumentState& state);

    bool Active = true;
    int CurrentID = -1;
    QString FileName;
    bool Modified = false;
    const QString ProductName;

private:
    TPageTab* Find(const QString& PageName);
    // Empties the live page and reads text into it with its view (nothing for an empty text).
    // Throws EReadError: a text that does not parse changes nothing, and when the read
    // itself fails the page reads its own text (LiveText) again without the stored view, so
    // that the view stays as it was, and the modified flags are put back.
    void ReadLivePage(const TPageText& text);
    // The text of the live page as it is: the one it was last written to or read from while
    // the page has not changed since (as far as it sees, TPage::Revision), else written now.
    // Restores need it only when their read fails, and writing a large page (or re-encoding
    // its pictures) for every undo, redo, page switch and open would cost more than the read.
    TPageText LiveText();
    // Records text as the one the live page reads back to now.
    void KeepLiveText(const TPageText& text);

    // A text the live page reads back to, and the page's revision and reading view (by
    // which objects orient and size themselves as they are read) when it did.
    struct TLiveText {
        TLiveText(const TPageText& text, const TPage& page);
        bool Matches(const TPage& page) const;
        TPageText Text;
        std::uint64_t Revision;
        TReadingView View;
    };

    TPage& FPage;
    THistory& FHistory;
    TUiServices& FUi;
    std::vector<TPageTab> FPages;
    TPageOrder FOrder;
    std::optional<TLiveText> FLive;
    // A document is being opened: its page read begins a new memory of refused pictures.
    bool FOpening = false;
};
