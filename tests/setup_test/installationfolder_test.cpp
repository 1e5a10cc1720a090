#include "setup/installationfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zv::InstallationFolder;

void MakeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A sandbox: an installation folder (with the program, a subfolder and links out of
// it) and, beside it, a folder of the user's that must survive.
struct Sandbox {
    Sandbox()
    {
        QDir root(dir.path());
        root.mkpath("inst/sub/deeper");
        root.mkpath("user/docs");
        MakeFile(Path("inst/zorvanetext"));
        MakeFile(Path("inst/zvmailmon"));
        MakeFile(Path("inst/sub/deeper/file"));
        MakeFile(Path("user/docs/letter"));
        QFile::link(Path("user"), Path("inst/link-to-user"));
        QFile::link(Path("user/docs"), Path("inst/sub/link-to-docs"));
    }
    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }
    QByteArray Bytes(const QString &relative) const { return QFile::encodeName(Path(relative)); }
    bool UserDataIntact() const { return QFile::exists(Path("user/docs/letter")); }

    QTemporaryDir dir;
};

// A real removal takes the whole folder, links inside as links: what they point to stays.
TEST(InstallationFolder, RemovesTheInstallationWithoutFollowingLinks)
{
    Sandbox box;
    ASSERT_TRUE(InstallationFolder::IsInstallation(box.Bytes("inst")));
    EXPECT_TRUE(InstallationFolder::Remove(box.Bytes("inst/sub/..")));  // written any way, the same folder
    EXPECT_FALSE(QFileInfo::exists(box.Path("inst")));
    EXPECT_TRUE(box.UserDataIntact());
    EXPECT_TRUE(QFileInfo::exists(box.Path("user/docs")));
}

// Whatever the installer names, only a folder holding this program is removed.
TEST(InstallationFolder, RefusesWhatIsNotAnInstallation)
{
    Sandbox box;
    QFile::link(box.Path("inst"), box.Path("link-to-inst"));
    QDir(box.dir.path()).mkpath("fake");
    QFile::link(box.Path("inst/zorvanetext"), box.Path("fake/zorvanetext"));  // the program file is a link
    QDir(box.dir.path()).mkpath("empty");
    const struct {
        const char *name;
        QByteArray path;
    } cases[] = {
        {"a folder without the program", box.Bytes("user")},
        {"a link to an installation", box.Bytes("link-to-inst")},
        {"a program file that is a link", box.Bytes("fake")},
        {"an empty folder", box.Bytes("empty")},
        {"a file", box.Bytes("inst/zorvanetext")},
        {"a relative path", QByteArray("inst")},
        {"nothing", QByteArray()},
        {"the root", QByteArray("/")},
        {"a missing folder", box.Bytes("missing")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(InstallationFolder::IsInstallation(c.path));
        EXPECT_FALSE(InstallationFolder::Remove(c.path));
    }
    EXPECT_TRUE(QFileInfo::exists(box.Path("inst/zorvanetext")));
    EXPECT_TRUE(QFileInfo::exists(box.Path("fake")));
    EXPECT_TRUE(box.UserDataIntact());
}

// The home folder and the folders above it are never removed, even holding the program.
TEST(InstallationFolder, NeverTheHomeFolder)
{
    Sandbox box;
    QDir(box.dir.path()).mkpath("parent/home");
    MakeFile(box.Path("parent/home/zorvanetext"));
    MakeFile(box.Path("parent/zorvanetext"));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", box.Bytes("parent/home"));
    EXPECT_FALSE(InstallationFolder::Remove(box.Bytes("parent/home")));
    EXPECT_FALSE(InstallationFolder::Remove(box.Bytes("parent")));
    EXPECT_TRUE(InstallationFolder::Remove(box.Bytes("inst")));  // anything else still goes
    qputenv("HOME", savedHome);
    EXPECT_TRUE(QFileInfo::exists(box.Path("parent/home/zorvanetext")));
}

}  // namespace
