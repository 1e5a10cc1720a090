// zvdevice on a folder that is not a device: only `init` makes one. Any other command
// that left a file there would turn the folder into what looks like a device in use
// with its other files missing, which the program then reports as damaged.
#include "platform/registry/registry.h"
#include "tempdevice.h"
#include "zvdevicerun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The folder's entries, or "missing".
QStringList Entries(const QString &folder)
{
    if (!QDir(folder).exists())
        return {QStringLiteral("missing")};
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

}  // namespace

// Each store and messaging command says the folder is not a device, answers 1 and
// leaves the folder as it was (a missing one stays missing); a device in use whose
// store is gone is told that the store cannot be opened, and no store is made.
TEST(NonDevice, CommandsRefuseAndWriteNothing)
{
    const QStringList commands[] = {
        {"deliver", "--from", "+15550123", "hello"},
        {"list"},
        {"import-sms-backup", "backup.xml"},
        {"messaging", "--once"},
        {"messaging"},
        {"outbox"},
        {"set-own-number", "+15550100"},
        {"modem", "--status"},
    };
    const struct {
        const char *name;        // the folder
        bool make;               // it exists
        const char *file;        // a file in it beforehand; null for none
        const char *error;       // what the command says; null: its own failure
    } folders[] = {
        {"missing folder", false, nullptr, "is not a device (run 'zvdevice init' first)"},
        {"empty folder", true, nullptr, "is not a device (run 'zvdevice init' first)"},
        {"folder of other files", true, "notes.txt", "is not a device (run 'zvdevice init' first)"},
        {"device without its store", true, "registry.db", nullptr},
    };
    for (const auto &f : folders) {
        for (const QStringList &command : commands) {
            // On a device in use the bridge and the endless runner would start working.
            if (!f.error && (command.first() == QLatin1String("modem") || command == QStringList{"messaging"}))
                continue;
            SCOPED_TRACE(std::string(f.name) + ": " + command.join(QLatin1Char(' ')).toStdString());
            zvtest::TempDevice temp;
            const zv::DeviceFolder device(temp.Device().Path() + QStringLiteral("/phone"));
            if (f.make) {
                ASSERT_TRUE(QDir().mkpath(device.Path()));
            }
            if (f.file && QLatin1String(f.file) == QLatin1String("registry.db")) {
                zv::Registry registry(device.RegistryPath());
            } else if (f.file) {
                QFile other(device.FilePath(QString::fromLatin1(f.file)));
                ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            }
            const QStringList before = Entries(device.Path());
            const zvtest::ToolRun run = zvtest::RunZvdevice(device, command);
            EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
            QStringList after = Entries(device.Path());
            if (f.error) {
                EXPECT_TRUE(run.err.contains(QString::fromLatin1(f.error))) << qPrintable(run.err);
            } else {
                after.removeAll(QStringLiteral("messaging.lock"));  // a device's runner lock, harmless
            }
            EXPECT_EQ(after, before);
        }
    }
}
