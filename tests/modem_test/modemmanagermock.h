#pragma once
// ModemManager played by python3-dbusmock with our template (one modem, "350000000000001",
// own number "+15550100") on a private bus, and the controls the template offers.
#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zvtest {

class ModemManagerMock {
public:
    ModemManagerMock() = default;
    ~ModemManagerMock() { Stop(); }
    ModemManagerMock(const ModemManagerMock &) = delete;
    ModemManagerMock &operator=(const ModemManagerMock &) = delete;

    /// Starts the mock on the bus at `address` and waits until it owns the service name
    /// (seen through `bus`); false with Problem() when it did not come up. Without
    /// `withModem` the modem comes only with AddModem.
    bool Start(const QString &address, const QDBusConnection &bus, bool withModem = true);
    /// Ends the mock and waits until the name is free.
    void Stop();
    /// Why Start failed.
    QString Problem() const { return m_problem; }

    /// `count` texts with these Sms properties arrive (values wrapped as given; numbers
    /// count up in the text when count > 1); Added is emitted when `announce`. Answers
    /// their object paths; empty when the mock refused.
    QStringList Receive(const QVariantMap &properties, bool announce, uint count = 1) const;
    /// Sets one property of a text, with PropertiesChanged.
    bool SetSmsProperty(const QString &path, const QString &name, const QVariant &value) const;
    /// The modem goes away (keeping its texts), or comes back.
    bool RemoveModem() const;
    bool AddModem() const;
    /// Every Send (Delete) fails with `error` from now on; empty lets them through.
    bool RefuseSend(const QString &error) const;
    bool RefuseDelete(const QString &error) const;
    /// Number and text of each text sent, oldest first.
    QList<QPair<QString, QString>> Sent() const;
    /// How many texts the modem holds; -1 when the mock did not answer.
    int Stored() const;

private:
    QDBusMessage Control(const QString &method, const QVariantList &arguments) const;

    QDBusConnection m_bus{QString()};  // the test's connection to the mock's bus
    QProcess m_process;                  // python3 -m dbusmock
    QString m_problem;                   // why Start failed
};

}  // namespace zvtest
