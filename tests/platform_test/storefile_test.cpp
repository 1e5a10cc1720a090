// messages.db of a device in use, in every state a user or a broken disk can leave it:
// the store's openers show what is there and never make a store in its place.
#include "platform/core/devicedatabase.h"
#include "platform/device/newdevice.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/mapisession.h"
#include "platform/mapi/storecore.h"
#include "platform/registry/registry.h"
#include "platform/messaging/messagingservice.h"
#include "foreignfile.h"
#include "readonlyfolder.h"
#include "tempdevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// What a path is, byte for byte where it is a file, so that any change shows.
QString Describe(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    if (!info.exists())
        return QStringLiteral("missing");
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    if (info.isDir())
        return QStringLiteral("directory %1 %2").arg(st.st_mode & 0777, 0, 8).arg(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(','));
    return QStringLiteral("file %1 %2").arg(st.st_mode & 0777, 0, 8).arg(QString::fromLatin1(zvtest::FileBytes(path).toHex()));
}

// Every entry of a folder with what it is.
QString FolderState(const QString &folder)
{
    QStringList entries;
    for (const QString &name : QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System))
        entries << name + QLatin1Char(' ') + Describe(folder + QLatin1Char('/') + name);
    return entries.join(QLatin1Char('\n'));
}

// One more text in the Inbox of the store at `device` (made when missing).
void AddOneText(const DeviceFolder &device)
{
    std::unique_ptr<DeviceStore> store;
    ASSERT_EQ(DeviceStore::Create(MapiEnvironment{device, nullptr, {}}, &store), S_OK);
    StoredMessage text;
    text.subject = QStringLiteral("kept");
    ASSERT_EQ(store->AddMessages(ROLE_INBOX, {text}, nullptr), S_OK);
}

int InboxTexts(DeviceStore &store)
{
    std::vector<ListedFolder> folders;
    EXPECT_EQ(store.List(&folders), S_OK);
    int count = 0;
    for (const ListedFolder &f : folders)
        count += f.storeName == QLatin1String("SMS") && f.role == ROLE_INBOX ? int(f.messages.size()) : 0;
    return count;
}

}  // namespace

// A missing, blank or misplaced store must be reported (the program then says
// "OpenSession failed"), not silently replaced by a new empty one; a link to a good
// store is followed. Every opener of a device in use answers the same, and leaves the
// path exactly as it found it (a dangling link's target is never made).
TEST(StoreFile, OpenersOfADeviceInUseNeverMakeTheStore)
{
    const struct {
        const char *name;                                        // the state of messages.db
        std::function<void(const QString &path, const zvtest::TempDevice &)> make;
        bool opens;                                              // the store opens
    } cases[] = {
        {"missing", [](const QString &, const zvtest::TempDevice &) {}, false},
        {"empty file",
         [](const QString &p, const zvtest::TempDevice &) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false},
        {"SQLite file without tables",
         [](const QString &p, const zvtest::TempDevice &) {
             std::unique_ptr<DeviceDatabase> db;
             ASSERT_EQ(DeviceDatabase::Open(p, DatabaseKind{}, DeviceDatabase::Mode::Create, &db), S_OK);
             ASSERT_TRUE(db->Exec("CREATE TABLE x(a); DROP TABLE x;"));
         },
         false},
        {"dangling link",
         [](const QString &p, const zvtest::TempDevice &d) {
             ASSERT_TRUE(QFile::link(d.FilePath(QStringLiteral("gone/messages.db")), p));
         },
         false},
        {"link to a good store",
         [](const QString &p, const zvtest::TempDevice &d) {
             const DeviceFolder elsewhere(d.FilePath(QStringLiteral("elsewhere")));
             AddOneText(elsewhere);
             ASSERT_TRUE(QFile::link(elsewhere.StorePath(), p));
         },
         true},
        {"directory in its place",
         [](const QString &p, const zvtest::TempDevice &) { ASSERT_TRUE(QDir().mkdir(p)); },
         false},
        {"another program's SQLite file",
         [](const QString &p, const zvtest::TempDevice &) { ASSERT_TRUE(zvtest::MakeForeignSqliteFile(p)); },
         false},
    };
    const struct {
        const char *name;                                     // the opener
        std::function<bool(const MapiEnvironment &)> open;    // true: opened
    } openers[] = {
        {"logon",
         [](const MapiEnvironment &env) {
             MapiPtr<MapiSession> session;
             return MAPILogonEx(env, 0, {}, {}, 0, session.Receive()) == S_OK;
         }},
        {"the device's side",
         [](const MapiEnvironment &env) {
             std::unique_ptr<DeviceStore> store;
             return DeviceStore::Open(env, &store) == S_OK && InboxTexts(*store) == 1;
         }},
        {"the messaging system",
         [](const MapiEnvironment &env) {
             std::unique_ptr<MessagingService> service;
             return MessagingService::Open(env.device, nullptr, &service) == S_OK;
         }},
        {"the own number",
         [](const MapiEnvironment &env) {
             SmsAddress own;
             return SmsGetPhoneNumber(env, &own) != E_FAIL;
         }},
    };
    for (const auto &c : cases) {
        for (const auto &o : openers) {
            SCOPED_TRACE(std::string(c.name) + ", " + o.name);
            zvtest::TempDevice device;
            const QString path = device.Device().StorePath();
            { Registry registry(device.Device().RegistryPath()); }  // a device in use
            c.make(path, device);
            const QString before = Describe(path);
            EXPECT_EQ(o.open(MapiEnvironment{device.Device(), nullptr, {}}), c.opens);
            EXPECT_EQ(Describe(path), before);
            EXPECT_FALSE(QFileInfo::exists(device.FilePath(QStringLiteral("gone"))));
        }
    }
}

// Making a new device's store never goes through a link or into a directory that is
// in the file's place: both are refused and left as they were.
TEST(StoreFile, CreatingRefusesWhatIsInTheWay)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "dangling link" : "directory");
        zvtest::TempDevice device;
        const QString path = device.Device().StorePath();
        if (link) {
            ASSERT_TRUE(QFile::link(device.FilePath(QStringLiteral("gone")), path));
        } else {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        const QString before = Describe(path);
        std::unique_ptr<DeviceStore> store;
        EXPECT_EQ(DeviceStore::Create(MapiEnvironment{device.Device(), nullptr, {}}, &store), E_FAIL);
        EXPECT_EQ(Describe(path), before);
        EXPECT_FALSE(QFileInfo::exists(device.FilePath(QStringLiteral("gone"))));
    }
}

// A device copied to read-only media, or made read-only with chmod, still shows what it
// holds: the store opens read-only (no WAL index can be made beside it), says so,
// refuses changes, and nothing in the folder changes.
TEST(StoreFile, ReadOnlyDeviceOpensForReading)
{
    for (const bool files : {false, true}) {
        SCOPED_TRACE(files ? "folder and files read-only" : "folder read-only");
        zvtest::TempDevice device;
        ASSERT_TRUE(NewDevice::Create(device.Device()));
        AddOneText(device.Device());
        const QString before = FolderState(device.Device().Path());
        {
            zvtest::ReadOnlyFolder readOnly(device.Device().Path(), files);
            if (!readOnly.Holds())
                GTEST_SKIP() << "this process can still write into a folder without write permission";
            const MapiEnvironment env{device.Device(), nullptr, {}};
            std::unique_ptr<DeviceStore> store;
            ASSERT_EQ(DeviceStore::Open(env, &store), S_OK);
            EXPECT_EQ(InboxTexts(*store), 1);
            StoredMessage text;
            text.subject = QStringLiteral("not kept");
            EXPECT_TRUE(Failed(store->AddMessages(ROLE_INBOX, {text}, nullptr)));
            MapiPtr<MapiSession> session;
            ASSERT_EQ(MAPILogonEx(env, 0, {}, {}, 0, session.Receive()), S_OK);
            EXPECT_TRUE(session->Core()->db->ReadOnly());
            SmsAddress own;
            EXPECT_EQ(SmsGetPhoneNumber(env, &own), S_OK);
            EXPECT_EQ(own.address, QStringLiteral("+15550100"));
        }
        EXPECT_EQ(FolderState(device.Device().Path()), before);
    }
}
