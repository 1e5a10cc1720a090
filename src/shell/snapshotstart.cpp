/*
 * Shows the stored copy of the conversation list at start-up and keeps that copy up to date
 * afterwards. ShowStoredList fills the window's list from the copy and moves to Shown. While
 * Shown, actions that need the model are queued by Defer. OnLoadComplete swaps in the model's
 * rows, keeps the selection and writes the copy. From then on, ListChanged's debounce timer,
 * WriteNow and Write save the model's list again. The window pointer, the copy and the state are
 * shared by every method. NoteLoadStarting's stamp is the only value passed between threads, and
 * it is guarded by a mutex.
 */
#include "shell/snapshotstart.h"

#include "model/conversationsummary.h"
#include "model/modeltables.h"
#include "platform/core/devicefolder.h"
#include "render/conversationrowdelegate.h"
#include "render/conversationrows.h"
#include "resources/bitmaps.h"
#include "settings/settings.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/storeconnection.h"
#include "store/storesession.h"

#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QTimerEvent>
#include <cstdio>
#include <utility>

#ifndef ZV_PROGRAM_VERSION
#define ZV_PROGRAM_VERSION "unknown"
#endif

namespace zv {
namespace {

ConversationRowDelegate *RowPainter(QListView *list)
{
    return list ? dynamic_cast<ConversationRowDelegate *>(list->itemDelegate()) : nullptr;
}

// The options that decide the list's order; the ones that only change how a row is
// drawn apply to the stored values when it is drawn.
QString ListSettings(const Settings &settings)
{
    // The result becomes part of the stamps, so a copy written under a different sort order never
    // matches and is not shown.
    return QStringLiteral("SORTNEW=%1").arg(settings.sortNew);
}

}  // namespace

SnapshotStart::SnapshotStart(const DeviceFolder &device, const Settings &settings, ModelTables &model,
                             const StoreConnection &store)
    : m_device(device), m_settings(settings), m_model(model), m_store(store)
{
}

SnapshotStart::~SnapshotStart() = default;

void SnapshotStart::SetWindow(MainWindow *window) { m_window = window; }

void SnapshotStart::NoteContactsStamp()
{
    m_contactsStamp = ContactsStamp(m_device.FilePath(QStringLiteral("pim.vol")));
}

SnapshotStamps SnapshotStart::Stamps(const QString &messages) const
{
    SnapshotStamps stamps;
    stamps.messages = messages;
    stamps.contacts = m_contactsStamp;
    stamps.settings = ListSettings(m_settings);
    stamps.timeZone = TimeZoneStamp();
    stamps.program = ListSnapshot::ProgramStamp(QStringLiteral(ZV_PROGRAM_VERSION));
    return stamps;
}

// Without a copy the store's part is empty, and an empty stamp counts as unknown.
SnapshotStamps SnapshotStart::StampsNow() { return Stamps(m_copy ? m_copy->MessagesStampNow() : QString()); }

bool SnapshotStart::ShowStoredList()
{
    // The copy is opened even when it is not shown, so that later writes and stamp reads have
    // something to work on.
    m_copy = std::make_unique<ListSnapshot>(m_device.FilePath(QStringLiteral("messages.db")));
    MainWindow *window = m_window;
    QListView *list = window ? window->Parts().children.conversationList : nullptr;
    QStandardItemModel *rows = RowsOf(list);
    ConversationRowDelegate *painter = RowPainter(list);
    if (!rows || !painter || m_settings.initRun == 1)
        return false;  // the first run's completion has its own notice to give
    // Read returns nothing when any stamp differs from the stored ones, and the start then goes on
    // as usual.
    std::optional<StoredList> stored = m_copy->Read(StampsNow());
    if (!stored)
        return false;
    m_shown = std::move(*stored);
    m_startedWith = m_shown;
    // The painter is given a pointer to m_standIn, so m_standIn must stay filled for as long as
    // that pointer is set.
    m_standIn.Clear();
    for (const ConversationSummary &row : m_shown.rows)
        m_standIn.Append(ConversationForDrawing(row));
    painter->SetStandInRows(&m_standIn);
    // Updates are switched off so the list is not redrawn once for each appended row.
    list->setUpdatesEnabled(false);
    rows->clear();
    if (m_shown.rows.empty())
        AppendRow(*rows, ROW_EMPTY_LIST, 0);
    for (const ConversationSummary &row : m_shown.rows)
        AppendRow(*rows, row.contactId, row.numberIndex);
    if (!m_shown.rows.empty())
        SelectRow(*list, m_shown.selected >= 0 ? m_shown.selected : 0);
    list->setUpdatesEnabled(true);
    m_state = State::Shown;
    window->Parts().screens.ShowMainScreen();
    return true;
}

void SnapshotStart::NoteLoadStarting()
{
    // The stamp is read outside the lock, so the lock guards only the assignment that the
    // user-interface thread later reads.
    const QString stamp = m_copy ? m_copy->MessagesStampNow() : QString();
    std::lock_guard guard(m_loadStampLock);
    m_loadStamp = stamp;
}

void SnapshotStart::OnLoadComplete()
{
    // The state becomes Loaded even when no copy was shown, so from here on Defer refuses,
    // ListChanged writes and FillsHeldBack is false.
    const State was = std::exchange(m_state, State::Loaded);
    MainWindow *window = m_window;
    QListView *list = window ? window->Parts().children.conversationList : nullptr;
    if (was == State::Shown && list) {
        // The selected conversation, found again in the loaded list by its contact and
        // number; by its place when it is not there.
        const int selectedRow = SelectedRow(list);
        // The selected row is checked against the stored rows, so the empty-list row (index 0 of
        // an empty copy) is not treated as a conversation.
        const bool hadRow = selectedRow >= 0 && size_t(selectedRow) < m_shown.rows.size();
        const ConversationSummary selected = hadRow ? m_shown.rows[size_t(selectedRow)] : ConversationSummary();
        if (ConversationRowDelegate *painter = RowPainter(list))
            painter->SetStandInRows(nullptr);
        window->Parts().lists.FillConversationList();
        std::vector<ConversationSummary> loaded;
        {
            ModelLock guard(m_model.lock);
            loaded = SummariesOf(m_model.conversations);
        }
        m_lastDifferingRow = -1;
        const size_t common = std::min(loaded.size(), m_shown.rows.size());
        for (size_t i = 0; i < common && m_lastDifferingRow < 0; ++i) {
            if (!(loaded[i] == m_shown.rows[i]))
                m_lastDifferingRow = int(i);
        }
        // With equal prefixes but different lengths, the first extra row counts: 5 stored rows and
        // 6 loaded rows give row 5.
        if (m_lastDifferingRow < 0 && loaded.size() != m_shown.rows.size())
            m_lastDifferingRow = int(common);
        if (m_lastDifferingRow >= 0)
            std::fprintf(stderr,
                         "zorvanetext: the stored conversation list differed from the loaded one from row %d "
                         "(%zu rows stored, %zu loaded): a change was not stamped\n",
                         m_lastDifferingRow, m_shown.rows.size(), loaded.size());
        if (hadRow) {
            int row = -1;
            for (size_t i = 0; i < loaded.size() && row < 0; ++i) {
                if (loaded[i].contactId == selected.contactId && loaded[i].numberIndex == selected.numberIndex
                    && loaded[i].number == selected.number)
                    row = int(i);
            }
            if (row < 0)
                row = std::min(selectedRow, int(loaded.size()) - 1);
            if (row >= 0)
                SelectRow(*list, row);
        }
        m_standIn.Clear();
        m_shown = StoredList();
    }
    QString loadStamp;
    {
        std::lock_guard guard(m_loadStampLock);
        loadStamp = m_loadStamp;
    }
    // A load that could not read the stamp writes nothing (an empty stamp is "unknown").
    if (!loadStamp.isEmpty())
        Write(loadStamp);
}

void SnapshotStart::RunDeferred()
{
    if (m_loadingMark)
        m_loadingMark->hide();
    // An action may keep the event loop running (a box, a dialog): take them first.
    for (std::function<void()> &action : std::exchange(m_deferred, {}))
        action();
}

bool SnapshotStart::Defer(std::function<void()> action)
{
    if (m_state != State::Shown)
        return false;
    m_deferred.push_back(std::move(action));
    ShowLoadingMark();
    return true;
}

void SnapshotStart::ShowLoadingMark()
{
    MainWindow *window = m_window;
    if (!window)
        return;
    if (!m_loadingMark) {
        // The loading screen's indicator, small, at the bottom of the list the user
        // is looking at.
        m_loadingMark = new QLabel(&window->Parts().client);
        const QPixmap frames = LoadTransparentBitmap(IDB_LOAD_INDICATOR);
        if (!frames.isNull())
            m_loadingMark->setPixmap(frames.copy(0, 0, 66, 14));
        // Only the first 66 × 14 frame of the indicator strip is shown. The label passes clicks
        // through to the list and, as a child of the client area, is owned by it.
        m_loadingMark->resize(66, 14);
        m_loadingMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QSize client = window->Parts().client.size();
    // 33 is half of 66, so the mark is centred horizontally; its top is 20 pixels from the bottom,
    // which leaves 6 pixels under the 14-pixel mark. It is placed again on every call because the
    // client area may have been resized.
    m_loadingMark->move(client.width() / 2 - 33, client.height() - 20);
    m_loadingMark->show();
    m_loadingMark->raise();
}

void SnapshotStart::ListChanged()
{
    if (m_state == State::Loaded && m_copy)
        m_settle.start(kSettleDelayMs, this);
}

void SnapshotStart::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_settle.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // Stopped at once, so each settle produces at most one write.
    m_settle.stop();
    // The store busy (a reload can take a second): tried again later rather than waited for.
    if (Write(QString(), false) == WriteResult::Busy)
        m_settle.start(kSettleDelayMs, this);
}

bool SnapshotStart::WriteNow()
{
    if (m_state != State::Loaded || !m_copy)
        return false;
    // A pending settle write is dropped because this write covers it.
    m_settle.stop();
    return Write(QString()) == WriteResult::Written;
}

SnapshotStart::WriteResult SnapshotStart::Write(const QString &messagesStamp, bool waitForStore)
{
    MainWindow *window = m_window;
    if (!m_copy || !window)
        return WriteResult::NotKept;
    StoredList list;
    QString stamp = messagesStamp;
    // The lambda runs with the store held (or directly without a session). A null stamp is read
    // inside it, so the stamp and the rows describe the same moment.
    auto take = [&] {
        // Now (or at the stamp given) every change whose report was handled is in the model.
        if (stamp.isNull())
            stamp = m_copy->MessagesStampNow();
        ModelLock guard(m_model.lock);
        list.rows = SummariesOf(m_model.conversations);
    };
    // Held, so that no load, reload or report is half-way through the model.
    if (StoreSession *session = m_store.Session()) {
        // When the store cannot be taken without waiting, nothing is read and the caller decides
        // whether to try again.
        if (!session->WithStoreHeld(take, waitForStore))
            return WriteResult::Busy;
    } else {
        take();
    }
    const int selected = SelectedRow(window->Parts().children.conversationList);
    // A selection outside the model's rows is stored as -1. The empty-list row, for example, sits
    // at 0 while there are no rows.
    list.selected = selected >= 0 && size_t(selected) < list.rows.size() ? selected : -1;
    return m_copy->Write(Stamps(stamp), list) ? WriteResult::Written : WriteResult::NotKept;
}

}  // namespace zv
