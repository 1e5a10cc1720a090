#include "shell/aboutbox.h"

#include "platform/ui/messageboxrecorder.h"
#include "layout/layoutmetrics.h"
#include "render/programfonts.h"
#include "render/softkeybar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>

#include <QLabel>
#include <QTest>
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

// On every screen class the About box and the soft-key menus take that class's sizes,
// as the lists do: the large screen must not keep the small screen's font and icon.
TEST(AboutBox, MenusAndAboutBoxFollowTheScreenClass)
{
    const struct {
        QSize screen;
        int textPixels;  // the About text: the screen's list font
        int iconSide;    // bitmap 103, doubled on a large screen
        int menuPixels;  // the popup: the soft-key labels' size
    } cases[] = {{{176, 220}, 20, 32, 13}, {{240, 320}, 20, 32, 13}, {{480, 640}, 26, 64, 22}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        QWidget owner;
        owner.setFixedSize(c.screen);
        zv::MessageBoxRecorder boxes;
        zv::AboutBox about(boxes, &owner);
        const auto *version = about.findChild<QLabel *>("version");
        const auto *icon = about.findChild<QLabel *>("icon");
        ASSERT_NE(version, nullptr);
        ASSERT_NE(icon, nullptr);
        // The list font is sized by its character cell, as every program font is.
        EXPECT_EQ(version->font(), zv::DescribeFont(c.textPixels, false, false));
        EXPECT_LE(QFontMetrics(version->font()).height(), c.textPixels);
        EXPECT_EQ(icon->pixmap().size(), QSize(c.iconSide, c.iconSide));

        const zv::MenuResource *menu = zv::FindMenuResource(104);
        ASSERT_NE(menu, nullptr);
        zv::SoftKeyBar bar(*menu, zv::LayoutMetrics::ForScreen(c.screen), &owner);
        ASSERT_NE(bar.Popup(), nullptr);
        EXPECT_EQ(bar.Popup()->font().pixelSize(), c.menuPixels);
        EXPECT_EQ(QFontInfo(bar.Popup()->font()).family(), QFontInfo(zv::DescribeFont(13, false, false)).family());
    }
}

}  // namespace

namespace {

// A full-screen dialog answers the soft keys as the main window does: F1 is the left
// key ("Done"), and Back cancels it.
TEST(AboutBox, SoftKeysAndBack)
{
    const struct {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_F1, zv::IDM_EXIT_DONE}, {Qt::Key_Escape, zv::IDM_CANCEL}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QWidget owner;
        owner.setFixedSize(240, 320);
        zv::MessageBoxRecorder boxes;
        zv::AboutBox about(boxes, &owner);
        about.show();
        QTest::keyClick(&about, c.key);
        EXPECT_EQ(about.result(), c.result);
        EXPECT_FALSE(about.isVisible());
    }
}

}  // namespace
