#pragma once
// The commands that read the compose boxes: "Send" on a conversation, "Send" on a new
// message, and "Type Recipient". They decide what is sent to whom and hand it to the
// store's sender; what the screen does afterwards (focus, going back to the main
// screen) is the caller's, told by the outcome.
//
// Nothing typed is lost: a box is reset only after its message was submitted.
#include "compose/newmessagerecipient.h"

#include <QString>

class QWidget;

namespace zv {

class ComposeBox;
class ContactsApp;
class MessageBoxHost;
class MessageSender;
struct Settings;

/// What a send command did.
enum class SendOutcome {
    Nothing,         // nothing to do (no conversation, or an empty reply box)
    NothingTyped,    // refused with "No Message Typed."; the box keeps the focus
    Sent,            // submitted; the reply box was reset
    Failed,          // the submit failed (its boxes were shown); the text stays
    NoRecipient,     // a new message without a recipient: nothing was sent
    ContactMissing,  // the recipient's contact could not be read: nothing was sent
};

/// The conversation a reply answers: its name and number as the model holds them.
struct ReplyTarget {
    QString name;    // the conversation's name text
    QString number;  // the conversation's number (an address text)
};

class MessageComposer {
public:
    /// Commands over `sender`, showing boxes through `boxes` over `mainWindow`, with the
    /// signature of `settings`; all outlive the composer.
    MessageComposer(MessageSender &sender, MessageBoxHost &boxes, const Settings &settings, QWidget *mainWindow)
        : m_sender(sender), m_boxes(boxes), m_settings(settings), m_mainWindow(mainWindow) {}

    /// Sends the reply box's text to `target` (null: no conversation, nothing happens).
    /// An empty box does nothing; a text that is only the signature (or blank) is
    /// refused with "No Message Typed.". After a submit the box is reset.
    SendOutcome SendReply(ComposeBox &box, const ReplyTarget *target);
    /// Sends the new message box's text to `recipient`: a typed number with no name, or
    /// the contact's number field with the contact's full name (`contacts` may be null:
    /// the contact cannot be read then). An empty or signature-only text is refused.
    SendOutcome SendNewMessage(ComposeBox &box, const NewMessageRecipient &recipient, ContactsApp *contacts);
    /// Asks for a number ("Set Recipient", "Enter Number:") starting with the typed
    /// one; on "Done" it becomes the typed number as entered and the contact choice is
    /// cleared. True when the recipient changed.
    bool TypeRecipient(NewMessageRecipient &recipient);

private:
    /// The box's text with blanks cut at both ends; empty with "No Message Typed." shown
    /// when that is nothing but the signature.
    bool TypedText(const ComposeBox &box, QString *text);
    SendOutcome Send(const QString &name, const QString &number, const QString &text);

    MessageSender &m_sender;
    MessageBoxHost &m_boxes;
    const Settings &m_settings;
    QWidget *m_mainWindow;
};

}  // namespace zv
