#pragma once
// What the Options screen asks of the system when "System Shortcut to ZV" or "Notify
// on Message Sent" was changed. Every operation does nothing here; the system
// integration puts its own in place (OptionsScreen::SetSystemRowActions), and until it
// does these two rows only change the values the program holds.
namespace zv {

class SystemRowActions {
public:
    virtual ~SystemRowActions() = default;
    /// Points the system's Messaging entry at this program.
    virtual void TakeOverShortcut() {}
    /// Points the system's Messaging entry back at the system Messaging program.
    virtual void RestoreShortcut() {}
    /// Closes the system Messaging program's window; true when one was told to close.
    virtual bool CloseSystemMessaging() { return false; }
    /// Turns the system's notice after a message was sent on or off.
    virtual void SetSentNotice(bool on) { static_cast<void>(on); }
};

}  // namespace zv
