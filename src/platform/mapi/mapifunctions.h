#pragma once
// The free functions of the store interface and the device's two helpers.
#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/mapisession.h"

#include <QString>

namespace zv::mapi {

/// Prepares the layer; fails only when the fault plan says so ("Mapi.MAPIInitialize").
Result MAPIInitialize(const MapiEnvironment &env, void *init);
/// Undoes MAPIInitialize (nothing to release: sessions are counted references).
void MAPIUninitialize();
/// Opens the device's messages.db (creating it, with the stores "E-mail" and "SMS" and
/// their folders, when missing) and answers a session with one reference. E_FAIL when
/// the device folder or the file cannot be opened; nothing is stored in `session` then.
Result MAPILogonEx(const MapiEnvironment &env, uintptr_t uiParam, const QString &profile,
                   const QString &password, uint32_t flags, MapiSession **session);

struct SmsAddress {
    uint32_t addressType = 0;  // 0: a number in international or national form
    QString address;           // the number as text, at most 256 characters
};

/// The device's own phone number (the device setting "PhoneNumber" in messages.db).
/// MAPI_E_NOT_FOUND with an empty address when the device has none set.
Result SmsGetPhoneNumber(const MapiEnvironment &env, SmsAddress *address);
/// Sets the device's own phone number.
Result SmsSetPhoneNumber(const MapiEnvironment &env, const QString &number);
/// When the network reported message `entry` delivered to every one of its recipients
/// (a file time). MAPI_E_NOT_FOUND when it did not (yet), when a report was not asked
/// for every recipient or one said the text failed, and for an unknown message.
Result SmsGetDeliveredTime(const MapiEnvironment &env, const QByteArray &entry, int64_t *fileTime);
/// Asks the messaging system to synchronise `account` (records the request and runs
/// the environment's messaging hook when one is set). MAPI_E_NOT_FOUND when no store
/// has that name.
Result MailSyncMessages(const MapiEnvironment &env, const QString &account, uint32_t flags);

}  // namespace zv::mapi
