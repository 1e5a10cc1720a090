#include "platform/registry/settingchangewatcher.h"

#include "platform/registry/registry.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace zv {

SettingChangeWatcher::SettingChangeWatcher(const DeviceFolder &device, Registry &registry, QObject *parent)
    : QObject(parent), m_registry(registry), m_device(device)
{
    m_lastCount = LastSettingChange(m_registry).count;
    m_watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watchFd < 0)
        return;
    // The folder only for files appearing (the journal comes and goes as SQLite
    // checkpoints it); writes are watched on the registry's own two files, so the
    // store's many writes to messages.db never wake us.
    if (inotify_add_watch(m_watchFd, QFile::encodeName(device.Path()).constData(), IN_CREATE | IN_MOVED_TO) < 0) {
        close(m_watchFd);
        m_watchFd = -1;
        return;
    }
    WatchRegistryFiles();
    m_notifier = std::make_unique<QSocketNotifier>(m_watchFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SettingChangeWatcher::OnReadable);
}

void SettingChangeWatcher::WatchRegistryFiles()
{
    for (const QString &path : {m_device.RegistryPath(), m_device.RegistryPath() + QLatin1String("-wal")}) {
        // A file that is not there yet is watched once the folder reports it.
        inotify_add_watch(m_watchFd, QFile::encodeName(path).constData(),
                          IN_MODIFY | IN_CLOSE_WRITE);
    }
}

SettingChangeWatcher::~SettingChangeWatcher()
{
    m_notifier.reset();
    if (m_watchFd >= 0)
        close(m_watchFd);
}

void SettingChangeWatcher::OnReadable()
{
    char buffer[4096] __attribute__((aligned(alignof(inotify_event))));
    bool registryTouched = false;
    ssize_t n;
    while ((n = read(m_watchFd, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // A write to a watched file has no name; a file appearing in the folder has one.
            if (event->len == 0 || QByteArray(event->name).startsWith(DeviceFolder::kRegistryFileName))
                registryTouched = true;
            p += sizeof(inotify_event) + event->len;
        }
    }
    if (!registryTouched)
        return;
    WatchRegistryFiles();
    Check();
}

void SettingChangeWatcher::Check()
{
    const SettingChangeNotice notice = LastSettingChange(m_registry);
    if (notice.count == m_lastCount)
        return;
    m_lastCount = notice.count;
    emit settingChanged(notice);
}

}  // namespace zv
