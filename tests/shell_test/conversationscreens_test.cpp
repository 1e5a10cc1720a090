#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/colorshade.h"
#include "render/conversationrows.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/conversationlists.h"
#include "shell/mainwindow.h"
#include "resources/controlids.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "store/folderloader.h"
#include "conversationbuilder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <tuple>
#include <QListView>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// A device with one contact and a few conversations: Ann (7 messages, one unread),
// an unknown number (1 sent message) and, when asked, nothing at all.
void FillScreensDevice(const zvtest::TempDevice &device, bool withMessages)
{
    zvtest::ConversationBuilder content;
    content.Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("555 0100"));
    if (withMessages) {
        for (int i = 0; i < 7; ++i)
            content.Received(QStringLiteral("+15550100"), QStringLiteral("Ann Lee"), QStringLiteral("ann %1").arg(i),
                             1 + i, i == 6);
        content.Sent(QStringLiteral("+15559999"), QString(), QStringLiteral("to a stranger"), 10);
    }
    content.WriteTo(device);
}

QStringList Texts(const MessageBoxRecorder &boxes)
{
    QStringList texts;
    for (const RecordedBox &box : boxes.Boxes())
        texts << box.text;
    return texts;
}

using zvtest::WaitFor;

// The whole program on a prepared device, started as main() starts it, up to its
// first screen.
struct ScreensProgram {
    explicit ScreensProgram(bool withMessages = true, const std::function<void(App &)> &prepare = {},
                     const QStringList &arguments = {})
    {
        FillScreensDevice(device, withMessages);
        app = std::make_unique<App>(QStringList{QStringLiteral("--device"), device.Device().Path()} + arguments,
                                    boxes);
        if (prepare)
            prepare(*app);
        int code = 0;
        EXPECT_TRUE(app->CheckInstance(&code));
        EXPECT_TRUE(app->StartUp()) << app->FailedStep().toStdString();
        WaitFor([this] { return Window().Parts().screens.LoadCompleted(); });
    }
    ~ScreensProgram() { app->ShutDown(); }

    MainWindow &Window() { return *app->Window(); }
    Settings &CurrentSettings() { return app->Subsystems().Objects().settings; }
    ModelTables &Model() { return app->Subsystems().Objects().model; }
    zv::Screens &Screens() { return Window().Parts().screens; }
    ConversationLists &Lists() { return Window().Parts().lists; }
    QListView *ConversationList() { return Window().Parts().children.conversationList; }
    QListView *MessageList() { return Window().Parts().children.messageList; }
    int Row(QListView *list, int row, int role = ItemDataRole) { return list->model()->index(row, 0).data(role).toInt(); }
    int SelectedRow(QListView *list)
    {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    zvtest::TempDevice device;
    MessageBoxRecorder boxes;
    std::unique_ptr<App> app;
};

}  // namespace

// A text the network delivers without a name is named from the contacts as it arrives,
// so its conversation keeps the contact (its name and picture) not only live but after a
// restart and after a reload, which find the contact again from what the store holds.
TEST(ConversationScreens, UnnamedTextKeepsItsContactAfterARestartAndAReload)
{
    ScreensProgram p(false);
    const QString device = p.device.Device().Path();
    QProcess deliver;
    deliver.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device, "deliver", "--from", "+15550100", "hello"});
    ASSERT_TRUE(deliver.waitForFinished(60000));
    ASSERT_EQ(deliver.exitCode(), 0) << deliver.readAllStandardError().toStdString();

    // The contact of the one conversation, once the list row shows it (the list is
    // filled after the model changes).
    auto contactOnList = [&p] {
        std::tuple<QString, QString, int> contact;
        WaitFor([&] {
            ModelLock guard(p.Model().lock);
            const ConversationTable &table = p.Model().conversations;
            if (table.Count() != 1 || p.ConversationList()->model()->rowCount() != 1 ||
                p.Row(p.ConversationList(), 0) != table.At(0).contactId)
                return false;
            contact = std::tuple(table.At(0).firstName, table.At(0).lastName, table.At(0).contactId);
            return true;
        });
        return contact;
    };
    const auto live = contactOnList();
    EXPECT_EQ(std::get<0>(live), QStringLiteral("Ann"));
    EXPECT_EQ(std::get<1>(live), QStringLiteral("Lee"));
    EXPECT_LT(std::get<2>(live), -500);  // a contact's id (high bit set), not a pseudo id

    p.app->ShutDown();
    p.app = std::make_unique<App>(QStringList{QStringLiteral("--device"), device}, p.boxes);
    int code = 0;
    ASSERT_TRUE(p.app->CheckInstance(&code));
    ASSERT_TRUE(p.app->StartUp()) << p.app->FailedStep().toStdString();
    ASSERT_TRUE(WaitFor([&] { return p.Screens().LoadCompleted(); }));
    EXPECT_EQ(contactOnList(), live) << "after a restart";

    p.app->Subsystems().Objects().store.Loader()->LoadAllMessages(nullptr);
    EXPECT_EQ(contactOnList(), live) << "after a reload";
}

// The window and the drawing size and font everything alike: the compose boxes, the
// lists and the painters must never disagree about a height, and the drawing gets the
// icon lists the contacts connection loaded.
TEST(ConversationScreens, WindowAndDrawingShareSizesFontsAndIcons)
{
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        ScreensProgram p(true, {}, {QStringLiteral("--screen"), size});
        const RenderContext &drawing = p.app->Subsystems().Objects().drawing;
        EXPECT_EQ(drawing.metrics, p.Window().Parts().metrics);
        EXPECT_EQ(drawing.titleFont, p.Window().Parts().fonts.titleFont);
        EXPECT_EQ(drawing.listFont, p.Window().Parts().fonts.listFont);
        EXPECT_EQ(drawing.messageFont, p.Window().Parts().fonts.messageFont);
        EXPECT_EQ(drawing.boldMessageFont, p.Window().Parts().fonts.boldMessageFont);
        EXPECT_FALSE(drawing.defaultPicture.isNull());
        ASSERT_EQ(drawing.iconList.size(), 12);
        EXPECT_EQ(drawing.iconList.at(0).width(), drawing.metrics.numberTypeIconSize);
        EXPECT_EQ(drawing.emoticonList.size(), 16);
    }
}

// Start-up reads the store behind the loading screen and lands on the conversation
// list: one row per conversation, carrying (contactId, numberIndex), the first selected.
TEST(ConversationScreens, StartUpShowsTheConversations)
{
    ScreensProgram p;
    EXPECT_EQ(p.Screens().State(), ScreenState::Main);
    ASSERT_EQ(p.ConversationList()->model()->rowCount(), 2);
    ModelLock guard(p.Model().lock);
    const ConversationTable &table = p.Model().conversations;
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(p.Row(p.ConversationList(), row), table.At(row).contactId);
        EXPECT_EQ(p.Row(p.ConversationList(), row, ImageIndexRole), table.At(row).numberIndex);
    }
    // Newest first: the stranger's message is the latest.
    EXPECT_EQ(table.At(0).number, QStringLiteral("+15559999"));
    EXPECT_EQ(table.At(0).contactId, -100);
    EXPECT_EQ(table.At(1).firstName, QStringLiteral("Ann"));
    EXPECT_GE(table.At(1).numberIndex, 0);
    EXPECT_EQ(p.SelectedRow(p.ConversationList()), 0);
    // The first run found Sent Items, so no notice.
    EXPECT_TRUE(Texts(p.boxes).isEmpty()) << Texts(p.boxes).join(QLatin1Char('\n')).toStdString();
}

// Opening a conversation in the chat form selects its last message; the message view
// steps through the messages and stops at both ends.
TEST(ConversationScreens, ChatAndMessageView)
{
    ScreensProgram p;
    p.ConversationList()->setCurrentIndex(p.ConversationList()->model()->index(1, 0));
    p.Screens().OpenSelectedConversation();
    ASSERT_EQ(p.Screens().State(), ScreenState::ConversationView);
    auto *chat = qobject_cast<ZVMsgList *>(p.Window().Parts().children.messageView);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(chat->CurrentConversation(), 1);
    EXPECT_EQ(chat->SelectedMessage(), 6);
    EXPECT_EQ(p.Screens().SelectedMessage(), 6);
    EXPECT_TRUE(p.Window().Parts().readMark.Active());

    p.Screens().ShowMessageView();
    ASSERT_EQ(p.Screens().State(), ScreenState::MessageView);
    p.Lists().ShowNextMessage();
    EXPECT_EQ(p.Screens().SelectedMessage(), 6);
    p.Lists().ShowPreviousMessage();
    EXPECT_EQ(p.Screens().SelectedMessage(), 5);
    for (int i = 0; i < 8; ++i)
        p.Lists().ShowPreviousMessage();
    EXPECT_EQ(p.Screens().SelectedMessage(), 0);
    p.Screens().BackToConversation();
    EXPECT_EQ(p.Screens().State(), ScreenState::ConversationView);
    EXPECT_EQ(chat->SelectedMessage(), 0);
}

// Back from the single message returns to the conversation with the message the view
// stepped to selected and on screen, in each list format (on the small screen the
// first of Ann's seven messages is far above the newest).
TEST(ConversationScreens, BackFromMessageViewShowsTheCurrentMessage)
{
    for (const uint32_t oneLine : {2u, 0u, 1u}) {
        SCOPED_TRACE(oneLine);
        ScreensProgram p(true, {}, {QStringLiteral("--screen"), QStringLiteral("176x220")});
        p.CurrentSettings().oneLine = oneLine;
        p.Screens().OpenConversation(1);
        p.Screens().OpenSelectedMessage();
        ASSERT_EQ(p.Screens().State(), ScreenState::MessageView);
        for (int i = 0; i < 6; ++i)
            p.Lists().ShowPreviousMessage();
        ASSERT_EQ(p.Screens().SelectedMessage(), 0);
        p.Screens().BackToConversation();
        ASSERT_EQ(p.Screens().State(), ScreenState::ConversationView);
        if (oneLine == 2) {
            auto *chat = qobject_cast<ZVMsgList *>(p.Window().Parts().children.messageView);
            ASSERT_NE(chat, nullptr);
            EXPECT_EQ(chat->SelectedMessage(), 0);
            EXPECT_TRUE(chat->ItemFullyVisible(0));
            EXPECT_TRUE(chat->hasFocus() || p.Window().focusWidget() == chat);
        } else {
            QListView *list = p.MessageList();
            EXPECT_EQ(p.SelectedRow(list), 0);
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0))));
        }
    }
}

// The list forms: row -1 selects the last message, a row inside selects it, a row
// past the end selects nothing.
TEST(ConversationScreens, MessageListSelection)
{
    ScreensProgram p;
    p.CurrentSettings().oneLine = ONELINE_TWO_LINES;
    p.Model().SetCurrentConversation(1);
    struct Case { int row; int selected; };
    for (const Case c : {Case{-1, 6}, Case{3, 3}, Case{9, -1}}) {
        SCOPED_TRACE(c.row);
        p.Lists().FillMessageList(c.row);
        ASSERT_EQ(p.MessageList()->model()->rowCount(), 7);
        EXPECT_EQ(p.Row(p.MessageList(), 4), 4);  // item data is the message index
        EXPECT_EQ(p.SelectedRow(p.MessageList()), c.selected);
    }
    // Focus goes to the reply box and comes back to the remembered row.
    p.Lists().FillMessageList(3);
    p.Lists().FocusReplyBox();
    EXPECT_EQ(p.SelectedRow(p.MessageList()), -1);
    EXPECT_EQ(p.Lists().RememberedMessageRow(), 3);
    p.Lists().FocusMessageList();
    EXPECT_EQ(p.SelectedRow(p.MessageList()), 3);
}

// A reload finds the shown conversation again by (contactId, numberIndex).
TEST(ConversationScreens, FindRowAgain)
{
    ScreensProgram p;
    int contactId = 0, numberIndex = 0;
    {
        ModelLock guard(p.Model().lock);
        contactId = p.Model().conversations.At(1).contactId;
        numberIndex = p.Model().conversations.At(1).numberIndex;
    }
    EXPECT_EQ(p.Lists().SelectConversationRow(contactId, numberIndex), 1);
    EXPECT_EQ(p.Lists().SelectConversationRow(contactId, numberIndex + 1), -1);
    p.Screens().OpenConversation(1);
    EXPECT_EQ(p.Screens().KeptItemData(), contactId);
    EXPECT_EQ(p.Screens().KeptImageIndex(), numberIndex);
    EXPECT_TRUE(p.Lists().IsSameConversationRow());
    p.Model().SetCurrentConversation(0);
    EXPECT_FALSE(p.Lists().IsSameConversationRow());
}

// An empty store: one placeholder row, and no first-run notice without conversations.
TEST(ConversationScreens, EmptyStore)
{
    ScreensProgram p(false);
    EXPECT_EQ(p.Screens().State(), ScreenState::Main);
    ASSERT_EQ(p.ConversationList()->model()->rowCount(), 1);
    EXPECT_EQ(p.Row(p.ConversationList(), 0), ROW_EMPTY_LIST);
    EXPECT_TRUE(Texts(p.boxes).isEmpty());
}

// Below its rows a short list shows the theme's background, not the system's white: a
// new, empty device starts on such a list.
TEST(ConversationScreens, ShortListKeepsTheThemeBackground)
{
    ScreensProgram p(false);
    QWidget *area = p.ConversationList()->viewport();
    ASSERT_GT(area->height(), 60);
    const QImage picture = area->grab().toImage();
    EXPECT_EQ(picture.pixelColor(area->width() / 2, area->height() - 5),
              ToQColor(p.CurrentSettings().theme.backColor));
}

// Failures during start-up reach the user as their fixed texts, and the program still
// reaches its first screen (or, without a load thread, stays on the loading screen).
TEST(ConversationScreens, LoadFailureTexts)
{
    {
        ScreensProgram p(true, [](App &app) { app.Faults().Fail("Mapi.Store.GetReceiveFolder"); });
        EXPECT_EQ(p.Screens().State(), ScreenState::Main);
        ASSERT_FALSE(Texts(p.boxes).isEmpty());
        EXPECT_TRUE(Texts(p.boxes).first().contains(QStringLiteral("'Recieved' folder")));
        EXPECT_TRUE(Texts(p.boxes).first().endsWith(QStringLiteral("(Error:Full)")));
    }
    {
        ScreensProgram p(true, [](App &app) { app.Faults().Fail("FolderLoader.FaultInOutbox", E_FAIL, 1); });
        EXPECT_EQ(p.Screens().State(), ScreenState::Main);
        ASSERT_EQ(Texts(p.boxes).size(), 1);
        EXPECT_TRUE(Texts(p.boxes).first().startsWith(
            QStringLiteral("A Load Error has occurred while loading your Outbox Messages.")));
    }
    {
        MessageBoxRecorder boxes;
        zvtest::TempDevice device;
        FillScreensDevice(device, true);
        App app(QStringList{QStringLiteral("--device"), device.Device().Path()}, boxes);
        app.Faults().Fail("LoadThread.Create");
        int code = 0;
        ASSERT_TRUE(app.CheckInstance(&code));
        ASSERT_TRUE(app.StartUp());
        QCoreApplication::processEvents();
        EXPECT_EQ(Texts(boxes), QStringList{QStringLiteral("Error: Load Thread Failed.")});
        EXPECT_EQ(app.Window()->Parts().screens.State(), ScreenState::Loading);
        app.ShutDown();
    }
}

// Messages arriving in bursts from two other processes while a conversation is open,
// with a full reload in the middle (one message's read fails): every one lands in its
// conversation exactly once, in time order, and the open conversation shows its newest
// message; nothing is lost to a report that came while another or the reload ran, and
// nothing the reload read is added again by its report.
TEST(ConversationScreens, BurstFromTwoProcessesShowsEveryMessageOnce)
{
    ScreensProgram p;
    int ann = -1;
    {
        ModelLock guard(p.Model().lock);
        for (int i = 0; i < p.Model().conversations.Count(); ++i)
            if (p.Model().conversations.At(i).number == QLatin1String("+15550100"))
                ann = i;
    }
    ASSERT_GE(ann, 0);
    p.Screens().OpenConversation(ann);
    ASSERT_EQ(p.Screens().State(), ScreenState::ConversationView);

    constexpr int kEach = 500;
    p.app->Faults().FailAfter("Mapi.Message.GetProps", 300);
    QProcess first;
    QProcess second;
    const QString device = p.device.Device().Path();
    first.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device, "deliver", "--repeat", QString::number(kEach),
                                                "--from", "+15550100", "--name", "Ann Lee", "burst-a"});
    second.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device, "deliver", "--repeat", QString::number(kEach),
                                                 "--from", "+15550777", "burst-b"});
    ASSERT_TRUE(WaitFor([&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; },
                        180000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    auto counts = [&](const QString &number) {
        ModelLock guard(p.Model().lock);
        for (const Conversation &c : p.Model().conversations)
            if (c.number == number)
                return c.messages.Count();
        return 0;
    };
    // Waits for the end state, not for the counts alone: the refresh of the open chat is
    // queued behind the reload that brought the last message.
    auto chatAtNewest = [&] {
        auto *chat = qobject_cast<ZVMsgList *>(p.Window().Parts().children.messageView);
        ModelLock guard(p.Model().lock);
        const ConversationTable &table = p.Model().conversations;
        const int current = p.Model().CurrentConversation();
        return chat && table.Valid(current) && chat->SelectedMessage() == table.At(current).messages.Count() - 1;
    };
    EXPECT_TRUE(WaitFor([&] { return counts("+15550100") >= 7 + kEach && counts("+15550777") >= kEach && chatAtNewest(); },
                        60000));
    QCoreApplication::processEvents();
    ModelLock guard(p.Model().lock);
    const ConversationTable &table = p.Model().conversations;
    // Identifiers are only ever added: more than one per message means a reload re-read them.
    EXPECT_GT(p.Model().messageIds.Count(), 8 + 2 * kEach) << "no reload ran during the burst";
    for (const auto &[number, word, expected] : {std::tuple{"+15550100", "burst-a", 7 + kEach},
                                                 std::tuple{"+15550777", "burst-b", kEach}}) {
        SCOPED_TRACE(number);
        const Conversation *conversation = nullptr;
        for (const Conversation &c : table)
            if (c.number == QLatin1String(number))
                conversation = &c;
        ASSERT_NE(conversation, nullptr);
        ASSERT_EQ(conversation->messages.Count(), expected);
        QSet<QString> bodies;
        for (int i = 0; i < conversation->messages.Count(); ++i) {
            const TextMessage &m = conversation->messages.At(i);
            if (m.body.Text().startsWith(QLatin1String(word)))
                bodies.insert(m.body);
            if (i > 0) {
                EXPECT_LE(CompareToSecond(conversation->messages.At(i - 1).time, m.time), 0) << i;
            }
        }
        EXPECT_EQ(bodies.size(), kEach) << "a message shown twice or lost";
    }
    // The open conversation is still Ann's and shows its newest message.
    const int current = p.Model().CurrentConversation();
    ASSERT_TRUE(table.Valid(current));
    EXPECT_EQ(table.At(current).number, QStringLiteral("+15550100"));
    auto *chat = qobject_cast<ZVMsgList *>(p.Window().Parts().children.messageView);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->SelectedMessage(), table.At(current).messages.Count() - 1);
}
