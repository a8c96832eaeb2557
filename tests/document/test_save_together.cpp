// Two programs saving one document at the same moment: each save writes its own hidden
// temporary file and renames it over the document, and the clean-up of a save that succeeds
// leaves alone the temporary file another save is still writing. Every save succeeds, the
// document is always one whole version, and nothing is left beside it. A temporary file
// that no save writes any more (its save was killed) is still removed.

#include "document/PageFile.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

// A program that waits for the start signal on start, then saves its version to file
// kSaves times; it writes the error boxes it showed, one a line, to its pipe.
pid_t SavingProgram(const QString& file, char version, int start, int (&report)[2])
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::close(report[0]);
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

} // namespace

TEST(SaveTogether, TwoProgramsSavingOneDocumentBothSucceedAndLeaveOneWholeVersion)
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
    const pid_t programs[] = {SavingProgram(file, 'a', start[0], reports[0]),
                              SavingProgram(file, 'b', start[0], reports[1])};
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
