#include "compose/quicktextlist.h"

#include "compose/quicktextfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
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
    EXPECT_EQ(ReadAll(path), "4\nAre you Around?\nCall \nlol\nSounds good\n");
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
    EXPECT_EQ(ReadAll(path), "4\nAre you Around?\nCall \nlol\nSounds good\n");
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
