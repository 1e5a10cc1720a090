// Choosing a recipient from the contacts: "New", "Set Recipient" and "Forward Message",
// with the contact and number choosers answered as a user would.
#include "chooserscript.h"
#include "compose/composebox.h"
#include "contacts/numberfield.h"
#include "resources/menuresources.h"
#include "shell/listrows.h"
#include "shellfixture.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;

namespace {

using zvtest::Cancel;
using zvtest::kAnn;
using zvtest::kBob;
using zvtest::kCy;
using zvtest::ModalScript;
using zvtest::PickContact;
using zvtest::PickNumber;

struct RecipientsFixture : zvtest::ShellFixture {
    RecipientsFixture() : ShellFixture(QSize(240, 320), zvtest::ThreeContacts()) { LoadComplete(); }
    // A conversation with the contact's number `field`, listed as the program lists it.
    int AddContactConversation(int contactId, int field, const QStringList &bodies)
    {
        Conversation conversation;
        conversation.name = QStringLiteral("Bob Brown");
        conversation.number = QStringLiteral("+15550201");
        conversation.contactId = contactId;
        conversation.numberIndex = field;
        for (const QString &body : bodies) {
            TextMessage message;
            message.body = body;
            conversation.messages.Append(message);
        }
        const int index = model.conversations.Append(conversation);
        AppendRow(*RowsOf(Window().Parts().children.conversationList), contactId, field);
        return index;
    }
    ComposeBox &NewBox() { return *Window().Parts().children.newMessageBox; }
};

bool operator==(const NewMessageRecipient &a, const NewMessageRecipient &b)
{
    return a.contactId == b.contactId && a.fieldType == b.fieldType && a.typedNumber == b.typedNumber;
}

}  // namespace

// "New" ends on the new-message screen with what was chosen: a single number is taken
// without asking, two are asked for, none is said out loud; a cancelled choice still
// opens the screen, with no recipient.
TEST(Recipients, NewChoosesContactAndNumber)
{
    const struct {
        const char *what;
        std::function<std::deque<ModalScript::Step>()> steps;
        NewMessageRecipient expected;
        QString box;  // the message box shown, "" for none
    } cases[] = {
        {"one number", [] { return std::deque<ModalScript::Step>{PickContact(kAnn)}; },
         {kAnn, NUMBER_MOBILE, QString()}, QString()},
        {"two numbers", [] { return std::deque<ModalScript::Step>{PickContact(kBob), PickNumber(NUMBER_WORK)}; },
         {kBob, NUMBER_WORK, QString()}, QString()},
        {"no numbers", [] { return std::deque<ModalScript::Step>{PickContact(kCy)}; }, {},
         QStringLiteral("No Numbers available for this contact.")},
        {"contact cancelled", [] { return std::deque<ModalScript::Step>{Cancel()}; }, {}, QString()},
        {"number cancelled", [] { return std::deque<ModalScript::Step>{PickContact(kBob), Cancel()}; }, {},
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecipientsFixture f;
        f.Screens().SetRecipient(NewMessageRecipient{-1, -1, QStringLiteral("5550999")});  // "New" clears it
        {
            ModalScript script(c.steps());
            EXPECT_TRUE(f.Window().OnCommand(IDM_NEW));
        }
        EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
        EXPECT_TRUE(f.Screens().Recipient() == c.expected)
            << f.Screens().Recipient().contactId << " " << f.Screens().Recipient().fieldType;
        EXPECT_EQ(f.Window().focusWidget(), &f.NewBox());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(f.boxes.Boxes().isEmpty());
        } else {
            ASSERT_EQ(f.boxes.Boxes().size(), 1);
            EXPECT_EQ(f.boxes.Boxes()[0].text, c.box);
        }
    }
}

// Choosing a contact and number that already have a conversation opens it (selected in
// the list) instead of a new message to the same person.
TEST(Recipients, NewOpensTheExistingConversation)
{
    RecipientsFixture f;
    f.AddContactConversation(kBob, NUMBER_HOME, {QStringLiteral("home")});
    const int work = f.AddContactConversation(kBob, NUMBER_WORK, {QStringLiteral("work")});
    {
        ModalScript script({PickContact(kBob), PickNumber(NUMBER_WORK)});
        EXPECT_TRUE(f.Window().OnCommand(IDM_NEW));
    }
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    EXPECT_EQ(f.Screens().CurrentConversation(), work);
    EXPECT_EQ(SelectedRow(f.Window().Parts().children.conversationList), work);
    EXPECT_EQ(f.Screens().Recipient().contactId, -1);
}

// "Set Recipient" on the new-message screen replaces a typed number with the choice,
// and a cancelled choice keeps the recipient there was.
TEST(Recipients, SetRecipientReplacesOrKeeps)
{
    RecipientsFixture f;
    {
        ModalScript script({Cancel()});
        f.Window().OnCommand(IDM_NEW);
    }
    const NewMessageRecipient typed{-1, -1, QStringLiteral("5550999")};
    f.Screens().SetRecipient(typed);
    {
        ModalScript script({Cancel()});
        EXPECT_TRUE(f.Window().OnCommand(IDM_SET_RECIPIENT));
    }
    EXPECT_TRUE(f.Screens().Recipient() == typed);
    {
        ModalScript script({PickContact(kAnn)});
        EXPECT_TRUE(f.Window().OnCommand(IDM_SET_RECIPIENT));
    }
    EXPECT_TRUE(f.Screens().Recipient() == (NewMessageRecipient{kAnn, NUMBER_MOBILE, QString()}));
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
    EXPECT_EQ(f.Window().focusWidget(), &f.NewBox());
}

// "Forward Message" puts the selected message's text, alone, into a new message to the
// chosen contact, in both the list and the chat forms; off a conversation it does nothing.
TEST(Recipients, ForwardMessageCarriesTheText)
{
    for (const uint32_t form : {ONELINE_TWO_LINES, ONELINE_VARIABLE}) {
        SCOPED_TRACE(form);
        RecipientsFixture f;
        f.settings.oneLine = form;
        f.settings.useSignature = 1;
        f.settings.signature = QStringLiteral("-- me");
        EXPECT_TRUE(f.Window().OnCommand(IDM_FORWARD_MESSAGE));  // on Main: nothing to forward
        EXPECT_EQ(f.Screens().State(), ScreenState::Main);
        f.AddContactConversation(kBob, NUMBER_HOME, {QStringLiteral("first"), QStringLiteral("meet at 8")});
        f.Screens().OpenConversation(0);
        ASSERT_EQ(f.Screens().State(), ScreenState::ConversationView);
        {
            ModalScript script({PickContact(kAnn)});
            EXPECT_TRUE(f.Window().OnCommand(IDM_FORWARD_MESSAGE));
        }
        EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);
        EXPECT_EQ(f.NewBox().toPlainText(), QStringLiteral("meet at 8"));
        EXPECT_TRUE(f.Screens().Recipient() == (NewMessageRecipient{kAnn, NUMBER_MOBILE, QString()}));
        EXPECT_TRUE(f.Screens().ForwardText().isEmpty());
    }
}

// A double tap on a row of the main list opens its conversation, as Enter does.
TEST(Recipients, DoubleTapOnTheMainListIsEnter)
{
    RecipientsFixture f;
    f.AddContactConversation(kBob, NUMBER_HOME, {QStringLiteral("hello")});
    QListView &list = *f.Window().Parts().children.conversationList;
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    EXPECT_EQ(f.Screens().CurrentConversation(), 0);
}
