// zvdevice contacts-source and contacts-sync as a user runs them: what each refuses,
// and a folder followed by the foreground sync until it is told to stop.
#include "contactsvolume.h"
#include "privatesessionbus.h"
#include "tempdevice.h"
#include "waitfor.h"
#include "zvdevicerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <string>

using zvtest::RunZvdevice;

namespace {

// Writes a minimal vCard 3.0 with the given name and a fixed number; a failed open returns only
// from this helper, and the caller's test goes on.
void WriteCard(const QString &path, const char *name)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:") + name + "\r\nTEL:5550123\r\nEND:VCARD\r\n");
}

// Initialises the device, then writes a contacts volume holding one hand-imported contact, which
// the tests below expect to see as "Hand".
void Init(const zvtest::TempDevice &device)
{
    ASSERT_EQ(RunZvdevice(device, {"init"}).exitCode, 0);
    zvtest::WriteContactsVolume(device, {zvtest::HandImportedContact()});
}

}  // namespace

// Wrong command lines are refused with a line saying what is wrong, and change nothing.
TEST(ContactSyncCommands, RefusesBadInput)
{
    zvtest::TempDevice device;
    Init(device);
    QTemporaryDir book;
    // One folder source is added first, so the duplicate case below collides with it and the final
    // listing has exactly one entry.
    ASSERT_EQ(RunZvdevice(device, {"contacts-source", "add", "folder", book.path()}).exitCode, 0);
    // Exit code 2 goes with usage errors, 1 with refused values.
    const struct {
        QStringList args;
        int code;
        const char *says;  // a part of its standard error
    } cases[] = {
        {{"contacts-source"}, 2, "usage:"},
        {{"contacts-source", "add", "bogus", "x"}, 2, "usage:"},
        {{"contacts-source", "add", "folder", device.FilePath("missing")}, 1, "is not a folder"},
        {{"contacts-source", "add", "folder", device.Device().VolumePath()}, 1, "is not a folder"},
        {{"contacts-source", "add", "folder", book.path()}, 1, "already there"},
        {{"contacts-source", "add", "eds", "two words"}, 1, "is not an address book id"},
        {{"contacts-source", "add", "eds", "a\tb"}, 1, "is not an address book id"},
        {{"contacts-source", "remove", "7"}, 1, "no source 7"},
        {{"contacts-source", "remove", "one"}, 1, "no source one"},
        {{"contacts-source", "list", "extra"}, 2, "usage:"},
        {{"contacts-sync", "--forever"}, 2, "usage:"},
    };
    for (const auto &c : cases) {
        // Labels any failure with the command line that caused it.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const zvtest::ToolRun run = RunZvdevice(device, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
    }
    // After all the refusals the listing still shows only the first source, by absolute path and
    // with no contacts, so no bad command added or removed anything.
    const zvtest::ToolRun list = RunZvdevice(device, {"contacts-source", "list"});
    EXPECT_EQ(list.out, QStringLiteral("1  folder %1  (0 contact(s))\n").arg(QDir(book.path()).absolutePath()));

    // A second device with no source at all checks that contacts-sync will not start when nothing
    // is configured.
    zvtest::TempDevice empty;
    ASSERT_EQ(RunZvdevice(empty, {"init"}).exitCode, 0);
    const zvtest::ToolRun none = RunZvdevice(empty, {"contacts-sync"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("no contact sources")) << none.err.toStdString();
}

// The foreground sync catches up, follows a change, and ends cleanly on SIGTERM;
// removing the source removes its contacts and no others.
TEST(ContactSyncCommands, SyncsAFolderUntilStopped)
{
    zvtest::TempDevice device;
    Init(device);
    QTemporaryDir book;
    WriteCard(book.filePath("ann.vcf"), "Ann");
    ASSERT_EQ(RunZvdevice(device, {"contacts-source", "add", "folder", book.path()}).exitCode, 0);

    QProcess sync;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the device variable gone, the --device argument alone decides which device the sync
    // runs on.
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    sync.setProcessEnvironment(env);
    sync.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device.Device().Path(), "contacts-sync"});
    QByteArray out;
    // Output arrives in pieces, so it is gathered inside the poll; the wait ends once the sync
    // says it follows the one source.
    EXPECT_TRUE(zvtest::WaitFor([&] {
        out += sync.readAllStandardOutput();
        return out.contains("following 1 source(s)");
    })) << out.constData();
    // The catch-up report is expected to be in the output by the time following is reported.
    EXPECT_TRUE(out.contains("source 1 caught up with 1 contact(s): 1 added")) << out.constData();
    // Ann from the folder is added beside the hand-imported contact.
    EXPECT_EQ(zvtest::ContactSortNames(device.Device()), QStringList({"Ann", "Hand"}));

    // A card written while the sync runs must be picked up without a restart; the wait polls the
    // names until Bob shows up.
    WriteCard(book.filePath("bob.vcf"), "Bob");
    EXPECT_TRUE(zvtest::WaitFor(
        [&] { return zvtest::ContactSortNames(device.Device()) == QStringList({"Ann", "Bob", "Hand"}); }))
        << zvtest::ContactSortNames(device.Device()).join(',').toStdString();

    ::kill(sync.processId(), SIGTERM);
    // SIGTERM must end the process normally with code 0 within twenty seconds, and its last output
    // line reports the stop.
    ASSERT_TRUE(sync.waitForFinished(20000));
    EXPECT_EQ(sync.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sync.exitCode(), 0);
    out += sync.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("zvdevice contacts-sync: stopped\n")) << out.constData();

    // Removing the source takes Ann and Bob with it and leaves Hand, which came from no source.
    const zvtest::ToolRun removed = RunZvdevice(device, {"contacts-source", "remove", "1"});
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_EQ(removed.out, "removed source 1 and its 2 contact(s)\n");
    EXPECT_EQ(zvtest::ContactSortNames(device.Device()), QStringList({"Hand"}));
}

// With the desktop's address books followed (the real service on a private bus, its
// data in a temporary folder), SIGTERM still ends the sync: libebook's clean-up runs
// GLib's main context, which a stop signal left unread would keep busy forever.
TEST(ContactSyncCommands, StopsWhileFollowingAddressBooks)
{
    // Skips when either data server program is missing, since the test runs the real services.
    for (const char *program : {"/usr/libexec/evolution-source-registry", "/usr/libexec/evolution-addressbook-factory"}) {
        if (!QFileInfo(QString::fromLatin1(program)).isExecutable())
            GTEST_SKIP() << program << " is not installed (Debian package evolution-data-server)";
    }
    if (zvtest::PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    zvtest::TempDevice device;
    Init(device);
    ASSERT_EQ(RunZvdevice(device, {"contacts-source", "add", "eds"}).exitCode, 0);
    // The services the bus starts take the bus's environment: the XDG folders are set
    // while it starts, then put back.
    QTemporaryDir home;
    // Each XDG folder is pointed into a temporary home, created readable, writable and enterable
    // by the owner only, so the services' data, settings, cache and runtime files stay inside it.
    const char *kFolders[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
    std::map<std::string, QByteArray> saved;
    for (const char *name : kFolders) {
        // A null saved value means the variable was unset, which the restore below keeps apart
        // from an empty one.
        saved[name] = qgetenv(name);
        const QString folder = home.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    const QByteArray savedBackend = qgetenv("GSETTINGS_BACKEND");
    // The memory backend keeps GSettings changes in memory instead of storing them.
    qputenv("GSETTINGS_BACKEND", "memory");
    // Maps each D-Bus service name to the program that provides it.
    zvtest::PrivateSessionBus bus(
        {{"org.gnome.evolution.dataserver.Sources5", "/usr/libexec/evolution-source-registry"},
         {"org.gnome.evolution.dataserver.AddressBook10", "/usr/libexec/evolution-addressbook-factory"}});
    // Taken before the variables are put back, so the sync also runs with the temporary XDG
    // folders and the memory backend, plus the private bus address.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    // Variables that were unset before are unset again instead of being set empty.
    for (const char *name : kFolders) {
        if (saved[name].isNull())
            qunsetenv(name);
        else
            qputenv(name, saved[name]);
    }
    if (savedBackend.isNull())
        qunsetenv("GSETTINGS_BACKEND");
    else
        qputenv("GSETTINGS_BACKEND", savedBackend);
    // Checked only after the restore, so a failed assertion does not leave this process with the
    // temporary folders set.
    ASSERT_TRUE(bus.Problem().isEmpty()) << bus.Problem().toStdString();

    QProcess sync;
    sync.setProcessEnvironment(env);
    sync.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device.Device().Path(), "contacts-sync"});
    QByteArray out;
    // Waits up to thirty seconds, three times the default, for the sync to report following.
    EXPECT_TRUE(zvtest::WaitFor([&] {
        out += sync.readAllStandardOutput();
        return out.contains("following 1 source(s)");
    }, 30000)) << out.constData();
    // The address books live in the empty temporary data folders, so the catch-up finds no
    // contacts.
    EXPECT_TRUE(out.contains("source 1 caught up with 0 contact(s)")) << out.constData();
    ::kill(sync.processId(), SIGTERM);
    // A sync still running after twenty seconds is killed before the assertion, so a failing test
    // leaves no child behind.
    const bool ended = sync.waitForFinished(20000);
    if (!ended)
        sync.kill();
    ASSERT_TRUE(ended) << "still running after SIGTERM";
    EXPECT_EQ(sync.exitCode(), 0);
    out += sync.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("zvdevice contacts-sync: stopped\n")) << out.constData();
}
