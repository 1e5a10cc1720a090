#include "shellfixture.h"

#include "compose/composebox.h"
#include "contacts/contacttable.h"
#include "dialogs/chooserlist.h"
#include "drawnicon.h"
#include "platform/launcher/programtable.h"
#include "recordingprogram.h"
#include "shell/screens.h"
#include "render/colorshade.h"
#include "render/softkeybar.h"

#include <QDir>
#include <QImage>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::ScreenState;
using zvtest::ShellFixture;

// Load completion picks the first screen: the chooser for MAILLIST, else Main; the first
// run writes every setting once and shows the Sent Items notice only when it applies.
TEST(Screens, LoadCompletionAndFirstRun)
{
    const struct {
        const char *name;
        bool mailList;
        bool sentItemsMissing;
        bool withConversation;
        ScreenState screen;
        int menu;
        bool notice;
    } cases[] = {
        {"plain", false, false, false, ScreenState::Main, 100, false},
        {"mail list", true, false, false, ScreenState::MailChooser, 101, false},
        {"no sent items, nothing loaded", false, true, false, ScreenState::Main, 100, false},
        {"no sent items, conversations", false, true, true, ScreenState::Main, 100, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        EXPECT_EQ(f.Screens().State(), ScreenState::Loading);
        f.request.mailList = c.mailList;
        f.Window().Parts().screens.SetSentItemsMissing(c.sentItemsMissing);
        if (c.withConversation)
            f.AddConversation("Ann", "+1555");
        f.LoadComplete();
        EXPECT_EQ(f.Screens().State(), c.screen);
        EXPECT_EQ(f.BarMenu(), c.menu);
        EXPECT_EQ(f.Window().windowTitle(), "Zorvane Text");
        ASSERT_EQ(f.boxes.Boxes().size(), c.notice ? 1 : 0);
        if (c.notice) {
            EXPECT_TRUE(f.boxes.Boxes()[0].text.startsWith("No Sent Items found."));
            EXPECT_EQ(f.boxes.Boxes()[0].caption, "Zorvane Text");
        }
        EXPECT_EQ(f.settings.initRun, 0u);
        zv::Settings reread;
        f.store.LoadSettings(reread);
        EXPECT_EQ(reread.initRun, 0u);  // written once, so later starts find it
    }
}

// The notice is a first-run notice: a later start never shows it again.
TEST(Screens, NoticeOnlyOnFirstRun)
{
    ShellFixture f;
    f.settings.initRun = 0;
    f.Window().Parts().screens.SetSentItemsMissing(true);
    f.AddConversation("Ann", "+1555");
    f.LoadComplete();
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
}

// Screen transitions keep exactly the right child windows visible with the right bar.
TEST(Screens, TransitionsShowTheirWindowsAndBars)
{
    ShellFixture f;
    f.AddConversation("Ann", "+1 555 0100");
    f.LoadComplete();
    auto &c = f.Window().Parts().children;
    EXPECT_TRUE(c.conversationList->isVisible());

    // Opening without a selection does nothing.
    c.conversationList->clearSelection();
    c.conversationList->setCurrentIndex({});
    f.Screens().OpenSelectedConversation();
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);

    c.conversationList->setCurrentIndex(c.conversationList->model()->index(0, 0));
    QTest::keyClick(c.conversationList, Qt::Key_Return);
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    EXPECT_EQ(f.BarMenu(), 104);
    EXPECT_EQ(f.Window().windowTitle(), "Ann +1 555 0100");
    EXPECT_TRUE(c.messageView->isVisible());  // ONELINE 2
    EXPECT_FALSE(c.messageList->isVisible());
    EXPECT_TRUE(c.replyBox->isVisible());
    EXPECT_FALSE(c.conversationList->isVisible());

    // No selected message: MessageView is not entered.
    f.Screens().ShowMessageView();
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    f.Screens().SelectMessage(0);
    f.Screens().NoteNewMessageArrived();
    f.Screens().ShowMessageView();
    EXPECT_EQ(f.Screens().State(), ScreenState::MessageView);
    EXPECT_FALSE(f.Screens().NewMessageArrived());
    EXPECT_EQ(f.BarMenu(), 106);
    EXPECT_EQ(f.Window().windowTitle(), "Message");
    EXPECT_FALSE(c.replyBox->isVisible());

    EXPECT_TRUE(f.Window().OnCommand(zv::IDM_BACK));
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    EXPECT_TRUE(f.Window().OnCommand(zv::IDM_MAIN));
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);

    f.Screens().SetRecipient({-1, -1, "123"});
    f.Screens().ShowNewMessage();
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
    EXPECT_EQ(f.BarMenu(), 107);
    EXPECT_EQ(f.Window().windowTitle(), "New Message");
    EXPECT_TRUE(c.newMessageBox->isVisible());
    EXPECT_TRUE(f.Window().OnCommand(zv::IDM_CANCEL));  // Cancel in NewMessage: back to Main
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);
    EXPECT_TRUE(f.Window().isVisible());
}

// The title counters: the limit grows in steps of 160 and stays at 640 beyond it.
TEST(Screens, CounterLimitsAndTitles)
{
    const struct {
        int length, previous, limit;
    } limits[] = {{0, 160, 160}, {160, 160, 160}, {161, 160, 320}, {320, 480, 320},
                  {481, 160, 640}, {640, 640, 640}, {641, 640, 640}, {641, 160, 160}};
    for (const auto &l : limits) {
        SCOPED_TRACE(l.length);
        EXPECT_EQ(zv::Screens::CounterLimit(l.length, l.previous), l.limit);
    }
    const struct {
        const char *name, *number, *title;
    } names[] = {
        {"Ann", "+1555", "Ann +1555"},
        {"Ann", "\"Ann\" <ann@example.com>", "Ann <ann@example.com>"},
        {"", "+1555", "+1555"},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.number);
        EXPECT_EQ(zv::Screens::ConversationTitleName(n.name, n.number), n.title);
    }

    ShellFixture f;
    f.AddConversation("Bob", "+1666");
    f.LoadComplete();
    f.Screens().OpenConversation(0);
    auto *reply = f.Window().Parts().children.replyBox;
    reply->setPlainText(QString(161, 'x'));
    EXPECT_EQ(f.Window().windowTitle(), "Bob +1666 [161/320]");
    reply->setPlainText(QString(600, 'x'));
    reply->setPlainText(QString(641, 'x'));
    EXPECT_EQ(f.Window().windowTitle(), "Bob +1666 [641/640]");
    reply->clear();
    EXPECT_EQ(f.Window().windowTitle(), "Bob +1666");

    f.Screens().SetForwardText("Forwarded words");
    f.Screens().ShowNewMessage();
    EXPECT_EQ(f.Window().Parts().children.newMessageBox->toPlainText(), "Forwarded words");
    EXPECT_EQ(f.Window().windowTitle(), "New Message [15/160]");
    EXPECT_TRUE(f.Screens().ForwardText().isEmpty());
}

// The e-mail chooser: "Zorvane Text" goes to Main and the program stays; "Outlook
// Mail" starts the system program and the program closes.
TEST(Screens, MailChooser)
{
    ShellFixture f;
    f.request.mailList = true;
    f.LoadComplete();
    QListView *chooser = f.Window().Parts().children.mailChooserList;
    ASSERT_EQ(chooser->model()->rowCount(), 2);
    EXPECT_EQ(chooser->model()->index(0, 0).data().toString(), "Zorvane Text");
    EXPECT_EQ(chooser->model()->index(1, 0).data().toString(), "Outlook Mail");
    EXPECT_EQ(chooser->currentIndex().row(), 0);
    // The rows are drawn in the theme's colours: on the dark default theme the text is
    // the theme's white, not the black of a plain list (2:1 on its grey).
    ASSERT_TRUE(zv::IsDarkColor(f.settings.theme.backColor));
    const QImage rows = chooser->viewport()->grab().toImage();
    const QRect second = chooser->visualRect(chooser->model()->index(1, 0));
    bool themeText = false;
    for (int y = second.top(); y <= second.bottom() && !themeText; ++y)
        for (int x = second.left(); x <= second.right() && !themeText; ++x)
            themeText = (rows.pixel(x, y) & 0xFFFFFF) == (zv::ToQColor(f.settings.theme.textColor).rgb() & 0xFFFFFF);
    EXPECT_TRUE(themeText);
    EXPECT_TRUE(f.Window().OnCommand(zv::IDM_EXIT_DONE));
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);
    EXPECT_TRUE(f.Window().isVisible());

    // "Outlook Mail" starts the system Messaging program, as the device's program table names it.
    zvtest::RecordingProgram messaging;
    zv::ProgramTable::Write(f.registry, QString::fromLatin1(zv::kMessagingProgram),
                            {messaging.Path(), QStringLiteral("--program=tmail.exe")});
    f.Screens().ShowMailChooser();
    chooser->setCurrentIndex(chooser->model()->index(1, 0));
    QTest::keyClick(chooser, Qt::Key_Return);
    EXPECT_EQ(messaging.ArgumentLists(1), (QList<QStringList>{{QStringLiteral("--program=tmail.exe")}}));
    EXPECT_FALSE(f.Window().isVisible());  // closed
}

// The e-mail chooser's icons follow the screen class: 18 x 20 on small and medium
// screens, the 2x artwork (36 x 40) beside the large screens' 26-pixel text, each within
// its row and drawn at its artwork's size. Set ZV_SCREENSHOT_DIR to keep the pictures.
TEST(Screens, MailChooserIconsFollowTheScreenClass)
{
    const struct {
        QSize screen;
        int scale;
    } cases[] = {{QSize(176, 220), 1}, {QSize(240, 320), 1}, {QSize(320, 240), 1}, {QSize(480, 640), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        ShellFixture f(c.screen);
        f.request.mailList = true;
        f.LoadComplete();
        ASSERT_EQ(f.Screens().State(), ScreenState::MailChooser);
        auto *chooser = qobject_cast<zv::ChooserList *>(f.Window().Parts().children.mailChooserList);
        ASSERT_NE(chooser, nullptr);
        const QSize icon = QSize(18, 20) * c.scale;
        ASSERT_EQ(chooser->Icons().size(), 2);
        for (const QPixmap &frame : chooser->Icons())
            EXPECT_EQ(frame.size(), icon);
        EXPECT_LE(icon.height(), chooser->visualRect(chooser->model()->index(1, 0)).height());
        // Row 1 ("Outlook Mail", its envelope) is not selected and stands on the background.
        const QRect drawn = zvtest::DrawnIconBounds(*chooser, 1, icon.width());
        EXPECT_GT(drawn.width(), icon.width() / 2);
        EXPECT_LE(drawn.width(), icon.width());
        EXPECT_GT(drawn.height(), icon.height() / 2);
        EXPECT_LE(drawn.height(), icon.height());
        const QByteArray dir = qgetenv("ZV_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            f.Window().grab().save(QString::fromLocal8Bit(dir) +
                                   QStringLiteral("/mail-chooser-%1x%2.png").arg(c.screen.width()).arg(c.screen.height()));
        }
    }
}

// Recipient requests from the command line or a second launch, on a device whose
// only contact is Ann Lee (mobile 555 0100).
TEST(Screens, RecipientRequests)
{
    struct Case {
        const char *name;
        QString text;
        bool withConversation;
        bool toTheContact;  // the new message goes to Ann Lee
        ScreenState screen;
        QString typedNumber;
    } cases[] = {
        {"number only, no conversation", " <+15550100>", false, false, ScreenState::NewMessage, "+15550100"},
        {"bare number", " 5550100", false, false, ScreenState::NewMessage, "5550100"},
        {"name fits no contact", " \"Zed\" <+15550100>", false, false, ScreenState::Main, ""},
        {"name fits a contact", " \"Ann Lee\" <+15550100>", false, true, ScreenState::NewMessage, ""},
        {"number of a conversation opens it", " <+1999>", true, false, ScreenState::ConversationView, ""},
        // An empty address fits no conversation and no contact, even when a name is given.
        {"quoted name only", " \"Ann\" ", true, false, ScreenState::Main, ""},
        {"name with empty address", " \"Ann Lee\" <>", true, false, ScreenState::Main, ""},
        {"quoted empty text", " \"\"", true, false, ScreenState::Main, ""},
        {"blank", " \" \"", true, false, ScreenState::Main, ""},
        {"backslashes removed", " <+1\\555>", false, false, ScreenState::NewMessage, "+1555"},
    };
    zv::PimContactRecord ann;
    ann.firstName = "Ann";
    ann.lastName = "Lee";
    ann.sortName = "Lee, Ann";
    ann.mobileTelephoneNumber = "555 0100";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f(QSize(240, 320), {ann});
        ASSERT_EQ(f.program.Objects().contacts.Count(), 1);
        const int annId = int32_t(f.program.Objects().contacts.At(0).id);
        if (c.withConversation)
            f.AddConversation("Ann", "+1999");
        f.request.recipientText = c.text;
        f.LoadComplete();
        EXPECT_EQ(f.Screens().State(), c.screen);
        if (c.screen == ScreenState::NewMessage) {
            EXPECT_EQ(f.Screens().Recipient().typedNumber, c.typedNumber);
            EXPECT_EQ(f.Screens().Recipient().contactId, c.toTheContact ? annId : -1);
        }
        if (c.screen == ScreenState::ConversationView) {
            EXPECT_EQ(f.Screens().CurrentConversation(), 0);
        }
    }
}

}  // namespace
