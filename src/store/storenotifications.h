#pragma once
// The store's reports turned into changes of the conversations: a message created in
// the store is read as a newly received one; a message that arrives in the Outbox is
// shown as outgoing; one that arrives in Sent Items replaces its outgoing copy with a
// sent one; a modified Outbox message is one the messaging system could not send, and
// its reason is kept in the model. A created message that cannot be read makes the
// whole model load again.
//
// Design notes
// 1. OnNotify runs on the store's reporting thread, one report after another. The
//    model is changed there, under the model lock; everything on screen goes through
//    the StoreChangeListener, which hands it to the user-interface thread.
// 2. The program's own draft is recognised by its entry identifier (IsOwnDraftReport).
// 3. A report never adds a message twice: a message whose record (same entry, same
//    kind) is already in a conversation of its number is skipped. This covers reports
//    of messages that a reload or the first load has already read.
// 4. No deadlock whatever the order: the store is taken before the model lock, never
//    while holding it, and nothing here waits for the user-interface thread (which
//    may itself be waiting for the store). A reload runs on this thread after the
//    report's own store use ended; it takes the store like any other operation.
// 5. Reports for vanished messages, unknown folders or non-message objects change
//    nothing (a vanished created message is not "unreadable": it is simply gone).
#include "platform/core/result.h"
#include "platform/mapi/mapiadvisesink.h"

#include <QByteArray>
#include <QString>
#include <atomic>

namespace zv {

class ConversationGrouper;
class FolderLoader;
class StoreChangeListener;
class StoreSession;
struct ModelTables;

/// What a report asks HandleStoreChange to do.
enum StoreChangeType : int {
    STORE_CHANGE_CREATED = 1,      // a message created in the store (received)
    STORE_CHANGE_TO_OUTBOX = 2,    // a message moved into the Outbox (outgoing)
    STORE_CHANGE_TO_SENT = 3,      // a message moved into Sent Items (sent)
    STORE_CHANGE_SEND_FAILED = 4,  // an Outbox message the messaging system could not send
};

class StoreNotifications {
public:
    /// Everything given must outlive this; `listener` may be null (nothing on screen).
    StoreNotifications(StoreSession &session, ModelTables &model, ConversationGrouper &grouper,
                       FolderLoader &loader, StoreChangeListener *listener);
    StoreNotifications(const StoreNotifications &) = delete;
    StoreNotifications &operator=(const StoreNotifications &) = delete;

    /// Handles the reports in order (created and moved messages, modified Outbox
    /// messages; others are ignored).
    void OnNotify(uint32_t count, const mapi::Notification *notifications);
    /// The FolderKind of the folder the last full load read with this identifier; -1
    /// when it is none of them.
    int FolderKindOf(const QByteArray &folderId);
    /// Reads the reported message and adds it to the model; negative when the store or
    /// the message could not be read ("FindSMSMessage Store Failed" when the store is
    /// not available). A message that is gone or already shown answers 0.
    Result HandleStoreChange(const QByteArray &messageId, int type);
    /// Removes the first outgoing record of the message from the conversations of
    /// `number` (its entry stays in the message id table).
    void RemoveOutgoingCopy(const QByteArray &messageId, const QString &name, const QString &number);
    /// Loads everything again (unless a reload already runs) and has the open
    /// conversation found again; `live` also shows it again.
    void ReloadAfterStoreChange(bool live);
    /// Whether a reload runs now.
    bool ReloadRunning() const { return m_reloadRunning.load(); }

private:
    Result ReadCreatedMessage(const QByteArray &messageId);
    Result ReadMovedMessage(const QByteArray &messageId, int type);
    Result ReadSendFailure(const QByteArray &messageId);
    bool AlreadyShown(const QByteArray &messageId, const QString &number, int kind) const;
    bool SameEntry(const QByteArray &a, const QByteArray &b) const;

    StoreSession &m_session;
    ModelTables &m_model;
    ConversationGrouper &m_grouper;
    FolderLoader &m_loader;
    StoreChangeListener *m_listener;
    std::atomic<bool> m_reloadRunning{false};  // a reload is under way
};

}  // namespace zv
