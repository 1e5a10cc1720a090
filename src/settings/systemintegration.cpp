#include "settings/systemintegration.h"

#include "platform/registry/registry.h"

namespace zv {

bool ShortcutPointsHere(Registry &registry)
{
    RegKey key;
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kShortcutKeyPath), &key)))
        return false;
    QString command;
    if (Failed(registry.QueryString(key, QStringLiteral("1"), 510, &command)))
        return false;
    return command.contains(QLatin1String("zorvanetext.exe")) ||
           command.contains(QLatin1String("Zorvane"));
}

bool SentNoticeOn(Registry &registry)
{
    RegKey key;
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kSentNoticeKeyPath), &key)))
        return true;
    uint32_t value = 0;
    const bool read = Succeeded(registry.QueryDword(key, QStringLiteral("SMSNoSentMsg"), &value));
    return !(read && value == 1);
}

}  // namespace zv
