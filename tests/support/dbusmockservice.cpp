/*
 * Runs python3-dbusmock as a child process on a private bus and tracks it by the service name it
 * owns. Start points both bus addresses of the child at that bus, launches the mock and polls
 * until the name appears or the process exits. Stop ends the process and polls until the name is
 * gone. Control sends calls to the mock's control interface over the bus stored by Start or
 * UseBus, so one of those must run first.
 */
#include "dbusmockservice.h"

#include "waitfor.h"

#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <utility>

namespace zvtest {
namespace {

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int kMockStartTimeoutMs = 20000;    // a hang guard: Python starts in well under this
constexpr int kControlTimeoutMs = 120000;  // a hang guard for the mock's controls

// A crash, a timeout or a nonzero exit from the one-line import all count as not importable.
bool CanImportDbusmock(const QString &python)
{
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    return probe.waitForFinished(kMockStartTimeoutMs) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

}  // namespace

DbusMockService::DbusMockService(QString name, QString path) : m_name(std::move(name)), m_path(std::move(path)) {}

QString DbusMockService::Python()
{
    // Probed once per process and kept in a function-local static, so the search runs only once
    // however many tests ask.
    static const QString found = [] {
        // The system's Python first: the Debian package installs dbusmock for it, while
        // a python3 earlier in PATH may be another installation without it.
        for (const QString &candidate :
             {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            // findExecutable answers empty when python3 is not in PATH; the isEmpty check skips
            // that candidate.
            if (!candidate.isEmpty() && CanImportDbusmock(candidate))
                return candidate;
        }
        return QString();
    }();
    return found;
}

bool DbusMockService::ServiceOwned() const
{
    // False when the connection offers no bus interface.
    return m_bus.interface() && m_bus.interface()->isServiceRegistered(m_name).value();
}

bool DbusMockService::Start(const QString &address, const QDBusConnection &bus, const QString &templateName,
                            const QString &parameters)
{
    m_bus = bus;
    const QString python = Python();
    if (python.isEmpty()) {
        m_problem = QStringLiteral("python3-dbusmock is not installed");
        return false;
    }
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << parameters;
    // A template may ask for either bus: both addresses name the private one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());  // its call log
    m_process.start(python, arguments);
    // Stops waiting early when the process exits, so a failing template does not hold the test for
    // the full timeout.
    WaitFor([&] { return ServiceOwned() || m_process.state() == QProcess::NotRunning; }, kMockStartTimeoutMs);
    if (ServiceOwned())
        return true;
    // Standard error is read before Stop, so the mock's own reason for failing is kept.
    m_problem = QStringLiteral("the mock did not come up: ") + QString::fromUtf8(m_process.readAllStandardError());
    Stop();
    return false;
}

void DbusMockService::Stop()
{
    // Returns at once for a process that was never started or has already ended.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Asks the process to terminate, kills it after five seconds, and the second wait reaps the
    // killed process.
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
    // The name can still be owned right after the process ends; waiting keeps a following Start
    // from taking the old owner for a new mock.
    WaitFor([&] { return !ServiceOwned(); }, kMockStartTimeoutMs);
}

QDBusMessage DbusMockService::Control(const QString &method, const QVariantList &arguments) const
{
    QDBusMessage request = QDBusMessage::createMethodCall(m_name, m_path, kMockInterface, method);
    request.setArguments(arguments);
    return m_bus.call(request, QDBus::Block, kControlTimeoutMs);
}

}  // namespace zvtest
