/*
 * Collects a test device's contents in memory, then writes them in one go. Contact, Received and
 * Sent append to two lists and return the builder for chaining. WriteTo stores the contacts in
 * pim.vol and the messages in a newly created device message store. Nothing reaches the device
 * before WriteTo runs.
 */
#include "conversationbuilder.h"

#include "contactsvolume.h"
#include "filetimes.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapienvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace zvtest {
namespace {

// Every message gets the same year, month and hour, so only `day` sets their order; the
// modification time equals the delivery time.
zv::mapi::StoredMessage Message(const QString &text, int day, int32_t flags)
{
    zv::mapi::StoredMessage m;
    m.subject = text;
    m.deliveryTime = Utc(2026, 4, day, 9);
    m.modificationTime = m.deliveryTime;
    m.flags = flags;
    return m;
}

}  // namespace

ConversationBuilder &ConversationBuilder::Contact(const QString &first, const QString &last, const QString &mobile)
{
    zv::PimContactRecord contact;
    contact.firstName = first;
    contact.lastName = last;
    // For example, first "A" and last "B" give the sort name "B, A".
    contact.sortName = last + QStringLiteral(", ") + first;
    contact.mobileTelephoneNumber = mobile;
    m_contacts.push_back(contact);
    return *this;
}

ConversationBuilder &ConversationBuilder::Received(const QString &number, const QString &name, const QString &text,
                                                   int day, bool unread)
{
    // A read text carries MSGFLAG_READ; an unread one carries no flags at all.
    zv::mapi::StoredMessage m = Message(text, day, unread ? 0 : zv::mapi::MSGFLAG_READ);
    m.senderAddress = number;
    m.senderName = name;
    m_messages.emplace_back(zv::mapi::ROLE_INBOX, m);
    return *this;
}

ConversationBuilder &ConversationBuilder::Sent(const QString &number, const QString &name, const QString &text,
                                               int day, int32_t flags, zv::mapi::FolderRole role)
{
    zv::mapi::StoredMessage m = Message(text, day, flags);
    // Exactly one To recipient, with address type SMS.
    m.recipients.push_back({int32_t(zv::mapi::MAPI_TO), QStringLiteral("SMS"), number, name});
    m_messages.emplace_back(role, m);
    return *this;
}

void ConversationBuilder::WriteTo(const TempDevice &device) const
{
    if (!m_contacts.empty())
        WriteContactsVolume(device, m_contacts);
    zv::mapi::MapiEnvironment env;
    env.device = device.Device();
    std::unique_ptr<zv::mapi::DeviceStore> store;
    // ASSERT returns from WriteTo at the first failure, so messages are never added when the store
    // could not be created.
    ASSERT_EQ(zv::mapi::DeviceStore::Create(env, &store), zv::S_OK);
    if (!m_messages.empty()) {
        ASSERT_EQ(store->AddMessagesByRole(m_messages), zv::S_OK);
    }
}

}  // namespace zvtest
