#include "platform/registry/settingchangewatcher.h"

#include "platform/registry/registry.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace zv {

SettingChangeWatcher::SettingChangeWatcher(const DeviceFolder &device, Registry &registry, QObject *parent)
    : QObject(parent), m_registry(registry)
{
    m_lastCount = LastSettingChange(m_registry).count;
    m_watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watchFd < 0)
        return;
    // The folder, not the files: the journal comes and goes as SQLite checkpoints it.
    if (inotify_add_watch(m_watchFd, QFile::encodeName(device.Path()).constData(),
                          IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0) {
        close(m_watchFd);
        m_watchFd = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_watchFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SettingChangeWatcher::OnReadable);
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
            if (event->len > 0 && QByteArray(event->name).startsWith("registry.db"))
                registryTouched = true;
            p += sizeof(inotify_event) + event->len;
        }
    }
    if (registryTouched)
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
