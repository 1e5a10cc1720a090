#pragma once
// Choosing whom a text goes to and sending it: the recipient and send commands of the
// menus ("New", "Set Recipient", "Type Recipient", "Forward", "Send" on a reply and
// on a new message). Choosing a contact and number that already has a conversation
// opens that conversation rather than a new message; a text the user typed is never
// thrown away by a choice.
#include <functional>

class QWidget;

namespace zv {

struct ChildWindows;
class ContactTable;
class ContactsApp;
class ConversationLists;
class MessageBoxHost;
class MessageComposer;
struct ModelTables;
struct RenderContext;
class Screens;
struct Settings;

class RecipientFlow {
public:
    /// The flow over `window` (the owner of the choosers) and its `client` area;
    /// `contactsApp` and `composer` answer the contacts application and the send
    /// commands, null while there are none. Everything given outlives this.
    RecipientFlow(QWidget &window, QWidget &client, ChildWindows &children, Screens &screens,
                  ConversationLists &lists, ModelTables &model, const RenderContext &drawing,
                  const ContactTable &contacts, MessageBoxHost &boxes, const Settings &settings,
                  std::function<ContactsApp *()> contactsApp, std::function<MessageComposer *()> composer);

    /// Asks for a contact and one of its numbers. When a conversation with them is
    /// listed, that row is selected and its conversation opened: false. Otherwise the
    /// choice becomes the recipient (a cancelled choice leaves it as it was), the new
    /// message box gets the focus: true.
    bool SetRecipient();
    /// On a new message, asks for the recipient as SetRecipient does, keeping the typed
    /// text; when the choice has a conversation, that opens with the text in its reply
    /// box (focused). Nothing on other screens; a cancelled choice returns to the box.
    void ChooseRecipientKeepingText();
    /// "New": a new message to the chosen recipient (or the chosen conversation).
    void NewMessageWithChoice();
    /// "Forward": the selected message's text into a new message to the chosen
    /// recipient; nothing outside a conversation or without a selected message.
    void ForwardMessage();
    /// Sends the reply box to the shown conversation; nothing before the store logon.
    void SendReply();
    /// Sends the new message box; without a recipient, asks for one keeping the text.
    void SendNewMessage();
    /// Lets the user type the recipient's number; the new message box takes the focus.
    void TypeRecipient();
    /// The keyboard family (-1 unknown) the contact chooser translates keys by.
    void SetKeyboardLayoutType(int type) { m_keyboardLayoutType = type; }
    int KeyboardLayoutType() const { return m_keyboardLayoutType; }

private:
    QWidget &m_window;
    QWidget &m_client;
    ChildWindows &m_children;
    Screens &m_screens;
    ConversationLists &m_lists;
    ModelTables &m_model;
    const RenderContext &m_drawing;
    const ContactTable &m_contacts;
    MessageBoxHost &m_boxes;
    const Settings &m_settings;
    std::function<ContactsApp *()> m_contactsApp;     // null before the contacts start
    std::function<MessageComposer *()> m_composer;    // null before the store logon
    int m_keyboardLayoutType = -1;  // keyboard family for the contact chooser's keys
};

}  // namespace zv
