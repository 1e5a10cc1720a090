#pragma once
// Noticing, while the program runs, that another process (the contacts sync, an
// import) changed the contacts volume.
//
// The volume and its write-ahead log are watched (inotify, through
// QFileSystemWatcher), and so is the device folder, for the log coming and going and
// the volume being replaced. A burst of writes is taken as one change: the wake waits
// until the files were quiet for a moment, then reads the volume's contacts counter
// (store/snapshotstamps.h) and reports only when it moved, so the program's own reads
// and changes to other tables wake nothing. Everything runs on the thread that made the
// watcher (the user-interface thread).
#include <QBasicTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include <sys/types.h>

namespace zv {

class ContactsWatcher : public QObject {
public:
    /// How long the volume must be quiet before its counter is read (ms).
    static constexpr int kQuietDelayMs = 150;

    /// Watches the volume at `volumePath`, taking its counter as it is now as the
    /// contacts' state already read; `changed` runs after each later move of the
    /// counter. A missing volume is watched for once it appears (its folder is).
    ContactsWatcher(const QString &volumePath, std::function<void()> changed);

    /// The counter as last read (empty: the volume is missing or keeps none).
    const QString &Stamp() const { return m_stamp; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Identity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };
    struct FileState {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        time_t seconds = 0;
        long nanoseconds = 0;  // of the last change of the contents
        friend bool operator==(const FileState &, const FileState &) = default;
    };
    Identity VolumeIdentity() const;
    /// The volume's and its log's state, in that order.
    std::vector<FileState> FileStates() const;
    void Watch();
    void Wake();

    QString m_volumePath;
    std::function<void()> m_changed;
    QFileSystemWatcher m_files;  // the volume, its log and their folder
    QBasicTimer m_quiet;         // restarted by every wake; its end reads the counter
    QString m_stamp;             // the counter and generation last read
    Identity m_identity;         // the volume file the counter was last read from
    std::vector<FileState> m_readFiles;  // the files as the last read left them
};

}  // namespace zv
