#include "compose/quicktextfile.h"
#include "compose/quicktextlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A damaged or foreign textinfo.dat must never stop the program or shift one text into
// the next: the reader takes whole lines, drops only a real line end, and reads what the
// file holds even when the count line promises more (or is not a number at all).
TEST(QuickTextFile, ReadsWhatADamagedFileHolds)
{
    const QByteArray longLine(100000, 'x');
    const QString longText = QString::fromLatin1(longLine);
    const QByteArray binary = QByteArray::fromHex("00ff10fe0a89504e470d0a1a0a0000000d4948445200");
    const struct {
        const char *name;
        QByteArray contents;
        QStringList texts;
    } cases[] = {
        {"empty file", "", {}},
        {"count only", "4\n", {}},
        {"count of -1", "-1\nA\nB\n", {}},
        {"count of 10^12 loads the texts present", "1000000000000\nA\nB\n", {"A", "B"}},
        {"count larger than 2^64", "99999999999999999999999\nA\n", {"A"}},
        {"count line not a number", "many\nA\nB\n", {}},
        {"count with trailing junk", "2 texts\nA\nB\nC\n", {"A", "B"}},
        {"count of 3 with two texts", "3\nA\nB\n", {"A", "B"}},
        {"count smaller than the texts", "1\nA\nB\n", {"A"}},
        {"no final line feed keeps the last character", "2\nA\nSounds good", {"A", "Sounds good"}},
        {"CR LF line ends", "2\r\nCall \r\nlol\r\n", {"Call ", "lol"}},
        {"a lone CR inside a text stays", "1\na\rb\n", {"a\rb"}},
        {"a CR without LF at the end stays", "1\nab\r", {"ab\r"}},
        {"empty lines are counted, not added", "3\nA\n\nB\n", {"A", "B"}},
        {"a line of 100,000 characters stays whole", "2\n" + longLine + "\nB\n", {longText, "B"}},
        {"a line over 2,047 bytes does not split", "2\n" + QByteArray(3000, 'y') + "\nB\n",
         {QString(3000, u'y'), "B"}},
        {"a NUL byte ends its text", QByteArray("2\nab\0cd\nB\n", 11), {"ab", "B"}},
        {"a text that starts with NUL is empty", QByteArray("2\n\0x\nB\n", 7), {"B"}},
        {"invalid UTF-8 becomes replacement characters", "1\na\xff\xfe" "b\n",
         {QString::fromUtf8("a\xff\xfe" "b")}},
        {"UTF-8 texts", "1\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xf0\x9f\x98\x80\n",
         {QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xf0\x9f\x98\x80")}},
        {"binary file", binary, {}},
        {"binary after a count", "2\n" + binary, {QString::fromUtf8(QByteArray::fromHex("89504e47"))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::ParseQuickTextFile(c.contents), c.texts);
    }
}

// What the program writes must read back as the same list, in the format older files
// have (a count line, one text per line), so files written before still load.
TEST(QuickTextFile, WritesTheCountThenOneTextPerLine)
{
    const QStringList texts{"Are you Around?", "Call ", QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd :-)"),
                            QString(5000, u'z')};
    const QByteArray contents = zv::FormatQuickTextFile(texts);
    EXPECT_TRUE(contents.startsWith("4\nAre you Around?\nCall \n"));
    EXPECT_TRUE(contents.endsWith(QByteArray(5000, 'z') + "\n"));
    EXPECT_EQ(zv::ParseQuickTextFile(contents), texts);
    EXPECT_EQ(zv::FormatQuickTextFile({}), "0\n");
}

// One text is one line, whatever it holds: a line break written as it is would split
// the text in two and push the last text out of the count ("Sounds good" lost at the
// next start). Every kind of break becomes a space; the texts around it are kept.
TEST(QuickTextFile, LineBreaksNeverSplitAText)
{
    const QStringList texts{"See you\nBye", "a\r\nb", "c\rd", QString::fromUtf8("e\xe2\x80\xa8" "f"),
                            "\ng\n", "Sounds good"};
    const QByteArray contents = zv::FormatQuickTextFile(texts);
    EXPECT_EQ(contents, "6\nSee you Bye\na b\nc d\ne f\n g \nSounds good\n");
    EXPECT_EQ(zv::ParseQuickTextFile(contents),
              (QStringList{"See you Bye", "a b", "c d", "e f", " g ", "Sounds good"}));
}

// Saving replaces the file as a whole: a failure at any step leaves the old list on
// disk and no stray file behind, and a new file is private to the user.
TEST(QuickTextFile, ReplacingIsAllOrNothing)
{
    for (const char *point : {"QuickTexts.Write", "QuickTexts.Rename", ""}) {
        SCOPED_TRACE(point);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("textinfo.dat");
        WriteRaw(path, "1\nold\n");
        zv::FaultPlan faults{zv::kQuickTextFaultPoints};
        const bool fails = *point != '\0';
        if (fails)
            faults.Fail(point);
        EXPECT_EQ(zv::ReplaceQuickTextFile(path, "1\nnew\n", faults), !fails);
        EXPECT_EQ(ReadAll(path), fails ? "1\nold\n" : "1\nnew\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"textinfo.dat"});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("textinfo.dat");
    zv::FaultPlan faults{zv::kQuickTextFaultPoints};
    ASSERT_TRUE(zv::ReplaceQuickTextFile(path, "0\n", faults));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A folder that cannot take the new file: nothing is written, false is answered.
    EXPECT_FALSE(zv::ReplaceQuickTextFile(dir.filePath("missing/textinfo.dat"), "0\n", faults));
}

// A quick text the user added must outlive the program, even one killed at once after
// the save; a program killed in the middle of a save leaves the list it had before.
TEST(QuickTextFile, SurvivesAKilledProgram)
{
    const struct {
        const char *name;
        bool killInTheMiddle;
        QStringList expected;
    } cases[] = {
        {"killed after the save", false, {"Are you Around?", "Call ", "Hello there", "lol", "Sounds good"}},
        {"killed before the new file is in place", true, zv::QuickTextList::DefaultTexts()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("textinfo.dat");
        {
            zv::FaultPlan faults{zv::kQuickTextFaultPoints};
            zv::QuickTextList first(path, faults);
            first.LoadQuickTexts();  // the defaults, written
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zv::FaultPlan faults{zv::kQuickTextFaultPoints};
            if (c.killInTheMiddle)
                faults.Interject("QuickTexts.Rename", [] { ::raise(SIGKILL); });
            zv::QuickTextList list(path, faults);
            list.LoadQuickTexts();
            list.InsertSorted("Hello there");
            list.SaveQuickTexts();
            ::raise(SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        zv::FaultPlan faults{zv::kQuickTextFaultPoints};
        zv::QuickTextList restarted(path, faults);
        restarted.LoadQuickTexts();
        EXPECT_EQ(restarted.Texts(), c.expected);
    }
}

}  // namespace
