#include "platform/mapi/advisehub.h"

#include "platform/core/devicedatabase.h"
#include "platform/mapi/storedatabase.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zv::mapi {

namespace {

struct Connection {
    uint32_t number = 0;          // the connection number answered by Advise
    int64_t storeId = 0;          // the store the sink listens to
    QByteArray entryFilter;       // empty: the whole store
    uint32_t eventMask = 0;       // fnev* bits wanted
    IMapiAdviseSink *sink = nullptr;  // counted reference held by the hub
    int64_t fromSeq = 0;          // only reports after this one
};

struct Change {
    int64_t seq = 0;              // report number
    int64_t storeId = 0;          // store the change happened in
    Notification notification;    // the report as handed to sinks
};

}  // namespace

struct AdviseHub::State {
    QString databasePath;          // messages.db
    std::mutex lock;               // guards the fields below
    std::vector<Connection> connections;
    uint32_t nextConnection = 1;
    int64_t lastSeq = 0;           // newest report already delivered
    std::atomic<bool> stop{false};
    int wakeFd = -1;               // eventfd: Poke and stop
    int watchFd = -1;              // inotify on the device folder
    std::unique_ptr<DeviceDatabase> db;  // the thread's own connection

    ~State()
    {
        for (Connection &c : connections)
            c.sink->Release();
        if (wakeFd >= 0)
            ::close(wakeFd);
        if (watchFd >= 0)
            ::close(watchFd);
    }
};

static bool ReadChanges(DeviceDatabase &db, int64_t after, std::vector<Change> *out)
{
    SqlStatement q = db.Prepare("SELECT seq, store_id, event, object_type, entry, parent, old_parent"
                                " FROM changes WHERE seq > ? ORDER BY seq");
    q.Bind(1, after);
    bool ok = true;
    while (q.Next(&ok)) {
        Change c;
        c.seq = q.Int(0);
        c.storeId = q.Int(1);
        c.notification.ulEventType = static_cast<uint32_t>(q.Int(2));
        c.notification.ulObjType = static_cast<uint32_t>(q.Int(3));
        c.notification.entryId = q.Blob(4);
        c.notification.parentId = q.Blob(5);
        c.notification.oldParentId = q.Blob(6);
        if (!c.notification.oldParentId.isEmpty())
            c.notification.oldId = c.notification.entryId;
        out->push_back(std::move(c));
    }
    return ok;
}

static bool Matches(const Connection &c, const Change &change)
{
    if (c.storeId != change.storeId || change.seq <= c.fromSeq
        || (c.eventMask & change.notification.ulEventType) == 0)
        return false;
    if (c.entryFilter.isEmpty())
        return true;
    const Notification &n = change.notification;
    return n.entryId == c.entryFilter || n.parentId == c.entryFilter || n.oldParentId == c.entryFilter;
}

static void Deliver(AdviseHub::State &state, DeviceDatabase &db)
{
    std::vector<Change> changes;
    int64_t after;
    {
        std::lock_guard guard(state.lock);
        after = state.lastSeq;
    }
    if (!ReadChanges(db, after, &changes))
        return;
    for (const Change &change : changes) {
        if (state.stop)
            return;
        std::vector<IMapiAdviseSink *> sinks;
        {
            std::lock_guard guard(state.lock);
            state.lastSeq = change.seq;
            for (const Connection &c : state.connections) {
                if (Matches(c, change)) {
                    c.sink->AddRef();
                    sinks.push_back(c.sink);
                }
            }
        }
        for (IMapiAdviseSink *sink : sinks) {
            sink->OnNotify(1, &change.notification);
            sink->Release();
        }
    }
}

static void Run(std::shared_ptr<AdviseHub::State> state)
{
    if (!state->db)
        return;
    DeviceDatabase &db = *state->db;
    const int watchFd = state->watchFd;
    const QByteArray base = QFile::encodeName(QFileInfo(state->databasePath).fileName());
    static constexpr int kRechecks[] = {10, 60};  // ms after a wake-up, see the notes
    int recheck = 0;  // index into kRechecks; 2: none due. Look once at start: changes
                      // may have come between Advise and this thread's first poll.
    char buffer[4096] __attribute__((aligned(alignof(inotify_event))));
    while (!state->stop) {
        pollfd fds[2] = {{state->wakeFd, POLLIN, 0}, {watchFd, POLLIN, 0}};
        const int timeout = recheck < 2 ? kRechecks[recheck] : -1;
        const int ready = ::poll(fds, watchFd >= 0 ? 2 : 1, timeout);
        if (state->stop)
            break;
        bool relevant = false;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            uint64_t count;
            if (::read(state->wakeFd, &count, sizeof count) < 0) { /* nothing to drain */ }
            relevant = true;
        }
        if (ready > 0 && watchFd >= 0 && (fds[1].revents & POLLIN)) {
            ssize_t n;
            while ((n = ::read(watchFd, buffer, sizeof buffer)) > 0) {
                for (char *p = buffer; p < buffer + n;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(p);
                    if (event->len > 0 && QByteArray(event->name).startsWith(base))
                        relevant = true;
                    p += sizeof(inotify_event) + event->len;
                }
            }
        }
        if (relevant)
            recheck = 0;
        else if (ready == 0)
            ++recheck;  // a timed look
        else
            continue;
        Deliver(*state, db);
    }
}

AdviseHub::AdviseHub(QString databasePath, int64_t startSeq)
    : m_state(std::make_shared<State>())
{
    m_state->databasePath = std::move(databasePath);
    m_state->lastSeq = startSeq;
    m_state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The watch and the connection exist before Advise answers, so no change committed
    // after it can slip past unseen.
    const QFileInfo info(m_state->databasePath);
    m_state->watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_state->watchFd >= 0)
        inotify_add_watch(m_state->watchFd, QFile::encodeName(info.absolutePath()).constData(),
                          IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO);
    // Without a connection the thread delivers nothing, as when the file is gone.
    DeviceDatabase::Open(m_state->databasePath, StoreDatabaseKind(), DeviceDatabase::Mode::Existing,
                         &m_state->db);
    m_thread = std::thread(Run, m_state);
}

AdviseHub::~AdviseHub()
{
    m_state->stop = true;
    Poke();
    if (std::this_thread::get_id() == m_thread.get_id())
        m_thread.detach();
    else
        m_thread.join();
}

uint32_t AdviseHub::Advise(int64_t storeId, const QByteArray &entryFilter, uint32_t eventMask,
                           IMapiAdviseSink *sink, int64_t fromSeq)
{
    std::lock_guard guard(m_state->lock);
    sink->AddRef();
    Connection c;
    c.number = m_state->nextConnection++;
    c.storeId = storeId;
    c.entryFilter = entryFilter;
    c.eventMask = eventMask;
    c.sink = sink;
    c.fromSeq = fromSeq;
    m_state->connections.push_back(c);
    return c.number;
}

Result AdviseHub::Unadvise(uint32_t connection)
{
    IMapiAdviseSink *sink = nullptr;
    {
        std::lock_guard guard(m_state->lock);
        for (auto it = m_state->connections.begin(); it != m_state->connections.end(); ++it) {
            if (it->number == connection) {
                sink = it->sink;
                m_state->connections.erase(it);
                break;
            }
        }
    }
    if (!sink)
        return MAPI_E_NOT_FOUND;
    sink->Release();
    return S_OK;
}

void AdviseHub::Poke()
{
    const uint64_t one = 1;
    if (m_state->wakeFd >= 0 && ::write(m_state->wakeFd, &one, sizeof one) < 0) {
        // the counter is full: the thread is already due to wake
    }
}

}  // namespace zv::mapi
