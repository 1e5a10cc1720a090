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
// that Exit saves them again. "Cancel" and Back apply nothing.
#include "options/optionsscreenrows.h"
#include "options/systemrowactions.h"

class QWidget;

namespace zv {

class MainWindow;
class OptionRowTable;
class ProgramSubsystems;

class OptionsScreen {
public:
    /// The Options screen of `window` over `program`'s settings; both outlive it.
    OptionsScreen(MainWindow &window, ProgramSubsystems &program) : m_window(window), m_program(program) {}

    /// Command 40009: runs the dialog, then focuses the reply box when it had the focus,
    /// else the current screen; after a reload ("Sort by Newest") shows Main instead.
    void OpenOptions();
    /// Applies every changed row of `rows` (built by BuildOptionRows over this screen's
    /// values) with its side effects; message boxes are owned by `dialog`.
    void Apply(const OptionRowTable &rows, QWidget *dialog);
    /// The system operations of the two system rows; `actions` must outlive this. Until
    /// one is given, those rows change only the values held in memory.
    void SetSystemRowActions(SystemRowActions &actions) { m_systemActions = &actions; }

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

    MainWindow &m_window;
    ProgramSubsystems &m_program;
    SystemRowActions m_noSystemActions;                 // does nothing
    SystemRowActions *m_systemActions = &m_noSystemActions;
    OptionValues m_values;            // what the derived rows are bound to; kept between openings
    bool m_returnToMain = false;      // a reload asked for Main after the dialog
    bool m_powerDownNoteDue = false;  // the shortcut was taken over
};

}  // namespace zv
