#include "compose/quicktextlist.h"

#include "compose/quicktextfile.h"
#include "filepermissionsheld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The first start gives the user four texts to begin with and writes them, privately,
// so that the next start reads the same list from the file.
TEST(QuickTextList, FirstStartWritesTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("textinfo.dat");
    zv::FaultPlan faults{zv::kQuickTextFaultPoints};
    zv::QuickTextList list(path, faults);
    list.LoadQuickTexts();
    EXPECT_EQ(list.Texts(), (QStringList{"Are you Around?", "Call ", "lol", "Sounds good"}));
    EXPECT_EQ(FileBytes(path), "4\nAre you Around?\nCall \nlol\nSounds good\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The user's own list is read as it is, not replaced by the defaults.
    list.RemoveAt(0);
    list.RemoveAt(0);
    ASSERT_TRUE(list.SaveQuickTexts());
    zv::QuickTextList again(path, faults);
    again.LoadQuickTexts();
    EXPECT_EQ(again.Texts(), (QStringList{"lol", "Sounds good"}));
}

// A file that cannot be read keeps the list the program had (and is not taken for a
// first start), and a failed save neither changes the file nor the list in memory.
TEST(QuickTextList, UnreadableOrUnwritableFileKeepsTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("textinfo.dat");
    zv::FaultPlan faults{zv::kQuickTextFaultPoints};
    zv::QuickTextList list(path, faults);
    ASSERT_TRUE(QDir(dir.path()).mkdir("textinfo.dat"));  // there, but no file to read
    list.InsertSorted("mine");
    list.LoadQuickTexts();
    EXPECT_EQ(list.Texts(), QStringList{"mine"});
    EXPECT_FALSE(list.SaveQuickTexts());
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir(dir.path()).rmdir("textinfo.dat"));

    list.LoadQuickTexts();
    list.RemoveAt(0);
    faults.Fail("QuickTexts.Rename");
    EXPECT_FALSE(list.SaveQuickTexts());
    EXPECT_EQ(list.Texts(), (QStringList{"Call ", "lol", "Sounds good"}));
    EXPECT_EQ(FileBytes(path), "4\nAre you Around?\nCall \nlol\nSounds good\n");
}

// What lies under a path, to tell whether anything wrote over it: its type, its mode,
// and its bytes (a regular file) or its target (a link).
struct PathState {
    mode_t mode = 0;
    QByteArray contents;
    bool operator==(const PathState &) const = default;
};

PathState StateOf(const QString &path)
{
    PathState state;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return state;
    state.mode = info.st_mode;
    if (S_ISLNK(info.st_mode))
        state.contents = QFile::encodeName(QFile::symLinkTarget(path));
    else if (S_ISREG(info.st_mode))
        state.contents = FileBytes(path);
    return state;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every state textinfo.dat can be found in, and what adding and removing a text then
// does. A file that is there but cannot be read may hold the user's texts: it must
// never be written over, nor hang the program (a FIFO), nor fill its memory (a link to
// /dev/zero); the user is told once. A text typed or pasted with a line break must not
// split into two lines and push the last text out of the count.
TEST(QuickTextList, EachFileState)
{
    const QByteArray atTheLimit = "1\n" + QByteArray(zv::kMaxQuickTextFileBytes - 3, 'x') + "\n";
    const QByteArray tooLarge = "1\n" + QByteArray(zv::kMaxQuickTextFileBytes, 'x') + "\n";
    const auto file = [](QByteArray bytes, mode_t mode = 0600) {
        return [bytes, mode](const QString &path) {
            WriteFile(path, bytes);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
    };
    const auto link = [](const char *target) {
        return [target](const QString &path) { ASSERT_TRUE(QFile::link(QString::fromLatin1(target), path)); };
    };
    const struct {
        const char *name;
        std::function<void(const QString &)> make;  // puts what the case needs under the path
        std::optional<QStringList> texts;           // loaded; none: unreadable
        QString added = QStringLiteral("Hello");    // the text the user adds
        QString stored = QStringLiteral("Hello");   // how it is kept and written
        bool addFits = true;                        // the file with the text added is not too large
    } cases[] = {
        {"missing: the defaults", [](const QString &) {}, zv::QuickTextList::DefaultTexts()},
        {"empty", file(""), QStringList{}},
        {"good", file("2\nlol\nSounds good\n"), QStringList{"lol", "Sounds good"}},
        {"a text added with a line break", file("2\nlol\nSounds good\n"), QStringList{"lol", "Sounds good"},
         "See you\nBye", "See you Bye"},
        {"a text added with CR LF and a line separator", file("1\nSounds good\n"), QStringList{"Sounds good"},
         QString::fromUtf8("See you\r\nBye\xe2\x80\xa8now"), "See you Bye now"},
        {"exactly at the size limit: read, but one more text is not saved", file(atTheLimit),
         QStringList{QString(zv::kMaxQuickTextFileBytes - 3, u'x')}, "Hello", "Hello", false},
        {"no permission to read", file("1\nmine\n", 0), std::nullopt},
        {"a directory", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, std::nullopt},
        {"a FIFO", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         std::nullopt},
        {"a link to /dev/zero", link("/dev/zero"), std::nullopt},
        {"a link to nothing", link("/nonexistent/textinfo.dat"), std::nullopt},
        {"over 1 MB", file(tooLarge), std::nullopt},
        {"another encoding (Latin-1)", file("2\nCaf\xe9\nlol\n"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("textinfo.dat");
        c.make(path);
        const PathState before = StateOf(path);
        zv::FaultPlan faults{zv::kQuickTextFaultPoints};
        zv::QuickTextList list(path, faults);
        {
            const zvtest::FilePermissionsHeld asTheUser;
            list.LoadQuickTexts();
        }
        if (!c.texts) {
            EXPECT_TRUE(list.Texts().isEmpty());
            EXPECT_FALSE(list.CanChange());
            EXPECT_TRUE(list.TakeUnreadableNotice());
            EXPECT_FALSE(list.TakeUnreadableNotice()) << "the user is told once";
            EXPECT_EQ(list.InsertSorted(c.added), -1);
            list.RemoveAt(0);
            EXPECT_FALSE(list.SaveQuickTexts());
            EXPECT_TRUE(list.Texts().isEmpty());
            EXPECT_EQ(StateOf(path), before) << "the file is never written over";
            continue;
        }
        EXPECT_EQ(list.Texts(), *c.texts);
        EXPECT_TRUE(list.CanChange());
        EXPECT_FALSE(list.TakeUnreadableNotice());
        const auto restarted = [&] {
            zv::QuickTextList again(path, faults);
            again.LoadQuickTexts();
            return again.Texts();
        };
        // Add: kept on one line, in memory and in the file alike, every other text kept.
        QStringList expected = *c.texts;
        const int index = list.InsertSorted(c.added);
        ASSERT_GE(index, 0);
        expected.insert(index, c.stored);
        EXPECT_EQ(list.Texts(), expected);
        EXPECT_EQ(list.SaveQuickTexts(), c.addFits);
        EXPECT_EQ(restarted(), c.addFits ? expected : *c.texts);
        // Remove: the first text goes, the rest stays.
        list.RemoveAt(0);
        expected.removeFirst();
        EXPECT_TRUE(list.SaveQuickTexts());
        EXPECT_EQ(restarted(), expected);
    }
}

// A start that reads the file again lifts the refusal: the texts can be changed again.
TEST(QuickTextList, ReadableAgainAfterARepair)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("textinfo.dat");
    WriteFile(path, "1\nCaf\xe9\n");
    zv::FaultPlan faults{zv::kQuickTextFaultPoints};
    zv::QuickTextList list(path, faults);
    list.LoadQuickTexts();
    ASSERT_FALSE(list.CanChange());
    WriteFile(path, "1\nCaf\xc3\xa9\n");
    list.LoadQuickTexts();
    EXPECT_TRUE(list.CanChange());
    EXPECT_EQ(list.Texts(), QStringList{QString::fromUtf8("Caf\xc3\xa9")});
    EXPECT_EQ(list.InsertSorted("Busy"), 0);
    EXPECT_TRUE(list.SaveQuickTexts());
    EXPECT_EQ(FileBytes(path), "2\nBusy\nCaf\xc3\xa9\n");
}

// A new text goes where the user expects to find it in a list in alphabetical order,
// whatever its letter case, and a text equal to one present is added after it; the
// order the list already has is never rearranged.
TEST(QuickTextList, InsertsAtTheSortedPosition)
{
    const struct {
        const char *name;
        QString text;
        int index;
    } cases[] = {
        {"before everything", "Ahoy", 0},
        {"between, case ignored", "bye", 1},
        {"same letters in another case go after", "CALL ", 2},
        {"equal text goes after the one present", "lol", 3},
        {"the file's order is kept: in front of the first greater entry", "Maybe", 3},
        {"after everything", "zzz", 4},
        {"digits before letters", "10 min", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        zv::FaultPlan faults{zv::kQuickTextFaultPoints};
        zv::QuickTextList list(dir.filePath("textinfo.dat"), faults);
        list.LoadQuickTexts();
        QStringList expected = list.Texts();
        EXPECT_EQ(list.InsertSorted(c.text), c.index);
        expected.insert(c.index, c.text);
        EXPECT_EQ(list.Texts(), expected);
    }
}

}  // namespace
