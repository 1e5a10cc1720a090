#include "platform/windows/windowsystem.h"

#include "privatexserver.h"
#include "scratchwindow.h"
#include "waitfor.h"

#include <gtest/gtest.h>

namespace {

using zv::WindowSystem;

// Without an X display the program and the monitor must run on: nothing found, nothing fails.
TEST(WindowSystem, NoDisplayFindsNothing)
{
    WindowSystem windows(":-1");
    EXPECT_FALSE(windows.IsConnected());
    EXPECT_EQ(windows.FindWindowByClass("Inbox.MainWnd"), 0u);
    EXPECT_EQ(windows.ActiveWindow(), 0u);
    EXPECT_EQ(windows.Owner(42), 0u);
    EXPECT_FALSE(windows.RequestClose(42));
    EXPECT_FALSE(windows.Activate(42));
    EXPECT_FALSE(windows.SetWindowClass(42, "a", "b"));
}

class WindowSystemOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zvtest::PrivateXServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_server.Start());
    }
    zvtest::PrivateXServer m_server;
};

// Look-up by class alone, exact and case-sensitive, as the Messaging key and the monitor rely on.
TEST_F(WindowSystemOnX, FindsTopLevelWindowByClass)
{
    zvtest::ScratchWindow inbox(m_server.Display(), "Inbox.MainWnd");
    zvtest::ScratchWindow other(m_server.Display(), "Other");
    WindowSystem windows(m_server.Display());
    ASSERT_TRUE(windows.IsConnected());
    EXPECT_EQ(windows.FindWindowByClass("Inbox.MainWnd"), inbox.Id());
    EXPECT_EQ(windows.FindWindowByClass("Other"), other.Id());
    EXPECT_EQ(windows.FindWindowByClass("inbox.mainwnd"), 0u);
    EXPECT_EQ(windows.FindWindowByClass("Inbox"), 0u);
    EXPECT_EQ(windows.FindWindowByClass(""), 0u);
}

// The monitor's "in front" test: the focus window, a dialog owned by it, or neither.
TEST_F(WindowSystemOnX, ActiveWindowAndOwnerChain)
{
    zvtest::ScratchWindow inbox(m_server.Display(), "Inbox.MainWnd");
    zvtest::ScratchWindow dialog(m_server.Display(), "Dialog", inbox.Id());
    zvtest::ScratchWindow nested(m_server.Display(), "Nested", dialog.Id());
    zvtest::ScratchWindow other(m_server.Display(), "Other");
    WindowSystem windows(m_server.Display());

    const struct {
        const char *name;
        zvtest::ScratchWindow *focused;
        bool inFront;
    } cases[] = {
        {"the window itself", &inbox, true},
        {"its dialog", &dialog, true},
        {"a dialog of its dialog", &nested, true},
        {"another program", &other, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.focused->Focus();
        EXPECT_EQ(windows.ActiveWindow(), c.focused->Id());
        EXPECT_EQ(windows.IsInOwnerChain(windows.ActiveWindow(), inbox.Id()), c.inFront);
    }
    EXPECT_EQ(windows.Owner(dialog.Id()), inbox.Id());
    EXPECT_EQ(windows.Owner(inbox.Id()), 0u);
    EXPECT_FALSE(windows.IsInOwnerChain(0, inbox.Id()));
}

// The close request reaches only a window that takes it; a gone window is no success.
TEST_F(WindowSystemOnX, CloseRequest)
{
    zvtest::ScratchWindow takes(m_server.Display(), "Takes");
    zvtest::ScratchWindow refuses(m_server.Display(), "Refuses", 0, false);
    WindowSystem windows(m_server.Display());
    EXPECT_TRUE(windows.RequestClose(takes.Id()));
    EXPECT_TRUE(zvtest::WaitFor([&] { return takes.CloseRequested(); }, 5000));
    EXPECT_FALSE(windows.RequestClose(refuses.Id()));
    EXPECT_FALSE(windows.RequestClose(0));
    EXPECT_FALSE(windows.RequestClose(0x7fffff));
}

// Activation without a window manager gives the window the focus; the class can be set on a window of ours.
TEST_F(WindowSystemOnX, ActivateAndSetClass)
{
    zvtest::ScratchWindow first(m_server.Display(), "First");
    zvtest::ScratchWindow second(m_server.Display(), "Second");
    second.Focus();
    WindowSystem windows(m_server.Display());
    EXPECT_TRUE(windows.Activate(first.Id()));
    EXPECT_EQ(windows.ActiveWindow(), first.Id());
    EXPECT_TRUE(windows.SetWindowClass(second.Id(), "zorvanetext", "ZorvexClass"));
    EXPECT_EQ(windows.WindowClass(second.Id()), QByteArray("ZorvexClass"));
    EXPECT_EQ(windows.FindWindowByClass("ZorvexClass"), second.Id());
}

}  // namespace
