#pragma once
// Sending a text message the way the device's messaging system expects it: a message
// written into the "SMS" store's Drafts folder with one recipient and the text
// message's properties, then submitted; the messaging system moves it through the
// Outbox to Sent Items, and the store's reports of those moves bring it into the
// conversations. Nothing here changes the conversation model.
//
// Design notes
// 1. Runs on the user-interface thread; the store is used inside one
//    OpenSmsStore/ReleaseSmsStore span, failure texts go through the session.
// 2. The own draft: the model lock is held from setting `sendInProgress` until the
//    store's entry identifier of the new draft is remembered in SendFlags, so the
//    store's report of the draft (on the store's thread) cannot be looked at before
//    the program knows which message is its own (IsOwnDraftReport).
// 3. Lock order: the store lock, then the model lock (as the loader and the store's
//    reports take them), never the other way round.
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace zv {

class StoreSession;
struct ModelTables;

class MessageSender {
public:
    /// A sender over `session` and `model`, which outlive it.
    MessageSender(StoreSession &session, ModelTables &model) : m_session(session), m_model(model) {}

    /// Submits the message with the wait cursor shown, showing "Message Send Failed."
    /// after a failing step's own text, then asks the messaging system to synchronise
    /// "SMS" (also after a failure). Answers the submit's result, negative when the
    /// message was not submitted (the caller keeps what was typed then). On a read-only
    /// device nothing is tried: the read-only text is shown and E_ACCESSDENIED answered.
    Result SendTextMessage(QWidget *owner, const QString &name, const QString &number, const QString &text);
    /// Writes the message into Drafts and submits it; each failing step shows its own
    /// text ("FindSMSMessage Store Failed", "Draft GetProps Failed.", "Draft OpenEntry
    /// Failed.", "Sms Fail CreateMessage", "SMS Failed Adding recipient.", "SMS Failed
    /// 'setprop'", "SMS Failed Submit") and ends the attempt; a draft made before the
    /// failing step stays in Drafts. Answers 0 after a successful submit.
    Result SubmitTextMessage(QWidget *owner, const QString &name, const QString &number, const QString &text);

private:
    StoreSession &m_session;
    ModelTables &m_model;
};

/// Whether a created report for `entry` is the program's own draft: a send is in
/// progress, its draft was made with this identifier and its report was not seen yet.
/// Then notes the report as seen and answers true; a report of any other message
/// (one that arrived meanwhile, or any report after a failed creation) answers false.
/// Takes the model lock.
bool IsOwnDraftReport(ModelTables &model, const QByteArray &entry);

}  // namespace zv
