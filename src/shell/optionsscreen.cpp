#include "shell/optionsscreen.h"

#include "compose/composebox.h"
#include "model/modeltables.h"
#include "options/optionsdialog.h"
#include "platform/ui/messagebox.h"
#include "render/rendercontext.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/colorthemes.h"
#include "settings/settingsstore.h"
#include "shell/childwindows.h"
#include "shell/conversationlists.h"
#include "shell/listrows.h"
#include "shell/screenframe.h"
#include "shell/screens.h"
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
    ComposeBox *reply = m_parts.children.replyBox;
    const bool replyHadFocus = reply && m_parts.window.focusWidget() == reply;
    m_returnToMain = false;
    const bool conversation = m_parts.screens.State() == ScreenState::ConversationView;
    const int rememberedRow = conversation ? m_parts.lists.RememberedMessageRow() : -1;
    int result = -1;
    {
        OptionsDialog dialog(&m_parts.window, *this, m_parts.drawing, m_parts.settings, m_values,
                             rememberedRow);
        result = dialog.exec();
    }
    if (result == IDM_EXIT_DONE) {
        MarkSettingsChanged();
        if (m_returnToMain) {
            m_parts.screens.ShowMainScreen();
            return;
        }
    }
    // The boxes may have been made again while the dialog was open.
    if (replyHadFocus && m_parts.children.replyBox)
        m_parts.children.replyBox->setFocus();
    else
        m_parts.screens.FocusCurrentScreen();
}

void OptionsScreen::SaveChangedSettings()
{
    if (!std::exchange(m_settingsChanged, false))
        return;
    m_parts.settingsStore.SaveSettings(m_parts.settings);
    m_parts.settingsStore.MarkSettingsDirty();
}

void OptionsScreen::Apply(const OptionRowTable &rows, QWidget *dialog)
{
    Settings &settings = m_parts.settings;
    m_powerDownNoteDue = false;
    bool changed = false;
    for (int i = 0; i < rows.Count(); ++i) {
        const OptionRow &row = *rows.At(i);
        if (!OptionRowDiffers(row))
            continue;
        // Leaving a list form, its selected row becomes the message the chat keeps.
        if (i == ROW_LIST_FORMAT && settings.oneLine != ONELINE_VARIABLE) {
            const int selected = SelectedRow(m_parts.children.messageList);
            if (selected >= 0)
                m_parts.screens.SelectMessage(selected);
        }
        StoreOptionRow(row);
        changed = true;
        if (i == ROW_LIST_FORMAT)
            ApplyListFormat();
        else
            ApplyRow(i);
    }
    if (changed) {
        m_parts.settingsStore.SaveSettings(settings);
        RedrawScreens();
    }
    if (m_powerDownNoteDue)
        m_parts.boxes.Show(dialog, LoadResourceString(kPowerDownNoteId).left(kPowerDownNoteChars),
                               LoadResourceString(IDS_APP_TITLE), MB_ICONEXCLAMATION);
}

void OptionsScreen::ApplyRow(int rowIndex)
{
    Settings &settings = m_parts.settings;
    switch (rowIndex) {
    case ROW_COLOR_THEME:
        ApplyColorTheme(settings.theme, settings.colorThemeIndex);
        break;
    case ROW_SELECT_COLOR:
        if (m_values.selectionColorIndex < uint32_t(kSelectionColorCount))
            settings.theme.selectionColor = SelectionColorAt(int(m_values.selectionColorIndex));
        break;
    case ROW_AUTO_CAPS:
        // The boxes keep their own flag; it follows the setting at once.
        for (ComposeBox *box : {m_parts.children.replyBox, m_parts.children.newMessageBox}) {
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
        m_returnToMain = true;
        break;
    case ROW_SYSTEM_SHORTCUT:
        settings.shortcutPointsHere = m_values.shortcut != 0;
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
    const Settings &settings = m_parts.settings;
    const ChildWindows &children = m_parts.children;
    Screens &screens = m_parts.screens;
    const bool chat = settings.oneLine == ONELINE_VARIABLE;
    if (screens.State() == ScreenState::ConversationView) {
        m_parts.lists.FillMessageList(screens.SelectedMessage());
        QWidget *shown = chat ? children.messageView : static_cast<QWidget *>(children.messageList);
        QWidget *hidden = chat ? static_cast<QWidget *>(children.messageList) : children.messageView;
        if (hidden)
            hidden->hide();
        if (shown)
            shown->show();
    }
    m_parts.frame.LayoutScreens();
    if (!chat && children.messageList && children.messageList->currentIndex().isValid())
        children.messageList->scrollTo(children.messageList->currentIndex());
}

void OptionsScreen::ApplyFontHeight()
{
    Settings &settings = m_parts.settings;
    settings.fontHeight = FontHeightForIndex(m_values.fontHeightIndex, m_parts.drawing.metrics, settings.fontHeight);
    m_parts.frame.CreateFonts();
    m_parts.createDrawingFonts();
    RefillChat();
}

void OptionsScreen::RefillChat()
{
    if (m_parts.screens.State() != ScreenState::ConversationView ||
        m_parts.settings.oneLine != ONELINE_VARIABLE)
        return;
    {
        ModelTables &model = m_parts.model;
        ModelLock guard(model.lock);
        model.conversations.ResetCachedHeights();
    }
    m_parts.lists.FillMessageList(m_parts.screens.SelectedMessage());
}

void OptionsScreen::RecreateComposeBoxes()
{
    ChildWindows &children = m_parts.children;
    delete std::exchange(children.replyBox, nullptr);
    delete std::exchange(children.newMessageBox, nullptr);
    m_parts.frame.CreateComposeBoxes();
    m_parts.frame.CreateFonts();
    m_parts.frame.LayoutScreens();
    const ScreenState state = m_parts.screens.State();
    if (ComposeBox *reply = children.replyBox) {
        ResetComposeBox(*reply, m_parts.settings);
        reply->setVisible(state == ScreenState::ConversationView);
    }
    if (ComposeBox *box = children.newMessageBox) {
        ResetComposeBox(*box, m_parts.settings);
        box->setVisible(state == ScreenState::NewMessage);
    }
}

void OptionsScreen::ResetComposeBoxes()
{
    const ChildWindows &children = m_parts.children;
    for (ComposeBox *box : {children.replyBox, children.newMessageBox}) {
        if (box)
            ResetComposeBox(*box, m_parts.settings);
    }
}

void OptionsScreen::ReloadMessages()
{
    // At once, on this thread, without the loading screen: the conversations come back
    // in the new order and the conversation list is filled again.
    if (FolderLoader *loader = m_parts.loader())
        loader->LoadAllMessages(nullptr);
}

void OptionsScreen::RedrawScreens()
{
    ChildWindowFactory::ApplyEditColours(m_parts.children, m_parts.settings);
    const ChildWindows &children = m_parts.children;
    for (QWidget *child : {static_cast<QWidget *>(children.conversationList),
                           static_cast<QWidget *>(children.messageList), children.messageView,
                           static_cast<QWidget *>(children.mailChooserList)}) {
        if (auto *view = qobject_cast<QAbstractScrollArea *>(child))
            view->viewport()->update();
        else if (child)
            child->update();
    }
    m_parts.client.update();
}

}  // namespace zv
