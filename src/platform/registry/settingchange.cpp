#include "platform/registry/settingchange.h"

#include "platform/registry/registry.h"

#include <unistd.h>

namespace zv {
namespace {

const QString kCountValue = QStringLiteral("SettingChangeCount");
const QString kParameterValue = QStringLiteral("SettingChangeParam");
const QString kSenderValue = QStringLiteral("SettingChangeSender");

}  // namespace

Result BroadcastSettingChange(Registry &registry, uint32_t parameter)
{
    RegKey key;
    Result r = registry.CreateKey(Hive::LocalMachine, QString::fromLatin1(kShellNoticeKeyPath), &key);
    if (Failed(r))
        return r;
    uint32_t count = 0;
    registry.QueryDword(key, kCountValue, &count);  // missing: the first broadcast
    // The parameter and the sender go first: a watcher woken by the counter's change
    // must find the new ones already there.
    if (Failed(r = registry.SetDword(key, kParameterValue, parameter)))
        return r;
    if (Failed(r = registry.SetDword(key, kSenderValue, uint32_t(getpid()))))
        return r;
    return registry.SetDword(key, kCountValue, count + 1);
}

SettingChangeNotice LastSettingChange(Registry &registry)
{
    SettingChangeNotice notice;
    RegKey key;
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kShellNoticeKeyPath), &key)))
        return notice;
    registry.QueryDword(key, kCountValue, &notice.count);
    registry.QueryDword(key, kParameterValue, &notice.parameter);
    registry.QueryDword(key, kSenderValue, &notice.sender);
    return notice;
}

}  // namespace zv
