#include "model/conversationgrouper.h"

#include "platform/pim/addressrules.h"
#include "contacts/contactmatching.h"
#include "contacts/contactnumbers.h"
#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "contacts/flattenlines.h"
#include "model/groupinglistener.h"
#include "settings/settings.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

namespace zv {

int CompareToSecond(const SystemTime &a, const SystemTime &b)
{
    const auto ka = std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second);
    const auto kb = std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
    if (ka < kb)
        return -1;
    return ka == kb ? 0 : 1;
}

ConversationGrouper::ConversationGrouper(ModelTables &model, const ContactTable &contacts,
                                         const ContactsConnection &contactsConnection,
                                         const Settings &settings, GroupingListener *listener)
    : m_model(model)
    , m_contacts(contacts)
    , m_connection(contactsConnection)
    , m_settings(settings)
    , m_listener(listener)
{
}

QString ConversationGrouper::CleanBody(QString body)
{
    // Line breaks stay: texts from the device break lines with CR, those from Linux,
    // backups and the network with LF, and the text layout shows either as a new line.
    FlattenLines(body, LineBreaks::Kept);
    return body;
}

bool ConversationGrouper::MatchesConversation(const Conversation &conversation, const QString &number)
{
    return MatchesConversation(conversation, PrepareAddress(number));
}

bool ConversationGrouper::MatchesConversation(const Conversation &conversation, const PreparedAddress &number)
{
    const QString &own = conversation.number;
    const QString &text = number.text;
    // Equal ignoring case needs equal lengths, and containment a longer or equal text:
    // checking the sizes first skips most of the work in the walk over the table.
    if (own.size() == text.size() && own.compare(text, Qt::CaseInsensitive) == 0)
        return true;
    if (own.size() >= text.size() && own.contains(text, Qt::CaseSensitive))
        return true;
    if (!conversation.numberPrepared)
        return AddressesMatch(PrepareAddress(own), number, true);
    return AddressesMatch(conversation.preparedNumber, number, true);
}

static void PrepareNumber(Conversation &conversation)
{
    conversation.preparedNumber = PrepareAddress(conversation.number);
    conversation.digitsHash = qHash(conversation.preparedNumber.digits);
    conversation.numberPrepared = true;
}

// A quick "no" that never changes the answer: every way the test can succeed (equal
// ignoring case, one text inside the other, one digit string inside the other) puts
// the digits of one number, unbroken, inside the digits of the other. Two digit
// strings of the same length can only do that by being equal.
static bool CannotMatch(const Conversation &conversation, const PreparedAddress &number, size_t digitsHash)
{
    return conversation.numberPrepared &&
           conversation.preparedNumber.digits.size() == number.digits.size() &&
           conversation.digitsHash != digitsHash;
}

void ConversationGrouper::InsertInTimeOrder(Conversation &conversation, TextMessage message, bool afterSameSecond)
{
    const int count = conversation.messages.Count();
    const int stopAt = afterSameSecond ? 1 : 0;  // first message later than / not earlier than it
    for (int i = 0; i < count; ++i) {
        if (CompareToSecond(conversation.messages.At(i).time, message.time) >= stopAt) {
            conversation.messages.Insert(i, std::move(message));
            return;
        }
    }
    conversation.messages.Append(std::move(message));
}

namespace {

bool EarlierSecond(const TextMessage &a, const TextMessage &b)
{
    return CompareToSecond(a.time, b.time) < 0;
}

// Orders the messages appended since the bulk load began (the trailing ones whose
// idIndex is `firstAdded` or later, in the order they were added) exactly as inserting
// them one at a time before the first message of the same second or later would have.
// Everything moves in place, so nothing here can fail half way.
void PutAddedInTimeOrder(MessageArray &messages, int firstAdded)
{
    const auto begin = messages.begin();
    const auto end = messages.end();
    auto added = end;
    while (added != begin && std::prev(added)->idIndex >= firstAdded)
        --added;
    if (added == end)
        return;
    if (!std::is_sorted(begin, added, EarlierSecond)) {
        // Messages from before the bracket out of time order: the plain insertion, one
        // message at a time, is the only rule that gives the same result.
        for (auto next = added; next != end; ++next) {
            const auto at = std::find_if(begin, next, [&next](const TextMessage &m) {
                return CompareToSecond(m.time, next->time) >= 0;
            });
            std::rotate(at, next, std::next(next));
        }
        return;
    }
    // Inserting each before every message of its second already there leaves the
    // seconds ascending and, within one second, the later added first...
    std::reverse(added, end);
    std::stable_sort(added, end, EarlierSecond);
    if (added == begin)
        return;
    // ...and in front of the same second's messages from before the bracket too: with
    // the added ones moved first, the stable merge keeps them ahead on equal seconds.
    const auto kept = std::rotate(begin, added, end);
    std::inplace_merge(begin, kept, end, EarlierSecond);
}

}  // namespace

int ConversationGrouper::FindConversation(const QString &number) const
{
    // The walk is linear on purpose: the first conversation in table order that
    // matches wins, and the loose rule makes that order matter.
    const PreparedAddress prepared = PrepareAddress(number);
    const size_t digitsHash = qHash(prepared.digits);
    const ConversationTable &table = m_model.conversations;
    for (int i = 0; i < table.Count(); ++i) {
        const Conversation &conversation = table.At(i);
        if (!CannotMatch(conversation, prepared, digitsHash) && MatchesConversation(conversation, prepared))
            return i;
    }
    return -1;
}

int ConversationGrouper::FindConversationInBulk(const QString &number)
{
    // The walk's answer depends only on the number and the table's conversations, which
    // stay put until the table changes; the key is the exact text, as the walk sees it.
    const auto known = m_bulkFound.constFind(number);
    if (known != m_bulkFound.constEnd())
        return known.value();
    const int found = FindConversation(number);
    if (found >= 0)
        m_bulkFound.insert(number, found);
    return found;
}

void ConversationGrouper::BeginBulkLoad()
{
    ModelLock guard(m_model.lock);
    if (m_bulk)
        return;
    m_bulk = true;
    m_bulkFirstId = m_model.messageIds.Count();
    m_bulkFound.clear();
}

void ConversationGrouper::EndBulkLoad()
{
    ModelLock guard(m_model.lock);
    if (!m_bulk)
        return;
    m_bulk = false;
    m_bulkFound.clear();
    ConversationTable &table = m_model.conversations;
    for (int i = 0; i < table.Count(); ++i)
        PutAddedInTimeOrder(table.At(i).messages, m_bulkFirstId);
}

bool ConversationGrouper::InBulkLoad() const
{
    ModelLock guard(m_model.lock);
    return m_bulk;
}

void ConversationGrouper::Fill()
{
    if (m_listener)
        m_listener->ConversationListChanged();
}

void ConversationGrouper::AddMessage(const QString &name, const QString &number, const QString &body,
                                     const SystemTime &time, const QByteArray &entryId, int unread,
                                     int kind, bool live)
{
    ModelLock guard(m_model.lock);
    // A live message is placed among the others at once, so they must be in order.
    if (live)
        EndBulkLoad();
    TextMessage message;
    message.body = m_bodies.Keep(CleanBody(body));
    message.time = time;
    message.kind = kind;
    message.unread = unread;
    message.cachedHeight = -1;
    message.idIndex = m_model.messageIds.Append(entryId);

    ConversationTable &table = m_model.conversations;
    const int found = m_bulk ? FindConversationInBulk(number) : FindConversation(number);
    if (found >= 0) {
        Conversation &conversation = table.At(found);
        if (m_bulk) {
            conversation.messages.Append(std::move(message));
            return;
        }
        // A message arriving live is the newest of its second; the full load reads newest
        // first, so there the one added last is the older.
        InsertInTimeOrder(conversation, std::move(message), live);
        if (live)
            MoveConversationToTop(found);
        return;
    }

    Conversation conversation;
    conversation.name = name;
    conversation.number = number;
    PrepareNumber(conversation);
    if (!live) {
        InsertInTimeOrder(conversation, std::move(message));
        int at = table.Count();
        for (int i = 0; i < table.Count(); ++i) {
            if (table.At(i).name.compare(name, Qt::CaseInsensitive) > 0) {
                at = i;
                break;
            }
        }
        table.Insert(at, std::move(conversation));
        m_bulkFound.clear();  // the table changed: a remembered answer may be wrong now
        return;
    }

    const int n = table.Append(std::move(conversation));
    int counter = -500;
    LookUpContact(n, counter);
    Conversation &added = table.At(n);
    InsertInTimeOrder(added, std::move(message));
    if (m_settings.sortNew)
        MoveConversationToTop(n);
    else
        Fill();
}

void ConversationGrouper::LookUpContact(int index, int &counter)
{
    ContactNumbers numbers(m_contacts, m_connection.app.get());
    LookUpContact(index, counter, numbers);
}

void ConversationGrouper::LookUpContact(int index, int &counter, ContactNumbers &numbers)
{
    ModelLock guard(m_model.lock);
    ConversationTable &table = m_model.conversations;
    if (!table.Valid(index))
        return;
    Conversation &conversation = table.At(index);
    const ContactMatch match = FindContactForAddress(m_contacts, numbers, conversation.name, conversation.number);
    if (match.index >= 0) {
        const ContactEntry &entry = m_contacts.At(match.index);
        conversation.contactId = static_cast<int32_t>(entry.id);
        conversation.firstName = entry.firstName;
        conversation.lastName = entry.lastName;
        conversation.numberIndex = match.numberField;
        return;
    }
    conversation.contactId = counter--;
}

void ConversationGrouper::LookUpAllContacts()
{
    const bool wait = m_contacts.Count() > 100;
    if (wait && m_listener)
        m_listener->WaitCursor(true);
    {
        ModelLock guard(m_model.lock);
        // One reading of each contact for the whole pass, however many conversations
        // ask (a bare number asks every contact with a name).
        ContactNumbers numbers(m_contacts, m_connection.app.get());
        int counter = -100;
        for (int i = 0; i < m_model.conversations.Count(); ++i)
            LookUpContact(i, counter, numbers);
    }
    if (wait && m_listener)
        m_listener->WaitCursor(false);
}

bool ConversationGrouper::RematchContacts()
{
    ModelLock guard(m_model.lock);
    ConversationTable &table = m_model.conversations;
    // Pseudo ids are the small negative ones of conversations without a contact (a
    // contact's record identifier may also read negative, so the field decides).
    int counter = -100;
    for (const Conversation &c : table) {
        if (c.numberIndex == -1)
            counter = std::min(counter, c.contactId - 1);
    }
    bool changed = false;
    ContactNumbers numbers(m_contacts, m_connection.app.get());
    for (int i = 0; i < table.Count(); ++i) {
        Conversation &conversation = table.At(i);
        const ContactMatch match = FindContactForAddress(m_contacts, numbers, conversation.name, conversation.number);
        int32_t contactId = conversation.contactId;
        QString firstName;
        QString lastName;
        int numberIndex = -1;
        if (match.index >= 0) {
            const ContactEntry &entry = m_contacts.At(match.index);
            contactId = static_cast<int32_t>(entry.id);
            firstName = entry.firstName;
            lastName = entry.lastName;
            numberIndex = match.numberField;
        } else if (conversation.numberIndex != -1) {
            contactId = counter--;
        } else {
            continue;  // still nobody's: the pseudo id and the rest stay as they are
        }
        if (contactId == conversation.contactId && firstName == conversation.firstName &&
            lastName == conversation.lastName && numberIndex == conversation.numberIndex)
            continue;
        conversation.contactId = contactId;
        conversation.firstName = firstName;
        conversation.lastName = lastName;
        conversation.numberIndex = numberIndex;
        changed = true;
    }
    return changed;
}

void ConversationGrouper::SortConversationsByLastMessage()
{
    if (!m_settings.sortNew)
        return;
    ModelLock guard(m_model.lock);
    EndBulkLoad();  // the last message must be the newest
    ConversationTable &table = m_model.conversations;
    // A stable sort on the newest message's time (to the second), newest first:
    // the same order the adjacent-exchange passes give. A conversation without
    // messages sorts as the oldest.
    std::vector<Conversation> items;
    items.reserve(static_cast<std::size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i)
        items.push_back(std::move(table.At(i)));
    auto last = [](const Conversation &c) {
        return c.messages.Count() > 0 ? c.messages.At(c.messages.Count() - 1).time : SystemTime{};
    };
    std::stable_sort(items.begin(), items.end(), [&](const Conversation &a, const Conversation &b) {
        return CompareToSecond(last(a), last(b)) > 0;
    });
    table.Clear();
    for (Conversation &c : items)
        table.Append(std::move(c));
}

void ConversationGrouper::MoveConversationToTop(int index)
{
    if (!m_settings.sortNew)
        return;
    ModelLock guard(m_model.lock);
    EndBulkLoad();  // moving changes the table under the remembered numbers
    ConversationTable &table = m_model.conversations;
    if (index == 0) {
        if (table.Count() == 1)
            Fill();
        return;
    }
    if (!table.Valid(index))
        return;
    Conversation moved = std::move(table.At(index));
    table.Remove(index);
    table.Insert(0, std::move(moved));
    const int current = m_model.CurrentConversation();
    if (current == index)
        m_model.SetCurrentConversation(0);
    else if (current >= 0 && current < index)
        m_model.SetCurrentConversation(current + 1);
    Fill();
}

}  // namespace zv
