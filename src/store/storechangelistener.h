#pragma once
// What the store's reports tell the program above the store. Every call comes on the
// store's reporting thread after the model was changed (under the model lock); an
// implementation hands whatever touches a window to the user-interface thread, in the
// order of the calls, without waiting for it (the reporting thread may hold the store,
// which the user-interface thread may be waiting for).
class QByteArray;
class QString;

namespace zv {

class StoreChangeListener {
public:
    virtual ~StoreChangeListener() = default;
    /// A created or moved message was reported (the single-message screen reloads its
    /// conversation when the user leaves it).
    virtual void StoreMessageArrived() = 0;
    /// A received message was added to the conversations (for a desktop notice).
    virtual void MessageReceived(const QString &name, const QString &number, const QString &body) = 0;
    /// The conversations changed by one report: the open conversation is shown again;
    /// `created` (a new message, not a move) also redraws and focuses the main list.
    virtual void ConversationsRefreshed(bool created) = 0;
    /// The messaging system could not send the Outbox message `entry` to `name` (blank
    /// when the recipient has none) at `number`, for `reason`: the store reports a
    /// failure when it is new or its reason changed, so the same message may come again.
    virtual void SendFailed(const QByteArray &entry, const QString &name, const QString &number,
                            const QString &reason) = 0;
    /// A message reached Sent Items; `sendWasInProgress` when the program was sending.
    virtual void SentItemsReached(bool sendWasInProgress) = 0;
    /// A full reload finished: the open conversation is to be found again (and, when
    /// `live`, shown again).
    virtual void ConversationsReloaded(bool live) = 0;
};

}  // namespace zv
