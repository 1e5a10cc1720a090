#pragma once
// The Options screen as the main window runs it (command 40009 "Options"): the dialog
// is shown modally over the window, and on "Done" every row whose value differs from
// its setting is copied into the setting, in list order, with what the change takes
// on the screens behind:
//
//   row                       when changed
//   "Color Theme"             the theme's four colours; the screens drawn again
//   "Select Color"            CLRSEL = the chosen colour (an index outside 0-5 keeps it)
//   "Borders", "Emoticons",
//   "Confirm Delete",
//   "Desktop Notifications"   nothing more (drawn or read when next used)
//   "Auto Capitalize"         the compose boxes follow it
//   "Message List Format"     the open conversation's messages shown in the new form,
//                             the selected message kept; layout
//   "Message Font Height"     FONTHGT, the fonts made again; the chat measured again
//   "Message No Date"         the chat measured again
//   "Word Wrap on Entry"      both compose boxes made again (typed text is lost)
//   "Use Signature",
//   "Signature:"              both compose boxes emptied (with the signature)
//   "Sort by Newest"          every message loaded again; Main shown after the dialog
//   "System Shortcut to ZV"   on: take over the shortcut, close the system Messaging
//                             window, then the power-down note; off: restore it
//   "Notify on Message Sent"  the system's notice turned on or off
//
// When anything changed the settings are saved; "Done" always marks them changed so
// that Exit saves them again (SaveChangedSettings). "Cancel" and Back apply nothing.
#include "options/optionrowsapplier.h"
#include "options/optionsscreenrows.h"
#include "options/systemrowactions.h"

#include <functional>
#include <utility>

class QWidget;

namespace zv {

struct ChildWindows;
class ConversationLists;
class FolderLoader;
class MessageBoxHost;
struct ModelTables;
class OptionRowTable;
struct RenderContext;
class ScreenFrame;
class Screens;
struct Settings;
class SettingsStore;

class OptionsScreen : public OptionRowsApplier {
public:
    /// What the Options screen works with; every one outlives it.
    struct Parts {
        QWidget &window;                  // owns the dialog
        ScreenFrame &frame;               // lays out, makes fonts and compose boxes again
        QWidget &client;                  // the client area, drawn again in new colours
        ChildWindows &children;
        Screens &screens;
        ConversationLists &lists;
        ModelTables &model;
        const RenderContext &drawing;
        Settings &settings;
        SettingsStore &settingsStore;
        MessageBoxHost &boxes;
        std::function<void()> createDrawingFonts;    // the drawing's fonts again
        std::function<FolderLoader *()> loader;      // null before logon
    };

    explicit OptionsScreen(Parts parts) : m_parts(std::move(parts)) {}

    /// Command 40009: runs the dialog, then focuses the reply box when it had the focus,
    /// else the current screen; after a reload ("Sort by Newest") shows Main instead.
    void OpenOptions();
    /// Applies every changed row of `rows` (built by BuildOptionRows over this screen's
    /// values) with its side effects; message boxes are owned by `dialog`.
    void Apply(const OptionRowTable &rows, QWidget *dialog) override;
    /// The system operations of the two system rows; `actions` must outlive this. Until
    /// one is given, those rows change only the values held in memory.
    void SetSystemRowActions(SystemRowActions &actions) { m_systemActions = &actions; }
    /// The Options dialog was closed with "Done": the next SaveChangedSettings saves.
    void MarkSettingsChanged() { m_settingsChanged = true; }
    /// Saves the settings (and marks them dirty) when the Options changed them since
    /// the last save; on "Exit", the window's close and SIGTERM. Nothing otherwise.
    void SaveChangedSettings();

private:
    void ApplyRow(int rowIndex);
    void ApplyListFormat();
    void ApplyFontHeight();
    void RefillChat();
    void RecreateComposeBoxes();
    void ResetComposeBoxes();
    void ReloadMessages();
    /// Everything on the screens behind is drawn again in the current colours.
    void RedrawScreens();

    Parts m_parts;
    SystemRowActions m_noSystemActions;                 // does nothing
    SystemRowActions *m_systemActions = &m_noSystemActions;
    OptionValues m_values;            // what the derived rows are bound to; kept between openings
    bool m_returnToMain = false;      // a reload asked for Main after the dialog
    bool m_powerDownNoteDue = false;  // the shortcut was taken over
    bool m_settingsChanged = false;   // the dialog was closed with "Done" since the last save
};

}  // namespace zv
