/*
 * Runs the recipient and send commands. It ties together the contact and number choosers, the
 * conversation list rows, the Screens state and the composer. SetRecipient is the hub: it looks
 * for a listed conversation with the chosen contact id and number field and opens it, or else
 * stores the choice as the new-message recipient. Its return value tells callers whether a
 * new-message screen still applies. Model data is read under ModelLock, and only copies leave the
 * lock. The contacts application and the composer are fetched through their callbacks on each
 * call.
 */
#include "shell/recipientflow.h"

#include "compose/composebox.h"
#include "compose/composedraft.h"
#include "shell/messagecomposer.h"
#include "dialogs/selectcontactdialog.h"
#include "dialogs/selectnumberdialog.h"
#include "model/modeltables.h"
#include "render/rendercontext.h"
#include "settings/settings.h"
#include "shell/childwindows.h"
#include "shell/conversationlists.h"
#include "shell/listrows.h"
#include "shell/screens.h"

#include <QListView>
#include <optional>
#include <utility>

namespace zv {

RecipientFlow::RecipientFlow(QWidget &window, QWidget &client, ChildWindows &children, Screens &screens,
                             ConversationLists &lists, ModelTables &model, const RenderContext &drawing,
                             const ContactTable &contacts, MessageBoxHost &boxes, const Settings &settings,
                             std::function<ContactsApp *()> contactsApp, std::function<MessageComposer *()> composer)
    : m_window(window),
      m_client(client),
      m_children(children),
      m_screens(screens),
      m_lists(lists),
      m_model(model),
      m_drawing(drawing),
      m_contacts(contacts),
      m_boxes(boxes),
      m_settings(settings),
      m_contactsApp(std::move(contactsApp)),
      m_composer(std::move(composer))
{
}

bool RecipientFlow::SetRecipient()
{
    const RenderContext &drawing = m_drawing;
    // -1 from either chooser means it was cancelled. The number chooser runs only after a contact
    // was picked.
    int contactId = SelectContactDialog::Run(&m_window, m_contacts, drawing, m_keyboardLayoutType);
    int fieldType = -1;
    if (contactId != -1)
        fieldType = SelectNumberDialog::Run(&m_window, m_contactsApp(), m_boxes, contactId,
                                            drawing);
    if (contactId != -1 && fieldType != -1) {
        QListView *list = m_children.conversationList;
        // With no list or no model the scan finds nothing, and the choice goes straight to the
        // recipient.
        const int rows = list && list->model() ? list->model()->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            // A row matches when its item data is the contact id and its image index is the number
            // field. For example, contact 7 with field 2 opens the first row holding 7 and image
            // 2.
            if (RowItemData(*list, row) == contactId && RowImageIndex(*list, row) == fieldType) {
                SelectRow(*list, row);
                list->setFocus();
                m_screens.OpenConversation(row);
                return false;
            }
        }
        // The third part is left empty, so a chosen contact takes the place of any number typed
        // before.
        m_screens.SetRecipient(NewMessageRecipient{contactId, fieldType, QString()});
    }
    // Also reached on cancel, so the focus goes back to the new message box and true is returned
    // even when nothing changed.
    if (m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
    return true;
}

void RecipientFlow::ChooseRecipientKeepingText()
{
    ComposeBox *box = m_children.newMessageBox;
    if (!box || m_screens.State() != ScreenState::NewMessage)
        return;
    // The draft is copied before the choosers run, because opening a conversation hides this box
    // and resets the reply box.
    const ComposeDraft draft = ComposeDraft::Of(*box);
    if (SetRecipient()) {
        m_client.update();  // the header names the choice
        return;
    }
    // The choice has a conversation, which opened instead: its reply box takes the text.
    if (m_children.replyBox && m_screens.State() == ScreenState::ConversationView) {
        // The empty string puts nothing in front of the draft's own text.
        draft.PutInto(*m_children.replyBox, QString());
        m_lists.FocusReplyBox();
    }
}

void RecipientFlow::NewMessageWithChoice()
{
    // Cleared first, so a cancelled choice leaves an empty recipient rather than the one of an
    // earlier message.
    m_screens.SetRecipient(NewMessageRecipient());
    if (SetRecipient())
        m_screens.ShowNewMessage();
}

void RecipientFlow::ForwardMessage()
{
    const ScreenState state = m_screens.State();
    if (state != ScreenState::ConversationView && state != ScreenState::MessageView)
        return;
    // In the list form the message list's selection mark names the message. The chat form and the
    // single-message view use the index Screens keeps.
    const bool listForm = m_settings.oneLine != ONELINE_VARIABLE;
    const int index = listForm && state == ScreenState::ConversationView
                          ? SelectionMark(m_children.messageList)
                          : m_screens.SelectedMessage();
    QString text;
    {
        ModelTables &model = m_model;
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        // The placeholder row of a conversation without messages names no message.
        if (!conversation || !conversation->messages.Valid(index))
            return;
        text = conversation->messages.At(index).body;
    }
    // The text waits in Screens until ShowNewMessage or ShowConversation puts it into the box that
    // shows.
    m_screens.SetForwardText(text);
    m_screens.SetRecipient(NewMessageRecipient());
    // With a conversation already there, it opens and its reply box takes the text.
    if (SetRecipient())
        m_screens.ShowNewMessage();
}

void RecipientFlow::SendReply()
{
    MessageComposer *composer = m_composer();
    ComposeBox *box = m_children.replyBox;
    if (!composer || !box)
        return;
    // Name and number are copied under the lock. With no current conversation the composer gets a
    // null target.
    std::optional<ReplyTarget> target;
    {
        ModelTables &model = m_model;
        ModelLock guard(model.lock);
        if (const Conversation *c = model.CurrentConversationRecord())
            target = ReplyTarget{c->name, c->number};
    }
    // Nothing leaves the focus alone, and NothingTyped focuses the reply box through the lists.
    // Any other outcome focuses the box directly.
    switch (composer->SendReply(*box, target ? &*target : nullptr)) {
    case SendOutcome::Nothing:
        break;
    case SendOutcome::NothingTyped:
        m_lists.FocusReplyBox();
        break;
    default:
        box->setFocus();
        break;
    }
}

void RecipientFlow::SendNewMessage()
{
    MessageComposer *composer = m_composer();
    ComposeBox *box = m_children.newMessageBox;
    if (!composer || !box)
        return;
    // The recipient is read from Screens at send time, so a choice made by
    // ChooseRecipientKeepingText applies to the next send.
    switch (composer->SendNewMessage(*box, m_screens.Recipient(), m_contactsApp())) {
    case SendOutcome::Sent:
        m_screens.ShowMainScreen();
        break;
    case SendOutcome::NoRecipient:
        // Nobody to send to: the text stays, and the user says whom it is for (Cancel
        // comes back to the box).
        ChooseRecipientKeepingText();
        break;
    default:
        // Refused, failed, or the contact could not be read: the text stays to be sent.
        box->setFocus();
        break;
    }
}

void RecipientFlow::TypeRecipient()
{
    MessageComposer *composer = m_composer();
    if (!composer)
        return;
    NewMessageRecipient recipient = m_screens.Recipient();
    // The recipient is edited on a copy, and it is stored and the header redrawn only when the
    // composer accepts it.
    if (composer->TypeRecipient(recipient)) {
        m_screens.SetRecipient(recipient);
        m_client.update();
    }
    if (m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
}
}  // namespace zv
