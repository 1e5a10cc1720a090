#pragma once
// Synchronous calls to ModemManager over one D-Bus connection: finding the modem,
// listing, reading and deleting its texts, and sending one. Every call waits at most
// its timeout and answers the service's error text on failure. Used by one thread at a
// time (the bridge on its event loop, or a messaging runner's thread); a blocking call
// runs no event loop, so nothing re-enters the caller meanwhile.
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace zv::modem {

/// The modem chosen for texts.
struct ModemDescription {
    QString path;         // its object path; empty when none was found
    QString identity;     // EquipmentIdentifier (else DeviceIdentifier, else the path)
    QStringList numbers;  // OwnNumbers, as the modem knows them; often empty
};

class ModemManagerClient {
public:
    explicit ModemManagerClient(const QDBusConnection &bus) : m_bus(bus) {}

    /// The first modem (by object path) with the Messaging interface, or the one whose
    /// path or equipment identifier is `wanted` when that is not empty. False, with the
    /// reason in `error`, when ModemManager is not there or has no such modem.
    bool FindModem(const QString &wanted, ModemDescription *modem, QString *error) const;
    /// The object paths of the texts the modem holds; false with `error` on failure.
    bool List(const QString &modemPath, QStringList *smsPaths, QString *error) const;
    /// The properties of one text (Sms interface); false when it is gone or unreadable.
    bool Properties(const QString &smsPath, QVariantMap *properties, QString *error) const;
    /// Deletes a text from the modem; false with `error` when the modem refused.
    bool Delete(const QString &modemPath, const QString &smsPath, QString *error) const;
    /// Creates a text for `number` and sends it, asking the network for a delivery
    /// report when `requestReport`; the created text is deleted from the modem
    /// afterwards whatever the outcome. False with the modem's error text. `reference`
    /// receives the message reference the network gave the text, which its report will
    /// name; it stays empty when no report was asked for or the reference is unreadable.
    bool Send(const QString &modemPath, const QString &number, const QString &text, bool requestReport,
              std::optional<unsigned> *reference, QString *error) const;
    /// Which run of ModemManager answers on the bus (the bus's own identifier and the
    /// service's unique name, which no later run gets again); empty when unknown.
    QString Run() const;
    /// True when the bus connection is up.
    bool Connected() const { return m_bus.isConnected(); }

private:
    QDBusConnection m_bus;
};

}  // namespace zv::modem
