/*
 * Applies the Options dialog to the running program. OpenOptions runs the dialog modally over the
 * window with this object, the current settings and `m_values`, and the dialog calls Apply with
 * the rows it built. Apply walks the rows in table order, stores each one that differs and sends
 * it to ApplyListFormat or ApplyRow, which redraw, refill, recreate or reload what that setting
 * touches. ApplyRow sets `m_returnToMain` and `m_powerDownNoteDue`; Apply reads the second after
 * all rows are done, and OpenOptions reads the first once the dialog has closed.
 */
#include "shell/optionsscreen.h"

#include "compose/composebox.h"
#include "model/modeltables.h"
#include "platform/core/screenclass.h"
#include "platform/ui/messagebox.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/colorthemes.h"
#include "settings/settingsstore.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/optionsdialog.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "store/folderloader.h"

#include <QAbstractItemView>
#include <QListView>
#include <utility>

namespace zv {
namespace {

inline constexpr int kPowerDownNoteId = IDS_POWER_DOWN_NOTE;
inline constexpr int kPowerDownNoteChars = 191;  // a 192-character buffer with its terminator

}  // namespace

void OptionsScreen::OpenOptions()
{
    ComposeBox *reply = m_window.Children().replyBox;
    // Read before the dialog opens, because the modal dialog takes the focus away from the reply
    // box.
    const bool replyHadFocus = reply && m_window.focusWidget() == reply;
    // Cleared before each run, so only a reload made during this dialog's Apply sends the window
    // to Main.
    m_returnToMain = false;
    const bool conversation = m_window.ScreenMachine().State() == ScreenState::ConversationView;
    // Only the conversation view has a remembered message row; every other screen passes -1.
    const int rememberedRow = conversation ? m_window.Lists().RememberedMessageRow() : -1;
    int result = -1;
    {
        // The dialog is scoped so that it is destroyed before the focus is restored below.
        OptionsDialog dialog(&m_window, *this, m_program.Drawing(), m_program.CurrentSettings(), m_values,
                             rememberedRow);
        result = dialog.exec();
    }
    // "Done" marks the settings changed even when no row differed, so that Exit saves them again.
    if (result == IDM_EXIT_DONE) {
        m_window.MarkSettingsChanged();
        if (m_returnToMain) {
            m_window.ScreenMachine().ShowMainScreen();
            return;
        }
    }
    // The boxes may have been made again while the dialog was open.
    if (replyHadFocus && m_window.Children().replyBox)
        m_window.Children().replyBox->setFocus();
    else
        m_window.FocusCurrentScreen();
}

void OptionsScreen::Apply(const OptionRowTable &rows, QWidget *dialog)
{
    Settings &settings = m_program.CurrentSettings();
    // Reset on each Apply. Only turning the shortcut row on sets it again.
    m_powerDownNoteDue = false;
    bool changed = false;
    // The loop index doubles as the row identifier, so the rows must stay in the order of the ROW_
    // constants.
    for (int i = 0; i < rows.Count(); ++i) {
        const OptionRow &row = *rows.At(i);
        if (!OptionRowDiffers(row))
            continue;
        // Leaving a list form, its selected row becomes the message the chat keeps.
        if (i == ROW_LIST_FORMAT && settings.oneLine != ONELINE_VARIABLE) {
            // The check above runs before StoreOptionRow, so `oneLine` still holds the old format
            // here. A list form is being left, and its selected row is carried over to the chat.
            const int selected = SelectedRow(m_window.Children().messageList);
            if (selected >= 0)
                m_window.ScreenMachine().SelectMessage(selected);
        }
        StoreOptionRow(row);
        changed = true;
        if (i == ROW_LIST_FORMAT)
            ApplyListFormat();
        else
            ApplyRow(i);
    }
    // The settings are saved and the screens redrawn once, after every row has been applied, not
    // once per row.
    if (changed) {
        m_program.SettingsStorage().SaveSettings(settings);
        RedrawScreens();
    }
    // The note is shown after saving, owned by the dialog, and cut to the note's character limit.
    if (m_powerDownNoteDue)
        m_program.Boxes().Show(dialog, LoadResourceString(kPowerDownNoteId).left(kPowerDownNoteChars),
                               LoadResourceString(IDS_APP_TITLE), MB_ICONEXCLAMATION);
}

void OptionsScreen::ApplyRow(int rowIndex)
{
    Settings &settings = m_program.CurrentSettings();
    switch (rowIndex) {
    case ROW_COLOR_THEME:
        ApplyColorTheme(settings.theme, settings.colorThemeIndex);
        break;
    case ROW_SELECT_COLOR:
        // An index outside the colour table leaves the current selection colour unchanged.
        if (m_values.selectionColorIndex < uint32_t(kSelectionColorCount))
            settings.theme.selectionColor = SelectionColorAt(int(m_values.selectionColorIndex));
        break;
    case ROW_AUTO_CAPS:
        // The boxes keep their own flag; it follows the setting at once.
        for (ComposeBox *box : {m_window.Children().replyBox, m_window.Children().newMessageBox}) {
            if (box)
                box->SetAutoCaps(settings.autoCaps != 0);
        }
        break;
    case ROW_FONT_HEIGHT:
        ApplyFontHeight();
        break;
    case ROW_NO_DATE:
        RefillChat();
        break;
    case ROW_WORD_WRAP:
        RecreateComposeBoxes();
        break;
    case ROW_USE_SIGNATURE:
    case ROW_SIGNATURE:
        ResetComposeBoxes();
        break;
    case ROW_SORT_NEWEST:
        ReloadMessages();
        // OpenOptions reads this after the dialog closes and shows Main, since the reload refilled
        // the lists.
        m_returnToMain = true;
        break;
    case ROW_SYSTEM_SHORTCUT:
        settings.shortcutPointsHere = m_values.shortcut != 0;
        // The shortcut is taken over and system Messaging is closed now; the power-down note waits
        // until Apply ends.
        if (settings.shortcutPointsHere) {
            m_systemActions->TakeOverShortcut();
            m_systemActions->CloseSystemMessaging();
            m_powerDownNoteDue = true;
        } else {
            m_systemActions->RestoreShortcut();
        }
        break;
    case ROW_SENT_NOTICE:
        settings.sentNoticeOn = m_values.sentNotice != 0;
        m_systemActions->SetSentNotice(settings.sentNoticeOn);
        break;
    default:
        break;  // "Borders", "Emoticons", "Confirm Delete", "Desktop Notifications"
    }
}

void OptionsScreen::ApplyListFormat()
{
    const Settings &settings = m_program.CurrentSettings();
    const ChildWindows &children = m_window.Children();
    Screens &screens = m_window.ScreenMachine();
    const bool chat = settings.oneLine == ONELINE_VARIABLE;
    // Only the conversation view swaps its widgets. Other screens are just laid out again.
    if (screens.State() == ScreenState::ConversationView) {
        // The list is refilled in the new form, keeping the selected message, before the new
        // widget is shown.
        m_window.Lists().FillMessageList(screens.SelectedMessage());
        QWidget *shown = chat ? children.messageView : static_cast<QWidget *>(children.messageList);
        QWidget *hidden = chat ? static_cast<QWidget *>(children.messageList) : children.messageView;
        if (hidden)
            hidden->hide();
        if (shown)
            shown->show();
    }
    m_window.LayoutScreens();
    // In list form the current row is scrolled into view again after the layout changes.
    if (!chat && children.messageList && children.messageList->currentIndex().isValid())
        children.messageList->scrollTo(children.messageList->currentIndex());
}

void OptionsScreen::ApplyFontHeight()
{
    Settings &settings = m_program.CurrentSettings();
    const bool large = LargeScreen(m_window.ScreenSize());
    // The new height depends on the chosen index and on whether the screen is large. The window's
    // fonts and the program's fonts are then made again, and the chat is refilled because its
    // measured heights depend on them.
    settings.fontHeight = FontHeightForIndex(m_values.fontHeightIndex, large, settings.fontHeight);
    m_window.CreateFonts();
    m_program.CreateFonts();
    RefillChat();
}

void OptionsScreen::RefillChat()
{
    if (m_window.ScreenMachine().State() != ScreenState::ConversationView ||
        m_program.CurrentSettings().oneLine != ONELINE_VARIABLE)
        return;
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        // The cached heights are reset under the model lock, so FillMessageList measures every
        // message again with the new font or date setting.
        model.conversations.ResetCachedHeights();
    }
    m_window.Lists().FillMessageList(m_window.ScreenMachine().SelectedMessage());
}

void OptionsScreen::RecreateComposeBoxes()
{
    ChildWindows &children = m_window.Children();
    // std::exchange clears each pointer before the delete, so `children` never holds a deleted
    // box; any typed text goes with it.
    delete std::exchange(children.replyBox, nullptr);
    delete std::exchange(children.newMessageBox, nullptr);
    // The boxes are made first, so that the fonts and the layout that follow apply to the new
    // boxes.
    m_window.CreateComposeBoxes();
    m_window.CreateFonts();
    m_window.LayoutScreens();
    const ScreenState state = m_window.ScreenMachine().State();
    if (ComposeBox *reply = children.replyBox) {
        ResetComposeBox(*reply, m_program.CurrentSettings());
        // Each new box is visible only on the screen that uses it.
        reply->setVisible(state == ScreenState::ConversationView);
    }
    if (ComposeBox *box = children.newMessageBox) {
        ResetComposeBox(*box, m_program.CurrentSettings());
        box->setVisible(state == ScreenState::NewMessage);
    }
}

void OptionsScreen::ResetComposeBoxes()
{
    const ChildWindows &children = m_window.Children();
    for (ComposeBox *box : {children.replyBox, children.newMessageBox}) {
        if (box)
            ResetComposeBox(*box, m_program.CurrentSettings());
    }
}

void OptionsScreen::ReloadMessages()
{
    // At once, on this thread, without the loading screen: the conversations come back
    // in the new order and the conversation list is filled again.
    if (FolderLoader *loader = m_program.Store().Loader())
        loader->LoadAllMessages(nullptr);
}

void OptionsScreen::RedrawScreens()
{
    m_window.ApplyEditColours();
    const ChildWindows &children = m_window.Children();
    // For scroll areas the update goes to the viewport, where their contents are drawn; other
    // widgets are updated directly.
    for (QWidget *child : {static_cast<QWidget *>(children.conversationList),
                           static_cast<QWidget *>(children.messageList), children.messageView,
                           static_cast<QWidget *>(children.mailChooserList)}) {
        if (auto *view = qobject_cast<QAbstractScrollArea *>(child))
            view->viewport()->update();
        else if (child)
            child->update();
    }
    m_window.ClientArea()->update();
}

}  // namespace zv
