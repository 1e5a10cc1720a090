#include "shellfixture.h"

#include "compose/composebox.h"
#include "resources/menuresources.h"
#include "render/softkeybar.h"

#include <QListView>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using zv::ScreenState;
using zvtest::ShellFixture;

// Back: nothing on Main, Main from a conversation, one character in a compose box.
TEST(MainWindow, BackKey)
{
    ShellFixture f;
    f.AddConversation("Ann", "+1555");
    f.LoadComplete();
    QTest::keyClick(f.Window().Parts().children.conversationList, Qt::Key_Escape);
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);

    f.Screens().OpenConversation(0);
    zv::ComposeBox *reply = f.Window().Parts().children.replyBox;
    reply->setPlainText("abc");
    reply->moveCursor(QTextCursor::End);
    reply->setFocus();
    QTest::keyClick(reply, Qt::Key_Escape);
    EXPECT_EQ(reply->toPlainText(), "ab");
    EXPECT_EQ(f.Screens().State(), ScreenState::ConversationView);

    f.Window().Parts().children.messageView->setFocus();
    QTest::keyClick(f.Window().Parts().children.messageView, Qt::Key_Escape);
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);
}

// Exit saves changed options (then DIRTY); Cancel closes without saving.
TEST(MainWindow, ExitSavesCancelDoesNot)
{
    for (const int command : {zv::IDM_EXIT_DONE, zv::IDM_CANCEL}) {
        SCOPED_TRACE(command);
        ShellFixture f;
        f.LoadComplete();
        f.model.SetCurrentConversation(-1);
        f.settings.fontHeight = 16;
        f.Window().Parts().options.MarkSettingsChanged();
        zv::SoftKeyBar *bar = f.Window().Parts().bars.Current();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(f.Window().OnCommand(command));
        EXPECT_FALSE(f.Window().isVisible());
        zv::Settings reread;
        f.store.LoadSettings(reread);
        zv::RegKey key;
        ASSERT_EQ(f.registry.OpenKey(zv::Hive::CurrentUser, zv::kSettingsKeyPath, &key), zv::S_OK);
        uint32_t dirty = 0;
        const bool hasDirty = zv::Succeeded(f.registry.QueryDword(key, "DIRTY", &dirty));
        if (command == zv::IDM_EXIT_DONE) {
            EXPECT_EQ(reread.fontHeight, 16u);
            EXPECT_TRUE(hasDirty);
        } else {
            EXPECT_EQ(reread.fontHeight, 20u);
            EXPECT_FALSE(hasDirty);
        }
    }
}

// Greying: Delete/Forward Message grey while typing a reply, Insert Emoticon grey with
// EMOTICONS 0, in every menu that holds them.
TEST(MainWindow, MenuGreying)
{
    ShellFixture f;
    f.AddConversation("Ann", "+1555");
    f.LoadComplete();
    f.settings.emoticons = 0;
    f.Screens().OpenConversation(0);
    zv::SoftKeyBar *bar = f.Window().Parts().bars.Current();
    bar->SetPopupRunner([](QMenu &) {});
    f.Window().Parts().children.replyBox->setFocus();
    bar->PressRight();
    EXPECT_FALSE(bar->IsItemEnabled(zv::IDM_DELETE_MESSAGE));
    EXPECT_FALSE(bar->IsItemEnabled(zv::IDM_FORWARD_MESSAGE));
    EXPECT_FALSE(bar->IsItemEnabled(zv::IDM_INSERT_EMOTICON));
    EXPECT_TRUE(bar->IsItemEnabled(zv::IDM_ABOUT));

    f.settings.emoticons = 1;
    f.Window().Parts().children.messageView->setFocus();
    bar->PressRight();
    EXPECT_TRUE(bar->IsItemEnabled(zv::IDM_DELETE_MESSAGE));
    EXPECT_TRUE(bar->IsItemEnabled(zv::IDM_FORWARD_MESSAGE));
    EXPECT_TRUE(bar->IsItemEnabled(zv::IDM_INSERT_EMOTICON));

    f.settings.emoticons = 0;
    f.Screens().ShowNewMessage();
    zv::SoftKeyBar *newBar = f.Window().Parts().bars.Current();
    EXPECT_EQ(newBar->MenuId(), 107);
    newBar->SetPopupRunner([](QMenu &) {});
    newBar->PressRight();
    EXPECT_FALSE(newBar->IsItemEnabled(zv::IDM_INSERT_EMOTICON));
}

// A menu opens with its first item that can be chosen lit, as a keypad user needs a
// starting point (separators and greyed items are passed over), and above the bar so
// that its labels stay in sight: on the 176 x 220 screen the longest menu takes a
// smaller font rather than cover the bar.
TEST(MainWindow, MenuOpensLitAboveTheBar)
{
    for (const QSize screen : {QSize(176, 220), QSize(240, 320), QSize(320, 240), QSize(480, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        ShellFixture f(screen);
        f.AddConversation("Ann", "+1555");
        f.LoadComplete();
        f.Window().show();
        f.Screens().OpenConversation(0);
        zv::SoftKeyBar *bar = f.Window().Parts().bars.Current();
        ASSERT_EQ(bar->MenuId(), zv::MENU_CONVERSATION);
        bar->PressRight();
        QMenu *menu = bar->Popup();
        ASSERT_TRUE(menu->isVisible());
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->text(), "Main Contacts");
        EXPECT_LT(menu->geometry().bottom(), bar->mapToGlobal(QPoint(0, 0)).y());
        EXPECT_GE(menu->geometry().top(), f.Window().mapToGlobal(QPoint(0, 0)).y());
        menu->close();
    }
    QWidget host;
    host.setFixedSize(240, 320);
    zv::SoftKeyBar bar(*zv::FindMenuResource(zv::MENU_TEXT_CHOOSER), zv::LayoutMetrics::ForScreen({240, 320}), &host);
    bar.move(0, 294);
    host.show();
    bar.SetItemEnabled(zv::IDM_NEW_TEXT, false);
    bar.SetItemEnabled(zv::IDM_REMOVE_TEXT, false);
    bar.PressRight();
    ASSERT_NE(bar.Popup()->activeAction(), nullptr);
    EXPECT_EQ(bar.Popup()->activeAction()->text(), "Cancel");
    bar.Popup()->close();
}

// Soft keys: F1 is the left item, F2 opens the "Menu" popup or runs the single right
// command; each bar has the items of its menu, in order.
TEST(MainWindow, SoftKeyBarsFromMenus)
{
    const struct {
        int menu;
        const char *left;
        const char *right;
        int popupItems;  // actions including separators
    } cases[] = {
        {100, "New", "Menu", 8},   {101, "Done", "Cancel", 0}, {102, "Done", "", 0},
        {104, "Send", "Menu", 12}, {105, "Done", "Menu", 4},   {106, "Back", "Menu", 10},
        {107, "Send", "Menu", 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        const zv::MenuResource *menu = zv::FindMenuResource(c.menu);
        ASSERT_NE(menu, nullptr);
        zv::SoftKeyBar bar(*menu, zv::LayoutMetrics::ForScreen(QSize(240, 320)), nullptr);
        EXPECT_EQ(bar.LeftText(), c.left);
        EXPECT_EQ(bar.RightText(), c.right);
        EXPECT_EQ(bar.Popup() ? int(bar.Popup()->actions().size()) : 0, c.popupItems);
    }
    EXPECT_EQ(zv::FindMenuResource(103), nullptr);

    ShellFixture f;
    f.LoadComplete();
    QList<int> seen;
    QObject::connect(f.Window().Parts().bars.Current(), &zv::SoftKeyBar::Command, [&](int id) { seen.append(id); });
    f.Window().Parts().bars.Current()->SetPopupRunner([](QMenu &menu) { menu.actions().at(2)->trigger(); });
    QTest::keyClick(f.Window().Parts().children.conversationList, Qt::Key_F2);
    // "New" asks for a contact first; cancelling it still opens the new message.
    QTimer::singleShot(0, [] {
        if (QWidget *chooser = QApplication::activeModalWidget())
            chooser->close();
    });
    QTest::keyClick(f.Window().Parts().children.conversationList, Qt::Key_F1);
    EXPECT_EQ(seen, QList<int>({zv::IDM_DELETE_CONVERSATION, zv::IDM_NEW}));
    EXPECT_EQ(f.Screens().State(), ScreenState::NewMessage);  // "New" works
}

// The command table holds only what the program can do: a command whose subsystem has
// not landed is refused (false) and changes nothing, so no caller takes it as done.
TEST(MainWindow, CommandsOfMissingSubsystemsAreRefused)
{
    ShellFixture f;
    f.LoadComplete();
    // "New Text" and "Remove Text" belong to the quick-text picker, not to the window.
    for (const int id : {zv::IDM_NEW_TEXT, zv::IDM_REMOVE_TEXT, 12345}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(f.Window().OnCommand(id));
        EXPECT_EQ(f.Screens().State(), ScreenState::Main);
        EXPECT_TRUE(f.Window().isVisible());
    }
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
    EXPECT_TRUE(f.Window().OnCommand(zv::IDM_MAIN));
}

// A menu that does not exist shows the failure text and keeps the current bar.
TEST(MainWindow, MissingMenuFailsVisibly)
{
    ShellFixture f;
    f.LoadComplete();
    f.Window().Parts().frame.ShowSoftKeyBar(103);
    ASSERT_EQ(f.boxes.Boxes().size(), 1);
    EXPECT_EQ(f.boxes.Boxes()[0].text, "Error: Menu Creation Error.");
    EXPECT_EQ(f.boxes.Boxes()[0].style, 0x30u);
    EXPECT_EQ(f.BarMenu(), 100);
}

// Layout metrics and child placement on a normal and a large screen.
TEST(MainWindow, LayoutMetrics)
{
    const struct {
        QSize screen;
        int titleFont, fontHeight, picture, reply, header;
    } cases[] = {
        {QSize(240, 320), 20, 20, 40, 48, 40},
        {QSize(176, 220), 20, 20, 40, 48, 40},
        {QSize(320, 240), 20, 20, 40, 48, 40},
        {QSize(480, 640), 26, 26, 70, 88, 80},
        {QSize(480, 479), 20, 20, 40, 48, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width() * 10000 + c.screen.height());
        const zv::LayoutMetrics m = zv::LayoutMetrics::ForScreen(c.screen);
        EXPECT_EQ(m.titleFontHeight, c.titleFont);
        EXPECT_EQ(m.fontHeightDefault, c.fontHeight);
        EXPECT_EQ(m.pictureSize, c.picture);
        EXPECT_EQ(m.replyAreaHeight, c.reply);
        EXPECT_EQ(m.newMessageHeaderHeight, c.header);

        ShellFixture f(c.screen);
        EXPECT_EQ(f.settings.fontHeight, uint32_t(c.fontHeight));
        // A font height is the character cell: asked for, and never exceeded.
        EXPECT_EQ(f.Window().Parts().fonts.messageFontHeight, c.fontHeight);
        EXPECT_EQ(f.Window().Parts().fonts.titleFontHeight, c.titleFont);
        EXPECT_LE(QFontMetrics(f.Window().Parts().fonts.messageFont).height(), c.fontHeight);
        EXPECT_LE(QFontMetrics(f.Window().Parts().fonts.titleFont).height(), c.titleFont);
        EXPECT_EQ(f.Window().Parts().fonts.titleFont.weight(), QFont::DemiBold);
        EXPECT_EQ(f.Window().Parts().fonts.listFont.weight(), QFont::Normal);
        EXPECT_EQ(f.Window().size(), c.screen);
        const QSize client = f.Window().Parts().client.size();
        const auto &ch = f.Window().Parts().children;
        EXPECT_EQ(ch.conversationList->geometry(), QRect(QPoint(0, 0), client));
        EXPECT_EQ(ch.messageList->geometry(), QRect(0, 0, client.width(), client.height() - c.reply));
        EXPECT_EQ(ch.replyBox->geometry(),
                  QRect(0, client.height() - c.reply + 4, client.width(), c.reply - 4));
        EXPECT_EQ(ch.newMessageBox->geometry(),
                  QRect(0, c.header + 4, client.width(), client.height() - c.header - 4));
    }
}

// A stored FONTHGT replaces the screen default, whatever the screen.
TEST(MainWindow, StoredFontHeightWins)
{
    zvtest::TempDevice device;
    {
        zv::Registry reg(device.Device().RegistryPath());
        zv::RegKey key;
        reg.CreateKey(zv::Hive::CurrentUser, zv::kSettingsKeyPath, &key);
        reg.SetDword(key, "FONTHGT", 26);
    }
    zv::Registry reg(device.Device().RegistryPath());
    zv::SettingsStore store(reg);
    zv::Settings settings;
    settings.fontHeight = 20;
    store.LoadSettings(settings);
    EXPECT_EQ(settings.fontHeight, 26u);
}

// The read-mark timer waits for the window to be active again, then starts.
TEST(MainWindow, ReadMarkTimerWaitsForActivation)
{
    ShellFixture f;
    f.LoadComplete();
    f.Window().OnActivate(false);
    f.Window().Parts().readMark.Start();
    EXPECT_TRUE(f.Window().Parts().readMark.Pending());
    EXPECT_FALSE(f.Window().Parts().readMark.Active());
    f.Window().OnActivate(true);
    EXPECT_FALSE(f.Window().Parts().readMark.Pending());
    EXPECT_TRUE(f.Window().Parts().readMark.Active());
}

// Down on the last message row moves to the reply box; on another row it moves the
// selection; Left/Right also go to the reply box.
TEST(MainWindow, MessageListKeys)
{
    ShellFixture f;
    f.settings.oneLine = zv::ONELINE_TWO_LINES;
    f.AddConversation("Ann", "+1555");
    for (const char *text : {"one", "two"}) {
        zv::TextMessage message;
        message.body = QString::fromUtf8(text);
        f.model.conversations.At(0).messages.Append(message);
    }
    f.LoadComplete();
    f.Screens().OpenConversation(0);
    QListView *list = f.Window().Parts().children.messageList;
    auto *model = static_cast<QStandardItemModel *>(list->model());
    ASSERT_EQ(model->rowCount(), 2);
    list->setFocus();
    list->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(f.Window().focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(f.Window().focusWidget(), f.Window().Parts().children.replyBox);

    // Back in the list (the remembered row selected again), Enter opens the single message.
    f.Window().Parts().lists.FocusMessageList();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(f.Screens().State(), ScreenState::MessageView);
    EXPECT_EQ(f.Screens().SelectedMessage(), 1);

    // Left and Right go to the reply box and are used up there: the list shows no
    // selection behind the box (not the oldest message), and coming back selects the
    // message the user was on.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(key == Qt::Key_Left ? "Left" : "Right");
        f.Screens().OpenConversation(0);
        f.Window().Parts().lists.FocusMessageList();
        list->setCurrentIndex(model->index(1, 0));
        ASSERT_EQ(f.Window().focusWidget(), list);
        QTest::keyClick(list, key);
        EXPECT_EQ(f.Window().focusWidget(), f.Window().Parts().children.replyBox);
        EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty()) << "the list moved to another row";
        EXPECT_TRUE(f.Window().Parts().children.replyBox->toPlainText().isEmpty());
        f.Window().Parts().lists.FocusMessageList();
        EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 1);
    }
}

}  // namespace

namespace {

// Back on Main drops key presses already queued, so a held Back key cannot reach the
// list as an "open" afterwards.
TEST(MainWindow, BackDrainsQueuedKeys)
{
    ShellFixture f;
    f.AddConversation("Ann", "+1555");
    f.LoadComplete();
    QListView *list = f.Window().Parts().children.conversationList;
    list->setCurrentIndex(list->model()->index(0, 0));
    QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QTest::keyClick(&f.Window(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Screens().State(), ScreenState::Main);
}

// In the single message a tap below the header opens the associated items; the header
// ends at y = 46 (90 on a large screen).
TEST(MainWindow, MessageViewTap)
{
    const struct {
        QSize screen;
        int y;
        bool opens;
    } cases[] = {{QSize(240, 320), 46, false}, {QSize(240, 320), 47, true},
                 {QSize(480, 640), 90, false}, {QSize(480, 640), 91, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        ShellFixture f(c.screen);
        f.AddConversation("Ann", "+1555");
        f.LoadComplete();
        int opened = 0;
        QObject::connect(&f.Window().Parts().client, &zv::ClientArea::associatedItemsRequested, [&] { ++opened; });
        f.Screens().OpenConversation(0);
        f.Screens().SelectMessage(0);
        f.Screens().ShowMessageView();
        QTest::mouseClick(&f.Window().Parts().client, Qt::LeftButton, {}, QPoint(10, c.y));
        EXPECT_EQ(opened, c.opens ? 1 : 0);
    }
}

// The compose boxes take the theme's text colour unless it is light (Black theme).
TEST(MainWindow, EditColours)
{
    ShellFixture f;
    f.settings.theme.textColor = 0x400000;
    zv::ChildWindowFactory::ApplyEditColours(f.Window().Parts().children, f.settings);
    EXPECT_EQ(f.Window().Parts().children.replyBox->palette().color(QPalette::Text), QColor(0, 0, 0x40));
    f.settings.theme.textColor = 0xFFFFFF;
    zv::ChildWindowFactory::ApplyEditColours(f.Window().Parts().children, f.settings);
    EXPECT_EQ(f.Window().Parts().children.replyBox->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Text));
}

}  // namespace

namespace {

// A click on a soft-key label acts as the key and leaves the focus on the screen's
// control: otherwise the next arrow key reaches the window, which opens the selected
// conversation or message instead of moving the selection.
TEST(MainWindow, SoftKeyClickKeepsTheFocus)
{
    const struct {
        const char *name;
        bool conversation;  // on ConversationView (two-line list) instead of Main
        bool right;         // the right label ("Menu") instead of the left one
    } cases[] = {{"Main, Menu", false, true}, {"conversation, Send", true, false},
                 {"conversation, Menu", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        f.settings.oneLine = zv::ONELINE_TWO_LINES;
        f.AddConversation("Ann", "+1555");
        f.AddConversation("Ben", "+1666");
        for (const char *text : {"one", "two"}) {
            zv::TextMessage message;
            message.body = QString::fromUtf8(text);
            f.model.conversations.At(0).messages.Append(message);
        }
        f.LoadComplete();
        QListView *list = f.Window().Parts().children.conversationList;
        if (c.conversation) {
            f.Screens().OpenConversation(0);
            list = f.Window().Parts().children.messageList;
            ASSERT_EQ(list->model()->rowCount(), 2);
        }
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        const ScreenState state = f.Screens().State();

        zv::SoftKeyBar *bar = f.Window().Parts().bars.Current();
        ASSERT_NE(bar, nullptr);
        int popups = 0;
        bar->SetPopupRunner([&](QMenu &) { ++popups; });
        int commands = 0;
        QObject::connect(bar, &zv::SoftKeyBar::Command, bar, [&](int) { ++commands; });
        const QPoint at(c.right ? bar->width() - 8 : 8, bar->height() / 2);
        QWidget *label = bar->childAt(at);
        ASSERT_NE(label, nullptr);  // the label itself is clicked, as a user does
        QTest::mouseClick(label, Qt::LeftButton, {}, label->mapFrom(bar, at));
        EXPECT_EQ(popups + commands, 1);
        EXPECT_EQ(f.Window().focusWidget(), list);

        QWidget *focus = f.Window().focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_EQ(f.Screens().State(), state);
        EXPECT_EQ(list->currentIndex().row(), 1);
    }
}

}  // namespace
