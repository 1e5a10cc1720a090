#pragma once
// Grouping messages into conversations.
//
// The grouping key is the phone number alone: AddMessage walks the conversation
// table from the first entry and the first conversation whose number matches wins.
// The contact is looked up afterwards, once per conversation, so a contact with two
// numbers has two conversations.
//
// Two modes:
//  - bulk (a full load): new conversations are inserted in case-insensitive name
//    order; contacts are looked up and the table sorted once at the end
//    (LookUpAllContacts, SortConversationsByLastMessage).
//    A full load brackets its reading with BeginBulkLoad and EndBulkLoad. Between them
//    a message is appended to its conversation and each touched conversation is put in
//    order once at the end, in exactly the order adding the messages one at a time gives
//    (a load reads newest first, so inserting each message in place would move nearly
//    the whole array every time). Between them a number's conversation is also
//    remembered, forgotten whenever the table changes; this relies on nothing but the
//    grouper changing the conversation table until EndBulkLoad. Anything that needs
//    the order (a live message, the sort, a move) ends the bracket first.
//  - live (a store report): a new conversation is appended and matched to a contact at once (pseudo id
//    -500), and with SORTNEW the touched conversation moves to the top.
//  Messages are never measured here: the variable-height list measures what it shows.
//
// Every operation takes the model lock; the listener is called with it held. Moving a
// conversation keeps the model's current conversation on it.
#include "platform/pim/addressrules.h"
#include "model/messagebodypool.h"
#include "model/modeltables.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zv {

class ContactNumbers;
class ContactTable;
class GroupingListener;
struct ContactsConnection;
struct Settings;

class ConversationGrouper {
public:
    /// Everything given must outlive the grouper; `listener` may be null (nobody
    /// listens: no refills, no wait cursor).
    ConversationGrouper(ModelTables &model, const ContactTable &contacts, const ContactsConnection &contactsConnection,
                        const Settings &settings, GroupingListener *listener = nullptr);

    /// Adds one message read from the store. `entryId` is always appended to the
    /// message id table, whatever follows. `name` and `number` only place the message:
    /// a conversation the message creates keeps them, the message keeps neither.
    void AddMessage(const QString &name, const QString &number, const QString &body,
                    const SystemTime &time, const QByteArray &entryId, int unread, int kind,
                    bool live);
    /// Starts a full load's bracket (see above). Ignored while one is open.
    void BeginBulkLoad();
    /// Puts every conversation's messages added since BeginBulkLoad in time order, the
    /// order one-at-a-time insertion gives, also in a conversation that had messages
    /// before; ignored when no bracket is open. Never leaves a conversation half ordered.
    void EndBulkLoad();
    /// True between BeginBulkLoad and EndBulkLoad.
    bool InBulkLoad() const;
    /// Matches the conversation's contact (first fitting entry) or hands out the
    /// counter's pseudo id and decreases the counter.
    void LookUpContact(int index, int &counter);
    /// LookUpContact for every conversation in order, pseudo ids from -100 downwards;
    /// the wait cursor shows above 100 contacts.
    void LookUpAllContacts();
    /// After the contacts table was read again: every conversation matched again, in
    /// place (the order stays). One still without a contact keeps its pseudo id; one
    /// whose contact is gone gets a new pseudo id below every one in use and loses the
    /// contact's names. True when any conversation changed.
    bool RematchContacts();
    /// With SORTNEW, newest last message first; stable to the second. Else nothing.
    void SortConversationsByLastMessage();
    /// With SORTNEW, moves the conversation to index 0 and refills the list.
    void MoveConversationToTop(int index);

    /// True when `number` belongs to the conversation: equal ignoring case, contained
    /// in its number (an empty number is contained in every one), or the loose
    /// address rule on phone numbers.
    static bool MatchesConversation(const Conversation &conversation, const QString &number);
    /// The same test with the number's digits worked out once (for the table walk).
    static bool MatchesConversation(const Conversation &conversation, const PreparedAddress &number);
    /// Inserts before the first message at the same time or later (to the second), so
    /// of messages with the same second the one added last stands first (the full load,
    /// which reads newest first); with `afterSameSecond`, before the first later one, so
    /// the one added last stands last (messages arriving live).
    static void InsertInTimeOrder(Conversation &conversation, TextMessage message, bool afterSameSecond = false);
    /// U+0001 replaced by a blank; line breaks (CR, LF) are kept for the layout to break
    /// lines at. The length stays the same.
    static QString CleanBody(QString body);

private:
    // LookUpContact with the contacts' fields read through `numbers`, kept for the pass.
    void LookUpContact(int index, int &counter, ContactNumbers &numbers);
    int FindConversation(const QString &number) const;
    int FindConversationInBulk(const QString &number);
    void Fill();

    ModelTables &m_model;
    const ContactTable &m_contacts;
    const ContactsConnection &m_connection;
    const Settings &m_settings;
    GroupingListener *m_listener;
    // The full load's bracket; all three only under the model lock.
    bool m_bulk = false;             // between BeginBulkLoad and EndBulkLoad
    int m_bulkFirstId = 0;           // first idIndex handed out in the bracket: later ones are unordered
    QHash<QString, int> m_bulkFound; // exact number -> the table walk's answer; emptied when the table changes
    MessageBodyPool m_bodies;        // packs the bodies of the messages added; under the model lock
};

/// Orders two times to the second (year, month, day, hour, minute, second).
int CompareToSecond(const SystemTime &a, const SystemTime &b);

}  // namespace zv
