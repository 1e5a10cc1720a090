#pragma once
// Property identifiers, flags and values of the contacts database. An identifier is a
// 32-bit value: the property number in the high 16 bits, the value type in the low 16.
#include <QString>
#include <cstdint>

namespace zv {

using PimPropId = uint32_t;

inline constexpr uint16_t PIM_TYPE_WSTRING = 0x001F;   // zero-terminated wide string
inline constexpr uint16_t PIM_TYPE_ULONG = 0x0013;     // unsigned 32-bit
inline constexpr uint16_t PIM_TYPE_RECORDID = 0x0066;  // record identifier (32-bit)

inline constexpr PimPropId PIM_PROP_RECORD_ID = 0x10000066;   // the record's identifier
inline constexpr PimPropId PIM_PROP_SORT_NAME = 0x0080001F;   // sort key ("file as")
inline constexpr PimPropId PIM_PROP_FIRST_NAME = 0x0082001F;  // given name
inline constexpr PimPropId PIM_PROP_LAST_NAME = 0x0084001F;   // family name
inline constexpr PimPropId PIM_PROP_SORT_FLAGS = 0x01020013;  // secondary sort key

inline constexpr uint16_t PIM_PROPNOTFOUND = 0x0100;       // flags word: record lacks it
inline constexpr uint32_t PIM_SORT_CASEINSENSITIVE = 0x2;  // sort flag
inline constexpr uint32_t PIM_SORT_UNKNOWNFIRST = 0x4;     // records lacking the key first

/// The result of a read past the last record.
inline constexpr int32_t PIM_E_NO_MORE_ITEMS = static_cast<int32_t>(0x80070103u);

/// Type part of a property identifier.
constexpr uint16_t PimPropType(PimPropId id) { return static_cast<uint16_t>(id & 0xFFFF); }

/// One key of a sort order: which property and how.
struct PimSortKey {
    PimPropId propId = 0;  // property to sort by
    uint32_t flags = 0;    // PIM_SORT_* flags
};

/// One returned property of a record.
struct PimPropVal {
    PimPropId propId = 0;  // which property this is
    uint16_t length = 0;   // bytes of data (strings: with the terminator)
    uint16_t flags = 0;    // PIM_PROPNOTFOUND when the record has no such property
    uint32_t ulVal = 0;    // the value of numeric and record-identifier properties
    QString text;          // the value of string properties
};

}  // namespace zv
