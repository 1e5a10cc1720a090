#pragma once
// One text message as ModemManager offers it (the properties of an Sms object), read
// as well as it can be: every property may be missing or of another type than the
// interface says, since the service, a mock or a broken modem put them there.
#include "platform/modem/modemnames.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zv::modem {

struct ModemSms {
    unsigned state = 0;       // MMSmsState; 0 when missing or unreadable
    unsigned pduType = 0;     // MMSmsPduType; 0 when missing or unreadable
    QString number;           // the sender as given ("+15550100", "BANK"); empty when none
    QString text;             // the text, NUL characters dropped, unpaired surrogates U+FFFD
    QString timestamp;        // the modem's timestamp as given; empty when none
    QDateTime deliveredUtc;   // the timestamp read in UTC; invalid when unreadable
    QByteArray data;          // the Data property (8-bit content); empty when none
    bool textUnreadable = false;  // Text is there but not a string: its content is unknown
    int messageReference = -1;  // a status report's MessageReference; -1 when missing or unreadable
    unsigned deliveryState = kDeliveryStateUnknown;  // a status report's DeliveryState
    QDateTime dischargedUtc;  // a status report's DischargeTimestamp in UTC; invalid when none
    QString run;              // the run of ModemManager that offered it; empty when unknown
    QString path;             // its object path in that run; empty when unknown
    QStringList notes;        // what could not be read, for the log

    /// Reads the properties of an Sms object. Never fails: what cannot be read is
    /// left at its empty value with a line in `notes`.
    static ModemSms FromProperties(const QVariantMap &properties);
    /// True for a message of 8-bit data (Data, no Text): a WAP push, a notice for
    /// another program; it has no text to show and is kept apart from the texts.
    bool IsData() const { return !data.isEmpty() && text.isEmpty(); }
    /// True for a delivery report on a text sent through this modem, received whole.
    bool IsStatusReport() const { return pduType == kPduTypeStatusReport && state == kSmsStateReceived; }
    /// True for a text sent to this modem that ModemManager has received whole.
    bool IsCompleteIncoming() const;
    /// True for a text this side sends (a submit PDU, whatever its state).
    bool IsOutgoing() const;
    /// True for a text sent to this modem whose parts are still arriving.
    bool IsArriving() const;
    /// `text` with NUL characters removed and unpaired surrogates replaced by U+FFFD.
    static QString CleanText(const QString &text, bool *changed = nullptr);
};

}  // namespace zv::modem
