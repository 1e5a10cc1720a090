/*
 * Row helpers shared by the report handlers: the fixed Inbox column list and a check that a row
 * holds exactly those columns, conversion of a stored time to local time, a lookup of a
 * recipient's name and address, and a message's send-failure reason.
 */
#include "store/storerows.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapimessage.h"

namespace zv {

using namespace mapi;

const TagArray &InboxColumns()
{
    // Order matters: IsInboxRow and its callers read the values by their position in this list.
    static const TagArray columns = {PR_ENTRYID, PR_SENDER_NAME, PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS,
                                     PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS};
    return columns;
}

bool IsInboxRow(const Row &row)
{
    const TagArray &columns = InboxColumns();
    if (row.size() != columns.size())
        return false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i].ulPropTag != columns[i])
            return false;
    }
    return true;
}

SystemTime LocalTimeOf(const PropValue &value)
{
    // Any value that is not a time, such as an error value standing in for a missing time, gives
    // an empty SystemTime.
    if (PROP_TYPE(value.ulPropTag) != PT_SYSTIME)
        return {};
    return SystemTimeFromDateTime(DateTimeFromFileTime(value.ft).toLocalTime());
}

void RecipientOf(const Row &row, QString *name, QString *address)
{
    bool haveName = false;
    bool haveAddress = false;
    for (const PropValue &v : row) {
        // The first display name and first address in the row win. A field the row lacks leaves
        // its output untouched.
        if (!haveName && v.ulPropTag == PR_DISPLAY_NAME) {
            *name = v.str;
            haveName = true;
        } else if (!haveAddress && v.ulPropTag == PR_EMAIL_ADDRESS) {
            *address = v.str;
            haveAddress = true;
        }
        if (haveName && haveAddress)
            return;
    }
}

QString SendFailureOf(MapiMessage &message)
{
    Row props;
    // A failed read, or no reason in the answer, gives an empty reason.
    if (Failed(message.GetProps({PR_SEND_FAILURE_REASON}, MAPI_UNICODE, &props)))
        return QString();
    const PropValue *reason = FindProp(props, PR_SEND_FAILURE_REASON);
    return reason ? reason->str : QString();
}

}  // namespace zv
