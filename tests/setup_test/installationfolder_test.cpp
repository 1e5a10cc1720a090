/*
 * Tests removing an installed package folder inside throwaway sandboxes. Sandbox::Install writes
 * the package files and records them with InstallManifest::Record, and each case then plants extra
 * files, links or altered files. The tests check IsInstallation, InstalledFiles and Remove against
 * what must go and what must stay. A Removal reports whether the path was accepted as an
 * installation, and which names were removed, kept or found changed. Refused paths must give empty
 * results and leave every file in place, and recording a manifest again must keep the older
 * unchanged entries while dropping altered ones.
 */
#include "platform/package/installationfolder.h"
#include "platform/package/installmanifest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zv::InstallationFolder;
using zv::InstallManifest;

// The names Install writes and records. Every removal case expects them all gone, except a file
// the case itself alters.
const QStringList kPackage = {"zorvanetext", "zvmailmon", "libsetupzv.so"};

// Overwrites any existing file, which the cases use to alter an installed file. A failed ASSERT
// returns only from this helper, not from the calling test.
void MakeFile(const QString &path, const QByteArray &contents = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// A sandbox folder; paths are relative to it.
struct Sandbox {
    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }
    QByteArray Bytes(const QString &relative) const { return QFile::encodeName(Path(relative)); }
    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is checked
    // too. That way a link left behind still counts as existing.
    bool Exists(const QString &relative) const { return QFileInfo::exists(Path(relative)) || QFileInfo(Path(relative)).isSymLink(); }
    // Puts the package's files into `folder` as the installer does, with the manifest.
    void Install(const QString &folder)
    {
        QDir().mkpath(Path(folder));
        // Each file gets contents of its own, so later overwriting it with other bytes makes it a
        // changed file.
        for (const QString &name : kPackage)
            MakeFile(Path(folder + "/" + name), name.toUtf8() + " as installed");
        // Record runs only after the files exist, since it refuses names it cannot read (see the
        // last test).
        QString error;
        ASSERT_TRUE(InstallManifest::Record(Path(folder), kPackage, &error)) << error.toStdString();
    }
    // Stands for a device folder. Its three database files hold the user's data and must survive
    // every removal.
    void MakeDevice(const QString &folder)
    {
        QDir().mkpath(Path(folder));
        for (const char *name : {"messages.db", "pim.vol", "registry.db"})
            MakeFile(Path(folder + "/" + name), "the user's data");
    }

    // Deleted with its contents when the Sandbox goes out of scope, so each case starts from an
    // empty folder.
    QTemporaryDir dir;
};

// Removal takes what the installer put there and nothing else: the databases of a
// device folder, the user's files and anything changed since stay, and so does the folder
// that still holds them.
TEST(InstallationFolder, RemovesExactlyTheUnchangedInstalledFiles)
{
    // Each case installs into inst, plants its extras, then removes through removalPath. The kept
    // and changed lists are compared in order with the Removal fields.
    const struct {
        const char *name;
        std::function<void(Sandbox &)> plant;  // after installing into "inst"
        const char *removalPath;               // what the installer names
        QStringList kept;                      // left in "inst"
        QStringList changed;
        QStringList survivors;                 // outside "inst", must still exist
    } cases[] = {
        {"only the package", [](Sandbox &) {}, "inst", {}, {}, {}},
        {"the same folder written another way", [](Sandbox &box) { QDir().mkpath(box.Path("inst/sub")); },
         "inst/sub/..", {"sub"}, {}, {}},
        {"a device folder inside", [](Sandbox &box) { box.MakeDevice("inst"); }, "inst",
         {"messages.db", "pim.vol", "registry.db"}, {}, {}},
        {"a device in a subfolder", [](Sandbox &box) { box.MakeDevice("inst/device"); }, "inst", {"device"}, {}, {"inst/device/pim.vol"}},
        {"a device folder above", [](Sandbox &box) { box.MakeDevice("."); }, "inst", {}, {},
         {"messages.db", "pim.vol", "registry.db"}},
        {"the user's file and a link out", [](Sandbox &box) {
             // The link points out of inst to folder that holds device data. The link is kept as a
             // name in inst, and the data it points at survives, so removal does not follow it.
             box.MakeDevice("user");
             MakeFile(box.Path("inst/letter"));
             QFile::link(box.Path("user"), box.Path("inst/link-to-user"));
         }, "inst", {"letter", "link-to-user"}, {}, {"user/messages.db"}},
        {"an installed file changed since", [](Sandbox &box) { MakeFile(box.Path("inst/zvmailmon"), "patched"); },
         "inst", {"zvmailmon"}, {"zvmailmon"}, {}},
        {"an installed file now a link to the user's data", [](Sandbox &box) {
             // zvmailmon becomes a link to user data. It is kept but, unlike the patched file, not
             // listed as changed, and the link's target still exists.
             box.MakeDevice("user");
             QFile::remove(box.Path("inst/zvmailmon"));
             QFile::link(box.Path("user/pim.vol"), box.Path("inst/zvmailmon"));
         }, "inst", {"zvmailmon"}, {}, {"user/pim.vol"}},
        {"an installed file already gone", [](Sandbox &box) { QFile::remove(box.Path("inst/zvmailmon")); }, "inst", {}, {}, {}},
    };
    // IsInstallation must accept the path before Remove runs. The "inst/sub/.." case shows that
    // another spelling of the same folder is accepted as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.Install("inst");
        c.plant(box);
        ASSERT_TRUE(InstallationFolder::IsInstallation(box.Bytes(c.removalPath)));
        const InstallationFolder::Removal removal = InstallationFolder::Remove(box.Bytes(c.removalPath));
        EXPECT_TRUE(removal.installation);
        EXPECT_EQ(removal.kept, c.kept);
        EXPECT_EQ(removal.changed, c.changed);
        // The folder goes exactly when nothing in it is kept, and only then is it gone from disk.
        EXPECT_EQ(removal.folderRemoved, c.kept.isEmpty());
        EXPECT_EQ(box.Exists("inst"), !c.kept.isEmpty());
        for (const QString &name : c.kept)
            EXPECT_TRUE(box.Exists("inst/" + name)) << name.toStdString();
        for (const QString &path : c.survivors)
            EXPECT_TRUE(box.Exists(path)) << path.toStdString();
        // Even when the folder stays, the manifest and the untouched library are removed.
        EXPECT_FALSE(box.Exists(QStringLiteral("inst/") + InstallManifest::kFileName));
        EXPECT_FALSE(box.Exists("inst/libsetupzv.so"));
    }
}

// Whatever the installer names, a folder the installer did not record is never touched:
// a system folder holding the packaged program, a manifest that is not one, and paths
// that are not a plain folder.
TEST(InstallationFolder, RefusesWhatIsNotAnInstallation)
{
    Sandbox box;
    box.Install("inst");
    // usr/bin holds the package's names plus an unrelated program, but no manifest, so it must be
    // refused.
    QDir().mkpath(box.Path("usr/bin"));
    for (const char *name : {"zorvanetext", "zvmailmon", "zvdevice", "ls"})
        MakeFile(box.Path(QStringLiteral("usr/bin/") + name));
    box.MakeDevice("device");
    MakeFile(box.Path("device/zorvanetext"));
    QDir().mkpath(box.Path("forged"));
    MakeFile(box.Path("forged/zorvanetext"));
    // A header line followed by a line whose first field is not a checksum.
    MakeFile(box.Path(QStringLiteral("forged/") + InstallManifest::kFileName), "zorvane-text install manifest 1\n"
                                                                                 "not a checksum zorvanetext\n");
    QDir().mkpath(box.Path("escaping"));
    // A line shaped like a record entry that names a file outside the folder through "../".
    MakeFile(box.Path(QStringLiteral("escaping/") + InstallManifest::kFileName),
             "zorvane-text install manifest 1\n" + QByteArray(64, '0') + " ../device/pim.vol\n");
    QDir().mkpath(box.Path("linked"));
    // A manifest reached through a link to the real one in inst.
    QFile::link(box.Path(QStringLiteral("inst/") + InstallManifest::kFileName),
                box.Path(QStringLiteral("linked/") + InstallManifest::kFileName));
    // A link to the real installation. Refusing it is what keeps inst intact below.
    QFile::link(box.Path("inst"), box.Path("link-to-inst"));
    const struct {
        const char *name;
        QByteArray path;
    } cases[] = {
        {"a /usr/bin holding the packaged program", box.Bytes("usr/bin")},
        {"a device folder holding the program", box.Bytes("device")},
        {"a malformed manifest", box.Bytes("forged")},
        {"a manifest naming a path outside", box.Bytes("escaping")},
        {"a manifest that is a link", box.Bytes("linked")},
        {"a link to an installation", box.Bytes("link-to-inst")},
        {"a file", box.Bytes("inst/zorvanetext")},
        {"a relative path", QByteArray("inst")},
        {"nothing", QByteArray()},
        {"the root", QByteArray("/")},
        {"a missing folder", box.Bytes("missing")},
    };
    // Every refused path must give empty results from all three calls. This includes a relative
    // path, an empty one, the root and a folder that does not exist.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(InstallationFolder::IsInstallation(c.path));
        EXPECT_TRUE(InstallationFolder::InstalledFiles(c.path).isEmpty());
        const InstallationFolder::Removal removal = InstallationFolder::Remove(c.path);
        EXPECT_FALSE(removal.installation);
        EXPECT_TRUE(removal.removed.isEmpty());
    }
    // The real installation reached through "linked" and "link-to-inst" is untouched, as are the
    // device data and the unrecorded programs.
    for (const char *path : {"usr/bin/zorvanetext", "usr/bin/ls", "device/pim.vol", "device/zorvanetext",
                             "forged/zorvanetext", "inst/zorvanetext"})
        EXPECT_TRUE(box.Exists(path)) << path;
}

// The home folder and the folders above it are never removed, even as installations.
TEST(InstallationFolder, NeverTheHomeFolder)
{
    Sandbox box;
    // Three real installations. HOME is then pointed at parent/home, so only inst may be removed.
    box.Install("parent/home");
    box.Install("parent");
    box.Install("inst");
    // HOME is restored at the end. An EXPECT failure does not stop the test, so the restore always
    // runs.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", box.Bytes("parent/home"));
    EXPECT_FALSE(InstallationFolder::Remove(box.Bytes("parent/home")).installation);
    EXPECT_FALSE(InstallationFolder::Remove(box.Bytes("parent")).installation);
    EXPECT_TRUE(InstallationFolder::Remove(box.Bytes("inst")).folderRemoved);  // anything else still goes
    qputenv("HOME", savedHome);
    // Home and its parent still hold their installed files after the refused removals.
    EXPECT_TRUE(box.Exists("parent/home/zorvanetext"));
    EXPECT_TRUE(box.Exists("parent/zorvanetext"));
}

// Installing again records the new files and keeps an older package's file while it is
// unchanged, so a later removal still takes it; names that are not plain file names
// and files that cannot be read are refused, and the earlier manifest stays.
TEST(InstallManifest, RecordKeepsWhatIsStillInstalled)
{
    Sandbox box;
    box.Install("inst");
    // Before recording again, zvmailmon is replaced as a new package would, libsetupzv.so is
    // altered as a user would, and zvextra is added.
    MakeFile(box.Path("inst/zvmailmon"), "a newer zvmailmon");
    MakeFile(box.Path("inst/libsetupzv.so"), "changed by the user");
    MakeFile(box.Path("inst/zvextra"), "new in this package");
    QString error;
    // The manifest now lists the new names first, then zorvanetext, kept because it is unchanged.
    // libsetupzv.so drops out since it no longer matches what was recorded.
    ASSERT_TRUE(InstallManifest::Record(box.Path("inst"), {"zvmailmon", "zvextra"}, &error));
    EXPECT_EQ(InstallationFolder::InstalledFiles(box.Bytes("inst")),
              QStringList({"zvmailmon", "zvextra", "zorvanetext"}));

    // Each bad name fails the whole Record with an error text, even with a valid zvmailmon beside
    // it. The bad names are a path leaving the folder, an empty name, a dot, a path with a slash,
    // a file that does not exist and the manifest's own name.
    for (const char *bad : {"../escape", "", ".", "a/b", "missing", InstallManifest::kFileName}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(InstallManifest::Record(box.Path("inst"), {"zvmailmon", QString::fromUtf8(bad)}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The refused calls left the earlier three-entry manifest as it was.
    EXPECT_EQ(InstallationFolder::InstalledFiles(box.Bytes("inst")).size(), 3);

    const InstallationFolder::Removal removal = InstallationFolder::Remove(box.Bytes("inst"));
    // Removal takes the three recorded files and keeps the altered library, so the folder itself
    // stays.
    EXPECT_EQ(removal.removed, QStringList({"zvmailmon", "zvextra", "zorvanetext"}));
    EXPECT_EQ(removal.kept, QStringList({"libsetupzv.so"}));
}

}  // namespace
