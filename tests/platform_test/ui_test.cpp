#include "platform/ui/messageboxrecorder.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Tests rely on the recorder answering questions as queued and Yes by default.
TEST(MessageBoxRecorder, RecordsAndAnswers)
{
    zv::MessageBoxRecorder boxes;
    boxes.Answer(zv::IDNO);
    EXPECT_EQ(boxes.Show(nullptr, "Q?", "", zv::MB_YESNO | zv::MB_ICONQUESTION), zv::IDNO);
    EXPECT_EQ(boxes.Show(nullptr, "Q?", "", zv::MB_YESNO | zv::MB_ICONQUESTION), zv::IDYES);
    EXPECT_EQ(boxes.Show(nullptr, "Oops", "Zorvane Text", zv::MB_ICONEXCLAMATION), zv::IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 3);
    EXPECT_EQ(boxes.Boxes()[2].caption, "Zorvane Text");
    EXPECT_EQ(boxes.Boxes()[2].style, 0x30u);
}

// The wait cursor must always be taken down again, also when nested.
TEST(WaitCursor, NestsAndRestores)
{
    {
        zv::WaitCursor outer;
        zv::WaitCursor inner;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
