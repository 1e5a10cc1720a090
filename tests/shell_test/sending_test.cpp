// Typing and sending from the screens: "Send" on a conversation and on a new message,
// "Type Recipient", the refusals, and that nothing typed is lost when a send fails.
#include "chooserscript.h"
#include "compose/composebox.h"
#include "dialogs/textentrydialog.h"
#include "contacts/numberfield.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "resources/menuresources.h"
#include "shell/listrows.h"
#include "shellfixture.h"
#include "waitfor.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// The shell with a logged-on store: what the program wrote can be read back.
struct SendingFixture : zvtest::ShellFixture {
    explicit SendingFixture(const std::vector<PimContactRecord> &contacts = {})
        : ShellFixture(QSize(240, 320), contacts)
    {
        std::unique_ptr<DeviceStore> made;  // the store a new device comes with
        EXPECT_EQ(DeviceStore::Create(MapiEnvironment{device.Device(), nullptr, {}}, &made), S_OK);
        program.LogOnToStore();
        program.LoadFolders();  // the folders the store's reports are recognised by
        LoadComplete();
    }
    // Every message of the "SMS" store that has a recipient (what the program wrote),
    // wherever the messaging service has moved it by now.
    std::vector<StoredMessage> Written()
    {
        MapiEnvironment env{device.Device(), nullptr, {}};
        std::unique_ptr<DeviceStore> store;
        EXPECT_EQ(DeviceStore::Create(env, &store), S_OK);
        std::vector<ListedFolder> folders;
        EXPECT_EQ(store->List(&folders), S_OK);
        std::vector<StoredMessage> written;
        for (const ListedFolder &f : folders) {
            for (const ListedMessage &m : f.messages) {
                if (f.storeName == QLatin1String("SMS") && !m.message.recipients.empty())
                    written.push_back(m.message);
            }
        }
        return written;
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const RecordedBox &b : boxes.Boxes())
            texts << b.text;
        return texts;
    }
    // "New" with the contact chooser cancelled: the new message has no recipient.
    bool NewWithoutContact()
    {
        QTimer::singleShot(0, [] {
            if (QWidget *chooser = QApplication::activeModalWidget())
                chooser->close();
        });
        return Window().OnCommand(IDM_NEW);
    }
    ComposeBox &Reply() { return *Window().Parts().children.replyBox; }
    ComposeBox &NewBox() { return *Window().Parts().children.newMessageBox; }
    void OpenAnn()
    {
        AddConversation(QStringLiteral("Ann Lee"), QStringLiteral("\"Ann Lee\" <+15550100>"));
        Screens().OpenConversation(0);
        Reply().setFocus();
    }
};

}  // namespace

// The main path of a reply: what was typed (with its automatic capitals) goes to the
// conversation's number under its name, and the box is ready for the next message.
TEST(Sending, ReplyGoesToTheConversationAndResetsTheBox)
{
    SendingFixture f;
    f.OpenAnn();
    QTest::keyClicks(&f.Reply(), QStringLiteral("see you. at 8"));
    EXPECT_TRUE(f.Window().windowTitle().contains(QStringLiteral("[13/160]"))) << f.Window().windowTitle().toStdString();
    ASSERT_TRUE(f.Window().OnCommand(IDM_SEND_REPLY));
    EXPECT_TRUE(f.boxes.Boxes().isEmpty()) << f.BoxTexts().join(QLatin1Char('|')).toStdString();
    const std::vector<StoredMessage> written = f.Written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].subject, QStringLiteral("See you. At 8"));
    EXPECT_EQ(written[0].recipients[0].address, QStringLiteral("+15550100"));
    EXPECT_EQ(written[0].recipients[0].displayName, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(f.Reply().toPlainText().isEmpty());
    EXPECT_FALSE(f.Window().windowTitle().contains(QLatin1Char('[')));
    EXPECT_EQ(f.Window().focusWidget(), &f.Reply());
}

// A failed submit must not cost the user what they typed: both failure boxes show and
// the text stays in the box to be sent again.
TEST(Sending, FailedSubmitKeepsTheText)
{
    SendingFixture f;
    f.OpenAnn();
    QTest::keyClicks(&f.Reply(), QStringLiteral("hello"));
    f.faults.Fail("Mapi.Message.SubmitMessage");
    f.Window().OnCommand(IDM_SEND_REPLY);
    EXPECT_EQ(f.BoxTexts(), (QStringList{QStringLiteral("SMS Failed Submit"), QStringLiteral("Message Send Failed.")}));
    EXPECT_EQ(f.Reply().toPlainText(), QStringLiteral("Hello"));
    f.faults.Clear();
    f.boxes.Clear();
    f.Window().OnCommand(IDM_SEND_REPLY);
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
    EXPECT_TRUE(f.Reply().toPlainText().isEmpty());
}

// Nothing worth sending is refused with "No Message Typed." (an empty reply box is
// ignored silently), and nothing reaches the store.
TEST(Sending, EmptyOrSignatureOnlyTextIsRefused)
{
    const struct {
        const char *what;
        bool useSignature;
        QString typed;   // put into the box after it was reset
        bool refused;    // "No Message Typed." shown (else nothing at all)
    } cases[] = {
        {"empty reply box", false, QString(), false},
        {"only blanks and line breaks", false, QStringLiteral("  \n "), true},
        {"only the signature", true, QString(), true},
        {"signature with blanks around it", true, QStringLiteral("   "), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SendingFixture f;
        f.settings.useSignature = c.useSignature ? 1 : 0;
        f.settings.signature = QStringLiteral("-- Ann");
        f.OpenAnn();
        f.Reply().insertPlainText(c.typed);
        f.Window().OnCommand(IDM_SEND_REPLY);
        EXPECT_EQ(f.BoxTexts(), c.refused ? QStringList{QStringLiteral("No Message Typed.")} : QStringList());
        EXPECT_TRUE(f.Written().empty());
    }
}

// With a signature, typing goes in front of it and the signature is sent with the text.
TEST(Sending, SignatureIsSentWithTheText)
{
    SendingFixture f;
    f.settings.useSignature = 1;
    f.settings.signature = QStringLiteral("-- Ann");
    f.OpenAnn();
    QTest::keyClicks(&f.Reply(), QStringLiteral("on my way"));
    f.Window().OnCommand(IDM_SEND_REPLY);
    const std::vector<StoredMessage> written = f.Written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].subject, QStringLiteral("On my way\n-- Ann"));
    EXPECT_EQ(f.Reply().toPlainText(), QStringLiteral("\n-- Ann"));
}

// A new message to a typed number: "Type Recipient" takes the number as typed, "Send"
// sends it with no name and returns to the main screen.
TEST(Sending, NewMessageToATypedNumber)
{
    SendingFixture f;
    ASSERT_TRUE(f.NewWithoutContact());
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TextEntryDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Edit()->setText(QStringLiteral("+1 (555) 0123"));
        QTest::keyClick(dialog, Qt::Key_F1);  // "Done"
    });
    ASSERT_TRUE(f.Window().OnCommand(IDM_TYPE_RECIPIENT));
    EXPECT_EQ(f.Screens().Recipient().typedNumber, QStringLiteral("+1 (555) 0123"));
    EXPECT_EQ(f.Window().focusWidget(), &f.NewBox());
    QTest::keyClicks(&f.NewBox(), QStringLiteral("hi there"));
    f.Window().OnCommand(IDM_SEND_NEW);
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);
    const std::vector<StoredMessage> written = f.Written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].subject, QStringLiteral("Hi there"));
    EXPECT_EQ(written[0].recipients[0].address, QStringLiteral("+1 (555) 0123"));
    EXPECT_EQ(written[0].recipients[0].displayName, QString());
    f.NewWithoutContact();
    EXPECT_TRUE(f.NewBox().toPlainText().isEmpty()) << "a new message starts empty";
}

// "Send" on a new message without a recipient sends nothing and keeps the text: the
// contact chooser asks whom it is for. Cancel returns to the box; a contact becomes the
// recipient (the next "Send" sends); a choice with a conversation opens it, the text in
// its reply box.
TEST(Sending, NewMessageWithoutRecipientAsksForOne)
{
    using zvtest::ModalScript;
    const struct {
        const char *name;
        std::function<std::deque<ModalScript::Step>()> steps;
        ScreenState screen;
    } cases[] = {
        {"cancelled", [] { return std::deque<ModalScript::Step>{zvtest::Cancel()}; }, ScreenState::NewMessage},
        {"a contact", [] { return std::deque<ModalScript::Step>{zvtest::PickContact(zvtest::kAnn)}; },
         ScreenState::NewMessage},
        {"a choice with a conversation",
         [] {
             return std::deque<ModalScript::Step>{zvtest::PickContact(zvtest::kBob),
                                                  zvtest::PickNumber(NUMBER_WORK)};
         },
         ScreenState::ConversationView},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendingFixture f(zvtest::ThreeContacts());
        Conversation bobAtWork;
        bobAtWork.name = QStringLiteral("Bob Brown");
        bobAtWork.number = QStringLiteral("+15550201");
        bobAtWork.contactId = zvtest::kBob;
        bobAtWork.numberIndex = NUMBER_WORK;
        f.model.conversations.Append(bobAtWork);
        AppendRow(*RowsOf(f.Window().Parts().children.conversationList), zvtest::kBob, NUMBER_WORK);
        ASSERT_TRUE(f.NewWithoutContact());
        QTest::keyClicks(&f.NewBox(), QStringLiteral("to nobody"));
        {
            ModalScript script(c.steps());
            f.Window().OnCommand(IDM_SEND_NEW);
        }
        EXPECT_TRUE(f.Written().empty());
        EXPECT_TRUE(f.boxes.Boxes().isEmpty());
        ASSERT_EQ(f.Screens().State(), c.screen);
        ComposeBox &box = c.screen == ScreenState::NewMessage ? f.NewBox() : f.Reply();
        EXPECT_EQ(box.toPlainText(), QStringLiteral("To nobody"));
        EXPECT_EQ(f.Window().focusWidget(), &box);
        if (f.Screens().Recipient().contactId != zvtest::kAnn)
            continue;
        f.Window().OnCommand(IDM_SEND_NEW);
        EXPECT_EQ(f.Screens().State(), ScreenState::Main);
        const std::vector<StoredMessage> written = f.Written();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].recipients[0].address, QStringLiteral("+15550100"));
    }
}

// On the new-message screen an empty box is refused out loud, and a failed send keeps
// the user on the screen with the text.
TEST(Sending, NewMessageRefusalAndFailureStayOnTheScreen)
{
    SendingFixture f;
    f.NewWithoutContact();
    f.Screens().SetRecipient(NewMessageRecipient{-1, -1, QStringLiteral("5550100")});
    f.Window().OnCommand(IDM_SEND_NEW);
    EXPECT_EQ(f.BoxTexts(), QStringList{QStringLiteral("No Message Typed.")});
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
    f.boxes.Clear();
    QTest::keyClicks(&f.NewBox(), QStringLiteral("x"));
    f.faults.Fail("Mapi.Folder.CreateMessage");
    f.Window().OnCommand(IDM_SEND_NEW);
    EXPECT_EQ(f.BoxTexts(),
              (QStringList{QStringLiteral("Sms Fail CreateMessage"), QStringLiteral("Message Send Failed.")}));
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
    EXPECT_EQ(f.NewBox().toPlainText(), QStringLiteral("X"));
}

// The whole way of a reply while the program runs: the messaging service sends it and
// the store's reports turn it into one outgoing and then one sent record of the open
// conversation, shown in its list without any reload.
TEST(Sending, ReplyTurnsFromOutgoingToSentOnScreen)
{
    SendingFixture f;
    f.settings.oneLine = ONELINE_TWO_LINES;
    f.OpenAnn();
    QTest::keyClicks(&f.Reply(), QStringLiteral("ok"));
    f.Window().OnCommand(IDM_SEND_REPLY);
    auto records = [&] {
        QList<int> kinds;
        ModelLock guard(f.model.lock);
        if (const Conversation *c = f.model.CurrentConversationRecord())
            for (const TextMessage &m : c->messages)
                kinds << m.kind;
        return kinds;
    };
    EXPECT_TRUE(zvtest::WaitFor([&] { return records() == QList<int>{MESSAGE_SENT}; }))
        << "kinds now: " << records().size();
    EXPECT_TRUE(zvtest::WaitFor([&] { return f.Window().Parts().children.messageList->model()->rowCount() == 1; }));
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
    ModelLock guard(f.model.lock);
    EXPECT_FALSE(f.model.sending.sendInProgress);
}
