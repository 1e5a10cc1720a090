#include "platform/device/newdevice.h"

#include "platform/mapi/mapifunctions.h"
#include "platform/pim/pimvolume.h"
#include "tempdevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

int Mode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A first start on a new phone finds its store and contacts: a missing or empty folder
// becomes a private empty device; a folder with any device file is a device in use
// whose missing or damaged files must keep showing their own failures, so it is left
// exactly as it is.
TEST(NewDevice, MadeOnlyWhereNoDeviceFileIs)
{
    const struct {
        const char *name;
        bool makeFolder;
        QStringList present;  // files there before
        bool isNew;
    } cases[] = {
        {"missing folder", false, {}, true},
        {"empty folder", true, {}, true},
        {"unrelated file only", true, {"notes.txt"}, true},
        {"registry only", true, {"registry.db"}, false},
        {"quick texts only", true, {"textinfo.dat"}, false},
        {"store without contacts", true, {"messages.db"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice temp;
        const zv::DeviceFolder device(temp.Device().Path() + QStringLiteral("/phone"));
        if (c.makeFolder) {
            ASSERT_TRUE(QDir().mkpath(device.Path()));
        }
        for (const QString &name : c.present) {
            QFile file(device.FilePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(zv::NewDevice::IsNew(device), c.isNew);
        QString error;
        EXPECT_TRUE(zv::NewDevice::CreateWhenNew(device, &error)) << error.toStdString();
        if (!c.isNew) {
            EXPECT_EQ(QDir(device.Path()).entryList(QDir::Files), c.present);  // nothing added
            continue;
        }
        EXPECT_EQ(Mode(device.Path()), 0700);
        for (const char *name : {"registry.db", "messages.db", "pim.vol"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Mode(device.FilePath(QString::fromLatin1(name))), 0600);
        }
        zv::mapi::MapiEnvironment env;
        env.device = device;
        zv::mapi::SmsAddress own;
        EXPECT_EQ(zv::mapi::SmsGetPhoneNumber(env, &own), zv::S_OK);
        EXPECT_FALSE(own.address.isEmpty());
        zv::PimVolume contacts;
        EXPECT_EQ(contacts.Mount(device.VolumePath()), zv::S_OK);
        EXPECT_FALSE(zv::NewDevice::IsNew(device));
    }
}

}  // namespace
