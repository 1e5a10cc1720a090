// Choosing a recipient from the contacts: "New", "Set Recipient" and "Forward Message",
// with the contact and number choosers answered as a user would.
#include "compose/composebox.h"
#include "contacts/chooserlist.h"
#include "contacts/numberfield.h"
#include "contacts/selectcontactdialog.h"
#include "contacts/selectnumberdialog.h"
#include "resources/menuresources.h"
#include "shell/listrows.h"
#include "shellfixture.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;

namespace {

constexpr int kAnn = int32_t(0x80000000u + 1);  // one mobile number
constexpr int kBob = int32_t(0x80000000u + 2);  // home and work numbers
constexpr int kCy = int32_t(0x80000000u + 3);   // no numbers

std::vector<PimContactRecord> Contacts()
{
    PimContactRecord ann;
    ann.oid = 1;
    ann.sortName = QStringLiteral("Adams Ann");
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Adams");
    ann.mobileTelephoneNumber = QStringLiteral("+15550100");
    PimContactRecord bob;
    bob.oid = 2;
    bob.sortName = QStringLiteral("Brown Bob");
    bob.firstName = QStringLiteral("Bob");
    bob.lastName = QStringLiteral("Brown");
    bob.homeTelephoneNumber = QStringLiteral("+15550200");
    bob.businessTelephoneNumber = QStringLiteral("+15550201");
    PimContactRecord cy;
    cy.oid = 3;
    cy.sortName = QStringLiteral("Cole Cy");
    cy.firstName = QStringLiteral("Cy");
    cy.lastName = QStringLiteral("Cole");
    return {ann, bob, cy};
}

// Answers the modal dialogs as they open, one step each, in order. A dialog that opens
// when no step is left is cancelled (and the test fails) so that nothing hangs.
class ModalScript {
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalScript(std::deque<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    ~ModalScript() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog(s) never opened"; }
    int Opened() const { return m_opened; }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        ++m_opened;
        if (m_steps.empty()) {
            ADD_FAILURE() << "an unexpected dialog opened";
            modal->close();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }
    std::deque<Step> m_steps;
    QTimer m_timer;
    QWidget *m_last = nullptr;
    int m_opened = 0;
};

// Chooses the contact `id` in the contact chooser with "Done".
ModalScript::Step PickContact(int id)
{
    return [id](QWidget *modal) {
        auto *dialog = qobject_cast<SelectContactDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        ChooserList &list = *dialog->List();
        for (int row = 0; row < list.Rows(); ++row) {
            if (list.model()->index(row, 0).data(ItemDataRole).toInt() == id)
                list.SelectRow(row);
        }
        QTest::keyClick(dialog, Qt::Key_F1);
    };
}

// Chooses the row showing field `type` in the number chooser with Enter.
ModalScript::Step PickNumber(int type)
{
    return [type](QWidget *modal) {
        auto *dialog = qobject_cast<SelectNumberDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        ChooserList &list = *dialog->List();
        for (int row = 0; row < list.Rows(); ++row) {
            if (list.model()->index(row, 0).data(ImageIndexRole).toInt() == type)
                list.SelectRow(row);
        }
        QTest::keyClick(&list, Qt::Key_Return);
    };
}

ModalScript::Step Cancel()
{
    return [](QWidget *modal) { modal->close(); };
}

struct RecipientsFixture : zvtest::ShellFixture {
    RecipientsFixture() : ShellFixture(QSize(240, 320), Contacts()) { LoadComplete(); }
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
        AppendRow(*RowsOf(Window().Children().conversationList), contactId, field);
        return index;
    }
    ComposeBox &NewBox() { return *Window().Children().newMessageBox; }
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
    EXPECT_EQ(SelectedRow(f.Window().Children().conversationList), work);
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
    QListView &list = *f.Window().Children().conversationList;
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);
    EXPECT_EQ(f.Screens().CurrentConversation(), 0);
}
