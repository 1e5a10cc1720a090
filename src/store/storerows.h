#pragma once
// How the program reads a message's values from the store, shared by the full load and
// the store's reports so that a message reads the same whichever way it arrives.
#include "model/systemtime.h"
#include "platform/mapi/propvalue.h"

namespace zv::mapi {
class MapiMessage;
}

#include <QString>

namespace zv {

/// The columns of a received message, in this order: PR_ENTRYID, PR_SENDER_NAME,
/// PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS, PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS.
const mapi::TagArray &InboxColumns();
/// Whether `row` holds exactly the received-message columns, each with its tag (a
/// missing value comes back as an error value and fails the check).
bool IsInboxRow(const mapi::Row &row);
/// A time value in the user's local time; an empty time for any other value.
SystemTime LocalTimeOf(const mapi::PropValue &value);
/// The first display name and the first address among a recipient row's values.
void RecipientOf(const mapi::Row &row, QString *name, QString *address);
/// Why the messaging system could not send `message` (PR_SEND_FAILURE_REASON); empty
/// when it did not fail, or when the store cannot say.
QString SendFailureOf(mapi::MapiMessage &message);

}  // namespace zv
