// Saving over a write-protected document is refused with the program's own reason and
// leaves the file as it was, also for the administrator, who may write any file: for him a
// file without any write permission is write-protected. A save that succeeds clears away
// the temporary files that earlier saves of the same document left when they were killed,
// and nothing else. Documents whose names are as long as a name may be save in place too.

#include "document/PageFile.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

mode_t Mode(const QString& file)
{
    struct stat info {};
    ::stat(QFile::encodeName(file).constData(), &info);
    return info.st_mode & 07777;
}

class SaveProtectedTest : public ::testing::Test {
protected:
    SaveProtectedTest() { W.Page.Add(new TDPoint(&W.Page, 1, 2, 0)); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    QStringList Files() const
    {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The names in the folder as bytes, as the file system keeps them.
    QList<QByteArray> RawNames() const
    {
        QList<QByteArray> names;
        if (DIR* dir = ::opendir(QFile::encodeName(Dir.path()).constData())) {
            while (const dirent* entry = ::readdir(dir))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names << QByteArray(entry->d_name);
            ::closedir(dir);
        }
        return names;
    }
    // Saves the page to file in a process that the file size limit kills half-way; the name
    // of the one file that appeared beside it (empty when there is none, or more).
    QByteArray KilledSave(const QString& file)
    {
        const QList<QByteArray> before = RawNames();
        const auto killedSave = [&] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            W.Doc.Save(file);
            std::_Exit(0);
        };
        EXPECT_EXIT(killedSave(), ::testing::KilledBySignal(SIGXFSZ), "");
        QList<QByteArray> added = RawNames();
        for (const QByteArray& name : before)
            added.removeOne(name);
        return added.size() == 1 ? added[0] : QByteArray();
    }
    void RemoveAll()
    {
        QDir dir(Dir.path());
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    QTemporaryDir Dir;
    THeadlessWindow W;
};

bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace

// The folder may be written; only the file's own permission decides.
TEST_F(SaveProtectedTest, AWriteProtectedFileIsNotReplaced)
{
    const struct {
        mode_t Mode;
        bool Saved;
    } rows[] = {{0444, false}, {0400, false}, {0644, true}, {0600, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << row.Mode);
        const QString file = Path(QStringLiteral("课件.kvx"));
        QFile::remove(file);
        ASSERT_TRUE(Write(file, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), row.Mode), 0);
        W.Ui.ErrorBoxes.clear();
        W.Doc.Modified = true;

        EXPECT_EQ(W.Doc.Save(file), row.Saved);
        EXPECT_EQ(W.Doc.Modified, !row.Saved);
        EXPECT_EQ(Mode(file), row.Mode) << "the file keeps its permission";
        EXPECT_EQ(Files().join(' ').toStdString(), "课件.kvx") << "nothing left beside it";
        if (row.Saved) {
            EXPECT_NE(Bytes(file).toStdString(), "old");
            EXPECT_TRUE(W.Ui.ErrorBoxes.isEmpty());
        } else {
            EXPECT_EQ(Bytes(file).toStdString(), "old");
            ASSERT_EQ(W.Ui.ErrorBoxes.size(), 1);
            EXPECT_EQ(W.Ui.ErrorBoxes[0].toStdString(),
                      (QStringLiteral("无法保存文件\"") + file + QStringLiteral("\"：没有写入权限"))
                          .toStdString());
        }
        ::chmod(QFile::encodeName(file).constData(), 0644);
    }
}

// Saving through the save question: a Yes whose save is refused is a Cancel; saving under
// another name works and the document then belongs to that file.
TEST_F(SaveProtectedTest, TheSaveQuestionAndSaveAsWithAWriteProtectedFile)
{
    const QString file = Path(QStringLiteral("课件.kvx"));
    ASSERT_TRUE(Write(file, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    W.Doc.FileName = file;
    W.Doc.Modified = true;

    W.Ui.Answers = {TAnswer::Yes};
    EXPECT_EQ(W.Doc.AskSave(), TAnswer::Cancel);
    EXPECT_EQ(Bytes(file).toStdString(), "old");
    EXPECT_TRUE(W.Doc.Modified);

    const QString other = Path(QStringLiteral("课件2.kvx"));
    W.Ui.SaveNames = {other};
    EXPECT_TRUE(W.Doc.SavePageFileAs());
    EXPECT_EQ(W.Doc.FileName, other);
    EXPECT_EQ(Bytes(file).toStdString(), "old");
    THeadlessWindow opened;
    ASSERT_TRUE(opened.Doc.LoadFromPage(other, true));
    EXPECT_EQ(opened.Page.Count(), 1);
    ::chmod(QFile::encodeName(file).constData(), 0644);
}

// A save writes a hidden file beside the document, named after it with the program's mark,
// and renames it over the document. A save that succeeds removes the files of exactly that
// form that killed saves of this document left, and nothing else: the teacher's own copies
// (whatever their name looks like), another document's leftovers, folders and links stay;
// a save that fails removes nothing.
TEST_F(SaveProtectedTest, ASuccessfulSaveRemovesOnlyTheLeftoversOfItsOwnSaves)
{
    const QString name = QStringLiteral("课件(1).kvx");
    const QString mark = QStringLiteral(".korvex-save-");
    const QStringList leftovers = {'.' + name + mark + QStringLiteral("a1B2c3"),
                                   '.' + name + mark + QStringLiteral("ZZZZZZ"),
                                   '.' + name + mark + QStringLiteral("000000")};
    const QStringList others = {
        name + QStringLiteral(".backup"), // the teacher's copies
        name + QStringLiteral(".old001"),
        name + QStringLiteral(".a1B2c3"),
        '.' + name + QStringLiteral(".a1B2c3"),
        name + mark + QStringLiteral("a1B2c3"),        // not hidden
        '.' + name + mark + QStringLiteral("abc12"),   // five
        '.' + name + mark + QStringLiteral("abc1234"), // seven
        '.' + name + mark + QStringLiteral("ab-123"),  // not a letter or digit
        '.' + name + mark + QStringLiteral("a1B2c3.bak"),
        '.' + name + mark + QStringLiteral("长长长长长长"), // six letters, not ASCII
        '.' + name + QStringLiteral(".korvex-savex") + QStringLiteral("a1B2c3"),
        QStringLiteral(".课件(2).kvx") + mark + QStringLiteral("a1B2c3"), // another document's
        QStringLiteral(".x") + name + mark + QStringLiteral("a1B2c3"),
        '.' + name + QStringLiteral("x") + mark + QStringLiteral("a1B2c3"),
    };
    for (const QString& f : leftovers + others)
        ASSERT_TRUE(Write(Path(f), "x"));
    // Folders and links of either form are no files of a save.
    const QStringList folders = {name + QStringLiteral(".Dir123"),
                                 '.' + name + mark + QStringLiteral("Dir123")};
    const QStringList links = {name + QStringLiteral(".Link12"),
                               '.' + name + mark + QStringLiteral("Link12")};
    for (const QString& f : folders)
        ASSERT_TRUE(QDir(Dir.path()).mkdir(f));
    for (const QString& f : links)
        ASSERT_TRUE(QFile::link(Path(others[0]), Path(f)));
    const QStringList kept = others + folders + links;

    // A save that fails removes nothing.
    const QString file = Path(name);
    ASSERT_TRUE(Write(file, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_FALSE(W.Doc.Save(file));
    for (const QString& f : leftovers)
        EXPECT_TRUE(QFileInfo::exists(Path(f))) << f.toStdString();

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_TRUE(W.Doc.Save(file));
    QStringList expected = kept + QStringList{name};
    expected.sort();
    QStringList files = Files();
    files.sort();
    EXPECT_EQ(files.join('\n').toStdString(), expected.join('\n').toStdString());
    for (const QString& f : others)
        EXPECT_EQ(Bytes(Path(f)).toStdString(), "x") << f.toStdString();
}

// A save killed half-way (here by the file size limit, which ends the process) leaves the
// document as it was and, beside it, only its hidden temporary file, which the next save
// removes.
TEST_F(SaveProtectedTest, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const QString name = QStringLiteral("课件.kvx");
    const QString file = Path(name);
    ASSERT_TRUE(Write(file, "old"));
    for (int i = 0; i < 300; ++i)
        W.Page.Add(new TDPoint(&W.Page, i, i, 0));
    KilledSave(file);

    EXPECT_EQ(Bytes(file).toStdString(), "old");
    QStringList left = Files();
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    ASSERT_TRUE(left.removeOne(name));
    const QRegularExpression temporary(
        QStringLiteral("^\\.课件\\.kvx\\.korvex-save-[A-Za-z0-9]{6}$"));
    EXPECT_TRUE(temporary.match(left[0]).hasMatch()) << left[0].toStdString();

    ASSERT_TRUE(W.Doc.Save(file));
    EXPECT_EQ(Files(), QStringList{name});
    THeadlessWindow opened;
    ASSERT_TRUE(opened.Doc.LoadFromPage(file, true));
    EXPECT_EQ(opened.Page.Count(), W.Page.Count());
}

// A name of the folder has at most 255 bytes, and the temporary name adds 20 to the
// document's. Where that does not fit, the temporary name takes as much of the document's
// name as fits, cut between characters, with the mark and the random part: a document of
// any name the program opens saves in place, the old file staying whole until the new one is
// written. A killed save's file is removed by the next save of its document; one of another
// document whose long name begins alike stays, as do files of a form like it.
TEST_F(SaveProtectedTest, DocumentsWithLongNamesSaveInPlace)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        const char* What;
        QString Name;
        QString Neighbour; // another document, as long, beginning alike
        bool Shortened;
    } rows[] = {
        {"short", QStringLiteral("课件.kvx"), QStringLiteral("课本.kvx"), false},
        {"235 bytes", QString(231, u'a') + QStringLiteral(".kvx"),
         QString(230, u'a') + QStringLiteral("b.kvx"), false},
        {"236 bytes", QString(232, u'a') + QStringLiteral(".kvx"),
         QString(231, u'a') + QStringLiteral("b.kvx"), true},
        {"238 bytes of Chinese", QString(78, u'课') + QStringLiteral(".kvx"),
         QString(77, u'课') + QStringLiteral("件.kvx"), true},
        {"255 bytes", QString(251, u'a') + QStringLiteral(".kvx"),
         QString(250, u'a') + QStringLiteral("b.kvx"), true},
        {"255 bytes of Chinese", QString(83, u'课') + QStringLiteral("ab.kvx"),
         QString(83, u'课') + QStringLiteral("ac.kvx"), true},
        {"255 bytes of four-byte characters", emoji.repeated(62) + QStringLiteral("abc.kvx"),
         emoji.repeated(62) + QStringLiteral("abd.kvx"), true},
    };
    for (int i = 0; i < 300; ++i)
        W.Page.Add(new TDPoint(&W.Page, i, i, 0));
    const QByteArray mark = ".korvex-save-";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        const QByteArray name = row.Name.toUtf8();
        ASSERT_LE(name.size(), 255);
        ASSERT_EQ(row.Neighbour.toUtf8().size(), name.size());
        const QString file = Path(row.Name);
        const QString neighbour = Path(row.Neighbour);
        ASSERT_TRUE(Write(file, "old"));
        ASSERT_TRUE(Write(neighbour, "old"));

        const QByteArray left = KilledSave(file);
        const QByteArray neighbourLeft = KilledSave(neighbour);
        EXPECT_EQ(Bytes(file).toStdString(), "old");
        EXPECT_EQ(Bytes(neighbour).toStdString(), "old");
        ASSERT_FALSE(left.isEmpty());
        ASSERT_FALSE(neighbourLeft.isEmpty());
        // Hidden, whole characters, the mark and six letters or digits at the end.
        EXPECT_TRUE(IsUtf8(left)) << left.toHex().toStdString();
        EXPECT_TRUE(left.startsWith('.'));
        EXPECT_TRUE(left.contains(mark)) << left.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("[A-Za-z0-9]{6}$"))
                        .match(QString::fromUtf8(left))
                        .hasMatch());
        if (row.Shortened) {
            const QByteArray kept = left.mid(1, left.indexOf(mark) - 1);
            EXPECT_TRUE(name.startsWith(kept) && kept.size() < name.size()) << left.toStdString();
            EXPECT_GT(left.size(), 255 - 4) << "as much of the name as fits";
        } else {
            EXPECT_EQ(left.chopped(6), '.' + name + mark);
        }
        EXPECT_NE(left.chopped(6), neighbourLeft.chopped(6)) << "each document has its own";

        // Files of a form like a leftover that no save of this document makes.
        const QString stem = QString::fromUtf8(left.chopped(6));
        const QString random = QString::fromUtf8(left.right(6));
        const QStringList others = {
            QString::fromUtf8(left.mid(1)), // not hidden
            stem + random.left(5),          // five
            stem + random.left(5) + u'-',   // not a letter or digit
        };
        for (const QString& f : others)
            ASSERT_TRUE(Write(Path(f), "x")) << f.toStdString();
        const QString folder = stem + QStringLiteral("Dir123");
        const QString link = stem + QStringLiteral("Link12");
        ASSERT_TRUE(QDir(Dir.path()).mkdir(folder));
        ASSERT_TRUE(QFile::link(neighbour, Path(link)));

        W.Ui.ErrorBoxes.clear();
        ASSERT_TRUE(W.Doc.Save(file));
        EXPECT_TRUE(W.Ui.ErrorBoxes.isEmpty()) << W.Ui.ErrorBoxes.join(' ').toStdString();
        QStringList expected = others + QStringList{row.Name, row.Neighbour,
                                                    QString::fromUtf8(neighbourLeft), folder, link};
        expected.sort();
        QStringList files = Files();
        files.sort();
        EXPECT_EQ(files.join('\n').toStdString(), expected.join('\n').toStdString());
        THeadlessWindow opened;
        ASSERT_TRUE(opened.Doc.LoadFromPage(file, true));
        EXPECT_EQ(opened.Page.Count(), W.Page.Count());

        ASSERT_TRUE(W.Doc.Save(neighbour));
        EXPECT_FALSE(Files().contains(QString::fromUtf8(neighbourLeft)));
        RemoveAll();
    }
}
