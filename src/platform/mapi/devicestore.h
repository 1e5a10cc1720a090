#pragma once
// The device's side of messages.db: what the network and the device's own messaging
// system do to the store from outside the program (deliver, import, list), and the
// set-up that tests use to shape the table of stores. Every change is one transaction
// with its reports, so a running program's sink hears of it like any other change.
#include "platform/mapi/deliveryrecord.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/storedatabase.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace zv::mapi {

struct ListedMessage {
    QByteArray entry;          // entry identifier
    StoredMessage message;     // its properties and recipients (times 0 when absent)
    std::vector<RecipientDelivery> deliveries;  // the delivery reports asked for, in recipient order
};

struct ListedFolder {
    QString storeName;         // the store's display name
    QString folderName;        // the folder's display name
    int32_t role = 0;          // a FolderRole
    QByteArray entry;          // the folder's entry identifier
    std::vector<ListedMessage> messages;  // newest first by delivery time
};

class DeviceStore {
public:
    /// Opens the device's messages.db as it is; E_FAIL when it is missing, blank, not a
    /// store or cannot be opened (nothing is made).
    static Result Open(const MapiEnvironment &env, std::unique_ptr<DeviceStore> *out);
    /// Opens messages.db, making a missing one with its stores and folders (a new
    /// device, and tests that set a store up); E_FAIL as Open otherwise.
    static Result Create(const MapiEnvironment &env, std::unique_ptr<DeviceStore> *out);

    /// Puts the messages into the folder of `role` of the first store named "SMS", in
    /// one transaction, each reported created; `entries` (may be null) receives their
    /// identifiers. MAPI_E_NOT_FOUND when there is no such store or folder; nothing is
    /// stored on any failure.
    Result AddMessages(int32_t role, const std::vector<StoredMessage> &messages,
                       std::vector<QByteArray> *entries);
    /// Like AddMessages for several folders at once: one transaction for all.
    Result AddMessagesByRole(const std::vector<std::pair<int32_t, StoredMessage>> &messages);
    /// Replaces the table of stores (and every folder and message) with stores of these
    /// names, in this order, each with its four folders.
    Result ReplaceStores(const QStringList &names);
    /// Removes the folder of `role` from the first store named `storeName`.
    Result RemoveFolder(const QString &storeName, int32_t role);
    /// Every folder of every store with its messages.
    Result List(std::vector<ListedFolder> *folders);
    /// The submissions recorded so far, oldest first, as message entry identifiers.
    Result Submissions(std::vector<QByteArray> *entries);

private:
    DeviceStore() = default;
    static Result Open(const MapiEnvironment &env, DeviceDatabase::Mode mode, std::unique_ptr<DeviceStore> *out);
    int64_t SmsStoreId();

    std::unique_ptr<StoreDatabase> m_db;
};

}  // namespace zv::mapi
