// The real program on a Wayland session of the test's own (a headless weston, no X
// display): the first screen, a request handed over from a second launch with the
// launcher's activation token, and a clean end. Skipped, saying why, without weston or
// Qt's Wayland platform.
#include "platform/instance/handoverserver.h"
#include "privatewaylandcompositor.h"
#include "handoverprobe.h"
#include "tempdevice.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>

namespace {

class Wayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = zvtest::PrivateWaylandCompositor::Missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_compositor.Start()) << m_compositor.Log().toStdString();
        // The hand-over socket lives in the runtime folder the programs see.
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_compositor.RuntimeFolder().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Starts `program` on the compositor; `token` is the launcher's activation token.
    void Start(QProcess &process, const QString &program, const QStringList &args, const QString &token = {})
    {
        QProcessEnvironment env = m_compositor.Environment();
        if (!token.isEmpty())
            env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        process.setProcessEnvironment(env);
        process.start(program, args);
    }
    QStringList DeviceArgs(const zvtest::TempDevice &device, QStringList more = {}) const
    {
        return QStringList{QStringLiteral("--device"), device.Device().Path()} + more;
    }
    // Runs a second launch to its end; its exit code, its error output in `said`.
    int SecondLaunch(const zvtest::TempDevice &device, const QString &link, QString *said)
    {
        QProcess second;
        Start(second, QStringLiteral(ZORVANETEXT_PATH), DeviceArgs(device, {link}), QStringLiteral("token-from-launcher"));
        EXPECT_TRUE(second.waitForFinished(60000));
        *said = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said->toStdString();
        return second.exitCode();
    }

    zvtest::PrivateWaylandCompositor m_compositor;
    bool m_hadRuntime = false;
    QByteArray m_oldRuntime;
};

// The first screen is drawn through the compositor at the phone's size.
TEST_F(Wayland, DrawsTheFirstScreen)
{
    zvtest::TempDevice device;
    const QString picture = device.FilePath(QStringLiteral("shot.png"));
    QProcess program;
    Start(program, QStringLiteral(ZORVANETEXT_PATH), DeviceArgs(device, {QStringLiteral("--screenshot"), picture}));
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(QImage(picture).size(), QSize(240, 320)) << said.toStdString();
}

// A running copy takes a link from a second launch, which then ends with 0 (a launcher
// such as xdg-open reports success); a link that does not parse is refused (255). With
// the Messaging entry pointing here, the copy says once that it cannot reach the system
// Messaging window without an X display, and otherwise runs on; SIGTERM ends it cleanly.
TEST_F(Wayland, SecondLaunchHandsOverAndTheCopyEndsCleanly)
{
    zvtest::TempDevice device;
    QProcess tool;
    Start(tool, QStringLiteral(ZVDEVICE_PATH), DeviceArgs(device, {QStringLiteral("init")}));
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    Start(tool, QStringLiteral(ZVDEVICE_PATH),
          DeviceArgs(device, {QStringLiteral("messaging-entry"), QStringLiteral("\"" ZORVANETEXT_PATH "\" /MAILLIST"),
                              QStringLiteral("ZorvexClass")}));
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QProcess first;
    Start(first, QStringLiteral(ZORVANETEXT_PATH), DeviceArgs(device));
    ASSERT_TRUE(first.waitForStarted(30000));
    const QString socketPath = zv::HandOverServer::ServerName(device.Device(), QStringLiteral("ZorvexClass"));
    ASSERT_TRUE(zvtest::WaitUntilListening(first, socketPath)) << first.readAllStandardError().toStdString();

    QString said;
    EXPECT_EQ(SecondLaunch(device, QStringLiteral("sms:+15550100?body=Hi"), &said), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("did not answer"))) << said.toStdString();
    EXPECT_EQ(SecondLaunch(device, QStringLiteral("sms:+15550100?body=%ZZ"), &said), 255) << said.toStdString();
    EXPECT_TRUE(first.state() == QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    const QString firstSaid = QString::fromLocal8Bit(first.readAllStandardError());
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << firstSaid.toStdString();
    EXPECT_EQ(first.exitCode(), 0) << firstSaid.toStdString();
    EXPECT_EQ(firstSaid.count(QStringLiteral("no X display")), 1) << firstSaid.toStdString();
}

}  // namespace
