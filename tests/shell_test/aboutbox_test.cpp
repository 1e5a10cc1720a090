#include "shell/aboutbox.h"

#include "platform/ui/messageboxrecorder.h"
#include "shell/softkeybar.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The About box covers the owner's screen, shows the version and closes on "Done".
TEST(AboutBox, ShowsVersionAndClosesOnDone)
{
    QWidget owner;
    owner.setFixedSize(240, 320);
    zv::MessageBoxRecorder boxes;
    zv::AboutBox about(boxes, &owner);
    EXPECT_EQ(about.size(), QSize(240, 320));
    ASSERT_NE(about.Bar(), nullptr);
    EXPECT_EQ(about.Bar()->MenuId(), 102);
    EXPECT_EQ(about.Bar()->LeftText(), "Done");
    auto *version = about.findChild<QLabel *>("version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Version 1.20");
    about.show();
    about.Bar()->PressLeft();
    EXPECT_EQ(about.result(), zv::IDM_EXIT_DONE);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
