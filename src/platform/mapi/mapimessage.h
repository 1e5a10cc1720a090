#pragma once
// One message of the store. Every change (SetProps, ModifyRecipients, SubmitMessage)
// is written at once in a transaction of its own; there is no separate save step.
#include "platform/mapi/mapitable.h"
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storecore.h"

namespace zv::mapi {

class MapiMessage : public MapiUnknown {
public:
    /// A message object for row `messageId` with one reference.
    static MapiMessage *Create(CorePtr core, int64_t storeId, int64_t messageId, QByteArray entry);

    /// The requested properties in order (every property for an empty list); a property
    /// the message lacks comes back as an error value and the result is then
    /// MAPI_W_ERRORS_RETURNED. MAPI_E_NOT_FOUND when the message was deleted.
    /// PR_SEND_FAILURE_REASON is answered when asked for by name only.
    Result GetProps(const TagArray &tags, uint32_t flags, Row *values);
    /// Writes the values in one transaction and reports the message modified.
    /// E_ACCESSDENIED for a computed property (PR_ENTRYID, PR_SEND_FAILURE_REASON ...), E_INVALIDARG for a tag
    /// the store does not keep; nothing is written then. MAPI_E_NOT_FOUND when deleted.
    Result SetProps(const Row &values);
    /// The recipients, one row each (PR_ROWID, PR_RECIPIENT_TYPE, PR_ADDRTYPE,
    /// PR_EMAIL_ADDRESS, PR_DISPLAY_NAME unless SetColumns says otherwise).
    Result GetRecipientTable(uint32_t flags, MapiTable **table);
    /// MODRECIP_ADD appends the rows; MODRECIP_REMOVE removes the rows named by
    /// PR_ROWID; 0 replaces every recipient. E_INVALIDARG for other flags.
    Result ModifyRecipients(uint32_t flags, const RowSet &recipients);
    /// Records the submission (MSGFLAG_SUBMIT set, a row in the submissions queue) for
    /// the messaging system. MAPI_E_NOT_FOUND when deleted.
    Result SubmitMessage(uint32_t flags);
    /// The message's entry identifier.
    QByteArray EntryId() const { return m_entry; }

protected:
    void *Cast(const Guid &iid) override;

private:
    MapiMessage(CorePtr core, int64_t storeId, int64_t messageId, QByteArray entry);
    bool Exists();

    CorePtr m_core;
    int64_t m_storeId;    // the store it belongs to
    int64_t m_messageId;  // its row in messages
    QByteArray m_entry;   // its entry identifier
};

}  // namespace zv::mapi
