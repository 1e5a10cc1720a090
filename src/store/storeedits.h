#pragma once
// The program's own changes to stored messages besides sending: deleting one message
// from the folder it lives in, and setting a received message's read flag. Both work
// on a store the caller opened (inside its OpenSmsStore/ReleaseSmsStore span) and
// change nothing in the conversation model; the caller mirrors a success there.
//
// Which folder a message is deleted from follows its kind:
//   received (1)   the receive folder (Inbox)
//   sent (0)       Sent Items
//   outgoing (2)   Sent Items, and the Outbox when Sent Items answers that the message
//                  is not there: a message the messaging system could not send stays in
//                  the Outbox and must still be deletable.
#include "platform/core/result.h"

#include <QByteArray>
#include <cstdint>

namespace zv {

class StoreSession;

namespace mapi {
class MsgStore;
}

/// Deletes message `entry` of kind `kind` from its folder in `store`. Answers the
/// store's last result, negative when nothing was deleted (MAPI_E_NOT_FOUND for a
/// message that is not there). A Sent Items or Outbox folder that cannot be found or
/// opened shows "Outgoing GetProps Failed." or "Outgoing OpenEntry Failed." through
/// `session`; failures in the receive folder show nothing.
Result DeleteMessageInStore(StoreSession &session, mapi::MsgStore &store, const QByteArray &entry, int32_t kind);

/// Sets MSGFLAG_READ on message `entry` of `store`, keeping its other flags; writes
/// nothing when it is already set. Answers the last result: the open's failure for an
/// unknown entry, E_OUTOFMEMORY when the entry is not a message, E_FAIL when its flags
/// cannot be read, SetProps's failure when they cannot be written. Shows nothing.
Result MarkMessageReadInStore(mapi::MsgStore &store, const QByteArray &entry);

}  // namespace zv
