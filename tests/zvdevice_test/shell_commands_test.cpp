// The device shell commands: the Messaging entry's command line split as the shell
// splits it, and the Messaging key and the Messaging program stand-in on a private X
// server.
#include "shellcommandline.h"

#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/windows/windowsystem.h"
#include "privatexserver.h"
#include "recordingprogram.h"
#include "scratchwindow.h"
#include "tempdevice.h"
#include "waitfor.h"
#include "zvdevicerun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The quoting rule of the Messaging entry: a quoted path with blanks is one program;
// nothing half-quoted is ever run.
TEST(ShellCommandLine, Splits)
{
    const struct {
        const char *line;
        QStringList argv;
    } cases[] = {
        {"tmail.exe", {"tmail.exe"}},
        {"\"/opt/Zorvane Text/zorvanetext\" /MAILLIST", {"/opt/Zorvane Text/zorvanetext", "/MAILLIST"}},
        {"  a   b\tc ", {"a", "b", "c"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \"b c\"d", {"a", "b cd"}},
        {"\"/opt/x; rm -rf ~\" $(id)", {"/opt/x; rm -rf ~", "$(id)"}},
        {"\"/opt/unclosed /MAILLIST", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(zvdev::SplitShellCommandLine(QString::fromUtf8(c.line)), c.argv);
    }
}

class MessagingKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zvtest::PrivateXServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_server.Start());
        ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    }
    zvtest::ToolRun PressKey()
    {
        return zvtest::RunZvdeviceOnDisplay(device, {"messaging-key"}, m_server.Display());
    }
    void SetShortcut(const QString &command, const QString &windowClass)
    {
        zv::Registry reg(device.Device().RegistryPath());
        zv::RegKey key;
        ASSERT_EQ(reg.OpenKey(zv::Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), zv::S_OK);
        reg.SetString(key, "1", command);
        reg.SetString(key, "0", windowClass);
    }

    zvtest::PrivateXServer m_server;
    zvtest::TempDevice device;
};

// After a takeover the key runs the program named in the entry (here a recording
// stand-in in a "Zorvane Text" folder), then activates its window; after a restore it
// runs the system's Messaging program, the real stand-in window.
TEST_F(MessagingKey, RunsOrActivatesWhatTheEntryNames)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/Zorvane Text";
    QDir().mkpath(folder);
    zvtest::RecordingProgram program(folder + "/zorvanetext");
    SetShortcut("\"" + program.Path() + "\" /MAILLIST", "ZorvexClass");
    zvtest::ToolRun run = PressKey();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<zvtest::RecordingProgram::Run> runs = program.Runs(1);
    ASSERT_EQ(runs.size(), 1);
    // One argument, and the program runs on the key's device.
    EXPECT_EQ(runs.first().arguments, QStringList{"/MAILLIST"});
    EXPECT_EQ(runs.first().device, device.Device().Path());

    zvtest::ScratchWindow running(m_server.Display(), "ZorvexClass");
    zvtest::ScratchWindow other(m_server.Display(), "Other");
    other.Focus();
    run = PressKey();
    EXPECT_EQ(run.out, "activated ZorvexClass\n");
    zv::WindowSystem windows(m_server.Display());
    EXPECT_EQ(windows.ActiveWindow(), running.Id());
    EXPECT_TRUE(program.Runs(0).isEmpty());

    SetShortcut("tmail.exe", "TMAIL");
    run = PressKey();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    zv::WindowId inbox = 0;
    ASSERT_TRUE(zvtest::WaitFor([&] { return (inbox = windows.FindWindowByClass("Inbox.MainWnd")) != 0; }));
    EXPECT_TRUE(windows.RequestClose(inbox));
    EXPECT_TRUE(zvtest::WaitFor([&] { return windows.FindWindowByClass("Inbox.MainWnd") == 0; }));
}

// An entry that names nothing runnable is reported, never half-run.
TEST_F(MessagingKey, RefusesABrokenEntry)
{
    for (const char *command : {"", "\"/opt/unclosed /MAILLIST", "/nonexistent/zorvanetext /MAILLIST"}) {
        SCOPED_TRACE(command);
        SetShortcut(QString::fromUtf8(command), "NoSuchClass");
        EXPECT_EQ(PressKey().exitCode, 1);
    }
}

}  // namespace

namespace {

// The whole way round with the real program: once the entry points at zorvanetext the
// key starts it (its window has the class the entry names), the next press activates
// it, and the program closes on the close request.
TEST_F(MessagingKey, OpensAndActivatesTheProgram)
{
    const QString program = QStringLiteral(ZORVANETEXT_PATH);
    ASSERT_EQ(zvtest::RunZvdevice(device, {"messaging-entry", "\"" + program + "\" /MAILLIST", "ZorvexClass"}).exitCode, 0);
    zvtest::ToolRun run = PressKey();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    zv::WindowSystem windows(m_server.Display());
    zv::WindowId window = 0;
    ASSERT_TRUE(zvtest::WaitFor([&] { return (window = windows.FindWindowByClass("ZorvexClass")) != 0; }, 30000))
        << run.err.toStdString();
    zvtest::ScratchWindow other(m_server.Display(), "Other");
    other.Focus();
    run = PressKey();
    EXPECT_EQ(run.out, "activated ZorvexClass\n");
    EXPECT_EQ(windows.ActiveWindow(), window);
    EXPECT_TRUE(windows.RequestClose(window));
    EXPECT_TRUE(zvtest::WaitFor([&] { return windows.FindWindowByClass("ZorvexClass") == 0; }, 30000));
}

}  // namespace
