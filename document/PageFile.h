#pragma once
// Single-page files (a page saved on its own, as the recent-files list opens them), and
// what they share with document files: the messages of opening, writing packed text
// safely, the save dialog and the save question.
//
// These live beside the page rather than in it, because they need the undo history and
// the main window, which the page does not know. Their messages go through the page's
// view context, as the page's own do.

#include "model/UiServices.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <exception>
#include <functional>
#include <optional>

class TPage;
class THistory;

// The DisplayText of the first object whose class is exactly TDText; empty when none.
// The save dialog proposes it as the file name.
QString GetFirstText(const TPage& page);
// The name the save dialog proposes for a new file: GetFirstText, or "未命名".
QString ProposedFileName(const TPage& page);

// The message of a file that is not there: 文件:"name"不存在.
QString MissingFileText(const QString& fileName);
// The message of a file that could not be opened, naming it and what was wrong (the error
// being handled, as ReadErrorOf words it).
QString OpenFailedText(const QString& fileName, const std::exception_ptr& error);
// Reads a document or page file in whichever container form it has and hands the tree and
// the file's size in bytes to read. A missing file, or any failure of reading, is shown as a
// message naming the file; the answer is then false.
bool ReadFileTree(TMessages& messages, const QString& fileName,
                  const std::function<void(const pugi::xml_document&, qsizetype)>& read);

// The message of a file that could not be saved, naming it and the reason.
QString SaveFailedText(const QString& fileName, const QString& reason);

// Why reading would refuse a file of packed text (a document or a page file) the program is
// about to write, whose text unpacks to unpacked bytes: a file larger than a file may be, or
// more unpacked text than its budget. Empty when it opens.
QString UnreadableFileReason(const QByteArray& packed, qsizetype unpacked);
// Why reading would refuse a page of so many objects (pageName empty for a page file); empty
// when it opens.
QString UnreadablePageReason(const QString& pageName, int objects);

// Writes packed text as a file of lines, each ended by CR LF, through a temporary file in
// the same folder that replaces fileName only after a complete, flushed write. False, with
// a message naming the file and the reason, when that fails; the old file then stays.
bool SavePackedFile(TMessages& messages, const QString& fileName, const QByteArray& packed);

// Saves lock their temporary files, and the leftovers of other saves they remove, with
// flock. A test puts another call in its place (one that fails as flock fails where there
// are no locks, say) for as long as an object of this class lives.
class TFileLockForTest {
public:
    explicit TFileLockForTest(std::function<int(int fd, int operation)> lock);
    ~TFileLockForTest();
    TFileLockForTest(const TFileLockForTest&) = delete;
    TFileLockForTest& operator=(const TFileLockForTest&) = delete;

private:
    std::function<int(int, int)> FPrevious;
};

// Asks for a file name, proposing proposed, and saves there with save; the chosen name
// when it was saved, nothing when the dialog was cancelled or the save failed.
std::optional<QString> SaveThroughDialog(TUiServices& ui, const QString& proposed,
                                         const std::function<bool(const QString&)>& save);

// The save question "是否保存当前项目？": Yes at once when nothing changed; a Yes whose
// savePageFile fails becomes Cancel.
TAnswer AskToSave(TUiServices& ui, bool modified, const std::function<bool()>& savePageFile);

// The page's own file functions.
class TPageFile {
public:
    TPageFile(TPage& page, THistory& history, TUiServices& ui);

    // Reads a page file (root "Korvex", any container form) behind the page's objects (the
    // caller empties the page first when it wants to). The history restarts from the page
    // read; FileName becomes pFileName when ResetViewMode. False, with a message and the
    // page unchanged, when the file is missing or cannot be read.
    bool LoadFromPage(const QString& pFileName, bool ResetViewMode);
    // The page's packed text as a file; Modified false. False, with a message, on failure;
    // also, before anything is written, when the file would not open again (larger than a
    // file may be, more objects than a page read from a file may have, more unpacked text
    // than its budget).
    bool Save(const QString& pFileName);
    // Saves to FileName, or asks for one (then the history restarts from the saved state).
    bool SavePageFile();
    TAnswer AskSave();
    // An unnamed page; the history restarts from it ("新建页面").
    void Newproject();

private:
    TPage& FPage;
    THistory& FHistory;
    TUiServices& FUi;
};
