// The real program binary, started as a user starts it: first start on a new folder,
// --screenshot runs that meet a box, and a second launch on the same device.
#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"
#include "platform/registry/registry.h"
#include "handoverprobe.h"
#include "tempdevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>

namespace {

int Mode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A private runtime folder of the test's own, seen by the test and the programs alike.
struct ProgramEnvironment {
    ProgramEnvironment()
        : m_old(qgetenv("XDG_RUNTIME_DIR")), m_had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    ~ProgramEnvironment()
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    void Start(QProcess &process, const QString &device, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ZORVANE_DEVICE"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZORVANETEXT_PATH), QStringList{QStringLiteral("--device"), device} + args);
    }

    QTemporaryDir runtime;

private:
    QByteArray m_old;
    bool m_had;
};

// A first start on a folder that does not exist yet or is empty must look like any
// start: an empty private device is made and no box comes up; the picture is taken and
// the run ends with 0.
TEST(Program, NewFolderStartsWithoutABox)
{
    for (bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "missing folder");
        ProgramEnvironment env;
        zvtest::TempDevice temp;
        const QString device = temp.Device().Path() + QStringLiteral("/new-phone");
        if (folderExists) {
            ASSERT_TRUE(QDir().mkpath(device));
        }
        const QString picture = temp.Device().Path() + QStringLiteral("/shot.png");
        QProcess program;
        env.Start(program, device, {QStringLiteral("--screenshot"), picture});
        ASSERT_TRUE(program.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("box"))) << said.toStdString();
        EXPECT_FALSE(QImage(picture).isNull());
        EXPECT_EQ(Mode(device), 0700);
        for (const char *name : {"registry.db", "messages.db", "pim.vol"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Mode(device + QLatin1Char('/') + QLatin1String(name)), 0600);
        }
    }
}

// A used device that lacks its contacts keeps its failure text; in --screenshot mode
// the box is answered, drawn into the picture, and the run reports the failure.
TEST(Program, ScreenshotAnswersAFailureBox)
{
    ProgramEnvironment env;
    zvtest::TempDevice device;
    { zv::Registry registry(device.Device().RegistryPath()); }  // a device in use
    const QString picture = device.FilePath(QStringLiteral("shot.png"));
    QProcess program;
    env.Start(program, device.Device().Path(), {QStringLiteral("--screenshot"), picture});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("Pim.vol mounting failed"))) << said.toStdString();
    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(240, 320));
}

// A second launch while the first copy still shows a box at start-up is answered at
// once and exits 0 (the copy took the request) without touching anything of its own; SIGTERM then ends the
// first copy through its shutdown, which removes the socket and the lock.
TEST(Program, SecondLaunchHandsOverToACopyShowingABox)
{
    ProgramEnvironment env;
    zvtest::TempDevice device;
    { zv::Registry registry(device.Device().RegistryPath()); }  // the box comes
    const QString socketPath = zv::HandOverServer::ServerName(device.Device(), QStringLiteral("ZorvexClass"));
    const QString lockPath = zv::InstanceMarker::LockPath(device.Device(), QStringLiteral("ZorvexClass"));
    QProcess first;
    env.Start(first, device.Device().Path(), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    ASSERT_TRUE(zvtest::WaitUntilListening(first, socketPath)) << first.readAllStandardError().toStdString();

    QProcess second;
    env.Start(second, device.Device().Path(), {QStringLiteral("MAILLIST")});
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("did not answer"))) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lockPath));

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}

}  // namespace
