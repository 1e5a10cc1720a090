/*
 * Builds a large device and offers two ways of reading it. First a contacts volume is written
 * through PimVolumeWriter, then messages go into a DeviceStore on the same folder. Contacts and
 * messages are tied together only by the numbers LargeConversationNumber produces. FullLoad runs
 * the program's own load pipeline over the device. PlainSqliteScan reads comparable rows straight
 * from the store's SQLite file as a baseline.
 */
#include "largedevice.h"

#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/pim/pimvolumewriter.h"
#include "settings/settings.h"
#include "store/folderloader.h"
#include "store/storesession.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zv;
using namespace zv::mapi;

namespace zvbench {

namespace {

QString Text16(sqlite3_stmt *statement, int column)
{
    // The byte count is halved to give UTF-16 code units, which is the length fromUtf16 expects.
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(statement, column)),
                              sqlite3_column_bytes16(statement, column) / 2);
}

}  // namespace

// For example, c = 3 gives "+15552000021". Every c below 1000 stays within seven digits (at most
// 2006993), so all numbers have the same length.
QString LargeConversationNumber(int c) { return QStringLiteral("+1555%1").arg(2000000 + c * 7); }

void MakeLargeDevice(const DeviceFolder &device, int count)
{
    device.Ensure();
    PimVolumeWriter writer;
    writer.Open(device.VolumePath());
    // All contacts are written between Begin and Commit in one batch.
    writer.Begin();
    for (int i = 0; i < kLargeContacts; ++i) {
        PimContactRecord r;
        r.firstName = QStringLiteral("First%1").arg(i);
        r.lastName = QStringLiteral("Last%1").arg(i);
        r.sortName = r.lastName + QStringLiteral(", ") + r.firstName;
        // Contacts 0-799 own conversation i's number (without the country code).
        r.mobileTelephoneNumber =
            i < 800 ? LargeConversationNumber(i).mid(2) : QStringLiteral("555%1").arg(8000000 + i);
        r.homeTelephoneNumber = QStringLiteral("555%1").arg(6000000 + i);
        r.businessTelephoneNumber = QStringLiteral("555%1").arg(4000000 + i);
        writer.AddContact(r);
    }
    writer.Commit();

    MapiEnvironment env;
    env.device = device;
    std::unique_ptr<DeviceStore> store;
    DeviceStore::Create(env, &store);
    std::vector<std::pair<int32_t, StoredMessage>> messages;
    // The max keeps a negative count from turning into a huge size_t reservation.
    messages.reserve(size_t(std::max(count, 0)));
    const int64_t base = FileTimeFromDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with 1000, so each block of 1000 consecutive messages hits every
        // conversation exactly once. Consecutive messages scatter: i = 1 goes to 919, i = 2 to
        // 838.
        const int c = (i * 7919) % kLargeConversations;
        // The store names an unknown sender by the number itself.
        const QString name = c < 800 ? QStringLiteral("First%1 Last%1").arg(c) : LargeConversationNumber(c);
        StoredMessage m;
        m.subject = QStringLiteral("Message %1: see you at the usual place around seven, bring the tickets").arg(i);
        m.deliveryTime = base + int64_t(i) * 600000000;
        m.modificationTime = m.deliveryTime;
        m.msgStatus = MSGSTATUS_SMS;
        m.flags = MSGFLAG_READ;
        int32_t role = ROLE_INBOX;
        // Seven of every ten messages are received into the inbox with a sender; the other three
        // are sent, each with one recipient. For 50,000 messages that is 35,000 and 15,000.
        if (i % 10 < 7) {
            m.senderName = name;
            m.senderAddress = LargeConversationNumber(c);
        } else {
            role = ROLE_SENT_ITEMS;
            m.recipients.push_back({int32_t(MAPI_TO), QStringLiteral("SMS"), LargeConversationNumber(c), name});
        }
        messages.emplace_back(role, std::move(m));
    }
    // All messages are handed to the store in a single call.
    store->AddMessagesByRole(messages);
}

int FullLoad(const DeviceFolder &device)
{
    // Contacts load before the grouper is built, because the grouper reads the contact table.
    // Logoff and stopping the contacts app reverse the start-up order.
    ContactTable contacts;
    const QString volume = device.VolumePath();
    LoadContacts(volume, contacts, nullptr, nullptr);
    ContactsConnection connection;
    StartContactsApp(connection, volume, QSize(240, 320));
    StoreSessionContext context;
    context.env.device = device;
    StoreSession session(context);
    session.LogOnToStore(nullptr);
    ModelTables model;
    Settings settings;
    ConversationGrouper grouper(model, contacts, connection, settings);
    FolderLoader loader(session, model, grouper, nullptr, nullptr);
    loader.LoadAllMessages(nullptr);
    session.LogOffFromStore();
    StopContactsApp(connection);
    return model.conversations.Count();
}

int64_t PlainSqliteScan(const QString &databasePath)
{
    const QByteArray path = QFile::encodeName(databasePath);
    int64_t rows = 0;
    sqlite3 *db = nullptr;
    // SQLite may allocate a handle even when opening fails, so it is closed on that path too.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_stmt *messages = nullptr;
    // If preparing fails, the statement stays null, and the loop condition then skips the scan and
    // returns 0 rows.
    sqlite3_prepare_v2(db,
                       "SELECT m.id, m.entry, m.sender_name, m.subject, m.sender_address, m.delivery_time,"
                       " m.flags, f.role FROM messages m JOIN folders f ON f.id = m.folder_id"
                       " JOIN stores s ON s.id = f.store_id WHERE s.name = 'SMS' AND f.role IN (1, 2, 3)"
                       " ORDER BY f.role, m.delivery_time DESC, m.id DESC",
                       -1, &messages, nullptr);
    sqlite3_stmt *recipients = nullptr;
    sqlite3_prepare_v2(db, "SELECT display_name, address FROM recipients WHERE message_id = ? ORDER BY id", -1,
                       &recipients, nullptr);
    while (messages && sqlite3_step(messages) == SQLITE_ROW) {
        const QByteArray entry(static_cast<const char *>(sqlite3_column_blob(messages, 1)),
                               sqlite3_column_bytes(messages, 1));
        QString name = Text16(messages, 2);
        QString subject = Text16(messages, 3);
        QString address = Text16(messages, 4);
        benchmark::DoNotOptimize(sqlite3_column_int64(messages, 5) + sqlite3_column_int(messages, 6));
        // For rows whose role column is not 1, the name and address come from the message's
        // recipients instead, and the last recipient wins.
        if (recipients && sqlite3_column_int(messages, 7) != 1) {
            sqlite3_bind_int64(recipients, 1, sqlite3_column_int64(messages, 0));
            while (sqlite3_step(recipients) == SQLITE_ROW) {
                name = Text16(recipients, 0);
                address = Text16(recipients, 1);
            }
            // The reset lets the same prepared statement be bound and stepped again for the next
            // message row.
            sqlite3_reset(recipients);
        }
        // DoNotOptimize keeps the compiler from discarding these reads as unused.
        benchmark::DoNotOptimize(entry.data());
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(subject.data());
        benchmark::DoNotOptimize(address.data());
        ++rows;
    }
    // Finalizing a null statement does nothing, so this is fine when preparing failed.
    sqlite3_finalize(recipients);
    sqlite3_finalize(messages);
    sqlite3_close(db);
    return rows;
}

}  // namespace zvbench
