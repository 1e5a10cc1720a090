/*
 * Reads what the store recorded of a sent message's delivery, one entry per recipient that asked
 * for a report, and derives from those entries when the message reached its last recipient.
 * DeliveredTime works only on what ReadDeliveries returned and does no reading of its own.
 */
#include "platform/mapi/deliveryrecord.h"

#include <algorithm>

namespace zv::mapi {

bool ReadDeliveries(StoreDatabase &db, int64_t messageId, std::vector<RecipientDelivery> *deliveries)
{
    deliveries->clear();
    SqlStatement q = db.Prepare(
        "SELECT r.address, d.outcome, d.status, d.reported FROM deliveries d"
        " JOIN recipients r ON r.id = d.recipient_id WHERE r.message_id = ? ORDER BY r.id");
    q.Bind(1, messageId);
    bool ok = true;
    while (q.Next(&ok)) {
        RecipientDelivery d;
        d.number = q.Text(0);
        d.outcome = static_cast<int32_t>(q.Int(1));
        d.status = q.IsNull(2) ? -1 : q.Int(2);
        d.reported = q.IsNull(3) ? 0 : q.Int(3);
        deliveries->push_back(std::move(d));
    }
    return ok;
}

int64_t DeliveredTime(const std::vector<RecipientDelivery> &deliveries, size_t recipients)
{
    // A recipient without a delivery row makes the counts differ. With 3 recipients and 2 rows the
    // answer is 0, even when both rows say delivered.
    if (deliveries.empty() || deliveries.size() != recipients)
        return 0;
    int64_t latest = 0;
    for (const RecipientDelivery &d : deliveries) {
        if (d.outcome != DELIVERY_DELIVERED || d.reported == 0)
            return 0;
        latest = std::max(latest, d.reported);
    }
    return latest;
}

}  // namespace zv::mapi
