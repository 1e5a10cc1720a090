#pragma once
// ModemManager played by python3-dbusmock with our template (one modem, "350000000000001",
// own number "+15550100") on a private bus, and the controls the template offers. The
// mock behaves as the daemon does on D-Bus (see the template's own notes): modems and
// texts numbered from 0 by each run, a re-plugged modem a new object, every Sms
// property present.
#include "dbusmockservice.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zvtest {

class ModemManagerMock : public DbusMockService {
public:
    ModemManagerMock();

    /// Starts the mock on the bus at `address` and waits until it owns the service name
    /// (seen through `bus`); false with Problem() when it did not come up. Without
    /// `withModem` the modem comes only with AddModem.
    bool Start(const QString &address, const QDBusConnection &bus, bool withModem = true);

    /// `count` texts with these Sms properties arrive (each value in a variant of its
    /// own type, as the daemon offers it; every other property at the daemon's value;
    /// numbers count up in the text when count > 1); Added is emitted when `announce`.
    /// Answers their object paths; empty when the mock refused.
    QStringList Receive(const QVariantMap &properties, bool announce, uint count = 1) const;
    /// As Receive, but the texts have only the properties given (besides State, PduType
    /// and Storage): what a broken service might offer.
    QStringList ReceiveRaw(const QVariantMap &properties, bool announce, uint count = 1) const;
    /// Sets properties of a text, with one PropertiesChanged.
    bool SetSmsProperties(const QString &path, const QVariantMap &properties) const;
    /// The modem goes away (keeping its texts), or comes back.
    bool RemoveModem() const;
    bool AddModem() const;
    /// Every Send (Delete) fails with `error` from now on; empty lets them through.
    bool RefuseSend(const QString &error) const;
    bool RefuseDelete(const QString &error) const;
    /// Number and text of each text sent, oldest first.
    QList<QPair<QString, QString>> Sent() const;
    /// What the modem was asked for each text sent, oldest first.
    struct SentReport {
        QString number;          // the recipient
        bool reportRequested;    // whether a delivery report was asked for
        uint reference;          // the message reference the network gave it
    };
    QList<SentReport> SentReports() const;
    /// How many texts the modem holds; -1 when the mock did not answer.
    int Stored() const;

private:
    QStringList Arrive(const QString &method, const QVariantMap &properties, bool announce, uint count) const;
};

}  // namespace zvtest
