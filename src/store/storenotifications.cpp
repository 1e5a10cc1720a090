/*
 * Turns the store's message reports into model changes. OnNotify sorts each report by event and
 * folder. HandleStoreChange opens the store around one read of a created, moved or failed message.
 * The read methods then add records through the grouper or set sendFailures under the model lock.
 * Folder identity is decided by the session's CompareEntryIDs on a copy of the folder table. A
 * created message whose read fails brings a full reload through the loader, and m_reloadRunning
 * guards that reload.
 */
#include "store/storenotifications.h"

#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/mapi/mapimessage.h"
#include "platform/mapi/mapisession.h"
#include "platform/mapi/msgstore.h"
#include "resources/stringtable.h"
#include "store/folderloader.h"
#include "store/messagesender.h"
#include "store/storechangelistener.h"
#include "store/storerows.h"
#include "store/storesession.h"

namespace zv {

using namespace mapi;

StoreNotifications::StoreNotifications(StoreSession &session, ModelTables &model, ConversationGrouper &grouper,
                                       FolderLoader &loader, StoreChangeListener *listener)
    : m_session(session)
    , m_model(model)
    , m_grouper(grouper)
    , m_loader(loader)
    , m_listener(listener)
{
}

void StoreNotifications::OnNotify(uint32_t count, const Notification *notifications)
{
    for (uint32_t i = 0; i < count; ++i) {
        const Notification &n = notifications[i];
        // Only message objects matter. Folder and other object reports are skipped without any
        // listener call.
        if (n.ulObjType != MAPI_MESSAGE)
            continue;
        if (n.ulEventType == fnevObjectCreated) {
            // StoreMessageArrived goes out before the draft check, so the program's own draft also
            // tells the single-message screen to reload.
            if (m_listener)
                m_listener->StoreMessageArrived();
            if (IsOwnDraftReport(m_model, n.entryId))
                continue;
            // Only a failed read triggers the full reload, which reports through
            // ConversationsReloaded instead of ConversationsRefreshed. A vanished or already shown
            // message answers S_OK and just refreshes.
            if (Failed(HandleStoreChange(n.entryId, STORE_CHANGE_CREATED)))
                ReloadAfterStoreChange(true);
            else if (m_listener)
                m_listener->ConversationsRefreshed(true);
        } else if (n.ulEventType == fnevObjectMoved) {
            if (m_listener)
                m_listener->StoreMessageArrived();
            // A move into a folder the last load did not read (kind -1) changes nothing beyond the
            // StoreMessageArrived already sent.
            const int kind = FolderKindOf(n.parentId);
            if (kind == FOLDER_SENT_ITEMS) {
                bool wasSending = false;
                {
                    // sendInProgress is read and cleared in one lock span, so only the first Sent
                    // Items report after a send reports true.
                    ModelLock guard(m_model.lock);
                    wasSending = m_model.sending.sendInProgress;
                    m_model.sending.sendInProgress = false;
                }
                if (m_listener)
                    m_listener->SentItemsReached(wasSending);
                // Unlike a created message, a failed read here does not reload; the refresh is
                // sent whatever this answers.
                HandleStoreChange(n.entryId, STORE_CHANGE_TO_SENT);
                if (m_listener)
                    m_listener->ConversationsRefreshed(false);
            } else if (kind == FOLDER_OUTBOX) {
                HandleStoreChange(n.entryId, STORE_CHANGE_TO_OUTBOX);
                if (m_listener)
                    m_listener->ConversationsRefreshed(false);
            }
        } else if (n.ulEventType == fnevObjectModified && FolderKindOf(n.parentId) == FOLDER_OUTBOX) {
            // The messaging system tells of a failed send this way; the read marks of
            // Inbox messages are reported modified too and change nothing here.
            HandleStoreChange(n.entryId, STORE_CHANGE_SEND_FAILED);
        }
    }
}

bool StoreNotifications::SameEntry(const QByteArray &a, const QByteArray &b) const
{
    MapiSession *session = m_session.Session();
    uint32_t equal = 0;
    // Without a session, or when the comparison fails, the entries count as different. A folder
    // lookup then answers -1 and RemoveOutgoingCopy removes nothing.
    if (!session || Failed(session->CompareEntryIDs(a, b, 0, &equal)))
        return false;
    return equal != 0;
}

int StoreNotifications::FolderKindOf(const QByteArray &folderId)
{
    // The table is copied under the model lock and compared outside it: comparing asks
    // the store, which is not to be waited for while the model is held.
    std::vector<StoreEntryId> folders;
    {
        ModelLock guard(m_model.lock);
        for (int i = 0; i < m_model.folderIds.Count(); ++i)
            folders.push_back(m_model.folderIds.Get(i));
    }
    // The first matching folder wins.
    for (const StoreEntryId &folder : folders) {
        if (SameEntry(folder.bytes, folderId))
            return folder.kind;
    }
    return -1;
}

Result StoreNotifications::HandleStoreChange(const QByteArray &messageId, int type)
{
    // Every change is read through the SMS store, so the store is opened once here and released
    // after the read, whatever the read answered. A store that cannot be opened is shown, and the
    // call answers E_FAIL without reading.
    if (!m_session.OpenSmsStore(nullptr)) {
        m_session.ShowMessage(nullptr, LoadResourceString(IDS_STORE_FAILED));
        return E_FAIL;
    }
    Result hr = S_OK;
    // An unknown type reads nothing and answers S_OK.
    if (type == STORE_CHANGE_CREATED)
        hr = ReadCreatedMessage(messageId);
    else if (type == STORE_CHANGE_TO_OUTBOX || type == STORE_CHANGE_TO_SENT)
        hr = ReadMovedMessage(messageId, type);
    else if (type == STORE_CHANGE_SEND_FAILED)
        hr = ReadSendFailure(messageId);
    m_session.ReleaseSmsStore();
    return hr;
}

bool StoreNotifications::AlreadyShown(const QByteArray &messageId, const QString &number, int kind) const
{
    const PreparedAddress prepared = PrepareAddress(number);  // once, not per conversation
    ModelLock guard(m_model.lock);
    for (const Conversation &c : m_model.conversations) {
        if (!ConversationGrouper::MatchesConversation(c, prepared))
            continue;
        for (const TextMessage &m : c.messages) {
            // A record counts only when both kind and entry match. For example, an entry already
            // shown as MESSAGE_OUTGOING is not seen as shown when it arrives in Sent Items as
            // MESSAGE_SENT.
            if (m.kind == kind && m_model.messageIds.Holds(m.idIndex, messageId))
                return true;
        }
    }
    return false;
}

// The reported message opened through the store; MAPI_E_NOT_FOUND when it is gone.
static Result OpenMessage(MsgStore &store, const QByteArray &messageId, MapiPtr<MapiMessage> *message)
{
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    Result hr = store.OpenEntry(messageId, nullptr, 0, &type, object.Receive());
    if (Failed(hr))
        return hr;
    // A successful open that still leaves no object is answered as E_OUTOFMEMORY.
    if (!object)
        return E_OUTOFMEMORY;
    MapiMessage *opened = nullptr;
    // A non-message entry fails here, and its failure is passed back to the caller.
    hr = object->QueryInterface(IID_IMessage, reinterpret_cast<void **>(&opened));
    if (Failed(hr))
        return hr;
    *message = MapiPtr<MapiMessage>(opened);
    return S_OK;
}

Result StoreNotifications::ReadCreatedMessage(const QByteArray &messageId)
{
    MapiPtr<MapiMessage> message;
    Result hr = OpenMessage(*m_session.SmsStore(), messageId, &message);
    if (hr == MAPI_E_NOT_FOUND)
        return S_OK;  // deleted before it could be read: nothing to show
    if (Failed(hr))
        return hr;
    Row row;
    // The Inbox columns fix the positions read below: 1 sender name, 2 subject (the body), 3
    // sender address, 4 delivery time, 5 flags.
    hr = message->GetProps(InboxColumns(), MAPI_UNICODE, &row);
    if (hr == MAPI_E_NOT_FOUND)
        return S_OK;
    if (Failed(hr))
        return hr;
    // IsInboxRow is checked first, so row[5] is read only when all six tags matched. An attachment
    // marks a message that is not a plain text.
    if (!IsInboxRow(row) || (row[5].l & MSGFLAG_HASATTACH))
        return S_OK;  // not a text message the program shows
    if (AlreadyShown(messageId, row[3].str, MESSAGE_RECEIVED))
        return S_OK;
    // The unread count is 1 when MSGFLAG_READ is clear and 0 when it is set.
    m_grouper.AddMessage(row[1].str, row[3].str, row[2].str, LocalTimeOf(row[4]), messageId,
                         (row[5].l & MSGFLAG_READ) ? 0 : 1, MESSAGE_RECEIVED, true);
    if (m_listener)
        m_listener->MessageReceived(row[1].str, row[3].str, row[2].str);
    return S_OK;
}

Result StoreNotifications::ReadMovedMessage(const QByteArray &messageId, int type)
{
    MapiPtr<MapiMessage> message;
    Result hr = OpenMessage(*m_session.SmsStore(), messageId, &message);
    if (hr == MAPI_E_NOT_FOUND)
        return S_OK;  // moved on or deleted since: a later report or nothing tells of it
    if (Failed(hr))
        return hr;
    // A sent message takes its delivery time; an outgoing one takes its last modification time.
    const uint32_t timeTag = type == STORE_CHANGE_TO_SENT ? PR_MESSAGE_DELIVERY_TIME : PR_LAST_MODIFICATION_TIME;
    Row props;
    hr = message->GetProps({PR_ENTRYID, PR_SUBJECT, timeTag}, MAPI_UNICODE, &props);
    if (Failed(hr))
        return hr == MAPI_E_NOT_FOUND ? S_OK : hr;
    const PropValue *subject = FindProp(props, PR_SUBJECT);
    const PropValue *time = FindProp(props, timeTag);
    const QString body = subject ? subject->str : QString();
    // A missing subject or time gives an empty body or a default SystemTime instead of a failure.
    const SystemTime local = time ? LocalTimeOf(*time) : SystemTime{};

    MapiPtr<MapiTable> recipients;
    hr = message->GetRecipientTable(0, recipients.Receive());
    if (Failed(hr)) {
        m_session.ShowMessage(nullptr, QStringLiteral("Sent Msg Recip Table Failed."));
        return hr;
    }
    const int kind = type == STORE_CHANGE_TO_SENT ? MESSAGE_SENT : MESSAGE_OUTGOING;
    {
        // A message that reached Sent Items was sent after all; one that came back to
        // the Outbox waits for its first attempt.
        ModelLock guard(m_model.lock);
        // An empty reason clears any failure kept for this entry before its records are added.
        m_model.sendFailures.Set(messageId, QString());
    }
    RowSet rows;
    for (;;) {
        // Recipients are read one row at a time, so a message can add one record in each
        // recipient's conversation.
        hr = recipients->QueryRows(1, 0, &rows);
        if (Failed(hr))
            m_session.ShowMessage(nullptr, QStringLiteral("Sent QUERY Rows on MSG Failed."));
        // A failed QueryRows is shown and ends the loop with its failure as the answer. S_OK with
        // no row is the normal end.
        if (hr != S_OK || rows.empty() || rows.front().empty())
            break;
        QString name;
        QString address;
        RecipientOf(rows.front(), &name, &address);
        if (type == STORE_CHANGE_TO_SENT)
            RemoveOutgoingCopy(messageId, name, address);
        if (!AlreadyShown(messageId, address, kind))
            m_grouper.AddMessage(name, address, body, local, messageId, 0, kind, true);
    }
    FreeProws(&rows);
    return hr;
}

Result StoreNotifications::ReadSendFailure(const QByteArray &messageId)
{
    MapiPtr<MapiMessage> message;
    Result hr = OpenMessage(*m_session.SmsStore(), messageId, &message);
    if (hr == MAPI_E_NOT_FOUND)
        return S_OK;  // sent or deleted since: its move or nothing tells of it
    if (Failed(hr))
        return hr;
    // An empty reason still replaces the kept failure below, but it sends no notice.
    const QString reason = SendFailureOf(*message.Get());
    QString name;
    QString number;
    bool shown = false;
    {
        ModelLock guard(m_model.lock);
        // The reason is kept for the entry whether or not a record shows it.
        m_model.sendFailures.Set(messageId, reason);
        for (const Conversation &c : m_model.conversations) {
            for (const TextMessage &m : c.messages) {
                // The first outgoing record with this entry gives the name and number for the
                // notice. The listener is called only after the lock is released.
                if (m.kind == MESSAGE_OUTGOING && m_model.messageIds.Holds(m.idIndex, messageId)) {
                    name = c.name;
                    number = c.number;
                    shown = true;
                    break;
                }
            }
            if (shown)
                break;
        }
    }
    // A message the program does not show (not a text, or not loaded) is not news.
    if (shown && !reason.isEmpty() && m_listener)
        m_listener->SendFailed(messageId, name, number, reason);
    // Answers S_OK whenever the message could be opened.
    return S_OK;
}

void StoreNotifications::RemoveOutgoingCopy(const QByteArray &messageId, const QString &, const QString &number)
{
    // Only conversations matching the number are searched. Only the first outgoing record with
    // this entry is removed, and later ones stay.
    const PreparedAddress prepared = PrepareAddress(number);
    ModelLock guard(m_model.lock);
    ConversationTable &table = m_model.conversations;
    for (int c = 0; c < table.Count(); ++c) {
        Conversation &conversation = table.At(c);
        if (!ConversationGrouper::MatchesConversation(conversation, prepared))
            continue;
        for (int m = 0; m < conversation.messages.Count(); ++m) {
            const TextMessage &message = conversation.messages.At(m);
            if (message.kind != MESSAGE_OUTGOING)
                continue;
            if (SameEntry(m_model.messageIds.Get(message.idIndex).bytes, messageId)) {
                conversation.messages.Remove(m);
                return;
            }
        }
    }
}

void StoreNotifications::ReloadAfterStoreChange(bool live)
{
    // exchange sets the flag and answers its old value. A call made while a reload runs therefore
    // returns at once, without loading or notifying.
    if (m_reloadRunning.exchange(true))
        return;
    // The load runs on the calling thread, after HandleStoreChange has released the store. The
    // listener is told only when the load has finished.
    m_loader.LoadAllMessages(nullptr);
    if (m_listener)
        m_listener->ConversationsReloaded(live);
    m_reloadRunning = false;
}

}  // namespace zv
