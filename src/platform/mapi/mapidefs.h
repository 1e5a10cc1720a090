#pragma once
// Names and numbers of the message-store interface: property types and tags, flags,
// event masks, object types and interface identifiers. The numeric values are the
// published ones, so that code written against the device's store reads the same here.
#include <array>
#include <cstdint>

namespace zv::mapi {

// Property types (low word of a tag).
inline constexpr uint32_t PT_UNSPECIFIED = 0x0000;
inline constexpr uint32_t PT_LONG = 0x0003;
inline constexpr uint32_t PT_ERROR = 0x000A;
inline constexpr uint32_t PT_BOOLEAN = 0x000B;
inline constexpr uint32_t PT_I8 = 0x0014;
inline constexpr uint32_t PT_UNICODE = 0x001F;
inline constexpr uint32_t PT_SYSTIME = 0x0040;
inline constexpr uint32_t PT_BINARY = 0x0102;

constexpr uint32_t PROP_TYPE(uint32_t tag) { return tag & 0xFFFFu; }
constexpr uint32_t PROP_ID(uint32_t tag) { return tag >> 16; }
constexpr uint32_t PROP_TAG(uint32_t type, uint32_t id) { return (id << 16) | type; }

// Properties of stores, folders and messages.
inline constexpr uint32_t PR_ENTRYID = 0x0FFF0102;
inline constexpr uint32_t PR_OBJECT_TYPE = 0x0FFE0003;
inline constexpr uint32_t PR_PARENT_ENTRYID = 0x0E090102;
inline constexpr uint32_t PR_DISPLAY_NAME = 0x3001001F;
inline constexpr uint32_t PR_IPM_OUTBOX_ENTRYID = 0x35E20102;
inline constexpr uint32_t PR_IPM_SENTMAIL_ENTRYID = 0x35E40102;
inline constexpr uint32_t PR_DRAFTS_ENTRYID = 0x81040102;  // the store's Drafts folder
inline constexpr uint32_t PR_CONTENT_COUNT = 0x36020003;
inline constexpr uint32_t PR_MESSAGE_CLASS = 0x001A001F;
inline constexpr uint32_t PR_SUBJECT = 0x0037001F;
inline constexpr uint32_t PR_SENDER_NAME = 0x0C1A001F;
inline constexpr uint32_t PR_SENDER_EMAIL_ADDRESS = 0x0C1F001F;
inline constexpr uint32_t PR_MESSAGE_DELIVERY_TIME = 0x0E060040;
inline constexpr uint32_t PR_LAST_MODIFICATION_TIME = 0x30080040;
inline constexpr uint32_t PR_MESSAGE_FLAGS = 0x0E070003;
inline constexpr uint32_t PR_MSG_STATUS = 0x0E170003;
// Why the messaging system could not send a message of the Outbox (its last attempt);
// absent while the message waits or once it was sent. Read only; an identifier of the
// provider's own range.
inline constexpr uint32_t PR_SEND_FAILURE_REASON = 0x6710001F;

// Properties of recipients.
inline constexpr uint32_t PR_ROWID = 0x30000003;
inline constexpr uint32_t PR_RECIPIENT_TYPE = 0x0C150003;
inline constexpr uint32_t PR_ADDRTYPE = 0x3002001F;
inline constexpr uint32_t PR_EMAIL_ADDRESS = 0x3003001F;

// PR_MESSAGE_FLAGS bits.
inline constexpr int32_t MSGFLAG_READ = 0x1;
inline constexpr int32_t MSGFLAG_UNMODIFIED = 0x2;
inline constexpr int32_t MSGFLAG_SUBMIT = 0x4;
inline constexpr int32_t MSGFLAG_UNSENT = 0x8;
inline constexpr int32_t MSGFLAG_HASATTACH = 0x10;
// PR_MSG_STATUS bit that marks a text message.
inline constexpr int32_t MSGSTATUS_SMS = 0x00040000;

// Flags and values of calls.
inline constexpr uint32_t MAPI_UNICODE = 0x80000000u;
inline constexpr uint32_t TABLE_SORT_ASCEND = 0;
inline constexpr uint32_t TABLE_SORT_DESCEND = 1;
inline constexpr uint32_t MAPI_TO = 1;
inline constexpr uint32_t MAPI_CC = 2;
inline constexpr uint32_t MAPI_BCC = 3;
inline constexpr uint32_t MODRECIP_ADD = 0x2;
inline constexpr uint32_t MODRECIP_MODIFY = 0x4;
inline constexpr uint32_t MODRECIP_REMOVE = 0x1;
inline constexpr uint32_t MESSAGE_MOVE = 0x1;

// Object types.
inline constexpr uint32_t MAPI_STORE = 1;
inline constexpr uint32_t MAPI_FOLDER = 3;
inline constexpr uint32_t MAPI_MESSAGE = 5;

// Notification events.
inline constexpr uint32_t fnevObjectCreated = 0x00000004;
inline constexpr uint32_t fnevObjectDeleted = 0x00000008;
inline constexpr uint32_t fnevObjectModified = 0x00000010;
inline constexpr uint32_t fnevObjectMoved = 0x00000020;

// Warning: some of the requested items were not handled.
inline constexpr int32_t MAPI_W_PARTIAL_COMPLETION = 0x00040680;

/// A 16-byte interface identifier, compared byte for byte.
struct Guid {
    std::array<uint8_t, 16> bytes{};  // the identifier in its stored byte order
    friend bool operator==(const Guid &, const Guid &) = default;
};

/// Builds an identifier from its usual textual parts.
constexpr Guid MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, std::array<uint8_t, 8> d4)
{
    Guid g;
    g.bytes = {uint8_t(d1), uint8_t(d1 >> 8), uint8_t(d1 >> 16), uint8_t(d1 >> 24),
               uint8_t(d2), uint8_t(d2 >> 8), uint8_t(d3), uint8_t(d3 >> 8),
               d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]};
    return g;
}

inline constexpr std::array<uint8_t, 8> kOleTail{0xC0, 0, 0, 0, 0, 0, 0, 0x46};
inline constexpr Guid IID_IUnknown = MakeGuid(0x00000000, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPIAdviseSink = MakeGuid(0x00020302, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPIProp = MakeGuid(0x00020303, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPIContainer = MakeGuid(0x0002030B, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPIFolder = MakeGuid(0x0002030C, 0, 0, kOleTail);
inline constexpr Guid IID_IMessage = MakeGuid(0x00020307, 0, 0, kOleTail);
inline constexpr Guid IID_IMsgStore = MakeGuid(0x00020306, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPITable = MakeGuid(0x00020301, 0, 0, kOleTail);
inline constexpr Guid IID_IMAPISession = MakeGuid(0x00020300, 0, 0, kOleTail);

}  // namespace zv::mapi
