#pragma once
// What the network reported of a sent message's delivery, as the store keeps it (the
// `deliveries` table: one row per recipient whose network was asked for a report).
// Reading only: the messaging system records the request and the modem bridge the
// report (platform/modem/deliveryreports.h).
#include "platform/mapi/storedatabase.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace zv::mapi {

/// What a delivery report said of one recipient's copy.
enum DeliveryOutcome : int32_t {
    DELIVERY_WAITING = 0,    // no report yet, or only "the network still tries"
    DELIVERY_DELIVERED = 1,  // the recipient's phone has it
    DELIVERY_FAILED = 2,     // the network gave up
};

struct RecipientDelivery {
    QString number;                      // the recipient's address as stored
    int32_t outcome = DELIVERY_WAITING;  // a DeliveryOutcome
    int64_t status = -1;                 // the network's last delivery state; -1 before any report
    int64_t reported = 0;                // file time it was delivered or failed; 0 while waiting
};

/// The deliveries recorded for the message in row `messageId`, in recipient order; a
/// recipient without a report asked for has none. False when the store cannot be read.
bool ReadDeliveries(StoreDatabase &db, int64_t messageId, std::vector<RecipientDelivery> *deliveries);
/// When the message reached the last of its `recipients` recipients: the latest
/// delivery time, or 0 unless every recipient has a delivery reported delivered.
int64_t DeliveredTime(const std::vector<RecipientDelivery> &deliveries, size_t recipients);

}  // namespace zv::mapi
