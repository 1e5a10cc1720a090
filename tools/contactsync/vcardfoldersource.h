#pragma once
// A folder of vCard files as a synchronised address book: every `.vcf` file in it (one
// or more cards each; names starting with a dot are an editor's and are passed over)
// is a contact source. Start reads the whole folder into one complete batch (the
// catch-up); inotify then reports what changed and each change goes out as a batch of
// the files concerned, shortly after the burst of events that made it, so that an
// atomic rename or a move between two names is one batch.
//
// A card's identifier is its UID, else "NAME#N": the file's name and the card's place
// among the file's readable cards. A card that cannot be read is skipped with one line
// naming the file and the reason; while the folder is followed, a file that reads with
// problems keeps the contacts it had. A folder that disappears keeps its contacts
// (said once) and is read again in full when it comes back. Runs on the thread it was
// made on (a socket notifier in that thread's event loop).
#include "platform/pim/contactsourcewriter.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace zvdev {

class VcardFolderSource : public QObject {
    Q_OBJECT
public:
    using BatchSink = std::function<void(const zv::ContactSourceBatch &batch)>;
    using NoticeSink = std::function<void(const QString &line)>;

    /// The largest file read; a larger one is skipped with a line.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    /// Follows `folder` (made absolute); `batches` gets every batch, `notices` every
    /// line for the user. Nothing happens before Start.
    VcardFolderSource(const QString &folder, BatchSink batches, NoticeSink notices, QObject *parent = nullptr);
    ~VcardFolderSource() override;

    /// Starts watching and hands the catch-up batch; a missing folder is said once and
    /// waited for. False when inotify cannot be used (the catch-up is still handed).
    bool Start();
    /// True while the folder exists and is watched.
    bool Watching() const { return m_folderWatch >= 0; }

private:
    void OnReadable();
    void WatchParent();
    void WatchFolder();
    void FolderGone();
    void CatchUp();
    void ReadDirtyFiles();
    /// Reads one file into `contacts` and answers its identifiers; `clean` is false
    /// when a card or the file could not be read.
    QStringList ReadFile(const QString &name, std::vector<zv::SourcedContact> &contacts, bool &clean);

    QString m_folder;                              // absolute path of the folder
    BatchSink m_batches;                           // where batches go
    NoticeSink m_notices;                          // where lines for the user go
    int m_inotify = -1;                            // the inotify descriptor
    int m_folderWatch = -1;                        // its watch on the folder, or -1
    int m_parentWatch = -1;                        // its watch on the folder's parent, or -1
    std::unique_ptr<QSocketNotifier> m_notifier;   // wakes us when m_inotify is readable
    std::unique_ptr<QTimer> m_settle;              // ends a burst of events
    std::unique_ptr<QTimer> m_retry;               // looks again for a missing parent
    QSet<QString> m_dirty;                         // file names changed in the burst
    bool m_rescan = false;                         // the burst asks for a full read
    bool m_saidGone = false;                       // "gone" was said since it was last seen
    std::map<QString, QStringList> m_files;        // identifiers each file gave, by name
};

}  // namespace zvdev
