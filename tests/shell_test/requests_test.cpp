// Requests that reach the running copy while the user works: sms: links and the
// Messaging key's chooser, handed over as a second launch hands them (OPENMSG and
// OPENBODY, then the window message).
#include "chooserscript.h"
#include "compose/composebox.h"
#include "contacts/numberfield.h"
#include "resources/menuresources.h"
#include "shell/listrows.h"
#include "shellfixture.h"
#include "waitfor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListView>
#include <QStringList>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct RequestsFixture : zvtest::ShellFixture {
    RequestsFixture() : ShellFixture(QSize(240, 320), zvtest::ThreeContacts()) {}
    // What a second launch with `link` as its only argument does.
    void HandOverLink(const QString &link)
    {
        const LaunchRequest r = CommandLine::FromArguments({link}, kMaxOpenBodyText);
        ASSERT_TRUE(r.AsksToWrite()) << link.toStdString();
        ASSERT_TRUE(store.WriteOpenMessage(r.recipientText));
        ASSERT_TRUE(store.WriteOpenBody(r.body));
        Send(MSG_OPEN_REQUEST);
    }
    void Send(int message)
    {
        QEvent event(static_cast<QEvent::Type>(message));
        QCoreApplication::sendEvent(&Window(), &event);
    }
    // A conversation with the contact's number `field`, listed as the program lists it.
    void AddContactConversation(int contactId, int field, const QString &number)
    {
        Conversation conversation;
        conversation.name = QStringLiteral("Bob Brown");
        conversation.number = number;
        conversation.contactId = contactId;
        conversation.numberIndex = field;
        model.conversations.Append(conversation);
        AppendRow(*RowsOf(Window().Parts().children.conversationList), contactId, field);
    }
    ComposeBox &Reply() { return *Window().Parts().children.replyBox; }
    ComposeBox &NewBox() { return *Window().Parts().children.newMessageBox; }
};

}  // namespace

// A link that comes while a reply or a new message is being written puts its text in
// front of what was typed, which stays, also when the link opens another box (the
// typed text goes with it) and when it has no text at all.
TEST(Requests, LinkKeepsWhatIsTyped)
{
    const QString conversationNumber = QStringLiteral("+46701234567");
    const struct {
        const char *name;
        bool signature;      // USESIG with "-- me"
        const char *start;   // "main", "conversation", or the link that opened a new message
        const char *typed;   // typed at the caret before the link comes
        const char *link;
        ScreenState screen;
        const char *box;     // the shown box's text afterwards
        int caret;
        const char *typedNumber;
    } cases[] = {
        {"reply, link to its conversation", false, "conversation", "my reply draft",
         "sms:+46701234567?body=From%20link", ScreenState::ConversationView, "From link my reply draft", 24, ""},
        {"reply with signature, link without text", true, "conversation", "my draft", "sms:+46701234567",
         ScreenState::ConversationView, "my draft\n-- me", 8, ""},
        {"nothing typed, signature", true, "main", "", "sms:+46701234567?body=From%20link",
         ScreenState::ConversationView, "From link\n-- me", 9, ""},
        {"new message, second link to the same number", false, "sms:+15550199?body=First", " and more",
         "sms:+15550199?body=Second", ScreenState::NewMessage, "Second First and more", 21, "+15550199"},
        {"new message, link to another number", false, "sms:+15550199?body=First", " and more",
         "sms:+15550188&body=Other", ScreenState::NewMessage, "Other First and more", 20, "+15550188"},
        {"new message, link to a conversation's number", false, "sms:+15550199?body=First", " and more",
         "sms:+46701234567?body=Hi", ScreenState::ConversationView, "Hi First and more", 17, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RequestsFixture f;
        f.settings.useSignature = c.signature ? 1 : 0;
        f.settings.signature = QStringLiteral("-- me");
        f.AddConversation(QStringLiteral("Ann"), conversationNumber);
        f.LoadComplete();
        const QString start = QString::fromUtf8(c.start);
        if (start == QLatin1String("conversation"))
            f.Screens().OpenConversation(0);
        else if (start != QLatin1String("main"))
            f.HandOverLink(start);
        if (f.Screens().State() == ScreenState::ConversationView)
            f.Reply().insertPlainText(QString::fromUtf8(c.typed));
        else if (f.Screens().State() == ScreenState::NewMessage)
            f.NewBox().insertPlainText(QString::fromUtf8(c.typed));
        f.HandOverLink(QString::fromUtf8(c.link));
        ASSERT_EQ(f.Screens().State(), c.screen);
        ComposeBox &box = c.screen == ScreenState::ConversationView ? f.Reply() : f.NewBox();
        EXPECT_EQ(box.toPlainText(), QString::fromUtf8(c.box));
        EXPECT_EQ(box.textCursor().position(), c.caret);
        if (c.screen == ScreenState::NewMessage) {
            EXPECT_EQ(f.Screens().Recipient().typedNumber, QString::fromUtf8(c.typedNumber));
        }
        EXPECT_EQ(f.Window().windowTitle().section(QLatin1Char(' '), -1),
                  QStringLiteral("[%1/160]").arg(box.toPlainText().size()));
    }
}

// A share button's link names no recipient: a new message holds its text and the
// contact chooser asks whom it is for, as "New" does; Cancel leaves the new message
// without a recipient, and a choice with a conversation opens that with the text.
TEST(Requests, LinkWithoutRecipientAsksForOne)
{
    using zvtest::ModalScript;
    const struct {
        const char *name;
        bool handedOver;  // to the running copy, while a reply is typed; else a first start
        std::function<std::deque<ModalScript::Step>()> steps;
        ScreenState screen;
        const char *box;
        NewMessageRecipient recipient;
    } cases[] = {
        {"first start, cancelled", false, [] { return std::deque<ModalScript::Step>{zvtest::Cancel()}; },
         ScreenState::NewMessage, "Hi there", {}},
        {"first start, a contact", false,
         [] { return std::deque<ModalScript::Step>{zvtest::PickContact(zvtest::kAnn)}; }, ScreenState::NewMessage,
         "Hi there", {zvtest::kAnn, NUMBER_MOBILE, QString()}},
        {"first start, a choice with a conversation", false,
         [] {
             return std::deque<ModalScript::Step>{zvtest::PickContact(zvtest::kBob),
                                                  zvtest::PickNumber(NUMBER_WORK)};
         },
         ScreenState::ConversationView, "Hi there", {}},
        {"handed over while a reply is typed", true,
         [] { return std::deque<ModalScript::Step>{zvtest::Cancel()}; }, ScreenState::NewMessage,
         "Hi there my reply", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RequestsFixture f;
        f.AddContactConversation(zvtest::kBob, NUMBER_WORK, QStringLiteral("+15550201"));
        const QString link = QStringLiteral("sms:;?&body=Hi%20there");
        {
            ModalScript script(c.steps());
            const size_t steps = c.steps().size();
            if (c.handedOver) {
                f.LoadComplete();
                f.Screens().OpenConversation(0);
                f.Reply().insertPlainText(QStringLiteral("my reply"));
                f.HandOverLink(link);
            } else {
                f.request = CommandLine::FromArguments({link}, kMaxOpenBodyText);
                f.LoadComplete();
            }
            EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage) << "the text is shown before the chooser";
            EXPECT_TRUE(zvtest::WaitFor(
                [&] { return script.Opened() == int(steps) && !QApplication::activeModalWidget(); }));
        }
        ASSERT_EQ(f.Screens().State(), c.screen);
        if (c.screen == ScreenState::NewMessage) {
            EXPECT_EQ(f.NewBox().toPlainText(), QString::fromUtf8(c.box));
            EXPECT_EQ(f.Screens().Recipient().contactId, c.recipient.contactId);
            EXPECT_EQ(f.Screens().Recipient().fieldType, c.recipient.fieldType);
            EXPECT_TRUE(f.Screens().Recipient().typedNumber.isEmpty());
            EXPECT_EQ(f.Window().focusWidget(), &f.NewBox());
        } else {
            EXPECT_EQ(f.Reply().toPlainText(), QString::fromUtf8(c.box));
            EXPECT_EQ(f.Window().focusWidget(), &f.Reply());
        }
        EXPECT_TRUE(f.boxes.Boxes().isEmpty());
    }
}

// The Messaging key's chooser asked for while loading is kept like a link's request:
// loading's end shows it again rather than Main, unless the user answered it or a later
// request replaced it. Shown over a new message, it hides the new message's box.
TEST(Requests, MailChooserWhileLoadingAndOverANewMessage)
{
    const struct {
        const char *name;
        QStringList steps;  // "chooser", "done" (the chooser's "Done"), "load", or a link
        ScreenState screen;
    } cases[] = {
        {"asked while loading", {"chooser", "load"}, ScreenState::MailChooser},
        {"answered while loading", {"chooser", "done", "load"}, ScreenState::Main},
        {"a later link wins", {"chooser", "sms:+15550199", "load"}, ScreenState::NewMessage},
        {"a later chooser wins", {"sms:+15550199", "chooser", "load"}, ScreenState::MailChooser},
        {"over a new message", {"load", "sms:+15550199?body=Hi", "chooser"}, ScreenState::MailChooser},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RequestsFixture f;
        for (const QString &step : c.steps) {
            if (step == QLatin1String("chooser"))
                f.Send(MSG_SHOW_MAIL_CHOOSER);
            else if (step == QLatin1String("done"))
                f.Window().OnCommand(IDM_EXIT_DONE);
            else if (step == QLatin1String("load"))
                f.LoadComplete();
            else
                f.HandOverLink(step);
        }
        EXPECT_EQ(f.Screens().State(), c.screen);
        const ChildWindows &w = f.Window().Parts().children;
        EXPECT_EQ(w.mailChooserList->isVisible(), c.screen == ScreenState::MailChooser);
        EXPECT_EQ(w.newMessageBox->isVisible(), c.screen == ScreenState::NewMessage);
        EXPECT_EQ(w.conversationList->isVisible(), c.screen == ScreenState::Main);
        if (c.screen == ScreenState::NewMessage) {
            EXPECT_EQ(f.Screens().Recipient().typedNumber, QStringLiteral("+15550199"));
        }
    }
}
