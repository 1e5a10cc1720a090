// The program on a device in use whose files are not as the program left them: a store
// that went missing or blank, and a device that can only be read.
#include "shell/app.h"

#include "model/modeltables.h"
#include "platform/device/newdevice.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/registry/registry.h"
#include "platform/ui/messageboxrecorder.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/mainwindow.h"
#include "shell/storeconnection.h"
#include "store/messagesender.h"
#include "foreignfile.h"
#include "readonlyfolder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zv::ScreenState;

// The program started on `device` until it leaves the loading screen.
struct StartedProgram {
    explicit StartedProgram(const zv::DeviceFolder &device)
        : app(QStringList{QStringLiteral("--device"), device.Path()}, boxes)
    {
        int code = 0;
        EXPECT_TRUE(app.CheckInstance(&code));
        EXPECT_TRUE(app.StartUp()) << app.FailedStep().toStdString();
        zvtest::WaitFor([this] { return app.Window()->Parts().screens.LoadCompleted(); });
    }
    QStringList Shown() const
    {
        QStringList texts;
        for (const zv::RecordedBox &box : boxes.Boxes())
            texts << box.text;
        return texts;
    }
    int Conversations()
    {
        zv::ModelLock guard(app.Subsystems().Objects().model.lock);
        return app.Subsystems().Objects().model.conversations.Count();
    }
    zv::MessageBoxRecorder boxes;
    zv::App app;
};

// A device with one received text, as the program's first start and the network make it.
void MakeDeviceWithOneText(const zv::DeviceFolder &device)
{
    ASSERT_TRUE(zv::NewDevice::Create(device));
    std::unique_ptr<zv::mapi::DeviceStore> store;
    ASSERT_EQ(zv::mapi::DeviceStore::Open(zv::mapi::MapiEnvironment{device, nullptr, {}}, &store), zv::S_OK);
    zv::mapi::StoredMessage text;
    text.senderName = text.senderAddress = QStringLiteral("+15550123");
    text.subject = QStringLiteral("hello");
    text.deliveryTime = text.modificationTime = 133000000000000000;  // in 2022
    text.msgStatus = zv::mapi::MSGSTATUS_SMS;
    text.messageClass = QStringLiteral("IPM.SMStext");
    ASSERT_EQ(store->AddMessages(zv::mapi::ROLE_INBOX, {text}, nullptr), zv::S_OK);
}

// What a folder entry is, with its bytes (a link with its target), so any change shows.
QString EntryState(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return QStringLiteral("-> ") + entry.symLinkTarget();
    if (!entry.exists())
        return QStringLiteral("missing");
    const QString mode = QString::number(entry.permissions(), 16) + QLatin1Char(' ');
    return mode + (entry.isDir() ? QStringLiteral("dir") : QString::fromLatin1(zvtest::FileBytes(entry.filePath()).toHex()));
}

// Every entry of a folder with what it is.
QStringList FolderState(const QString &folder)
{
    QStringList state;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System))
        state << entry.fileName() + QLatin1Char(' ') + EntryState(entry);
    return state;
}

}  // namespace

// A device in use whose store went missing or blank says "OpenSession failed" and
// starts without messages, exactly as it does for missing contacts: it never starts on
// a new empty store that would hide what happened (nor makes one where a dangling link
// points). A link to a good store is followed and shows its messages.
TEST(DeviceFiles, StoreThatIsNotThereIsReportedNotReplaced)
{
    const struct {
        const char *name;                                                      // messages.db is
        std::function<void(const QString &store, const zvtest::TempDevice &)> make;  // makes that state
        bool opens;                                                            // the store opens
    } cases[] = {
        {"missing", [](const QString &, const zvtest::TempDevice &) {}, false},
        {"an empty file",
         [](const QString &p, const zvtest::TempDevice &) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false},
        {"a dangling link",
         [](const QString &p, const zvtest::TempDevice &d) {
             ASSERT_TRUE(QFile::link(d.FilePath(QStringLiteral("gone.db")), p));
         },
         false},
        {"a directory", [](const QString &p, const zvtest::TempDevice &) { ASSERT_TRUE(QDir().mkdir(p)); }, false},
        {"a link to a good store",
         [](const QString &p, const zvtest::TempDevice &d) {
             const zv::DeviceFolder other(d.FilePath(QStringLiteral("other")));
             MakeDeviceWithOneText(other);
             ASSERT_TRUE(QFile::link(other.StorePath(), p));
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice temp;
        const zv::DeviceFolder device(temp.FilePath(QStringLiteral("phone")));
        ASSERT_TRUE(zv::NewDevice::Create(device));
        const QString store = device.StorePath();
        ASSERT_TRUE(QFile::remove(store));
        c.make(store, temp);
        const QString before = EntryState(QFileInfo(store));
        {
            StartedProgram program(device);
            EXPECT_EQ(program.app.Window()->Parts().screens.State(), ScreenState::Main);
            EXPECT_EQ(program.Shown().contains(QStringLiteral("OpenSession failed")), !c.opens)
                << program.Shown().join('|').toStdString();
            EXPECT_EQ(program.Conversations(), c.opens ? 1 : 0);
        }
        EXPECT_EQ(EntryState(QFileInfo(store)), before);
        EXPECT_FALSE(QFileInfo::exists(temp.FilePath(QStringLiteral("gone.db"))));
    }
}

// A device that can only be read (copied from read-only media, or chmod -w) shows its
// messages with the options the user chose, says once that changes cannot be saved,
// refuses a send with that text, and leaves every byte of the folder as it was.
TEST(DeviceFiles, ReadOnlyDeviceShowsItsMessages)
{
    const QString readOnlyText = zv::LoadResourceString(zv::IDS_READ_ONLY_DEVICE);
    for (const bool files : {true, false}) {
        SCOPED_TRACE(files ? "folder and files read-only" : "folder read-only");
        zvtest::TempDevice temp;
        const zv::DeviceFolder device(temp.FilePath(QStringLiteral("phone")));
        MakeDeviceWithOneText(device);
        {
            zv::Registry registry(device.RegistryPath());
            zv::SettingsStore settings(registry);
            zv::Settings chosen;
            chosen.oneLine = 0;
            settings.SaveSettings(chosen);
        }
        zvtest::ReadOnlyFolder readOnly(device.Path(), files);
        if (!readOnly.Holds())
            GTEST_SKIP() << "this process can still write into a folder without write permission";
        const QStringList before = FolderState(device.Path());  // modes included
        {
            StartedProgram program(device);
            // Told once; no file is reported as failing (the empty Sent Items notice may come).
            const QStringList shown = program.Shown();
            EXPECT_EQ(shown.count(readOnlyText), 1) << shown.join('|').toStdString();
            for (const char *failure : {"OpenSession failed", "Pim.vol mounting failed", "StartAdvise failed"})
                EXPECT_FALSE(shown.contains(QString::fromLatin1(failure))) << failure;
            EXPECT_EQ(program.Conversations(), 1);
            EXPECT_EQ(program.app.Subsystems().Objects().settings.oneLine, 0u);
            program.boxes.Clear();
            zv::MessageSender *sender = program.app.Subsystems().Objects().store.Sender();
            ASSERT_NE(sender, nullptr);
            EXPECT_EQ(sender->SendTextMessage(nullptr, QString(), QStringLiteral("+15550123"), QStringLiteral("hi")),
                      zv::E_ACCESSDENIED);
            EXPECT_EQ(program.Shown(), QStringList{readOnlyText});
        }
        EXPECT_EQ(FolderState(device.Path()), before);
    }
}
