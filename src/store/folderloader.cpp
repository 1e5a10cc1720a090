/*
 * Reads the SMS store's Inbox, Outbox and Sent Items into the grouper and the model tables in one
 * full load. LoadAllMessages is the entry point. ReadStoreFolders opens and holds the store,
 * empties the conversations and wraps ReadOpenStore in the grouper's bulk-load calls. It releases
 * the store even when the read throws. A folder reader that returns a failed Result only leads to
 * a warning, and the load goes on. A thrown exception, including a planted one from CheckFault,
 * ends the load and shows the text for the phase stored in m_loadPhase.
 */
#include "store/folderloader.h"

#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "store/loaderlistener.h"
#include "store/localtimeconverter.h"
#include "store/storerows.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapimessage.h"
#include "platform/mapi/mapitable.h"
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/msgstore.h"
#include "platform/mapi/propvalue.h"
#include "platform/ui/messagebox.h"
#include "resources/stringtable.h"
#include "resources/textformat.h"

#include <exception>
#include <stdexcept>

namespace zv {

using namespace mapi;

namespace {

// Every folder table is sorted by delivery time, newest row first, even when the column read is a
// different time.
SortOrderSet NewestFirst()
{
    SortOrderSet order;
    order.sorts.push_back(SortOrder{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND});
    return order;
}

}  // namespace

// The differences between the Outbox and the Sent Items readers.
struct FolderLoader::SentReader {
    // ReadSentFolder accepts GetProps only when the returned tag equals this property.
    uint32_t folderProperty;      // the store property naming the folder
    int32_t folderKind;           // FolderKind of the folder
    uint32_t timeColumn;          // which time the records carry
    int32_t messageKind;          // kind given to AddMessage
    // These become m_lastLoadError for their step, so the load warning shows which step failed.
    const char *columnsText;      // texts of the failing steps
    const char *messageText;
    const char *recipientRowsText;
};

FolderLoader::FolderLoader(StoreSession &session, ModelTables &model, ConversationGrouper &grouper,
                           LoaderListener *listener, MessageBoxHost *boxes, FaultPlan *faults)
    : m_session(session)
    , m_model(model)
    , m_grouper(grouper)
    , m_listener(listener)
    , m_boxes(boxes)
    , m_faults(faults)
{
}

// Phases 0 to 2 are the three folder readers and 3 is after the folders. For example, an exception
// while the Outbox is read leaves m_loadPhase at 1 and selects the Outbox text; any other value
// gives the default text.
QString FolderLoader::FaultText(int phase)
{
    switch (phase) {
    case 0:
        return QStringLiteral("A Load Error has occurred while loading your Text Inbox. This may be caused by an MMS or other message with an attachment or strange formatting in messages. Please remove questionable messages with your regular text application for Zorvane Text to work correctly.");
    case 1:
        return QStringLiteral("A Load Error has occurred while loading your Outbox Messages. This may be caused by an MMS message or other message with an attachment or ?? in your Message Store. Please remove questionable messages with your regular text application for Zorvane Text to work correctly.");
    case 2:
        return QStringLiteral("A Load Error has occurred while loading your Sent Messages. This may be caused by an MMS message or other message with an attachment or ?? in your Message Store. Please remove questionable messages with your regular text application for Zorvane Text to work correctly.");
    case 3:
        return QStringLiteral("A Load Error has occurred after Loading Completed. A message in a format that our program doesnt understand is likely the problem. Please contact Quendry for further help.");
    default:
        return QStringLiteral("A Load Error has occurred. This may be caused by an MMS or strangely formatted message in your Message Store. Please remove MMS messages for Zorvane Text to work correctly.");
    }
}

// The thrown runtime_error carries the point name; the catch in LoadAllMessages turns it into the
// phase warning.
void FolderLoader::CheckFault(const char *point)
{
    // Tests plant a fault here to exercise the guard as a real one would.
    if (m_faults && Failed(m_faults->Check(point)))
        throw std::runtime_error(point);
}

void FolderLoader::ShowWarning(QWidget *owner, const QString &text)
{
    // Without a box host, warnings are dropped.
    if (m_boxes)
        m_boxes->Show(owner, text, QString(), MB_ICONWARNING);
}

QWidget *FolderLoader::WarningOwner() const
{
    return m_listener ? m_listener->WarningOwner() : nullptr;
}

// When the store cannot be opened, ReadStoreFolders returns normally, so the contact lookup, the
// sort and ConversationsLoaded still run on the emptied list.
void FolderLoader::LoadAllMessages(QWidget *owner)
{
    try {
        ReadStoreFolders(owner);
        // The phase is set before the fault point, so a throw from the lookup or the sort shows
        // the after-loading text.
        m_loadPhase = 3;
        CheckFault("FolderLoader.FaultAfterFolders");
        m_grouper.LookUpAllContacts();
        m_grouper.SortConversationsByLastMessage();
        if (m_listener)
            m_listener->ConversationsLoaded();
    } catch (...) {
        ShowWarning(owner, FaultText(m_loadPhase));
    }
}

void FolderLoader::ShowLoadError(const QString &folderWord, const QString &errorText)
{
    // The warning goes over the listener's owner, not over the owner passed to LoadAllMessages.
    ShowWarning(WarningOwner(), FormatText(LoadResourceString(IDS_LOAD_FAILED), {folderWord, errorText}));
}

void FolderLoader::ReadStoreFolders(QWidget *owner)
{
    // `owner` only decides whether LoadProgress is sent; every warning here uses the listener's
    // window.
    QWidget *main = WarningOwner();
    // The table is emptied while the store is held: a store report handled meanwhile
    // (it needs the store too) then lands either before the emptying or after the read,
    // where it finds its message already loaded, never in between to be read twice.
    const bool open = m_session.OpenSmsStore(main);
    {
        ModelLock guard(m_model.lock);
        m_model.conversations.Clear();
    }
    // On this path ReleaseSmsStore is not called, and the list stays empty.
    if (!open) {
        ShowWarning(main, LoadResourceString(IDS_STORE_FAILED));
        return;
    }
    // The messages are put in order before the store is let go, also when the read
    // faults: the records made stay, and a store report handled right after the
    // release must find every conversation in order.
    m_grouper.BeginBulkLoad();
    try {
        ReadOpenStore(owner);
    } catch (...) {
        m_grouper.EndBulkLoad();
        m_session.ReleaseSmsStore();
        throw;
    }
    m_grouper.EndBulkLoad();
    m_session.ReleaseSmsStore();
}

void FolderLoader::ReadOpenStore(QWidget *owner)
{
    {
        // The readers rebuild these tables, so they are cleared first, under the model lock shared
        // with other threads.
        ModelLock guard(m_model.lock);
        m_model.folderIds.Clear();
        m_model.sendFailures.Clear();
    }
    m_loadPhase = 0;
    if (Failed(ReadInbox()))
        ShowLoadError(QStringLiteral("Recieved"), QStringLiteral("Full"));
    // A failed reader only warns; the fault point after it can still abort the load.
    CheckFault("FolderLoader.FaultInInbox");
    m_loadPhase = 1;
    if (Failed(ReadOutbox()))
        ShowLoadError(QStringLiteral("Outgoing"), m_lastLoadError);
    CheckFault("FolderLoader.FaultInOutbox");
    // Progress is reported between the Outbox and Sent Items reads, and only when an owner was
    // given.
    if (owner && m_listener)
        m_listener->LoadProgress();
    m_loadPhase = 2;
    if (Failed(ReadSentItems()))
        ShowLoadError(QStringLiteral("Sent"), m_lastLoadError);
    CheckFault("FolderLoader.FaultInSentItems");
}

Result FolderLoader::ReadInbox()
{
    MsgStore *store = m_session.SmsStore();
    if (!store)
        return E_FAIL;
    QByteArray folderId;
    Result hr = store->GetReceiveFolder(QString(), MAPI_UNICODE, &folderId);
    if (Failed(hr))
        return hr;
    {
        ModelLock guard(m_model.lock);
        // The folder id is recorded before the folder is opened, so it stays in folderIds even
        // when a later step fails.
        m_model.folderIds.Append(folderId, FOLDER_INBOX);
    }
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    hr = store->OpenEntry(folderId, nullptr, 0, &type, object.Receive());
    if (Failed(hr))
        return hr;
    auto *folder = dynamic_cast<MapiFolder *>(object.Get());
    if (!folder)
        return E_NOINTERFACE;
    MapiPtr<MapiTable> table;
    hr = folder->GetContentsTable(0, table.Receive());
    if (Failed(hr))
        return hr;
    hr = table->SortTable(NewestFirst(), 0);
    if (Failed(hr))
        return hr;
    hr = table->SetColumns(InboxColumns(), 0);
    if (Failed(hr))
        return hr;
    const LocalTimeConverter localTime;
    RowSet rows;
    for (;;) {
        // Reads one row at a time. Any result other than S_OK, or an empty set, ends the loop, and
        // that result is returned.
        hr = table->QueryRows(1, 0, &rows);
        if (hr != S_OK || rows.empty())
            break;
        const Row &row = rows.front();
        // Columns are taken by position, in the order InboxColumns sets. Rows that IsInboxRow
        // rejects, and rows with attachments, are skipped; a row without MSGFLAG_READ is added as
        // unread (1).
        if (!IsInboxRow(row) || (row[5].l & MSGFLAG_HASATTACH))
            continue;
        m_grouper.AddMessage(row[1].str, row[3].str, row[2].str, localTime.Convert(row[4]), row[0].bin,
                             (row[5].l & MSGFLAG_READ) ? 0 : 1, MESSAGE_RECEIVED, false);
    }
    FreeProws(&rows);
    return hr;
}

Result FolderLoader::ReadOutbox()
{
    // Each reader is built once; the Outbox records the last modification time instead of the
    // delivery time.
    static const SentReader reader{PR_IPM_OUTBOX_ENTRYID, FOLDER_OUTBOX, PR_LAST_MODIFICATION_TIME,
                                   MESSAGE_OUTGOING, "SetColumns Failed.",
                                   "OpenEntry on Message Failed.", "QueryRows on Message Failed."};
    return ReadSentFolder(reader);
}

Result FolderLoader::ReadSentItems()
{
    static const SentReader reader{PR_IPM_SENTMAIL_ENTRYID, FOLDER_SENT_ITEMS, PR_MESSAGE_DELIVERY_TIME,
                                   MESSAGE_SENT, "Set Columns Failed.", "OpenEntry on MSG Failed.",
                                   "Query Rows on Message Failed."};
    const int before = m_model.messageIds.Count();
    const Result hr = ReadSentFolder(reader);
    // If messageIds did not grow, because the folder was empty or the read failed before any row,
    // Sent Items is marked missing.
    if (m_model.messageIds.Count() == before)
        m_sentItemsMissing = true;
    return hr;
}

Result FolderLoader::ReadSentFolder(const SentReader &reader)
{
    // Cleared so that a text left by the previous folder is not shown for this one.
    m_lastLoadError.clear();
    auto fail = [this](const char *text, Result hr) {
        m_lastLoadError = QString::fromLatin1(text);
        return hr;
    };
    MsgStore *store = m_session.SmsStore();
    if (!store)
        return fail("GetProps Failed.", E_FAIL);
    Row props;
    Result hr = store->GetProps({reader.folderProperty}, MAPI_UNICODE, &props);
    if (Failed(hr))
        return fail("GetProps Failed.", hr);
    // A successful GetProps with an empty row, or with a different tag, counts as not found.
    if (props.empty() || props[0].ulPropTag != reader.folderProperty)
        return fail("GetProps Failed.", MAPI_E_NOT_FOUND);
    const QByteArray folderId = props[0].bin;
    {
        ModelLock guard(m_model.lock);
        m_model.folderIds.Append(folderId, reader.folderKind);
    }
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    hr = store->OpenEntry(folderId, nullptr, 0, &type, object.Receive());
    auto *folder = dynamic_cast<MapiFolder *>(object.Get());
    if (Failed(hr) || !folder)
        return fail("OpenEntry Failed.", Failed(hr) ? hr : E_NOINTERFACE);
    MapiPtr<MapiTable> table;
    hr = folder->GetContentsTable(0, table.Receive());
    if (Failed(hr))
        return fail("Contents Table Failed.", hr);
    hr = table->SortTable(NewestFirst(), 0);
    if (Failed(hr))
        return fail("Sort Table Failed.", hr);
    // Columns are found by tag with FindProp below, so a missing one gives an empty entry id, an
    // empty body or a zero time instead of a failure.
    hr = table->SetColumns({PR_ENTRYID, PR_SUBJECT, reader.timeColumn}, 0);
    if (Failed(hr))
        return fail(reader.columnsText, hr);

    const LocalTimeConverter localTime;
    RowSet rows;
    for (;;) {
        hr = table->QueryRows(1, 0, &rows);
        if (Failed(hr))
            m_lastLoadError = QStringLiteral("Query Rows Failed.");
        if (hr != S_OK || rows.empty())
            break;
        const Row &row = rows.front();
        const PropValue *entry = FindProp(row, PR_ENTRYID);
        const PropValue *subject = FindProp(row, PR_SUBJECT);
        const PropValue *time = FindProp(row, reader.timeColumn);
        const QByteArray entryId = entry ? entry->bin : QByteArray();
        const QString body = subject ? subject->str : QString();
        const SystemTime local = time ? localTime.Convert(*time) : SystemTime{};

        MapiPtr<MapiMessage> message;
        hr = folder->OpenEntry(entryId, nullptr, 0, nullptr, message.Receive());
        // A message that cannot be opened ends this folder's read; messages already added stay in
        // the grouper.
        if (Failed(hr))
            return fail(reader.messageText, hr);
        if (!message.Get())
            return fail(reader.messageText, E_OUTOFMEMORY);
        // Only Outbox messages record their send failure. SendFailureOf runs before the model lock
        // is taken.
        if (reader.messageKind == MESSAGE_OUTGOING) {
            const QString failure = SendFailureOf(*message.Get());
            ModelLock guard(m_model.lock);
            m_model.sendFailures.Set(entryId, failure);
        }
        MapiPtr<MapiTable> recipients;
        hr = message->GetRecipientTable(0, recipients.Receive());
        if (Failed(hr))
            return fail("Msg Recip Table Failed.", hr);
        RowSet recipientRows;
        // Each recipient adds its own copy, with the same entry id and marked read, so a text to
        // two numbers lands in both conversations.
        for (;;) {
            const Result rr = recipients->QueryRows(1, 0, &recipientRows);
            if (Failed(rr))
                m_lastLoadError = QString::fromLatin1(reader.recipientRowsText);
            if (rr != S_OK || recipientRows.empty())
                break;
            QString name;
            QString address;
            RecipientOf(recipientRows.front(), &name, &address);
            m_grouper.AddMessage(name, address, body, local, entryId, 0, reader.messageKind, false);
        }
        // Recipient rows are freed once per message, after its loop.
        FreeProws(&recipientRows);
    }
    FreeProws(&rows);
    // Returns the last QueryRows result, which is S_OK when the table ran out normally.
    return hr;
}

}  // namespace zv
