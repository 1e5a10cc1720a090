#include "platform/notify/desktopnotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <utility>

namespace zv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Zorvane Text");
const QString kIconName = QStringLiteral("zorvanetext");  // also the desktop entry's name
const QString kDefaultAction = QStringLiteral("default");

constexpr int kBusQueryTimeoutMs = 1000;  // questions to the bus daemon itself
constexpr int kServiceTimeoutMs = 10000;  // asynchronous calls to the service (it may be started first)

// Text as the bus can carry it: D-Bus strings are NUL-free UTF-8, and a lone surrogate
// has no UTF-8 form. Each of these becomes U+FFFD, so a message can never make the
// library refuse (or the bus drop) the call.
QString BusSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(text.at(++i));
        } else if (c.isSurrogate() || c.isNull()) {
            safe.append(QChar::ReplacementCharacter);
        } else {
            safe.append(c);
        }
    }
    return safe;
}

// A body for a server that reads markup: the three characters that markup gives a
// meaning are written as entities, so the text shows as it was typed.
QString EscapeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else if (c == u'&')
            escaped += QLatin1String("&amp;");
        else
            escaped += c;
    }
    return escaped;
}

// The "image-data" hint: (width, height, rowstride, has alpha, bits per sample,
// channels, bytes) with RGBA pixels, rows as Qt lays them out.
QVariant ImageHint(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return QVariant::fromValue(argument);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{
    Connect();
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Connect()
{
    if (!m_bus.isConnected())
        return;
    // Naming the service makes QtDBus deliver these only from its current owner.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(OnActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnNotificationClosed(uint, uint)));
    auto *watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &) { OnOwnerChanged(oldOwner); });
}

bool DesktopNotifier::Show(const QString &summary, const QString &body, const QString &key)
{
    if (!ServiceAvailable())
        return false;
    const Request request{BusSafe(summary), BusSafe(body), key};
    if (!m_capabilitiesKnown) {
        m_waiting.append(request);
        AskCapabilities();
        return true;
    }
    SendNotify(request);
    return true;
}

bool DesktopNotifier::ServiceAvailable() const
{
    if (!m_bus.isConnected())
        return false;
    auto ask = [this](const QString &method, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, kBusQueryTimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().constFirst()
                   : QVariant();
    };
    if (ask(QStringLiteral("NameHasOwner"), {kService}).toBool())
        return true;
    // Not running, but the bus may start it on the first call (D-Bus activation).
    return ask(QStringLiteral("ListActivatableNames"), {}).toStringList().contains(kService);
}

void DesktopNotifier::AskCapabilities()
{
    if (m_capabilitiesAsked)
        return;
    m_capabilitiesAsked = true;
    const QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                                QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kServiceTimeoutMs), this);
    const quint64 owners = m_owners;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, owners](QDBusPendingCallWatcher *w) { OnCapabilities(w, owners); });
}

void DesktopNotifier::OnCapabilities(QDBusPendingCallWatcher *watcher, quint64 owners)
{
    watcher->deleteLater();
    if (owners != m_owners)
        return;  // answered by a server that has gone; OnOwnerChanged asked again
    m_capabilitiesAsked = false;
    const QDBusPendingReply<QStringList> reply = *watcher;
    // A server that cannot tell is treated as reading markup: an escaped "&lt;" shown
    // as typed is better than a message whose text disappears into a tag.
    m_bodyMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
    m_capabilitiesKnown = true;
    const QList<Request> waiting = std::exchange(m_waiting, {});
    for (const Request &request : waiting)
        SendNotify(request);
}

void DesktopNotifier::SendNotify(const Request &request)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kIconName);
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    if (!m_image.isNull())
        hints.insert(QStringLiteral("image-data"), ImageHint(m_image));
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    message << kAppName << uint(0) << kIconName << request.summary
            << (m_bodyMarkup ? EscapeMarkup(request.body) : request.body)
            << QStringList{kDefaultAction, QStringLiteral("Open")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kServiceTimeoutMs), this);
    const QString key = request.key;
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, generation](QDBusPendingCallWatcher *w) { OnNotifyReply(w, key, generation); });
}

void DesktopNotifier::OnNotifyReply(QDBusPendingCallWatcher *watcher, const QString &key, quint64 generation)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError())
        return;  // refused or no answer: it is simply not shown
    const uint id = reply.value();
    if (generation != m_generation) {
        SendClose(id);  // CloseAll ran while this one was on its way
        return;
    }
    m_shown.insert(id, key);
}

void DesktopNotifier::CloseAll()
{
    ++m_generation;
    m_waiting.clear();
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        SendClose(it.key());
    // Forgotten now rather than on NotificationClosed: after CloseAll nothing of ours is
    // meant to be on screen, and a click that races the close opens nothing.
    m_shown.clear();
}

void DesktopNotifier::SendClose(uint id)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                                QStringLiteral("CloseNotification"))
                                 << id;
    m_bus.send(message);  // no answer awaited
}

bool DesktopNotifier::IsShowing(const QString &key) const
{
    for (const QString &shownKey : m_shown) {
        if (shownKey == key)
            return true;
    }
    return false;
}

void DesktopNotifier::SetImage(const QImage &image) { m_image = image; }

void DesktopNotifier::OnActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.cend() || actionKey != kDefaultAction)
        return;  // another program's notification, or an action we never offered
    emit activated(it.value());
}

void DesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/) { m_shown.remove(id); }

void DesktopNotifier::OnOwnerChanged(const QString &oldOwner)
{
    // A service that merely appeared (started on our first call) gave no ids before.
    if (oldOwner.isEmpty())
        return;
    ++m_owners;
    m_shown.clear();
    m_capabilitiesKnown = false;
    m_capabilitiesAsked = false;
    if (!m_waiting.isEmpty())
        AskCapabilities();
}

}  // namespace zv
