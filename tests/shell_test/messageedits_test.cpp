// Deleting messages and conversations from the screens, and the read mark after a
// conversation was shown: what the user is asked, what the store, the model and the
// lists hold afterwards, and what each store failure leaves.
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/conversationrows.h"
#include "render/zvmsglist.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/messageedits.h"
#include "shell/programsubsystems.h"
#include "conversationbuilder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace zv;
using namespace zv::mapi;

namespace {

// Ann (a contact, by her mobile number): received "ann 0" (read), sent "me 1", and
// three unread at the end; Bob (no contact): received "bob 0" and "bob 1", which the
// messaging system could not send and left in the Outbox; Carl: one sent message.
// Newest conversation first: Carl, Bob, Ann.
void FillEditsDevice(const zvtest::TempDevice &device)
{
    const QString annNumber = QStringLiteral("+15550100");
    const QString annName = QStringLiteral("Ann Lee");
    const QString bob = QStringLiteral("+15550200");
    zvtest::ConversationBuilder()
        .Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("555 0100"))
        .Received(annNumber, annName, QStringLiteral("ann 0"), 1)
        .Sent(annNumber, annName, QStringLiteral("me 1"), 2)
        .Received(annNumber, annName, QStringLiteral("ann 2"), 3, true)
        .Received(annNumber, annName, QStringLiteral("ann 3"), 4, true)
        .Received(annNumber, annName, QStringLiteral("ann 4"), 5, true)
        .Received(bob, QStringLiteral("Bob"), QStringLiteral("bob 0"), 6)
        .Sent(bob, QStringLiteral("Bob"), QStringLiteral("bob 1"), 7, MSGFLAG_UNSENT, ROLE_OUTBOX)
        .Sent(QStringLiteral("+15550300"), QStringLiteral("Carl"), QStringLiteral("carl 0"), 8)
        .WriteTo(device);
}

// The whole program started on the device above (or on one already used), up to its
// first screen, with the read-mark timer's own firing kept out of the way unless a
// test waits for it.
struct EditsProgram {
    explicit EditsProgram(const zvtest::TempDevice &device) : device(device)
    {
        app = std::make_unique<App>(QStringList{QStringLiteral("--device"), device.Device().Path()}, boxes);
        int code = 0;
        EXPECT_TRUE(app->CheckInstance(&code));
        EXPECT_TRUE(app->StartUp()) << app->FailedStep().toStdString();
        zvtest::WaitFor([this] { return Window().Parts().screens.LoadCompleted(); });
        boxes.Clear();
    }
    ~EditsProgram() { app->ShutDown(); }

    MainWindow &Window() { return *app->Window(); }
    zv::Screens &Screens() { return Window().Parts().screens; }
    Settings &CurrentSettings() { return app->Subsystems().Objects().settings; }
    ModelTables &Model() { return app->Subsystems().Objects().model; }
    QListView *ConversationList() { return Window().Parts().children.conversationList; }
    QListView *MessageList() { return Window().Parts().children.messageList; }
    ZVMsgList *Chat() { return qobject_cast<ZVMsgList *>(Window().Parts().children.messageView); }
    bool ShowsChat() { return CurrentSettings().oneLine == ONELINE_VARIABLE; }
    QWidget *MessagesControl() { return ShowsChat() ? static_cast<QWidget *>(Chat()) : MessageList(); }

    int IndexOf(const QString &name)
    {
        ModelLock guard(Model().lock);
        for (int i = 0; i < Model().conversations.Count(); ++i) {
            if (Model().conversations.At(i).name == name)
                return i;
        }
        return -1;
    }
    // Opens the conversation as "View Conversation" does, in the given list format.
    void Open(const QString &name, uint32_t oneLine)
    {
        CurrentSettings().oneLine = oneLine;
        const int row = IndexOf(name);
        ASSERT_GE(row, 0);
        SelectRow(*ConversationList(), row);
        ASSERT_TRUE(Window().OnCommand(IDM_VIEW_CONVERSATION));
        ASSERT_EQ(Screens().State(), ScreenState::ConversationView);
    }
    // Selects message `index` of the shown conversation as the user would.
    void SelectMessage(int index)
    {
        if (ShowsChat()) {
            Chat()->SetSelectedMessage(index);
            Screens().SelectMessage(index);
        } else {
            SelectRow(*MessageList(), index);
        }
    }
    // The texts of a conversation's messages, oldest first; empty when it is gone.
    QStringList ModelTexts(const QString &name)
    {
        ModelLock guard(Model().lock);
        QStringList texts;
        const int i = IndexOf(name);
        if (i >= 0) {
            for (const TextMessage &m : Model().conversations.At(i).messages)
                texts << m.body;
        }
        return texts;
    }
    int UnreadInModel(const QString &name)
    {
        ModelLock guard(Model().lock);
        const int i = IndexOf(name);
        if (i < 0)
            return -1;
        const auto &messages = Model().conversations.At(i).messages;
        return int(std::count_if(messages.begin(), messages.end(), [](const TextMessage &m) { return m.unread != 0; }));
    }
    QStringList BoxTexts()
    {
        QStringList texts;
        for (const RecordedBox &b : boxes.Boxes())
            texts << b.text;
        return texts;
    }

    const zvtest::TempDevice &device;
    MessageBoxRecorder boxes;
    std::unique_ptr<App> app;
};

// The texts the "SMS" store holds, in every folder, sorted; or the received ones still unread.
QStringList StoreTexts(const zvtest::TempDevice &device, bool unreadOnly = false)
{
    MapiEnvironment env;
    env.device = device.Device();
    std::unique_ptr<DeviceStore> store;
    EXPECT_EQ(DeviceStore::Create(env, &store), S_OK);
    std::vector<ListedFolder> folders;
    EXPECT_EQ(store->List(&folders), S_OK);
    QStringList texts;
    for (const ListedFolder &f : folders) {
        for (const ListedMessage &m : f.messages) {
            const bool unread = f.role == ROLE_INBOX && !(m.message.flags & MSGFLAG_READ);
            if (f.storeName == QLatin1String("SMS") && (!unreadOnly || unread))
                texts << m.message.subject;
        }
    }
    texts.sort();
    return texts;
}

QStringList Without(QStringList texts, const QStringList &gone)
{
    for (const QString &t : gone)
        texts.removeAll(t);
    return texts;
}

const QStringList kAllTexts{"ann 0", "ann 2", "ann 3", "ann 4", "bob 0", "bob 1", "carl 0", "me 1"};
const QStringList kAnnTexts{"ann 0", "me 1", "ann 2", "ann 3", "ann 4"};
const QString kDeleteMessageQuestion = QStringLiteral("Are you sure you want to delete the currently selected message?");

// Records which rows a list paints, and paints them as the list's own painter does.
class RowRecorder : public QStyledItemDelegate {
public:
    RowRecorder(QAbstractItemDelegate *painter, QObject *parent) : QStyledItemDelegate(parent), m_painter(painter) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        rows.insert(index.row());
        m_painter->paint(p, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_painter->sizeHint(option, index);
    }
    mutable std::set<int> rows;

private:
    QAbstractItemDelegate *m_painter;
};

}  // namespace

// The question protects against an accidental delete only when CONDEL asks for it; No
// must leave the store, the model and the rows alone and put the user back on the list.
TEST(MessageEdits, DeleteMessageAsksOnlyWhenConfirmDeleteIsSet)
{
    const struct {
        const char *what;
        uint32_t confirmDelete;
        int answer;  // to the question, when one is asked
        uint32_t oneLine;
        bool deleted;
    } cases[] = {
        {"asked, Yes, list", 1, IDYES, ONELINE_TWO_LINES, true},
        {"asked, No, list", 1, IDNO, ONELINE_ONE_LINE, false},
        {"asked, No, chat", 1, IDNO, ONELINE_VARIABLE, false},
        {"not asked, chat", 0, IDYES, ONELINE_VARIABLE, true},
        {"not asked, list", 0, IDYES, ONELINE_TWO_LINES, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = c.confirmDelete;
        p.Open(QStringLiteral("Ann Lee"), c.oneLine);
        p.SelectMessage(1);
        p.Window().setFocus();
        p.boxes.Answer(c.answer);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));

        if (c.confirmDelete) {
            ASSERT_EQ(p.boxes.Boxes().size(), 1);
            const RecordedBox &box = p.boxes.Boxes()[0];
            EXPECT_EQ(box.text, kDeleteMessageQuestion);
            EXPECT_EQ(box.caption, QString());
            EXPECT_EQ(box.style, 0x24u);
            EXPECT_EQ(box.owner, &p.Window());
        } else {
            EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        }
        const QStringList gone = c.deleted ? QStringList{"me 1"} : QStringList();
        EXPECT_EQ(StoreTexts(device), Without(kAllTexts, gone));
        EXPECT_EQ(p.ModelTexts(QStringLiteral("Ann Lee")), Without(kAnnTexts, gone));
        if (!p.ShowsChat()) {
            EXPECT_EQ(p.MessageList()->model()->rowCount(), c.deleted ? 4 : 5);
        }
        EXPECT_EQ(p.Window().focusWidget(), p.MessagesControl());
    }
}

// After a delete the selection moves to the message before the deleted one; deleting
// the first leaves nothing selected (not the message that slid into its place, which a
// second "Delete Message" would then delete unasked), and the chat keeps its scroll
// position consistent with the heights of the messages that remain.
TEST(MessageEdits, DeleteMovesTheSelectionToThePreviousMessage)
{
    const struct {
        const char *what;
        uint32_t oneLine;
        int index;  // the message deleted
    } cases[] = {
        {"list, first", ONELINE_TWO_LINES, 0},
        {"list, middle", ONELINE_ONE_LINE, 3},
        {"list, last", ONELINE_TWO_LINES, 4},
        {"chat, first", ONELINE_VARIABLE, 0},
        {"chat, middle", ONELINE_VARIABLE, 3},
        {"chat, last", ONELINE_VARIABLE, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        p.Open(QStringLiteral("Ann Lee"), c.oneLine);
        p.SelectMessage(c.index);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
        EXPECT_EQ(p.ModelTexts(QStringLiteral("Ann Lee")), Without(kAnnTexts, {kAnnTexts[c.index]}));
        const int expected = c.index - 1;
        if (p.ShowsChat()) {
            EXPECT_EQ(p.Screens().SelectedMessage(), expected);
            EXPECT_EQ(p.Chat()->SelectedMessage(), expected);
            int above = 0;
            for (int i = 0; i < p.Chat()->TopItem(); ++i)
                above += p.Chat()->MessageItemHeight(i);
            EXPECT_EQ(p.Chat()->ScrollPosition(), above);
            EXPECT_LT(p.Chat()->TopItem(), 4);
        } else {
            EXPECT_EQ(p.MessageList()->model()->rowCount(), 4);
            EXPECT_EQ(SelectedRow(p.MessageList()), expected);
            EXPECT_EQ(SelectionMark(p.MessageList()), expected);
        }
        // With nothing selected, a second command deletes nothing.
        if (expected == -1) {
            ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
            EXPECT_EQ(p.ModelTexts(QStringLiteral("Ann Lee")).size(), 4);
        }
        EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
    }
}

// Deleting the message the single-message view shows must not leave an empty screen
// where Left and Right find nothing: the view moves to the message before it (the one
// after when the first went), in every list format, and Left and Right step from
// there; when the conversation has no message left, the user is back on the list.
TEST(MessageEdits, DeleteInTheMessageViewShowsTheNeighbour)
{
    const struct {
        const char *what;
        const char *conversation;
        uint32_t oneLine;
        int index;     // the message shown and deleted
        int expected;  // the message shown afterwards; -1: the conversation list
    } cases[] = {
        {"two lines, middle", "Ann Lee", ONELINE_TWO_LINES, 3, 2},
        {"one line, first", "Ann Lee", ONELINE_ONE_LINE, 0, 0},
        {"two lines, last", "Ann Lee", ONELINE_TWO_LINES, 4, 3},
        {"chat, first", "Ann Lee", ONELINE_VARIABLE, 0, 0},
        {"chat, middle", "Ann Lee", ONELINE_VARIABLE, 2, 1},
        {"list, only message", "Carl", ONELINE_TWO_LINES, 0, -1},
        {"chat, only message", "Carl", ONELINE_VARIABLE, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        const QString name = QString::fromLatin1(c.conversation);
        const QStringList before = p.ModelTexts(name);
        p.Open(name, c.oneLine);
        p.SelectMessage(c.index);
        p.Screens().OpenSelectedMessage();
        ASSERT_EQ(p.Screens().State(), ScreenState::MessageView);
        ASSERT_EQ(p.Screens().SelectedMessage(), c.index);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));

        const QStringList after = Without(before, {before[c.index]});
        EXPECT_EQ(p.ModelTexts(name), after);
        EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        if (c.expected == -1) {
            EXPECT_EQ(p.Screens().State(), ScreenState::Main);
            EXPECT_EQ(p.Window().focusWidget(), p.ConversationList());
            continue;
        }
        EXPECT_EQ(p.Screens().State(), ScreenState::MessageView);
        EXPECT_EQ(p.Screens().SelectedMessage(), c.expected);
        if (p.ShowsChat())
            EXPECT_EQ(p.Chat()->SelectedMessage(), c.expected);
        else
            EXPECT_EQ(SelectionMark(p.MessageList()), c.expected);
        // Left and Right step through what is left, from the message shown.
        const int right = std::min(c.expected + 1, int(after.size()) - 1);
        QTest::keyClick(&p.Window(), Qt::Key_Right);
        EXPECT_EQ(p.Screens().SelectedMessage(), right);
        QTest::keyClick(&p.Window(), Qt::Key_Left);
        QTest::keyClick(&p.Window(), Qt::Key_Left);
        EXPECT_EQ(p.Screens().SelectedMessage(), std::max(right - 2, 0));
    }
}

// Every kind of message can be deleted from the screen, including one the messaging
// system could not send, which is still in the Outbox rather than in Sent Items.
TEST(MessageEdits, EveryKindOfMessageCanBeDeleted)
{
    const struct {
        const char *what;
        const char *conversation;
        int index;
        const char *text;
    } cases[] = {
        {"received", "Ann Lee", 0, "ann 0"},
        {"sent", "Ann Lee", 1, "me 1"},
        {"outgoing, never sent", "Bob", 1, "bob 1"},
        {"sent, only message", "Carl", 0, "carl 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        p.Open(QString::fromLatin1(c.conversation), ONELINE_TWO_LINES);
        p.SelectMessage(c.index);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
        EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(StoreTexts(device), Without(kAllTexts, {QString::fromLatin1(c.text)}));
        EXPECT_FALSE(p.ModelTexts(QString::fromLatin1(c.conversation)).contains(QString::fromLatin1(c.text)));
        // A conversation whose last message went stays, empty.
        EXPECT_GE(p.IndexOf(QString::fromLatin1(c.conversation)), 0);
    }
}

// A message the store did not delete must stay on the screen, so the user is never
// shown a message as gone while it is still stored.
TEST(MessageEdits, StoreFailureKeepsTheMessage)
{
    const struct {
        const char *what;
        const char *point;
        int index;  // of Ann's messages
        QStringList texts;
    } cases[] = {
        {"the delete fails", "Mapi.Folder.DeleteMessages", 0, {"Unable to Delete Current Message."}},
        {"Sent Items not named", "Mapi.Store.GetProps", 1,
         {"Outgoing GetProps Failed.", "Unable to Delete Current Message."}},
        {"Sent Items not opened", "Mapi.Store.OpenEntry", 1,
         {"Outgoing OpenEntry Failed.", "Unable to Delete Current Message."}},
        {"no store", "Mapi.Session.GetMsgStoresTable", 1,
         {"get msg store table FAiled.", "FindSMSMessage Store Failed"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        p.Open(QStringLiteral("Ann Lee"), ONELINE_TWO_LINES);
        p.SelectMessage(c.index);
        p.app->Faults().Fail(c.point);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
        p.app->Faults().Clear();
        EXPECT_EQ(p.BoxTexts(), c.texts);
        EXPECT_EQ(StoreTexts(device), kAllTexts);
        EXPECT_EQ(p.ModelTexts(QStringLiteral("Ann Lee")), kAnnTexts);
        EXPECT_EQ(p.MessageList()->model()->rowCount(), 5);
        EXPECT_EQ(p.Window().focusWidget(), p.MessageList());
    }
}

// Deleting a whole conversation is always asked, naming the number's type so the user
// knows which of a contact's numbers goes (nothing between the quotes when the number
// is no contact's); Yes removes every message, in whichever folder, and the row.
TEST(MessageEdits, DeleteConversationAlwaysAsksWithTheNumberType)
{
    const struct {
        const char *what;
        const char *name;
        int answer;
        QString question;
        QStringList texts;  // the conversation's messages in the store
    } cases[] = {
        {"contact, No", "Ann Lee", IDNO,
         "Are you sure you want to delete ALL 'Mobile' messages for contact 'Ann Lee'?", kAnnTexts},
        {"contact, Yes", "Ann Lee", IDYES,
         "Are you sure you want to delete ALL 'Mobile' messages for contact 'Ann Lee'?", kAnnTexts},
        {"no contact, Yes", "Bob", IDYES, "Are you sure you want to delete ALL '' messages for contact 'Bob'?",
         {"bob 0", "bob 1"}},
        {"first row, Yes", "Carl", IDYES, "Are you sure you want to delete ALL '' messages for contact 'Carl'?",
         {"carl 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        const QString name = QString::fromLatin1(c.name);
        const int row = p.IndexOf(name);
        SelectRow(*p.ConversationList(), row);
        p.Window().setFocus();
        p.boxes.Answer(c.answer);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));

        ASSERT_EQ(p.boxes.Boxes().size(), 1);
        EXPECT_EQ(p.boxes.Boxes()[0].text, c.question);
        EXPECT_EQ(p.boxes.Boxes()[0].style, 0x24u);
        EXPECT_EQ(p.boxes.Boxes()[0].caption, QString());
        EXPECT_EQ(p.Window().focusWidget(), p.ConversationList());
        if (c.answer == IDNO) {
            EXPECT_EQ(StoreTexts(device), kAllTexts);
            EXPECT_EQ(p.Model().conversations.Count(), 3);
            EXPECT_EQ(p.ConversationList()->model()->rowCount(), 3);
            continue;
        }
        EXPECT_EQ(StoreTexts(device), Without(kAllTexts, c.texts));
        EXPECT_EQ(p.IndexOf(name), -1);
        EXPECT_EQ(p.Model().conversations.Count(), 2);
        ASSERT_EQ(p.ConversationList()->model()->rowCount(), 2);
        EXPECT_EQ(SelectedRow(p.ConversationList()), std::max(row - 1, 0));
        // The rows still name the conversations at their indexes.
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(RowItemData(*p.ConversationList(), r), p.Model().conversations.At(r).contactId);
    }
}

// A conversation started by typing a number has no name: the question names the
// number, not "for contact ''", so the user can tell which conversation goes.
TEST(MessageEdits, DeleteConversationNamesATypedNumber)
{
    zvtest::TempDevice device;
    zvtest::ConversationBuilder().Sent(QStringLiteral("+15550400"), QString(), QStringLiteral("typed 0"), 1).WriteTo(device);
    EditsProgram p(device);
    SelectRow(*p.ConversationList(), 0);
    p.boxes.Answer(IDNO);
    ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));
    EXPECT_EQ(p.BoxTexts(),
              QStringList{"Are you sure you want to delete ALL '' messages for contact '+15550400'?"});
    EXPECT_EQ(StoreTexts(device), QStringList{"typed 0"});
}

// Deleting the conversations one after the other ends with an empty list, nothing
// selected and an empty store, and a further command asks nothing.
TEST(MessageEdits, DeletingEveryConversationLeavesAnEmptyList)
{
    zvtest::TempDevice device;
    FillEditsDevice(device);
    EditsProgram p(device);
    for (int remaining = 3; remaining > 0; --remaining) {
        SCOPED_TRACE(remaining);
        ASSERT_EQ(SelectionMark(p.ConversationList()), 0);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));
        EXPECT_EQ(p.Model().conversations.Count(), remaining - 1);
    }
    EXPECT_EQ(p.ConversationList()->model()->rowCount(), 0);
    EXPECT_EQ(SelectedRow(p.ConversationList()), -1);
    EXPECT_EQ(p.Model().CurrentConversation(), -1);
    EXPECT_EQ(StoreTexts(device), QStringList());
    EXPECT_EQ(p.boxes.Boxes().size(), 3);
    ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));
    EXPECT_EQ(p.boxes.Boxes().size(), 3);
}

// A message the store refuses is reported and the others are still deleted; the
// conversation leaves the screen all the same. Without a store nothing is touched.
TEST(MessageEdits, ConversationDeleteGoesOnPastFailures)
{
    const struct {
        const char *what;
        const char *point;
        int times;
        QStringList texts;  // after the question
        QStringList stored; // what stays in the store
        bool removed;       // the conversation left the model
    } cases[] = {
        {"first delete fails", "Mapi.Folder.DeleteMessages", 1, {"Unable to Delete Current Message."},
         Without(kAllTexts, {"me 1", "ann 2", "ann 3", "ann 4"}), true},
        {"every delete fails", "Mapi.Folder.DeleteMessages", -1, QStringList(5, "Unable to Delete Current Message."),
         kAllTexts, true},
        {"no store", "Mapi.Session.GetMsgStoresTable", -1,
         {"get msg store table FAiled.", "FindSMSMessage Store Failed"}, kAllTexts, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        SelectRow(*p.ConversationList(), p.IndexOf(QStringLiteral("Ann Lee")));
        p.app->Faults().Fail(c.point, E_FAIL, c.times);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));
        p.app->Faults().Clear();
        EXPECT_EQ(p.BoxTexts().mid(1), c.texts);
        EXPECT_EQ(StoreTexts(device), c.stored);
        EXPECT_EQ(p.IndexOf(QStringLiteral("Ann Lee")) == -1, c.removed);
        EXPECT_EQ(p.ConversationList()->model()->rowCount(), c.removed ? 2 : 3);
    }
}

// Shown messages become read a moment later, in the store as well as on the screen,
// so the next start (or the phone's own messaging) does not show them as new again.
TEST(MessageEdits, ReadMarkReachesTheStoreAndSurvivesAReload)
{
    for (const uint32_t oneLine : {ONELINE_VARIABLE, ONELINE_TWO_LINES}) {
        SCOPED_TRACE(oneLine);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        {
            EditsProgram p(device);
            p.Open(QStringLiteral("Ann Lee"), oneLine);
            ASSERT_TRUE(p.Window().Parts().readMark.Active());
            EXPECT_EQ(p.UnreadInModel(QStringLiteral("Ann Lee")), 3);
            EXPECT_TRUE(zvtest::WaitFor([&] { return p.UnreadInModel(QStringLiteral("Ann Lee")) == 0; }));
            EXPECT_FALSE(p.Window().Parts().readMark.Active());
            EXPECT_EQ(StoreTexts(device, true), QStringList());
            EXPECT_EQ(p.Window().Parts().edits.MarkConversationRead(), 0);
            EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        }
        EditsProgram again(device);
        EXPECT_EQ(again.UnreadInModel(QStringLiteral("Ann Lee")), 0);
        EXPECT_EQ(again.ModelTexts(QStringLiteral("Ann Lee")), kAnnTexts);
    }
}

// In the list formats only the rows of the newly read messages (and the one above
// them) are redrawn, not the whole list.
TEST(MessageEdits, ReadMarkRedrawsTheRowsOfTheUnreadMessages)
{
    zvtest::TempDevice device;
    FillEditsDevice(device);
    EditsProgram p(device);
    p.Open(QStringLiteral("Ann Lee"), ONELINE_TWO_LINES);
    QListView *list = p.MessageList();
    auto *recorder = new RowRecorder(list->itemDelegate(), list);
    list->setItemDelegate(recorder);
    list->viewport()->repaint();
    QCoreApplication::processEvents();  // whatever else was waiting to be drawn
    ASSERT_EQ(recorder->rows, (std::set<int>{0, 1, 2, 3, 4}));  // all five are on screen
    recorder->rows.clear();
    p.Window().Parts().edits.ReadMarkTimerExpired();
    EXPECT_EQ(recorder->rows, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(p.UnreadInModel(QStringLiteral("Ann Lee")), 0);
}

// The read mark is for the conversation on screen: a timer that runs out after the user
// left for the main list or is reading one message marks nothing.
TEST(MessageEdits, ReadMarkOnlyOnTheConversationScreen)
{
    const struct {
        const char *what;
        ScreenState screen;
        int unreadAfter;
    } cases[] = {
        {"conversation", ScreenState::ConversationView, 0},
        {"main", ScreenState::Main, 3},
        {"one message", ScreenState::MessageView, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.Open(QStringLiteral("Ann Lee"), ONELINE_VARIABLE);
        if (c.screen == ScreenState::Main)
            p.Window().OnCommand(IDM_MAIN);
        if (c.screen == ScreenState::MessageView)
            p.Screens().ShowMessageView();
        ASSERT_EQ(p.Screens().State(), c.screen);
        p.Window().Parts().edits.ReadMarkTimerExpired();
        EXPECT_EQ(p.UnreadInModel(QStringLiteral("Ann Lee")), c.unreadAfter);
        EXPECT_EQ(StoreTexts(device, true).size(), c.unreadAfter);
    }
}

// Without a conversation there is nothing to mark; without a store nothing is marked,
// not even in the model, and the user is told.
TEST(MessageEdits, MarkReadWithoutConversationOrStore)
{
    zvtest::TempDevice device;
    FillEditsDevice(device);
    EditsProgram p(device);
    EXPECT_EQ(p.Window().Parts().edits.MarkConversationRead(), -1);
    EXPECT_TRUE(p.boxes.Boxes().isEmpty());
    p.Open(QStringLiteral("Ann Lee"), ONELINE_TWO_LINES);
    p.app->Faults().Fail("Mapi.Session.GetMsgStoresTable");
    EXPECT_EQ(p.Window().Parts().edits.MarkConversationRead(), 0);
    p.app->Faults().Clear();
    EXPECT_EQ(p.BoxTexts(), (QStringList{"get msg store table FAiled.", "FindSMSMessage Store Failed"}));
    EXPECT_EQ(p.UnreadInModel(QStringLiteral("Ann Lee")), 3);
    EXPECT_EQ(StoreTexts(device, true).size(), 3);
    EXPECT_EQ(p.Window().Parts().edits.MarkConversationRead(), 3);
}

// A placeholder row ("No Messages for Current Contact.", "No Text Mesages Found.") names
// nothing: acting on it must neither ask a question that cannot be answered sensibly
// nor remove the placeholder or report a failed delete.
TEST(MessageEdits, PlaceholderRowsNameNothing)
{
    {
        SCOPED_TRACE("empty conversation");
        zvtest::TempDevice device;
        FillEditsDevice(device);
        EditsProgram p(device);
        p.CurrentSettings().confirmDelete = 0;
        p.Open(QStringLiteral("Carl"), ONELINE_TWO_LINES);
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
        ASSERT_TRUE(p.ModelTexts(QStringLiteral("Carl")).isEmpty());
        p.CurrentSettings().confirmDelete = 1;
        p.Window().OnCommand(IDM_MAIN);
        p.Open(QStringLiteral("Carl"), ONELINE_TWO_LINES);
        ASSERT_EQ(p.MessageList()->model()->rowCount(), 1);
        ASSERT_EQ(RowItemData(*p.MessageList(), 0), ROW_EMPTY_LIST);
        p.MessageList()->setCurrentIndex(p.MessageList()->model()->index(0, 0));
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_MESSAGE));
        EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(p.MessageList()->model()->rowCount(), 1);
    }
    {
        SCOPED_TRACE("no conversations");
        zvtest::TempDevice device;
        EditsProgram p(device);
        QListView *list = p.ConversationList();
        ASSERT_EQ(list->model()->rowCount(), 1);
        ASSERT_EQ(RowItemData(*list, 0), ROW_EMPTY_LIST);
        list->setCurrentIndex(list->model()->index(0, 0));
        ASSERT_TRUE(p.Window().OnCommand(IDM_DELETE_CONVERSATION));
        EXPECT_TRUE(p.boxes.Boxes().isEmpty()) << p.BoxTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(p.Model().CurrentConversation(), -1);
    }
}
