#include "compose/composebox.h"

#include "resources/controlids.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Back deletes the character before the caret, so a box at the start of its text has
// nothing to delete; the phone's star and pound keys type * and #.
TEST(ComposeBox, BackAtStartAndStarPound)
{
    zv::ComposeBox box(zv::IDC_NEW_MESSAGE_BOX, false, nullptr);
    box.BackKey();
    EXPECT_TRUE(box.toPlainText().isEmpty());
    QTest::keyClick(&box, Qt::Key_F8);
    QTest::keyClick(&box, Qt::Key_F9);
    EXPECT_EQ(box.toPlainText(), "*#");
}

}  // namespace
