/*
 * Follows a folder of vCard files through one inotify descriptor that holds two watches. One watch
 * is on the folder, for files written, moved or deleted. The other is on its parent, for the
 * folder appearing under its name. OnReadable drains the events into m_dirty or m_rescan and
 * restarts the single-shot settle timer. When events have been quiet for kSettleMs, that timer
 * runs either CatchUp, which rereads every file into one complete batch and rebuilds m_files, or
 * ReadDirtyFiles, which rereads only the changed names and compares identifiers with m_files to
 * find removals. While the parent is missing too, the retry timer polls for it.
 */
#include "vcardfoldersource.h"

#include "vcardreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <sys/inotify.h>
#include <unistd.h>

namespace zvdev {
namespace {

// How long a burst of events may go quiet before it is read: an editor's atomic
// rename or a move is two events, and a tool writing many files writes them together.
constexpr int kSettleMs = 50;
// How often a folder whose parent is missing too is looked for.
constexpr int kRetryMs = 2000;

// IN_ONLYDIR makes the watch fail unless the path is a directory. IN_MOVED_FROM and IN_DELETE
// carry the file's name, so a file that is gone is reread, reads as empty and its contacts are
// removed.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR;
// Only entries appearing matter here: they are how the folder's creation, or its move into place
// under the watched name, is seen.
constexpr uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

// A file of the address book: a `.vcf` name that is not hidden (editors keep their
// temporary and backup copies under names starting with a dot or ending otherwise).
bool IsCardFile(const QString &name)
{
    // The match is case-insensitive, so "A.VCF" counts, while ".a.vcf" does not.
    return name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) && !name.startsWith(QLatin1Char('.'));
}

}  // namespace

// Cleaning strips a trailing slash, so QFileInfo(m_folder).fileName() and absolutePath() give the
// folder's own name and its parent even for "cards/".
VcardFolderSource::VcardFolderSource(const QString &folder, BatchSink batches, NoticeSink notices, QObject *parent)
    : QObject(parent),
      m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      m_batches(std::move(batches)),
      m_notices(std::move(notices)),
      m_settle(std::make_unique<QTimer>()),
      m_retry(std::make_unique<QTimer>())
{
    // Every start() in OnReadable restarts the countdown, so the timer fires only after events
    // stop for kSettleMs.
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle.get(), &QTimer::timeout, this, [this] {
        // A rescan (queue overflow or the folder reappearing) makes the dirty list pointless,
        // since CatchUp rereads every file. If the folder watch is gone by then, nothing is read,
        // and the contacts stay as FolderGone left them.
        if (m_rescan || m_folderWatch < 0) {
            m_rescan = false;
            m_dirty.clear();
            if (m_folderWatch >= 0)
                CatchUp();
            return;
        }
        ReadDirtyFiles();
    });
    m_retry->setInterval(kRetryMs);
    // Fires every kRetryMs while the parent is missing. Once the parent can be watched, polling
    // stops and the folder is tried; if the folder is still absent, the parent watch reports its
    // later creation.
    connect(m_retry.get(), &QTimer::timeout, this, [this] {
        WatchParent();
        if (m_parentWatch < 0)
            return;
        m_retry->stop();
        WatchFolder();
        if (m_folderWatch >= 0)
            CatchUp();
    });
}

VcardFolderSource::~VcardFolderSource()
{
    // The notifier goes before the descriptor it listens on is closed.
    m_notifier.reset();
    if (m_inotify >= 0)
        ::close(m_inotify);
}

bool VcardFolderSource::Start()
{
    // Nonblocking, so OnReadable can read until read() fails instead of blocking.
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &VcardFolderSource::OnReadable);
        // Watch before reading, so that nothing written meanwhile slips between.
        WatchParent();
        WatchFolder();
        // Without a parent watch, the folder's creation could never be reported, so polling
        // begins.
        if (m_parentWatch < 0)
            m_retry->start();
    }
    // Runs even without inotify, so the caller always gets a catch-up; a folder missing at this
    // point is reported through FolderGone.
    CatchUp();
    return m_inotify >= 0;
}

void VcardFolderSource::WatchParent()
{
    // Does nothing when already watching, so Start and the retry timer can both call it.
    if (m_inotify < 0 || m_parentWatch >= 0)
        return;
    const QString parent = QFileInfo(m_folder).absolutePath();
    m_parentWatch = inotify_add_watch(m_inotify, QFile::encodeName(parent).constData(), kParentEvents);
}

void VcardFolderSource::WatchFolder()
{
    if (m_inotify < 0 || m_folderWatch >= 0)
        return;
    m_folderWatch = inotify_add_watch(m_inotify, QFile::encodeName(m_folder).constData(), kFolderEvents);
}

// After the watch is dropped, m_folderWatch is -1, so the IN_IGNORED the kernel sends for it
// matches no watch in OnReadable and is passed over.
void VcardFolderSource::FolderGone()
{
    if (m_folderWatch >= 0 && m_inotify >= 0)
        inotify_rm_watch(m_inotify, m_folderWatch);
    m_folderWatch = -1;
    // m_saidGone limits the notice to once per disappearance, and CatchUp clears it. m_files is
    // left untouched, so no removals go out.
    if (!m_saidGone)
        m_notices(QStringLiteral("folder %1 is not there; its contacts stay until it is back").arg(m_folder));
    m_saidGone = true;
}

void VcardFolderSource::OnReadable()
{
    const QString folderName = QFileInfo(m_folder).fileName();
    // Aligned so that each inotify_event can be read in place through a cast.
    char buffer[8192] __attribute__((aligned(alignof(inotify_event))));
    for (;;) {
        // Loops until the nonblocking read returns nothing, so one activation drains every queued
        // event.
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (const char *p = buffer; p < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // Each record is the fixed header plus len bytes of NUL-padded name.
            p += sizeof(inotify_event) + event->len;
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            // Events were lost, so which files changed is unknown; only a full reread is correct.
            if (event->mask & IN_Q_OVERFLOW) {
                m_rescan = true;
            } else if (event->wd == m_folderWatch && m_folderWatch >= 0) {
                // IN_IGNORED comes when the kernel drops the watch, for instance after the folder
                // is deleted.
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    FolderGone();
                else if (IsCardFile(name))
                    m_dirty.insert(name);
            } else if (event->wd == m_parentWatch && m_parentWatch >= 0) {
                // The parent itself is gone, so the retry timer looks for it again.
                if (event->mask & IN_IGNORED) {
                    m_parentWatch = -1;
                    m_retry->start();
                } else if ((event->mask & IN_ISDIR) && name == folderName) {
                    WatchFolder();
                    m_rescan = m_folderWatch >= 0;
                }
            }
        }
    }
    // Restarting on every wake-up that brought work is what delays reading until the burst is
    // over.
    if (m_rescan || !m_dirty.isEmpty())
        m_settle->start();
}

void VcardFolderSource::CatchUp()
{
    const QFileInfo info(m_folder);
    // Execute permission is needed to open the files inside, so without it the folder counts as
    // gone.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        FolderGone();
        return;
    }
    WatchFolder();
    if (m_saidGone)
        m_notices(QStringLiteral("folder %1 is back").arg(m_folder));
    m_saidGone = false;
    zv::ContactSourceBatch batch;
    batch.complete = true;
    // batch.complete is set, and m_files is rebuilt from nothing to match it.
    m_files.clear();
    // Sorted by name, so the batch order is the same from run to run.
    const QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!IsCardFile(name))
            continue;
        // The catch-up keeps nothing from before, so a file's problems are only reported here, not
        // bridged as in ReadDirtyFiles.
        bool clean = true;
        m_files[name] = ReadFile(name, batch.current, clean);
    }
    m_batches(batch);
}

void VcardFolderSource::ReadDirtyFiles()
{
    zv::ContactSourceBatch batch;
    // Collects every identifier the changed files held before; any of them that no file holds
    // afterwards goes out as removed.
    QSet<QString> before;
    for (const QString &name : std::as_const(m_dirty)) {
        const auto known = m_files.find(name);
        const QStringList old = known == m_files.end() ? QStringList() : known->second;
        for (const QString &uid : old)
            before.insert(uid);
        bool clean = true;
        QStringList uids = ReadFile(name, batch.current, clean);
        // A file read with problems (half written, or broken by hand) keeps the
        // contacts it had until it reads cleanly.
        if (!clean) {
            for (const QString &uid : old) {
                if (!uids.contains(uid))
                    uids << uid;
            }
        }
        // A file that vanished or holds no cards is forgotten, so a later file with that name
        // starts fresh.
        if (uids.isEmpty())
            m_files.erase(name);
        else
            m_files[name] = uids;
    }
    m_dirty.clear();
    // An identifier is removed only if no file holds it now. Example: a.vcf held {u1} and u1 moves
    // to a new b.vcf in one burst; before={u1} and present={u1}, so u1 goes out as current and
    // nothing is removed.
    QSet<QString> present;
    for (const auto &[name, uids] : m_files) {
        for (const QString &uid : uids)
            present.insert(uid);
    }
    for (const QString &uid : std::as_const(before)) {
        if (!present.contains(uid))
            batch.removed << uid;
    }
    // A burst that changed nothing readable, such as an unknown file deleted, sends no batch.
    if (!batch.current.empty() || !batch.removed.isEmpty())
        m_batches(batch);
}

QStringList VcardFolderSource::ReadFile(const QString &name, std::vector<zv::SourcedContact> &contacts, bool &clean)
{
    QStringList uids;
    const QString path = m_folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // A file deleted or moved away before it is read gives no identifiers and stays clean, so its
    // contacts go.
    if (!info.exists())
        return uids;
    if (!info.isFile()) {
        m_notices(QStringLiteral("%1: skipped: not a regular file").arg(path));
        clean = false;
        return uids;
    }
    if (info.size() > kMaxFileBytes) {
        m_notices(QStringLiteral("%1: skipped: larger than %2 MiB").arg(path).arg(kMaxFileBytes / (1024 * 1024)));
        clean = false;
        return uids;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_notices(QStringLiteral("%1: skipped: %2").arg(path, file.errorString()));
        clean = false;
        return uids;
    }
    // The read is capped at kMaxFileBytes + 1 bytes even if the file grew after the size check.
    const VcardFile cards = ReadVcards(file.read(kMaxFileBytes + 1));
    for (const VcardProblem &problem : cards.problems)
        m_notices(QStringLiteral("%1:%2: %3").arg(path).arg(problem.line).arg(problem.reason));
    if (!cards.problems.empty())
        clean = false;
    // An empty file is a book with no cards and reads cleanly. A non-empty file with neither cards
    // nor problems is not vCard.
    if (cards.contacts.empty() && cards.problems.empty() && info.size() > 0) {
        m_notices(QStringLiteral("%1: skipped: no vCard in it").arg(path));
        clean = false;
    }
    int index = 0;
    for (const VcardContact &card : cards.contacts) {
        for (const QString &note : card.notes)
            m_notices(QStringLiteral("%1: %2").arg(path, note));
        // Cards without a UID are numbered among the readable cards only; the third readable card
        // of work.vcf is "work.vcf#2". Adding or dropping an earlier card shifts the later ones'
        // identifiers.
        const QString uid = card.uid.isEmpty() ? QStringLiteral("%1#%2").arg(name).arg(index) : card.uid;
        ++index;
        contacts.push_back({uid, card.record});
        uids << uid;
    }
    return uids;
}

}  // namespace zvdev
