#pragma once
// The device folder: the one folder that holds all of a device's state
// (registry.db, messages.db, pim.vol, textinfo.dat). Two devices share nothing.
#include <QString>
#include <QStringList>

namespace zv {

class DeviceFolder {
public:
    /// Names of the files a device folder holds; every path to them is built from these.
    static constexpr const char *kRegistryFileName = "registry.db";
    static constexpr const char *kStoreFileName = "messages.db";
    static constexpr const char *kVolumeFileName = "pim.vol";
    static constexpr const char *kQuickTextFileName = "textinfo.dat";

    DeviceFolder() = default;
    explicit DeviceFolder(QString path);

    /// The folder from $ZORVANE_DEVICE, else `--device DIR` in `arguments`, else
    /// $XDG_DATA_HOME/zorvane-text (~/.local/share/zorvane-text).
    static DeviceFolder Resolve(const QStringList &arguments);

    /// Creates the folder (mode 0700) when missing; false when it cannot be made.
    bool Ensure() const;
    /// Absolute path of the folder.
    QString Path() const { return m_path; }
    /// Path of a file inside the folder.
    QString FilePath(const QString &name) const;
    /// Path of the registry, registry.db (whether or not it exists yet).
    QString RegistryPath() const;
    /// Path of the message store, messages.db.
    QString StorePath() const;
    /// Path of the contacts volume, pim.vol.
    QString VolumePath() const;
    /// A short stable name derived from the folder path, for per-device system objects
    /// (lock files, local sockets).
    QString ScopeName(const QString &object) const;

private:
    QString m_path;
};

/// Creates (or opens) a file with mode 0600 so that device files are private.
bool CreatePrivateFile(const QString &path);

}  // namespace zv
