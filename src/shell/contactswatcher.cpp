#include "shell/contactswatcher.h"

#include "store/snapshotstamps.h"

#include <QFile>
#include <QFileInfo>
#include <QTimerEvent>
#include <utility>

#include <sys/stat.h>

namespace zv {

ContactsWatcher::ContactsWatcher(const QString &volumePath, std::function<void()> changed)
    : m_volumePath(volumePath), m_changed(std::move(changed)), m_stamp(ContactsStamp(volumePath))
{
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, [this] { Wake(); });
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Reading the counter may itself create and remove the log when nobody else
        // holds the volume open; only a volume that came, went or was replaced counts.
        Watch();
        if (VolumeIdentity() != m_identity)
            Wake();
    });
    m_identity = VolumeIdentity();
    Watch();
}

ContactsWatcher::Identity ContactsWatcher::VolumeIdentity() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_volumePath).constData(), &st) != 0)
        return Identity{};
    return Identity{true, st.st_dev, st.st_ino};
}

void ContactsWatcher::Watch()
{
    // A file that was removed or replaced drops out of the watch; adding it again is
    // harmless when it is still watched, and a file not there yet is left to the folder.
    QStringList paths{QFileInfo(m_volumePath).absolutePath()};
    for (const QString &path : {m_volumePath, m_volumePath + QStringLiteral("-wal")}) {
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    QStringList missing;
    for (const QString &path : paths) {
        if (!m_files.files().contains(path) && !m_files.directories().contains(path))
            missing.append(path);
    }
    if (!missing.isEmpty())
        m_files.addPaths(missing);
}

std::vector<ContactsWatcher::FileState> ContactsWatcher::FileStates() const
{
    std::vector<FileState> states;
    for (const QString &path : {m_volumePath, m_volumePath + QStringLiteral("-wal")}) {
        struct stat st {};
        FileState state;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            state = FileState{true, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        states.push_back(state);
    }
    return states;
}

void ContactsWatcher::Wake() { m_quiet.start(kQuietDelayMs, this); }

void ContactsWatcher::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_quiet.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_quiet.stop();
    Watch();
    m_identity = VolumeIdentity();
    // Reading the counter touches the log itself, which wakes the watch once more;
    // files unchanged since the last read are not read again.
    const std::vector<FileState> files = FileStates();
    if (files == m_readFiles)
        return;
    QString stamp = ContactsStamp(m_volumePath);
    m_readFiles = FileStates();
    if (stamp == m_stamp)
        return;
    m_stamp = std::move(stamp);
    if (m_changed)
        m_changed();
}

}  // namespace zv
