#pragma once
// The program's connection to the message store: the session, opened at start-up and
// kept until exit; the text-message store "SMS", opened anew by every operation that
// reads or changes messages and released at its end; and the advise sink through which
// the store reports created and moved messages, and Outbox messages the messaging
// system could not send.
//
// Design notes
// 1. `smsStore` is one slot shared by the user-interface thread, the load thread and
//    the store's reporting thread. OpenSmsStore takes the store lock for the calling
//    thread and ReleaseSmsStore gives it back, so each span from one to the other is
//    exclusive; a nested OpenSmsStore on the same thread finds the store open and
//    answers true, and its ReleaseSmsStore leaves the store to the outer span (an
//    operation run from a box's event loop inside another must not close its store).
// 2. Failure texts go to `boxes` as plain OK boxes (in the program a host that hands
//    them to the user-interface thread, a recorder in tests), owned by the window the
//    operation was given, or the main window.
// 3. Transitions:
//      session null --LogOnToStore--> session set --LogOffFromStore--> session null
//      adviseSink null --StartAdvise (Advise answered)--> adviseSink set --StopAdvise--> null
#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/mapisession.h"
#include "platform/mapi/msgstore.h"
#include "store/storeadvisesink.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

namespace zv {

class MessageBoxHost;

struct StoreSessionContext {
    mapi::MapiEnvironment env;        // the device's store and its fault plan
    QWidget *mainWindow = nullptr;    // owner of boxes when an operation was given none
    MessageBoxHost *boxes = nullptr;  // where failure texts go; may be null (shown nowhere)
    StoreNotifyHandler onNotify;      // what the advise sink does with reports; may be empty
};

class StoreSession {
public:
    explicit StoreSession(StoreSessionContext context);
    /// Logs off if still logged on.
    ~StoreSession();
    StoreSession(const StoreSession &) = delete;
    StoreSession &operator=(const StoreSession &) = delete;

    /// Logs on (once) and registers the advise sink. "OpenSession failed" when the
    /// logon fails, "StartAdvise failed" when the registration does; false then.
    bool LogOnToStore(QWidget *owner);
    /// Unregisters the sink and releases the session.
    void LogOffFromStore();
    /// Opens the first store named exactly "SMS" into smsStore (or keeps the open one)
    /// and holds the store lock for this thread until ReleaseSmsStore. Shows "NULL
    /// session.", "get msg store table FAiled.", "query rows FAiled." or "Openmsgstore
    /// Failed." for those failures; fails silently when no store is named "SMS".
    bool OpenSmsStore(QWidget *owner);
    /// Releases smsStore when set (and this thread's store lock).
    void ReleaseSmsStore();
    /// Runs `work` while no other thread holds the store (no load, reload or store
    /// report is in the middle of changing the model): only the store lock is taken,
    /// nothing is opened and no failure text can come. At once on a thread that
    /// already holds it. Without `wait`, a store held by another thread runs nothing
    /// and answers false; otherwise answers true once `work` ran.
    bool WithStoreHeld(const std::function<void()> &work, bool wait = true);
    /// Registers the sink for created and moved reports, and for the modified reports
    /// of Outbox messages (without that second registration, failed sends go unheard
    /// until the next load; nothing is shown). False when a sink is already
    /// registered, when the store cannot be opened ("FindSMSMessage Store Failed"), or
    /// when Advise fails (the sink is dropped only for MAPI_E_NO_SUPPORT).
    bool StartAdvise(QWidget *owner);
    /// Unregisters and drops the sink; does nothing when there is none.
    void StopAdvise();

    /// The session; null before logon and after logoff.
    mapi::MapiSession *Session() const { return m_session; }
    /// The open store; null outside an OpenSmsStore/ReleaseSmsStore span.
    mapi::MsgStore *SmsStore() const { return m_smsStore; }
    /// The registered sink; null when none is.
    StoreAdviseSink *AdviseSink() const { return m_adviseSink; }
    /// Threads blocked in OpenSmsStore until another thread releases the store.
    int StoreWaiters() const { return m_storeWaiters.load(); }
    /// The Advise connection number; 0 when there is none.
    uint32_t AdviseConnection() const { return m_adviseConnection; }
    /// Shows a store failure text in a plain box owned by `owner` (the main window when
    /// null), as every store operation reports its failures.
    void ShowMessage(QWidget *owner, const QString &text) const;
    /// The environment the session was made with.
    const mapi::MapiEnvironment &Environment() const { return m_context.env; }
    /// True when the store can only be read (a read-only device): it is shown, but no
    /// send, delete or read mark can be kept. False before logon and after logoff.
    bool ReadOnly() const;
    /// On a read-only store, shows "This device is read-only: ..." over `owner` and
    /// answers true: the caller then leaves the store as it is. False otherwise.
    bool RefuseChange(QWidget *owner) const;

private:
    void Show(QWidget *owner, const char *text) const;
    void AdviseOutboxFailures();
    bool FailOpen();
    void Unlock();

    StoreSessionContext m_context;
    mapi::MapiSession *m_session = nullptr;     // counted reference; set by the logon
    mapi::MsgStore *m_smsStore = nullptr;       // counted reference; set inside one operation
    StoreAdviseSink *m_adviseSink = nullptr;    // the program's reference to the sink
    uint32_t m_adviseConnection = 0;            // Advise's connection number; 0 for none
    uint32_t m_outboxConnection = 0;            // the Outbox's modified reports; 0 for none
    std::mutex m_storeLock;                     // held from OpenSmsStore to ReleaseSmsStore
    std::atomic<std::thread::id> m_storeOwner;  // the thread holding m_storeLock
    std::atomic<int> m_storeWaiters{0};         // threads about to take or waiting for m_storeLock
    int m_nestedSpans = 0;                      // spans opened inside the owner's open span
};

}  // namespace zv
