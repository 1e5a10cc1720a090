#pragma once
// Watches a device's registry for setting-change broadcasts (settingchange.h) made by
// any process: inotify wakes it when registry.db or its journal is written (or
// appears in the device folder), and it reads the broadcast counter then. Runs on the thread it was made
// on (a socket notifier in that thread's event loop).
#include "platform/core/devicefolder.h"
#include "platform/registry/settingchange.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace zv {

class Registry;

class SettingChangeWatcher : public QObject {
    Q_OBJECT
public:
    /// Starts watching `device`, whose registry is `registry` (it must outlive this).
    /// When inotify is not available nothing is ever reported.
    SettingChangeWatcher(const DeviceFolder &device, Registry &registry, QObject *parent = nullptr);
    ~SettingChangeWatcher() override;

    /// Reads the counter now and reports a broadcast sent since the last look.
    void Check();

signals:
    /// A broadcast was sent (several close together may be reported once, with the last).
    void settingChanged(const zv::SettingChangeNotice &notice);

private:
    void OnReadable();
    void WatchRegistryFiles();

    Registry &m_registry;                        // read at each wake-up
    DeviceFolder m_device;                       // where registry.db lives
    int m_watchFd = -1;                          // inotify on the device folder
    std::unique_ptr<QSocketNotifier> m_notifier; // wakes us when m_watchFd is readable
    uint32_t m_lastCount = 0;                    // the counter at the last look
};

}  // namespace zv
