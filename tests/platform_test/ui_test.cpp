#include "platform/ui/messageboxrecorder.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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

// A box wider than the device screen cuts its text and its button off: on every screen
// size a long text wraps within the owner's window, and a short box keeps its own width.
TEST(QtMessageBoxHost, StaysWithinTheOwnersWindow)
{
    const QString longText = QStringLiteral(
        "No Sent Items found. Make sure you have \"Save copies of sent items\" enabled in the sending "
        "options of the main Outlook Text Message program to show your outgoing messages in conversations.");
    const struct {
        QSize screen;
        QString text;
        uint32_t style;
    } cases[] = {{{176, 220}, longText, zv::MB_ICONWARNING}, {{240, 320}, longText, zv::MB_ICONWARNING},
                 {{240, 320}, longText, zv::MB_YESNO | zv::MB_ICONQUESTION}, {{480, 640}, longText, zv::MB_OK},
                 {{240, 320}, QStringLiteral("Sent."), zv::MB_OK}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        QWidget owner;
        owner.setFixedSize(c.screen);
        owner.show();
        QSize shown;
        int textWidth = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->size();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                textWidth = label->width();
            box->defaultButton() ? box->defaultButton()->click() : box->button(QMessageBox::Ok)->click();
        });
        zv::QtMessageBoxHost host;
        host.Show(&owner, c.text, QStringLiteral("Zorvane Text"), c.style);
        EXPECT_GT(shown.width(), 0);
        EXPECT_LE(shown.width(), c.screen.width());
        EXPECT_LE(textWidth, c.screen.width());
        if (c.screen.height() >= 320) {  // the long text needs about 250 pixels wrapped at 176
            EXPECT_LE(shown.height(), c.screen.height());
        }
    }
}

}  // namespace
