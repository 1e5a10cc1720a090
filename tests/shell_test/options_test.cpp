// The Options screen as the user reaches it: "Options" from the menus, rows changed
// with the keys, "Done" applying each changed row with what it does to the screens
// behind, "Cancel" applying nothing, the settings kept across a restart, and stored
// values out of range.
#include "compose/composebox.h"
#include "dialogs/textentrydialog.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messageboxrecorder.h"
#include "options/optionlist.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "resources/menuresources.h"
#include "settings/colorthemes.h"
#include "options/optionsscreenrows.h"
#include "settings/settingsstore.h"
#include "shell/app.h"
#include "shell/mainwindow.h"
#include "options/optionsdialog.h"
#include "shell/programsubsystems.h"
#include "conversationbuilder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>
#include "options/integrationrowactions.h"
#include "settings/systemintegration.h"
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// Ann with three messages and a stranger with one newer sent message.
void FillOptionsDevice(const zvtest::TempDevice &device)
{
    zvtest::ConversationBuilder content;
    content.Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("555 0100"));
    for (int i = 0; i < 3; ++i)
        content.Received(QStringLiteral("+15550100"), QStringLiteral("Ann Lee"), QStringLiteral("ann %1").arg(i), 1 + i);
    content.Sent(QStringLiteral("+15559999"), QString(), QStringLiteral("to a stranger"), 10);
    content.WriteTo(device);
}

// What the two system rows asked for, in order.
class RecordingSystemActions : public SystemRowActions {
public:
    void TakeOverShortcut() override { calls << QStringLiteral("TakeOverShortcut"); }
    void RestoreShortcut() override { calls << QStringLiteral("RestoreShortcut"); }
    bool CloseSystemMessaging() override
    {
        calls << QStringLiteral("CloseSystemMessaging");
        return false;
    }
    void SetSentNotice(bool on) override { calls << QStringLiteral("SetSentNotice(%1)").arg(on); }
    QStringList calls;
};

// The whole program on a prepared device, up to its first screen, with the registry
// prepared by `prepare` before start-up.
struct OptionsProgram {
    explicit OptionsProgram(const std::function<void(Registry &)> &prepare = {}, QSize screen = QSize(240, 320))
    {
        FillOptionsDevice(device);
        if (prepare) {
            Registry registry(device.Device().RegistryPath());
            prepare(registry);
        }
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        app = std::make_unique<App>(
            QStringList{QStringLiteral("--device"), device.Device().Path(), QStringLiteral("--screen"), size}, boxes);
        int code = 0;
        EXPECT_TRUE(app->CheckInstance(&code));
        EXPECT_TRUE(app->StartUp()) << app->FailedStep().toStdString();
        zvtest::WaitFor([this] { return Window().Parts().screens.LoadCompleted(); });
        Window().Parts().options.SetSystemRowActions(system);
        boxes.Clear();
    }
    ~OptionsProgram() { app->ShutDown(); }

    MainWindow &Window() { return *app->Window(); }
    Settings &S() { return app->Subsystems().Objects().settings; }
    ModelTables &Model() { return app->Subsystems().Objects().model; }
    void OpenConversation(int row)
    {
        QListView *list = Window().Parts().children.conversationList;
        list->setCurrentIndex(list->model()->index(row, 0));
        Window().Parts().screens.OpenSelectedConversation();
    }
    // Chooses "Options" and runs `act` on the dialog once it is up; false when it never opened.
    bool RunOptions(const std::function<void(OptionsDialog &)> &act)
    {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
            if (!dialog || ran)
                return;
            ran = true;
            lastDialog = dialog;
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
        poll.start(5);
        EXPECT_TRUE(Window().OnCommand(IDM_OPTIONS));
        return ran;
    }
    // What a restart reads back from the registry.
    Settings Reloaded()
    {
        Registry registry(device.Device().RegistryPath());
        Settings loaded;
        SettingsStore(registry).LoadSettings(loaded);
        return loaded;
    }

    zvtest::TempDevice device;
    MessageBoxRecorder boxes;
    RecordingSystemActions system;
    const QWidget *lastDialog = nullptr;  // the Options dialog last shown (gone once it closed)
    std::unique_ptr<App> app;
};

// Selects row `row` and presses `keys` on the list.
void Press(OptionsDialog &dialog, int row, std::initializer_list<Qt::Key> keys)
{
    OptionList &list = *dialog.List();
    list.SelectItem(row, true);
    for (Qt::Key key : keys)
        QTest::keyClick(&list, key);
}

void Done(OptionsDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_F1); }

struct ApplyCase {
    const char *name;
    int row;                                  // the row changed
    std::initializer_list<Qt::Key> keys;      // what is pressed on it
    std::function<void(OptionsProgram &)> before;    // the screen the dialog opens over (may be empty)
    std::function<void(OptionsProgram &)> check;     // the setting and its side effect
};

// Every row: "Done" copies the changed value into its setting, saves it (a restart
// reads it back) and does what the row does to the screens behind.
TEST(OptionsScreen, DoneAppliesEachRow)
{
    const ApplyCase cases[] = {
        {"Color Theme", ROW_COLOR_THEME, {Qt::Key_Left}, {},
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().colorThemeIndex, 5u);
             ColorTheme purple;
             ApplyColorTheme(purple, 5);
             EXPECT_EQ(p.S().theme.backColor, purple.backColor);
             EXPECT_EQ(p.S().theme.textColor, purple.textColor);
             EXPECT_EQ(p.Reloaded().colorThemeIndex, 5u);
         }},
        {"Select Color", ROW_SELECT_COLOR, {Qt::Key_Left}, {},
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().theme.selectionColor, 0xFFC0C0u);  // "Blue"
             EXPECT_EQ(p.Reloaded().theme.selectionColor, 0xFFC0C0u);
         }},
        {"Borders", ROW_BORDERS, {Qt::Key_Right}, {},
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().theme.border, 0u);
             EXPECT_EQ(p.Reloaded().theme.border, 0u);
         }},
        {"Message List Format, in a conversation", ROW_LIST_FORMAT, {Qt::Key_Left},
         [](OptionsProgram &p) { p.OpenConversation(1); },
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().oneLine, ONELINE_ONE_LINE);
             const ChildWindows &c = p.Window().Parts().children;
             EXPECT_TRUE(c.messageList->isVisible());
             EXPECT_FALSE(c.messageView->isVisible());
             EXPECT_EQ(c.messageList->model()->rowCount(), 3);
             EXPECT_EQ(c.messageList->currentIndex().row(), 2) << "the selected message is kept";
             EXPECT_EQ(p.Window().Parts().screens.State(), ScreenState::ConversationView);
             EXPECT_EQ(p.Reloaded().oneLine, ONELINE_ONE_LINE);
         }},
        {"Message Font Height", ROW_FONT_HEIGHT, {Qt::Key_Left}, [](OptionsProgram &p) { p.OpenConversation(1); },
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().fontHeight, 18u);
             const ProgramFonts made = ProgramFonts::Create(p.Window().Parts().metrics.titleFontHeight, 18);
             EXPECT_EQ(p.Window().Parts().fonts.messageFont, made.messageFont);
             EXPECT_EQ(p.app->Subsystems().Objects().drawing.messageFont, made.messageFont);
             EXPECT_EQ(p.app->Subsystems().Objects().drawing.boldMessageFont, made.boldMessageFont);
             EXPECT_EQ(p.Reloaded().fontHeight, 18u);
         }},
        {"Emoticons", ROW_EMOTICONS, {Qt::Key_Return}, {},
         [](OptionsProgram &p) { EXPECT_EQ(p.Reloaded().emoticons, 0u); }},
        {"Message No Date", ROW_NO_DATE, {Qt::Key_Return}, [](OptionsProgram &p) { p.OpenConversation(1); },
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().noDate, 1u);
             EXPECT_EQ(p.Reloaded().noDate, 1u);
         }},
        {"Auto Capitalize", ROW_AUTO_CAPS, {Qt::Key_Return}, {},
         [](OptionsProgram &p) {
             EXPECT_FALSE(p.Window().Parts().children.replyBox->AutoCaps());
             EXPECT_FALSE(p.Window().Parts().children.newMessageBox->AutoCaps());
             EXPECT_EQ(p.Reloaded().autoCaps, 0u);
         }},
        {"Word Wrap on Entry", ROW_WORD_WRAP, {Qt::Key_Return},
         [](OptionsProgram &p) {
             p.OpenConversation(1);
             p.Window().Parts().children.replyBox->setPlainText(QStringLiteral("typed"));
         },
         [](OptionsProgram &p) {
             ComposeBox *reply = p.Window().Parts().children.replyBox;
             EXPECT_EQ(reply->lineWrapMode(), QPlainTextEdit::WidgetWidth);
             EXPECT_TRUE(reply->toPlainText().isEmpty()) << "made again, without the typed text";
             EXPECT_TRUE(reply->isVisible());
             EXPECT_FALSE(p.Window().Parts().children.newMessageBox->isVisible());
             EXPECT_EQ(p.Reloaded().wordWrap, 1u);
         }},
        {"Use Signature", ROW_USE_SIGNATURE, {Qt::Key_Return},
         [](OptionsProgram &p) {
             p.S().signature = QStringLiteral("-- Ann");
             p.OpenConversation(1);
         },
         [](OptionsProgram &p) {
             EXPECT_EQ(p.Window().Parts().children.replyBox->toPlainText(), QStringLiteral("\n-- Ann"));
             EXPECT_EQ(p.Window().Parts().children.newMessageBox->toPlainText(), QStringLiteral("\n-- Ann"));
             EXPECT_EQ(p.Reloaded().useSignature, 1u);
         }},
        {"Confirm Delete", ROW_CONFIRM_DELETE, {Qt::Key_Return}, {},
         [](OptionsProgram &p) { EXPECT_EQ(p.Reloaded().confirmDelete, 0u); }},
        {"Sort by Newest", ROW_SORT_NEWEST, {Qt::Key_Return},
         [](OptionsProgram &p) {
             p.OpenConversation(1);
             // A conversation dropped from memory comes back only with a reload.
             ModelLock guard(p.Model().lock);
             p.Model().conversations.Remove(0);
         },
         [](OptionsProgram &p) {
             EXPECT_EQ(p.Window().Parts().screens.State(), ScreenState::Main);
             {
                 ModelLock guard(p.Model().lock);
                 EXPECT_EQ(p.Model().conversations.Count(), 2);
             }
             EXPECT_EQ(p.Window().Parts().children.conversationList->model()->rowCount(), 2);
             EXPECT_EQ(p.Reloaded().sortNew, 0u);
         }},
        {"System Shortcut to ZV, on", ROW_SYSTEM_SHORTCUT, {Qt::Key_Return}, {},
         [](OptionsProgram &p) {
             EXPECT_TRUE(p.S().shortcutPointsHere);
             EXPECT_EQ(p.system.calls,
                       QStringList({QStringLiteral("TakeOverShortcut"), QStringLiteral("CloseSystemMessaging")}));
             ASSERT_EQ(p.boxes.Boxes().size(), 1);
             const RecordedBox &note = p.boxes.Boxes().first();
             EXPECT_EQ(note.text,
                       QStringLiteral("Note:  A power down might be required for all settings to take effect."));
             EXPECT_EQ(note.caption, QStringLiteral("Zorvane Text"));
             EXPECT_EQ(note.style, MB_ICONEXCLAMATION);
             EXPECT_EQ(note.owner, p.lastDialog) << "owned by the Options dialog";
         }},
        {"System Shortcut to ZV, off", ROW_SYSTEM_SHORTCUT, {Qt::Key_Return},
         [](OptionsProgram &p) { p.S().shortcutPointsHere = true; },
         [](OptionsProgram &p) {
             EXPECT_FALSE(p.S().shortcutPointsHere);
             EXPECT_EQ(p.system.calls, QStringList({QStringLiteral("RestoreShortcut")}));
             EXPECT_TRUE(p.boxes.Boxes().isEmpty());
         }},
        {"Notify on Message Sent", ROW_SENT_NOTICE, {Qt::Key_Return}, {},
         [](OptionsProgram &p) {
             EXPECT_FALSE(p.S().sentNoticeOn);
             EXPECT_EQ(p.system.calls, QStringList({QStringLiteral("SetSentNotice(0)")}));
         }},
        {"Desktop Notifications", ROW_DESKTOP_NOTIFICATIONS, {Qt::Key_Return}, {},
         [](OptionsProgram &p) {
             EXPECT_EQ(p.S().notify, 0u);
             EXPECT_EQ(p.Reloaded().notify, 0u);
         }},
    };
    for (const ApplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        OptionsProgram p;
        if (c.before)
            c.before(p);
        EXPECT_TRUE(p.RunOptions([&](OptionsDialog &dialog) {
            Press(dialog, c.row, c.keys);
            Done(dialog);
        }));
        c.check(p);
        if (c.row != ROW_SYSTEM_SHORTCUT) {
            EXPECT_TRUE(p.boxes.Boxes().isEmpty());
        }
    }
}

// The signature is edited in the text-entry dialog and applied on "Done"; the reply box
// then starts with it when signatures are on.
TEST(OptionsScreen, SignatureIsEditedAndApplied)
{
    OptionsProgram p;
    p.S().useSignature = 1;
    QTimer entry;
    QObject::connect(&entry, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TextEntryDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_EQ(dialog->Title(), QStringLiteral("New Signature"));
        EXPECT_EQ(dialog->Label()->text(), QStringLiteral("Enter Signature:"));
        dialog->Edit()->setText(QStringLiteral("Sent from ZV"));
        QTest::keyClick(dialog, Qt::Key_F1);
    });
    entry.start(5);
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) {
        Press(dialog, ROW_SIGNATURE, {Qt::Key_Return});
        EXPECT_EQ(dialog.Rows().At(ROW_SIGNATURE)->valueText, QStringLiteral("Sent from ZV"));
        Done(dialog);
    }));
    EXPECT_EQ(p.S().signature, QStringLiteral("Sent from ZV"));
    EXPECT_EQ(p.Window().Parts().children.newMessageBox->toPlainText(), QStringLiteral("\nSent from ZV"));
    EXPECT_EQ(p.Reloaded().signature, QStringLiteral("Sent from ZV"));
}

// A large screen offers 22-28: a stored 24 shows as "24", and choosing "28" (Left from
// the first choice wraps to it) sets FONTHGT 28 and makes the fonts again.
TEST(OptionsScreen, LargeScreenFontHeights)
{
    OptionsProgram p([](Registry &registry) {
        RegKey key;
        ASSERT_TRUE(Succeeded(registry.CreateKey(Hive::CurrentUser, QString::fromLatin1(kSettingsKeyPath), &key)));
        ASSERT_TRUE(Succeeded(registry.SetDword(key, QStringLiteral("FONTHGT"), 24)));
    }, QSize(480, 640));
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) {
        EXPECT_EQ(CurrentChoiceText(*dialog.Rows().At(ROW_FONT_HEIGHT)), QStringLiteral("24"));
        Press(dialog, ROW_FONT_HEIGHT, {Qt::Key_Left, Qt::Key_Left});
        EXPECT_EQ(CurrentChoiceText(*dialog.Rows().At(ROW_FONT_HEIGHT)), QStringLiteral("28"));
        Done(dialog);
    }));
    EXPECT_EQ(p.S().fontHeight, 28u);
    EXPECT_EQ(p.app->Subsystems().Objects().drawing.messageFont,
              ProgramFonts::Create(p.Window().Parts().metrics.titleFontHeight, 28).messageFont);
    EXPECT_EQ(p.Reloaded().fontHeight, 28u);
}

// "Cancel" (and Back) after changing several rows changes no setting, saves nothing and
// asks nothing of the system.
TEST(OptionsScreen, CancelAndBackApplyNothing)
{
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        OptionsProgram p;
        const Settings before = p.S();
        EXPECT_TRUE(p.RunOptions([key](OptionsDialog &dialog) {
            Press(dialog, ROW_COLOR_THEME, {Qt::Key_Right});
            Press(dialog, ROW_FONT_HEIGHT, {Qt::Key_Left});
            Press(dialog, ROW_SORT_NEWEST, {Qt::Key_Return});
            Press(dialog, ROW_SYSTEM_SHORTCUT, {Qt::Key_Return});
            QTest::keyClick(&dialog, key);
        }));
        EXPECT_EQ(p.S().colorThemeIndex, before.colorThemeIndex);
        EXPECT_EQ(p.S().theme.backColor, before.theme.backColor);
        EXPECT_EQ(p.S().fontHeight, before.fontHeight);
        EXPECT_EQ(p.S().sortNew, before.sortNew);
        EXPECT_EQ(p.S().shortcutPointsHere, before.shortcutPointsHere);
        EXPECT_EQ(p.Reloaded().fontHeight, before.fontHeight);
        EXPECT_TRUE(p.system.calls.isEmpty());
        EXPECT_TRUE(p.boxes.Boxes().isEmpty());
    }
}

// The two system rows reach the device's registry through the program's own system
// integration: the Messaging entry points here after "Done", and back after turning it off.
TEST(OptionsScreen, SystemRowsChangeTheDevice)
{
    OptionsProgram p([](Registry &registry) {
        zv::RegKey key;  // the device's Messaging entry, as the system has it
        ASSERT_EQ(registry.CreateKey(zv::Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), S_OK);
        registry.SetString(key, QStringLiteral("1"), QStringLiteral("tmail.exe"));
        registry.SetString(key, QStringLiteral("0"), QStringLiteral("TMAIL"));
    });
    zv::IntegrationRowActions real(p.app->Subsystems().Objects().integration);
    p.Window().Parts().options.SetSystemRowActions(real);
    ASSERT_FALSE(p.S().shortcutPointsHere);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) {
            Press(dialog, ROW_SYSTEM_SHORTCUT, {Qt::Key_Return});
            Press(dialog, ROW_SENT_NOTICE, {Qt::Key_Return});
            QTest::keyClick(&dialog, Qt::Key_F1);
        }));
        Registry registry(p.device.Device().RegistryPath());
        zv::RegKey key;
        ASSERT_EQ(registry.OpenKey(zv::Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), S_OK);
        QString command;
        QString windowClass;
        registry.QueryString(key, QStringLiteral("1"), 1024, &command);
        registry.QueryString(key, QStringLiteral("0"), 1024, &windowClass);
        // (The test program's own path names no "Zorvane", so the entry is checked as written.)
        EXPECT_EQ(command, on ? QLatin1Char('"') + QCoreApplication::applicationFilePath() + QStringLiteral("\" /MAILLIST")
                              : QStringLiteral("tmail.exe"));
        EXPECT_EQ(windowClass, on ? QStringLiteral("ZorvexClass") : QStringLiteral("TMAIL"));
        EXPECT_EQ(zv::SentNoticeOn(registry), !on);
        EXPECT_EQ(p.S().shortcutPointsHere, on);
    }
    // No failure text: at most the note that a power down may be needed.
    for (const auto &box : p.boxes.Boxes())
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Note:"))) << box.text.toStdString();
}

// Closing the screen gives the focus back where it was: the reply box when it had it,
// else the current screen's list.
TEST(OptionsScreen, FocusReturnsAfterwards)
{
    OptionsProgram p;
    p.OpenConversation(1);
    ComposeBox *reply = p.Window().Parts().children.replyBox;
    reply->setFocus();
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_F2); }));
    EXPECT_EQ(p.Window().focusWidget(), reply);
    p.Window().Parts().screens.ShowMainScreen();
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) { Done(dialog); }));
    EXPECT_EQ(p.Window().focusWidget(), p.Window().Parts().children.conversationList);
}

// "Done" without a change saves nothing itself, but the settings are saved on Exit.
TEST(OptionsScreen, DoneWithoutAChangeSavesOnExit)
{
    OptionsProgram p;
    p.S().confirmDelete = 0;  // held in memory only, as if changed elsewhere
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) { Done(dialog); }));
    EXPECT_EQ(p.Reloaded().confirmDelete, 1u) << "the dialog saved although nothing changed";
    p.Window().close();
    EXPECT_EQ(p.Reloaded().confirmDelete, 0u) << "Exit after Done must save";
}

// A registry holding a value out of range for every setting: the screen opens with
// sensible rows, and "Done" without a change keeps what was stored.
TEST(OptionsScreen, OutOfRangeStoredValues)
{
    const QString longSignature(10000, QLatin1Char('s'));
    OptionsProgram p([&](Registry &registry) {
        RegKey key;
        ASSERT_TRUE(Succeeded(registry.CreateKey(Hive::CurrentUser, QString::fromLatin1(kSettingsKeyPath), &key)));
        for (const auto &[name, value] : {std::pair{"INITRUN", 0u}, std::pair{"CLRTHEME", 99u},
                                          std::pair{"ONELINE", 0xFFFFFFFFu}, std::pair{"FONTHGT", 500u},
                                          std::pair{"BORDER", 7u}, std::pair{"CLRSEL", 0x123456u}})
            ASSERT_TRUE(Succeeded(registry.SetDword(key, QString::fromLatin1(name), value)));
        ASSERT_TRUE(Succeeded(registry.SetString(key, QStringLiteral("SIGNATURE"), longSignature)));
    });
    EXPECT_EQ(p.S().fontHeight, 20u);
    EXPECT_EQ(p.S().oneLine, ONELINE_VARIABLE);
    EXPECT_EQ(p.S().theme.border, 2u);
    // What the registry holds once the program runs: the dialog must not change it.
    auto storedValues = [&p] {
        Registry registry(p.device.Device().RegistryPath());
        RegKey key;
        EXPECT_TRUE(Succeeded(registry.OpenKey(Hive::CurrentUser, QString::fromLatin1(kSettingsKeyPath), &key)));
        uint32_t theme = 0;
        uint32_t selection = 0;
        QString signature;
        registry.QueryDword(key, QStringLiteral("CLRTHEME"), &theme);
        registry.QueryDword(key, QStringLiteral("CLRSEL"), &selection);
        registry.QueryString(key, QStringLiteral("SIGNATURE"), 40000, &signature);
        return std::tuple{theme, selection, signature};
    };
    const auto before = storedValues();
    EXPECT_EQ(std::get<0>(before), 99u);
    EXPECT_EQ(std::get<1>(before), 0x123456u);
    EXPECT_TRUE(p.RunOptions([](OptionsDialog &dialog) {
        const OptionRowTable &rows = dialog.Rows();
        EXPECT_TRUE(CurrentChoiceText(*rows.At(ROW_COLOR_THEME)).isEmpty());
        EXPECT_EQ(CurrentChoiceText(*rows.At(ROW_SELECT_COLOR)), QStringLiteral("Red"));
        EXPECT_EQ(CurrentChoiceText(*rows.At(ROW_BORDERS)), QStringLiteral("Rectangle"));
        EXPECT_EQ(CurrentChoiceText(*rows.At(ROW_LIST_FORMAT)), QStringLiteral("Variable"));
        EXPECT_EQ(CurrentChoiceText(*rows.At(ROW_FONT_HEIGHT)), QStringLiteral("20"));
        EXPECT_TRUE(rows.At(ROW_SIGNATURE)->valueText.isEmpty());
        EXPECT_EQ(dialog.List()->sizeHintForRow(0), dialog.Metrics().dialogRowHeight);
        Done(dialog);
    }));
    EXPECT_EQ(p.S().colorThemeIndex, 99u);
    EXPECT_EQ(p.S().theme.selectionColor, 0x123456u);
    EXPECT_EQ(storedValues(), before);
}

}  // namespace
