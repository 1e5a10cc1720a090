/*
 * Keeps one logged-on session and an advise registration on the "SMS" store, which is opened per
 * operation under a lock that one thread holds at a time. OpenSmsStore takes m_storeLock unless
 * this thread already owns it, then reuses or opens m_smsStore; each failure path gives the lock
 * back through FailOpen, and success leaves lock and store to ReleaseSmsStore. Nested opens on the
 * owning thread only bump m_nestedSpans, so the outermost release closes the store. StartAdvise
 * and StopAdvise wrap their Advise and Unadvise calls in such a span, and LogOffFromStore stops
 * advising before it drops the session.
 */
#include "store/storesession.h"

#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/mapisession.h"
#include "platform/ui/messagebox.h"
#include "resources/stringtable.h"

namespace zv {

using namespace zv::mapi;

StoreSession::StoreSession(StoreSessionContext context)
    : m_context(std::move(context))
{
}

StoreSession::~StoreSession()
{
    // LogOffFromStore copes with either of the two being null, so one left set is enough to run
    // it.
    if (m_session || m_adviseSink)
        LogOffFromStore();
}

void StoreSession::Show(QWidget *owner, const char *text) const
{
    ShowMessage(owner, QString::fromLatin1(text));
}

void StoreSession::ShowMessage(QWidget *owner, const QString &text) const
{
    if (m_context.boxes)
        m_context.boxes->Show(owner ? owner : m_context.mainWindow, text, QString(), MB_OK);
}

bool StoreSession::LogOnToStore(QWidget *owner)
{
    MAPIInitialize(m_context.env, nullptr);
    if (!m_session) {
        MapiSession *session = nullptr;
        if (MAPILogonEx(m_context.env, 0, QString(), QString(), 0, &session) != S_OK) {
            Show(owner, "OpenSession failed");
            return false;
        }
        m_session = session;
    }
    if (!StartAdvise(owner)) {
        Show(owner, "StartAdvise failed");
        return false;
    }
    return true;
}

void StoreSession::LogOffFromStore()
{
    // StopAdvise opens the store through the session, so it must run before the session is
    // released; after the release, the open would fail with "NULL session.".
    StopAdvise();
    if (m_session) {
        m_session->Release();
        m_session = nullptr;
    }
    MAPIUninitialize();
}

void StoreSession::Unlock()
{
    // The owner is cleared before the unlock: cleared after, it could wipe the id of a thread that
    // has just taken the lock, and that thread's ReleaseSmsStore would then return without
    // unlocking.
    m_storeOwner.store(std::thread::id());
    m_storeLock.unlock();
}

// Every failed open comes here with the lock held; afterwards no thread owns it, so a caller's
// ReleaseSmsStore returns early.
bool StoreSession::FailOpen()
{
    if (m_smsStore) {
        m_smsStore->Release();
        m_smsStore = nullptr;
    }
    Unlock();
    return false;
}

bool StoreSession::OpenSmsStore(QWidget *owner)
{
    // std::mutex is not recursive: the owning thread skips the lock, or a nested open would
    // deadlock.
    if (m_storeOwner.load() != std::this_thread::get_id()) {
        ++m_storeWaiters;
        m_storeLock.lock();
        --m_storeWaiters;
        m_storeOwner.store(std::this_thread::get_id());
    }
    if (m_smsStore) {
        // Opened again inside a span of this thread (a box of the outer operation runs
        // the event loop, a timer's operation runs in it): the store stays open until
        // the outer span releases it.
        ++m_nestedSpans;
        return true;
    }
    if (!m_session) {
        Show(owner, "NULL session.");
        return FailOpen();
    }
    MapiPtr<MapiTable> table;
    if (Failed(m_session->GetMsgStoresTable(MAPI_UNICODE, table.Receive()))) {
        Show(owner, "get msg store table FAiled.");
        return FailOpen();
    }
    table->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
    for (;;) {
        RowSet rows;
        // One row per pass; anything other than one row marks the end of the table.
        if (Failed(table->QueryRows(1, 0, &rows))) {
            Show(owner, "query rows FAiled.");
            return FailOpen();
        }
        if (rows.size() != 1)
            return FailOpen();  // the end of the table: no store is named "SMS"
        const Row &row = rows.front();
        // A wrong column is reported but the scan goes on; such a row is skipped, or its entry
        // read as empty.
        if (row.empty() || row[0].ulPropTag != PR_DISPLAY_NAME)
            Show(owner, "0 not displayname.");
        if (row.size() < 2 || row[1].ulPropTag != PR_ENTRYID)
            Show(owner, "1 not EntryID.");
        const bool isSms = !row.empty() && row[0].ulPropTag == PR_DISPLAY_NAME
                           && row[0].str == QLatin1String("SMS");
        if (!isSms)
            continue;
        const QByteArray entry = row.size() >= 2 && row[1].ulPropTag == PR_ENTRYID ? row[1].bin : QByteArray();
        MsgStore *store = nullptr;
        if (Failed(m_session->OpenMsgStore(0, entry, nullptr, 0, &store))) {
            Show(owner, "Openmsgstore Failed.");
            return FailOpen();
        }
        m_smsStore = store;
        return true;
    }
}

bool StoreSession::WithStoreHeld(const std::function<void()> &work, bool wait)
{
    // The outer span keeps the lock: it is neither taken again nor released here.
    if (m_storeOwner.load() == std::this_thread::get_id()) {
        work();
        return true;
    }
    if (wait) {
        ++m_storeWaiters;
        m_storeLock.lock();
        --m_storeWaiters;
    } else if (!m_storeLock.try_lock()) {
        return false;
    }
    m_storeOwner.store(std::this_thread::get_id());
    work();
    Unlock();
    return true;
}

void StoreSession::ReleaseSmsStore()
{
    // A thread that does not own the lock returns, so it never unlocks another thread's mutex.
    if (m_storeOwner.load() != std::this_thread::get_id())
        return;  // this thread holds no store
    if (m_nestedSpans > 0) {
        --m_nestedSpans;
        return;
    }
    if (m_smsStore) {
        m_smsStore->Release();
        m_smsStore = nullptr;
    }
    Unlock();
}

bool StoreSession::StartAdvise(QWidget *owner)
{
    if (m_adviseSink)
        return false;
    if (!OpenSmsStore(owner)) {
        ShowMessage(owner, LoadResourceString(IDS_STORE_FAILED));
        return false;
    }
    m_adviseSink = StoreAdviseSink::Create(owner ? owner : m_context.mainWindow, m_session, m_context.onNotify);
    const Result r = m_smsStore->Advise(QByteArray(), fnevObjectCreated | fnevObjectMoved,
                                        m_adviseSink, &m_adviseConnection);
    // Other Advise failures keep the sink set: StopAdvise releases it later, and until then
    // StartAdvise answers false.
    if (r == MAPI_E_NO_SUPPORT) {
        m_adviseSink->Release();
        m_adviseSink = nullptr;
        m_adviseConnection = 0;
        ReleaseSmsStore();
        return false;
    }
    // The Outbox registration is attempted only after the main one succeeded, and its failure does
    // not change the result.
    if (r == S_OK)
        AdviseOutboxFailures();
    // The registrations outlive the store handle.
    ReleaseSmsStore();
    return r == S_OK;
}

void StoreSession::AdviseOutboxFailures()
{
    // The messaging system reports a text it could not send as modified, under the
    // Outbox. A registration of its own hears only those: the read marks and the
    // program's own drafts are modified too, and are nobody's news. Without it a failed
    // text is still shown failed after the next load; nothing else depends on it.
    Row props;
    // When the Outbox entry cannot be read, m_outboxConnection stays 0 and StopAdvise skips it.
    if (Failed(m_smsStore->GetProps({PR_IPM_OUTBOX_ENTRYID}, MAPI_UNICODE, &props)) || props.empty() ||
        props[0].ulPropTag != PR_IPM_OUTBOX_ENTRYID)
        return;
    if (Failed(m_smsStore->Advise(props[0].bin, fnevObjectModified, m_adviseSink, &m_outboxConnection)))
        m_outboxConnection = 0;
}

void StoreSession::StopAdvise()
{
    if (!m_adviseSink)
        return;
    // When the store cannot be opened, nothing is unadvised, yet both connections are zeroed and
    // the sink is released.
    if (!OpenSmsStore(m_context.mainWindow)) {
        ShowMessage(m_context.mainWindow, LoadResourceString(IDS_STORE_FAILED));
    } else {
        if (m_adviseConnection != 0)
            m_smsStore->Unadvise(m_adviseConnection);
        if (m_outboxConnection != 0)
            m_smsStore->Unadvise(m_outboxConnection);
    }
    ReleaseSmsStore();
    m_adviseConnection = 0;
    m_outboxConnection = 0;
    m_adviseSink->Release();
    m_adviseSink = nullptr;
}

bool StoreSession::ReadOnly() const
{
    const mapi::MapiSession *session = m_session;
    // Each link in the chain is checked for null, so any missing link reads as writable.
    return session && session->Core() && session->Core()->db && session->Core()->db->ReadOnly();
}

bool StoreSession::RefuseChange(QWidget *owner) const
{
    if (!ReadOnly())
        return false;
    ShowMessage(owner, LoadResourceString(IDS_READ_ONLY_DEVICE));
    return true;
}

}  // namespace zv
