// Two programs saving one document at the same moment: each save writes its own hidden
// temporary file and renames it over the document, and the clean-up of a save that succeeds
// leaves alone the temporary file another save is still writing. Every save succeeds, the
// document is always one whole version, and nothing is left beside it. A temporary file
// that no save writes any more (its save was killed) is still removed. A save never waits
// for a lock, and where locks cannot be had it saves without one.

#include "document/PageFile.h"
#include "objects/points/Point.h"
#include "support/FileBytes.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSaves = 40;

// The bytes a program saves: a version of its own, large enough that the saves overlap.
QByteArray Version(char c)
{
    return QByteArray(512 * 1024, c);
}

// Reads what the fd gives until its end.
QByteArray ReadAll(int fd)
{
    QByteArray received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

// A lock call that fails as flock fails where there are no locks.
std::function<int(int, int)> FailingLock(int error)
{
    return [error](int, int) {
        errno = error;
        return -1;
    };
}

// A program that waits for the start signal on start, then saves its version to file
// kSaves times, its locks failing with lockError unless it is 0; it writes the error boxes
// it showed, one a line, to its pipe.
pid_t SavingProgram(const QString& file, char version, int lockError, int start, int (&report)[2])
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::close(report[0]);
    std::optional<TFileLockForTest> noLocks;
    if (lockError != 0)
        noLocks.emplace(FailingLock(lockError));
    char go = 0;
    const bool started = ::read(start, &go, 1) == 1;
    THeadlessUi ui;
    for (int i = 0; started && i < kSaves; ++i)
        SavePackedFile(ui, file, Version(version));
    QByteArray told = started ? QByteArray() : QByteArray("no start\n");
    for (const QString& box : ui.ErrorBoxes)
        told += box.toUtf8() + '\n';
    const bool sent =
        ::write(report[1], told.constData(), std::size_t(told.size())) == ssize_t(told.size());
    std::_Exit(sent ? 0 : 1);
}

QStringList Names(const QTemporaryDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Two programs save one document at the same moment, their locks failing with the errors
// given (0: they lock): each save succeeds, the document is always one whole version, and
// nothing is left beside it.
void SaveTogether(const int (&lockErrors)[2])
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    const QByteArray versions[] = {Version('a') + "\r\n", Version('b') + "\r\n"};

    int start[2];
    int reports[2][2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(reports[0]), 0);
    ASSERT_EQ(::pipe(reports[1]), 0);
    const pid_t programs[] = {SavingProgram(file, 'a', lockErrors[0], start[0], reports[0]),
                              SavingProgram(file, 'b', lockErrors[1], start[0], reports[1])};
    ::close(start[0]);
    ::close(reports[0][1]);
    ::close(reports[1][1]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);

    // While they save, the document is one whole version whenever it is there.
    int looks = 0;
    int wrong = 0;
    for (int running = 2; running > 0;) {
        running = 0;
        for (const pid_t program : programs)
            running += ::waitpid(program, nullptr, WNOHANG) == 0 ? 1 : 0;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            ++looks;
            if (bytes != versions[0] && bytes != versions[1])
                ++wrong;
        }
        if (running == 0)
            break;
    }
    EXPECT_GT(looks, 0);
    EXPECT_EQ(wrong, 0);

    for (auto& report : reports) {
        const QList<QByteArray> boxes = ReadAll(report[0]).split('\n');
        ::close(report[0]);
        // (The last line is empty.)
        EXPECT_EQ(boxes.size() - 1, 0)
            << "error boxes of one program, the first: " << boxes.front().toStdString();
    }
    const QByteArray last = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(Names(dir).join(' ').toStdString(), "课件.kvx");
}

} // namespace

TEST(SaveTogether, TwoProgramsSavingOneDocumentBothSucceedAndLeaveOneWholeVersion)
{
    SaveTogether({0, 0});
}

// Where locks are not to be had, saves go on without them, also while another program
// saves the same document: one whose locks work (its clean-up must leave alone the file a
// save without a lock writes), or one without locks as well.
TEST(SaveTogether, TwoProgramsSavingOneDocumentWithoutLocksBothSucceed)
{
    const struct {
        const char* What;
        int LockErrors[2];
    } rows[] = {
        {"one program without locks", {ENOLCK, 0}},
        {"both without locks", {EOPNOTSUPP, EOPNOTSUPP}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        SaveTogether(row.LockErrors);
    }
}

// A temporary file of the document's form that a running save holds (here: a lock taken as
// a save takes it) stays; once nothing holds it, the next save removes it as a leftover.
TEST(SaveTogether, ALeftoverIsRemovedOnlyOnceNoSaveHoldsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    const QString leftover = dir.filePath(QStringLiteral(".课件.kvx.korvex-save-a1B2c3"));
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    const int held = ::open(QFile::encodeName(leftover).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    THeadlessUi ui;
    ASSERT_TRUE(SavePackedFile(ui, file, "first"));
    EXPECT_TRUE(QFile::exists(leftover)) << "a save still writes it";
    ::close(held);
    ASSERT_TRUE(SavePackedFile(ui, file, "second"));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(Names(dir).join(' ').toStdString(), "课件.kvx");
    EXPECT_TRUE(ui.ErrorBoxes.isEmpty());
}

// A program that removes every temporary file of the document's form whether a save holds
// it or not (as earlier versions of this one did) makes saves fail: each failure says that
// the temporary file was removed, not that the folder is missing, which it is not.
TEST(SaveTogether, ASaveWhoseTemporaryFileIsRemovedSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    const QString stem = QStringLiteral(".课件.kvx.korvex-save-");
    std::fflush(nullptr);
    const pid_t remover = ::fork();
    if (remover == 0) {
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray prefix = QFile::encodeName(stem);
        for (;;) {
            if (DIR* d = ::opendir(folder.constData())) {
                while (const dirent* entry = ::readdir(d))
                    if (QByteArray(entry->d_name).startsWith(prefix))
                        ::unlink((folder + '/' + entry->d_name).constData());
                ::closedir(d);
            }
        }
    }
    ASSERT_GT(remover, 0);
    THeadlessUi ui;
    int saved = 0;
    for (int i = 0; i < kSaves; ++i)
        saved += SavePackedFile(ui, file, Version('a')) ? 1 : 0;
    ::kill(remover, SIGKILL);
    ::waitpid(remover, nullptr, 0);

    EXPECT_EQ(ui.ErrorBoxes.size() + saved, kSaves);
    EXPECT_FALSE(ui.ErrorBoxes.isEmpty()) << "no save met the removal";
    const QString expected = QStringLiteral("无法保存文件\"") + file +
                             QStringLiteral("\"：保存用的临时文件被其他程序删除");
    EXPECT_EQ(ui.ErrorBoxes.count(expected), ui.ErrorBoxes.size())
        << "the first: " << ui.ErrorBoxes.value(0).toStdString();
}

// Where locks fail (a network folder whose lock service is down or missing, a file system
// without them), a save writes the document whole without a lock, as a new file and over
// the old one, and says nothing. The clean-up cannot lock either, so it leaves alone a file
// of the save's form, which another program's save may still be writing.
TEST(SaveTogether, WhereLocksFailASaveWritesTheDocumentWholeAndSaysNothing)
{
    THeadlessWindow w;
    for (int i = 0; i < 50; ++i)
        w.Page.Add(new TDPoint(&w.Page, i, -i, 0));
    QTemporaryDir reference;
    ASSERT_TRUE(reference.isValid());
    ASSERT_TRUE(w.Doc.Save(reference.filePath(QStringLiteral("课件.kvx"))));
    const QByteArray whole = FileBytes(reference.filePath(QStringLiteral("课件.kvx")));
    ASSERT_FALSE(whole.isEmpty());

    const struct {
        const char* What;
        int Error;
    } rows[] = {{"ENOLCK", ENOLCK},
                {"EOPNOTSUPP", EOPNOTSUPP},
                {"EINVAL", EINVAL},
                // Every lock taken by someone else: the files tried are not left behind.
                {"EWOULDBLOCK", EWOULDBLOCK}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("课件.kvx"));
        const QString running = QStringLiteral(".课件.kvx.korvex-save-a1B2c3");
        {
            QFile f(dir.filePath(running));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("half") == 4);
        }
        const TFileLockForTest noLocks(FailingLock(row.Error));
        for (const char* save : {"a new file", "over the old one"}) {
            SCOPED_TRACE(save);
            w.Ui.ErrorBoxes.clear();
            w.Ui.Messages.clear();
            w.Doc.Modified = true;
            EXPECT_TRUE(w.Doc.Save(file));
            EXPECT_FALSE(w.Doc.Modified);
            EXPECT_EQ((w.Ui.ErrorBoxes + w.Ui.Messages).join(" | ").toStdString(), "");
            EXPECT_TRUE(FileBytes(file) == whole) << FileBytes(file).size() << " bytes";
            QStringList names = Names(dir);
            names.sort();
            EXPECT_EQ(names.join(' ').toStdString(),
                      (running + QStringLiteral(" 课件.kvx")).toStdString());
        }
        THeadlessWindow reopened;
        ASSERT_TRUE(reopened.Doc.LoadFromPage(file, true));
        EXPECT_EQ(reopened.Page.Count(), 50);
    }
}

// Another program's clean-up may lock a save's new temporary file, to remove it, before the
// save locks it. The save does not wait for that lock: it makes another file, locks that one
// and saves.
TEST(SaveTogether, ASaveDoesNotWaitForACleanUpThatLockedItsNewFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    int calls = 0;
    int lockedByTheSave = 0;
    bool waited = false;
    const TFileLockForTest cleanUpFirst([&](int fd, int operation) {
        if (calls++ > 0) {
            const int result = ::flock(fd, operation);
            lockedByTheSave += result == 0 ? 1 : 0;
            return result;
        }
        char path[PATH_MAX] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t length = ::readlink(link.constData(), path, sizeof path - 1);
        // The clean-up opens the file of the save's form and locks it...
        int cleanUp = length > 0 ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
        EXPECT_EQ(::flock(cleanUp, LOCK_EX | LOCK_NB), 0);
        if ((operation & LOCK_NB) == 0) {
            // (The save would wait until the clean-up is done; it is let through.)
            waited = true;
            ::close(std::exchange(cleanUp, -1));
        }
        const int result = ::flock(fd, operation);
        const int error = errno;
        // ...then removes it.
        ::unlink(path);
        if (cleanUp >= 0)
            ::close(cleanUp);
        errno = error;
        return result;
    });
    THeadlessUi ui;
    EXPECT_TRUE(SavePackedFile(ui, file, Version('a')));
    EXPECT_FALSE(waited) << "the save waited for the lock";
    EXPECT_EQ(lockedByTheSave, 1) << "the save locked another file";
    EXPECT_TRUE(ui.ErrorBoxes.isEmpty()) << ui.ErrorBoxes.join(' ').toStdString();
    EXPECT_TRUE(FileBytes(file) == Version('a') + "\r\n");
    EXPECT_EQ(Names(dir).join(' ').toStdString(), "课件.kvx");
}
