#include "document/PageFile.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "document/History.h"
#include "document/OldZet.h"
#include "model/Page.h"
#include "model/ViewContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString GetFirstText(const TPage& page)
{
    for (const TShapeObj* obj : page.Objects())
        if (std::strcmp(obj->ClassName(), "TDText") == 0)
            return obj->DisplayText();
    return {};
}

QString ProposedFileName(const TPage& page)
{
    const QString first = GetFirstText(page);
    return first.isEmpty() ? QStringLiteral("未命名") : first;
}

QString MissingFileText(const QString& fileName)
{
    return QStringLiteral("文件:\"") + fileName + QStringLiteral("\"不存在");
}

QString OpenFailedText(const QString& fileName, const std::exception_ptr& error)
{
    return QStringLiteral("无法打开文件\"") + fileName + QStringLiteral("\"：") +
           ReadErrorOf(error).Text();
}

bool ReadFileTree(TMessages& messages, const QString& fileName,
                  const std::function<void(const pugi::xml_document&, qsizetype)>& read)
{
    if (!QFileInfo::exists(fileName)) {
        messages.ShowMessage(MissingFileText(fileName));
        return false;
    }
    try {
        pugi::xml_document tree;
        const qsizetype size = TOldZet::LoadFromFile(fileName, tree);
        read(tree, size);
    } catch (...) {
        messages.ShowMessage(OpenFailedText(fileName, std::current_exception()));
        return false;
    }
    return true;
}

namespace {

// Why a file could not be written, for the teacher: the common reasons in words of the
// program's language; any other keeps the system's own text. folderExists: whether the
// target's folder is there, which a missing file of the save does not say by itself.
QString SaveErrorText(int error, bool folderExists)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EROFS:
        return QStringLiteral("磁盘为只读，不能写入");
    case ENOENT:
    case ENOTDIR:
        return folderExists ? QStringLiteral("保存用的临时文件被其他程序删除")
                            : QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return QStringLiteral("系统错误（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The temporary file of a save lies in the target's folder (so that renaming it over the
// target is atomic) under a hidden name that carries the program's mark, a name no one gives
// a file of his own: "." + the target's name + kTempMark + six letters or digits, which
// mkstemp chooses in place of the X.
//
// That is 20 bytes longer than the target's name, and a name in a folder has at most
// NAME_MAX bytes (255; fewer on some file systems). Where it would not fit, the temporary
// name takes as much of the beginning of the target's name as fits, cut between characters,
// and puts after the mark 16 hex digits of the SHA-256 of the whole name and a "-" before the
// random part: "." + beginning + kTempMark + hash + "-" + XXXXXX. The hash keeps apart
// documents whose long names begin alike ("...(1).kvx" and "...(2).kvx"), so that a save
// removes no leftover of another document. No name of that long form is one of the short
// form, whose mark stands right before the random part.
//
// A save holds an advisory lock (flock) on its temporary file from the moment it has made
// it until it has renamed it over the target: another save of the same document, in this
// program or another, removes only the files of that form it can lock, which no running
// save writes (those of saves killed half-way: the lock goes with the process). The lock is
// never waited for. Where it cannot be had (a file system without locks, a lock service that
// is down or missing), the save goes on without it, under kUnlockedMark in place of
// kTempMark: a name of the same length that no clean-up removes, since nothing would tell a
// running save's file from a leftover.
constexpr char kTempMark[] = ".korvex-save-";
constexpr char kUnlockedMark[] = ".korvex-save_";
static_assert(sizeof kTempMark == sizeof kUnlockedMark);
constexpr char kTempRandomPattern[] = "XXXXXX";
constexpr qsizetype kTempRandom = 6;
constexpr qsizetype kTempHashDigits = 16;

// The folder part of a path, with its last "/" (empty for a name alone), and the name.
std::pair<QByteArray, QByteArray> SplitPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The most bytes a name in folder may have.
qsizetype NameMax(const QByteArray& folder)
{
    const long max = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return max > 0 && max < NAME_MAX ? qsizetype(max) : qsizetype(NAME_MAX);
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The temporary name of a save of a document named name, in a folder whose names have at
// most nameMax bytes, without its random part; mark is kTempMark or kUnlockedMark.
QByteArray TempStem(const QByteArray& name, qsizetype nameMax, const char* mark = kTempMark)
{
    QByteArray stem = '.' + name + mark;
    if (stem.size() + kTempRandom <= nameMax)
        return stem;
    const QByteArray hash =
        QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(kTempHashDigits);
    const QByteArray end = mark + hash + '-';
    qsizetype kept = std::clamp<qsizetype>(nameMax - 1 - end.size() - kTempRandom, 0, name.size());
    while (kept > 0 && kept < name.size() && IsUtf8Continuation(name[kept]))
        --kept;
    return '.' + name.left(kept) + end;
}

// The temporary name of a save of target before mkstemp fills in its six characters.
QByteArray TempPattern(const QByteArray& target, const char* mark)
{
    const auto [folder, name] = SplitPath(target);
    return folder + TempStem(name, NameMax(folder), mark) + kTempRandomPattern;
}

// What locks files: flock, or what a test put in its place.
std::function<int(int, int)> gFileLockForTest;

int LockFile(int fd, int operation)
{
    return gFileLockForTest ? gFileLockForTest(fd, operation) : ::flock(fd, operation);
}

// Why an existing file must not be replaced (0: it may be, or there is none). The folder
// would let a new file take its place whatever its own permission says, so that is asked
// first. The administrator may write any file: for him a file is write-protected when it
// has no write permission at all.
int WriteProtection(const QByteArray& target)
{
    struct stat info {};
    if (::stat(target.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    if (::geteuid() == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether path names the file open as fd.
bool Names(const QByteArray& path, int fd)
{
    struct stat named {};
    struct stat held {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Removes the leftover at path when no save writes it: a regular file, not a link, that
// can be locked.
void RemoveLeftover(const QByteArray& path)
{
    struct stat leftover {};
    if (::lstat(path.constData(), &leftover) != 0 || !S_ISREG(leftover.st_mode))
        return;
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (LockFile(fd, LOCK_EX | LOCK_NB) == 0 && Names(path, fd))
        ::unlink(path.constData());
    ::close(fd);
}

// Removes the temporary files that saves of target killed half-way left beside it: regular
// files named exactly as TempPattern names them, in the short form or, where that does not
// fit, the long one, with six letters or digits, that no save holds locked; nothing else
// (no link, no folder, no file of another name, whatever it looks like).
void RemoveLeftovers(const QByteArray& target)
{
    const auto [folderPath, name] = SplitPath(target);
    const QByteArray stems[] = {'.' + name + kTempMark, TempStem(name, NameMax(folderPath))};
    const QFileInfo info(QFile::decodeName(target));
    QDir folder = info.absoluteDir();
    folder.setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : folder.entryList()) {
        const QByteArray file = QFile::encodeName(entry);
        const bool named =
            std::any_of(std::begin(stems), std::end(stems), [&](const QByteArray& stem) {
                return file.size() == stem.size() + kTempRandom && file.startsWith(stem);
            });
        if (named && std::all_of(file.end() - kTempRandom, file.end(), IsAsciiLetterOrDigit))
            RemoveLeftover(QFile::encodeName(folder.filePath(entry)));
    }
}

// Whether the folder of target is there.
bool FolderExists(const QByteArray& target)
{
    const QByteArray folder = SplitPath(target).first;
    struct stat info {};
    return ::stat(folder.isEmpty() ? "." : folder.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file written beside its target under a temporary name, which replaces the target only
// when every byte is written and flushed to the disk. Until then, and whenever a step fails,
// the temporary file is removed again and the target stays as it was. Each failure keeps the
// system's reason, so that a full disk is named as such. A write-protected target is not
// replaced. Once it is, the temporary files of earlier saves killed half-way go too. The
// temporary file is locked while it is written where locks can be had (see kTempMark).
class TReplacingWrite {
public:
    explicit TReplacingWrite(const QString& fileName) : FTarget(QFile::encodeName(Target(fileName)))
    {
        if (const int protection = WriteProtection(FTarget)) {
            Fail(protection);
            return;
        }
        if (MakeTemp())
            KeepPermissions();
    }
    ~TReplacingWrite()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (FCreated && !FCommitted)
            ::unlink(FTemp.constData());
        if (FLockFd >= 0)
            ::close(FLockFd);
    }
    TReplacingWrite(const TReplacingWrite&) = delete;
    TReplacingWrite& operator=(const TReplacingWrite&) = delete;

    bool Write(const QByteArray& bytes)
    {
        for (qsizetype done = 0; FError == 0 && done < bytes.size();) {
            const ssize_t n =
                ::write(FFd, bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail(n == 0 ? ENOSPC : errno);
            else
                done += n;
        }
        return FError == 0;
    }
    bool Commit()
    {
        if (FError == 0 && ::fsync(FFd) != 0)
            Fail();
        if (FError == 0) {
            const int fd = std::exchange(FFd, -1);
            if (::close(fd) != 0)
                Fail();
        }
        if (FError == 0 && ::rename(FTemp.constData(), FTarget.constData()) != 0)
            Fail();
        FCommitted = FError == 0;
        if (FLockFd >= 0)
            ::close(std::exchange(FLockFd, -1));
        if (FCommitted)
            RemoveLeftovers(FTarget);
        return FCommitted;
    }
    // The reason of the first failure.
    QString ErrorText() const { return SaveErrorText(FError > 0 ? FError : EIO, FFolderExists); }

private:
    // A link to a document is kept: the file it points to is replaced.
    static QString Target(const QString& fileName)
    {
        const QFileInfo info(fileName);
        return info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
    }
    void Fail(int error = errno)
    {
        if (FError != 0)
            return;
        FError = error == 0 ? EIO : error;
        FFolderExists = FolderExists(FTarget);
    }
    // Makes the temporary file and locks it, without waiting. The lock is held by a second
    // descriptor of the same open file, so that the file can be closed (and its errors seen)
    // before it is renamed, while the lock lasts until then.
    //
    // Another save's clean-up may take the file between its making and its locking: its lock
    // is then refused, or the file is gone once it is locked, and a new one is made (a file
    // refused is removed while its name still names it). Where no lock can be
    // had (the lock fails for another reason, or every try was taken), the file is made again
    // under kUnlockedMark and written without a lock.
    bool MakeTemp()
    {
        constexpr int kTries = 8;
        for (int i = 0; i < kTries; ++i) {
            if (!MakeFile(kTempMark))
                return false;
            if (LockFile(FFd, LOCK_EX | LOCK_NB) == 0) {
                if (Names(FTemp, FFd)) {
                    FCreated = true;
                    FLockFd = ::fcntl(FFd, F_DUPFD_CLOEXEC, 0);
                    if (FLockFd < 0)
                        Fail();
                    return FLockFd >= 0;
                }
            } else {
                const bool busy = errno == EWOULDBLOCK;
                // A file whose lock was refused is the save's own as long as its name names
                // it (a clean-up that holds it finds the name gone and leaves it): it is
                // removed, so a lock refused again and again leaves nothing behind.
                if (Names(FTemp, FFd))
                    ::unlink(FTemp.constData());
                if (!busy) {
                    ::close(std::exchange(FFd, -1));
                    break;
                }
            }
            ::close(std::exchange(FFd, -1));
        }
        if (!MakeFile(kUnlockedMark))
            return false;
        FCreated = true;
        return true;
    }
    // Makes a new temporary file with the mark.
    bool MakeFile(const char* mark)
    {
        FTemp = TempPattern(FTarget, mark);
        FFd = ::mkstemp(FTemp.data());
        if (FFd < 0)
            Fail();
        return FFd >= 0;
    }
    // A file that is replaced keeps its permissions; a new one gets the usual ones.
    void KeepPermissions()
    {
        struct stat old {};
        mode_t mode = 0;
        if (::stat(FTarget.constData(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(FFd, mode) != 0)
            Fail();
    }

    QByteArray FTarget;
    QByteArray FTemp;
    int FFd = -1;
    int FLockFd = -1; // holds the lock on the temporary file until it is renamed
    int FError = 0;
    bool FFolderExists = true; // at the first failure
    bool FCreated = false;
    bool FCommitted = false;
};

} // namespace

QString SaveFailedText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("无法保存文件\"") + fileName + QStringLiteral("\"：") + reason;
}

QString UnreadableFileReason(const QByteArray& packed, qsizetype unpacked)
{
    const qsizetype fileSize = packed.size() + 2; // and the last line's CR LF
    if (fileSize > TOldZet::MaxFileSize)
        return QStringLiteral("文件将有 %1 MB，超过能打开的 %2 MB")
            .arg(fileSize >> 20)
            .arg(TOldZet::MaxFileSize >> 20);
    if (const qsizetype budget = PackedTextBudget(packed); unpacked > budget)
        return QStringLiteral("文件解压后超过 %1 MB，保存后将无法打开").arg(budget >> 20);
    return {};
}

QString UnreadablePageReason(const QString& pageName, int objects)
{
    if (objects <= TPage::MaxObjects)
        return {};
    const QString page =
        pageName.isEmpty() ? QStringLiteral("页面") : QStringLiteral("页面“%1”").arg(pageName);
    return QStringLiteral("%1有 %2 个对象，超过一页能打开的 %3 个")
        .arg(page)
        .arg(objects)
        .arg(TPage::MaxObjects);
}

bool SavePackedFile(TMessages& messages, const QString& fileName, const QByteArray& packed)
{
    TReplacingWrite file(fileName);
    const bool saved = file.Write(packed) && file.Write("\r\n") && file.Commit();
    if (!saved)
        messages.ShowError(SaveFailedText(fileName, file.ErrorText()));
    return saved;
}

TFileLockForTest::TFileLockForTest(std::function<int(int, int)> lock)
    : FPrevious(std::exchange(gFileLockForTest, std::move(lock)))
{
}

TFileLockForTest::~TFileLockForTest()
{
    gFileLockForTest = std::move(FPrevious);
}

std::optional<QString> SaveThroughDialog(TUiServices& ui, const QString& proposed,
                                         const std::function<bool(const QString&)>& save)
{
    std::optional<QString> name = ui.AskSaveFileName(proposed);
    if (!name || !save(*name))
        return std::nullopt;
    return name;
}

TAnswer AskToSave(TUiServices& ui, bool modified, const std::function<bool()>& savePageFile)
{
    if (!modified)
        return TAnswer::Yes;
    const TAnswer answer =
        ui.AskYesNoCancel(QStringLiteral("是否保存当前项目？"), QStringLiteral("保存项目"));
    if (answer == TAnswer::Yes && !savePageFile())
        return TAnswer::Cancel;
    return answer;
}

TPageFile::TPageFile(TPage& page, THistory& history, TUiServices& ui)
    : FPage(page), FHistory(history), FUi(ui)
{
}

bool TPageFile::LoadFromPage(const QString& pFileName, bool ResetViewMode)
{
    const bool read =
        ReadFileTree(FPage.View(), pFileName, [&](const pugi::xml_document& tree, qsizetype) {
            if (std::strcmp(tree.document_element().name(), "Korvex") != 0)
                throw EReadError(QStringLiteral("不是Korvex页面文件"));
            TPage::CheckObjectCount(tree);
            // A read that fails takes back what it added and leaves the view alone.
            FPage.LoadFromNativeXml(tree, ResetViewMode);
        });
    if (!read)
        return false;
    if (ResetViewMode)
        FPage.FileName = pFileName;
    FPage.Modified = false;
    FPage.Active = true;
    FHistory.Clear();
    return true;
}

bool TPageFile::Save(const QString& pFileName)
{
    const QByteArray text = Utf8ToCodePage936(FPage.SavePageToXmlBytes());
    const QByteArray packed = CompressString(text);
    QString reason = UnreadablePageReason({}, FPage.Count());
    if (reason.isEmpty())
        reason = UnreadableFileReason(packed, text.size());
    if (!reason.isEmpty()) {
        FPage.View().ShowError(SaveFailedText(pFileName, reason));
        return false;
    }
    if (!SavePackedFile(FPage.View(), pFileName, packed))
        return false;
    FPage.Modified = false;
    return true;
}

bool TPageFile::SavePageFile()
{
    if (!FPage.FileName.isEmpty())
        return Save(FPage.FileName);
    const auto name = SaveThroughDialog(FUi, ProposedFileName(FPage),
                                        [this](const QString& file) { return Save(file); });
    if (!name)
        return false;
    FPage.FileName = *name;
    FHistory.Clear();
    return true;
}

TAnswer TPageFile::AskSave()
{
    return AskToSave(FUi, FPage.Modified, [this] { return SavePageFile(); });
}

void TPageFile::Newproject()
{
    FPage.Active = true;
    FPage.FileName.clear();
    FPage.Modified = false;
    FHistory.Clear(QStringLiteral("新建页面"));
    FHistory.EnableBackup();
}
