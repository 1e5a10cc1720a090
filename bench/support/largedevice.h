#pragma once
// The large device the benchmarks share, and the two ways of reading it they compare:
// the program's full load and a plain SQLite scan of the same rows.
//
// The device: 2,000 contacts with three numbers each, and 50,000 messages in 1,000
// conversations (35,000 received, 15,000 sent, each with one recipient); 800 of the
// conversations' numbers belong to a contact, written with a country code in the
// messages and without one in the contacts. Every message is older than today.
#include "platform/core/devicefolder.h"

#include <QString>
#include <cstdint>

namespace zvbench {

inline constexpr int kLargeContacts = 2000;
inline constexpr int kLargeConversations = 1000;
inline constexpr int kLargeMessages = 50000;

/// The number (with country code) of conversation `c`, 0 <= c < kLargeConversations.
QString LargeConversationNumber(int c);
/// Writes the contacts volume and `messages` messages (spread over the same
/// conversations, ten minutes apart) into `device` (made when missing). A folder that
/// already holds them gets a second copy of every message.
void MakeLargeDevice(const zv::DeviceFolder &device, int messages = kLargeMessages);
/// One full load as start-up runs it, without a window: contacts, store, grouping,
/// contact lookup and sorting. Answers the number of conversations (0 when the store
/// cannot be read).
int FullLoad(const zv::DeviceFolder &device);
/// Reads the rows and values the load reads from `databasePath` with prepared
/// statements on one connection; answers the number of message rows (0 when the file
/// cannot be opened).
int64_t PlainSqliteScan(const QString &databasePath);

}  // namespace zvbench
