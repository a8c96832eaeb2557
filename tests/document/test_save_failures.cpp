// A document that cannot be saved says so in an error box that names the file and gives the
// reason in the teacher's words: a folder that is missing, a folder where the file should
// be, a folder the user may not write to, a read-only disk, a full disk. The old file stays
// and nothing is left beside it.
//
// Each save runs in a child process, so that it can become another user (a folder without
// write permission stops everyone but the administrator) or see a disk of its own (a
// read-only one, a full one) without touching the machine's. A row whose conditions this
// machine cannot set up is skipped with the reason.

#include "document/PageFile.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit code of a child that could not set up its row.
constexpr int kCannotSetUp = 77;

bool WriteText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of this process's own: as administrator directly, otherwise inside a
// user namespace of its own (where the user is administrator of nothing but it). Mounts
// made afterwards are seen by this process alone.
bool OwnMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The folder seen read-only by this process.
bool ReadOnlyDisk(const QByteArray& folder)
{
    return OwnMounts() &&
           ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

// A disk of 8 kB in place of the folder.
bool FullDisk(const QByteArray& folder)
{
    return OwnMounts() &&
           ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8k") == 0;
}

// An ordinary user instead of the administrator, who may write everywhere.
bool NotAdministrator()
{
    if (::geteuid() != 0)
        return true;
    constexpr id_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
           ::setresuid(nobody, nobody, nobody) == 0;
}

// What one save told the teacher: the kind of box and its text.
struct TTold {
    bool Ran = false;
    bool SetUp = true; // false: the child could not set its row up
    QString Box;       // "error", "information" or what else came
    QString Text;
};

// Saves bytes to fileName in a child process after prepare; what it showed.
TTold SaveInChild(const std::function<bool()>& prepare, const QString& fileName,
                  const QByteArray& bytes)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (!prepare())
            std::_Exit(kCannotSetUp);
        THeadlessUi ui;
        SavePackedFile(ui, fileName, bytes);
        QByteArray told;
        if (ui.ErrorBoxes.size() == 1 && ui.Messages.isEmpty())
            told = "error\n" + ui.ErrorBoxes[0].toUtf8();
        else if (ui.Messages.size() == 1 && ui.ErrorBoxes.isEmpty())
            told = "information\n" + ui.Messages[0].toUtf8();
        else
            told = QByteArray::number(ui.Messages.size() + ui.ErrorBoxes.size()) + " boxes\n";
        const bool sent =
            ::write(pipe[1], told.constData(), std::size_t(told.size())) == ssize_t(told.size());
        std::_Exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        received.append(buffer, n);
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSetUp) {
        TTold notSetUp;
        notSetUp.SetUp = false;
        return notSetUp;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const qsizetype line = received.indexOf('\n');
    TTold shown;
    shown.Ran = true;
    shown.Box = QString::fromUtf8(received.left(line));
    shown.Text = QString::fromUtf8(received.mid(line + 1));
    return shown;
}

bool MakeFolder(const QString& path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

TEST(SaveFailures, EachCommonReasonIsNamedInAnErrorBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Another user must reach the folders below.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray document(64 * 1024, 'A');

    struct TRow {
        const char* What;
        QString Folder;              // made for the row; the child gives it Mode
        mode_t Mode;                 // 0: no folder is made
        QString File;                // the name saved to
        std::function<bool()> Setup; // in the child, before saving
        const char* Reason;
        const char* WhyNot; // why a child may fail to set the row up
    };
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString taken = dir.filePath(QStringLiteral("taken"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    const QString readOnly = dir.filePath(QStringLiteral("cdrom"));
    const QString full = dir.filePath(QStringLiteral("full"));
    const TRow rows[] = {
        {"a folder that is missing",
         {},
         0,
         missing + QStringLiteral("/课件.kvx"),
         [] { return true; },
         "文件夹不存在",
         ""},
        {"a folder where the file should be", taken + QStringLiteral("/课件.kvx"), 0755,
         taken + QStringLiteral("/课件.kvx"), [] { return true; }, "已有同名的文件夹", ""},
        {"a folder without write permission", locked, 0555, locked + QStringLiteral("/课件.kvx"),
         NotAdministrator, "没有写入权限", "cannot run as an ordinary user"},
        {"a read-only disk", readOnly, 0755, readOnly + QStringLiteral("/课件.kvx"),
         [&] { return ReadOnlyDisk(QFile::encodeName(readOnly)); }, "磁盘为只读，不能写入",
         "no mount namespace of its own here"},
        {"a full disk", full, 0755, full + QStringLiteral("/课件.kvx"),
         [&] { return FullDisk(QFile::encodeName(full)); }, "磁盘空间不足",
         "no mount namespace of its own here"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        if (row.Mode != 0) {
            ASSERT_TRUE(MakeFolder(row.Folder.section(u'/', 0, -2), 0755) ||
                        QFileInfo(row.Folder.section(u'/', 0, -2)).isDir());
            ASSERT_TRUE(MakeFolder(row.Folder, 0755));
        }
        const TTold told = SaveInChild(
            [&] {
                if (row.Mode != 0 &&
                    ::chmod(QFile::encodeName(row.Folder).constData(), row.Mode) != 0)
                    return false;
                return row.Setup();
            },
            row.File, document);
        if (!told.SetUp && *row.WhyNot) {
            std::printf("[  SKIPPED ] the row \"%s\": %s\n", row.What, row.WhyNot);
            continue;
        }
        ASSERT_TRUE(told.Ran);
        EXPECT_EQ(told.Box.toStdString(), "error");
        const QString expected = QStringLiteral("无法保存文件\"") + row.File +
                                 QStringLiteral("\"：") + QString::fromUtf8(row.Reason);
        EXPECT_EQ(told.Text.toStdString(), expected.toStdString());
        EXPECT_FALSE(QFileInfo::exists(row.File) && QFileInfo(row.File).isFile());
    }
    // Nothing was left beside the files (the disks of their own are gone with the children).
    for (const QString& folder : {taken, locked, readOnly, full}) {
        if (!QFileInfo(folder).isDir())
            continue;
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << folder.toStdString();
    }
}

} // namespace
