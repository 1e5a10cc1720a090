/*
 * Sends text messages typed into the compose boxes. TypedText rejects a box that is empty or holds
 * only the signature, with a warning. SendReply and SendNewMessage find the name and number, then
 * go through Send, which maps the sender's result to a SendOutcome. TypeRecipient replaces the new
 * message's recipient with a number typed into a dialog.
 */
#include "shell/messagecomposer.h"

#include "compose/composebox.h"
#include "dialogs/textentrydialog.h"
#include "contacts/addresstext.h"
#include "contacts/contactmatching.h"
#include "contacts/numberfield.h"
#include "platform/pim/contactitem.h"
#include "platform/pim/contactsapp.h"
#include "platform/ui/messagebox.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/settings.h"
#include "store/messagesender.h"

namespace zv {

bool MessageComposer::TypedText(const ComposeBox &box, QString *text)
{
    *text = box.toPlainText().trimmed();
    // Both sides are trimmed, so a box that holds only the signature, with any spacing around it,
    // counts as nothing typed.
    if (*text != m_settings.signature.trimmed() && !text->isEmpty())
        return true;
    m_boxes.Show(m_mainWindow, LoadResourceString(IDS_NOTHING_TYPED), QString(), MB_ICONWARNING);
    return false;
}

SendOutcome MessageComposer::Send(const QString &name, const QString &number, const QString &text)
{
    return Failed(m_sender.SendTextMessage(m_mainWindow, name, number, text)) ? SendOutcome::Failed
                                                                             : SendOutcome::Sent;
}

SendOutcome MessageComposer::SendReply(ComposeBox &box, const ReplyTarget *target)
{
    // With no target, or a box with no text at all, the reply returns Nothing with no warning;
    // whitespace or the signature alone goes on to TypedText, which warns.
    if (!target || box.document()->isEmpty())
        return SendOutcome::Nothing;
    QString text;
    if (!TypedText(box, &text))
        return SendOutcome::NothingTyped;
    const SendOutcome outcome = Send(target->name, AddressPart(target->number), text);
    // The box is reset only after a successful send, so a failed send keeps the text.
    if (outcome == SendOutcome::Sent)
        ResetComposeBox(box, m_settings);
    return outcome;
}

SendOutcome MessageComposer::SendNewMessage(ComposeBox &box, const NewMessageRecipient &recipient,
                                            ContactsApp *contacts)
{
    QString text;
    // A new message with an empty box warns here, before TypedText is asked.
    if (box.document()->isEmpty()) {
        m_boxes.Show(m_mainWindow, LoadResourceString(IDS_NOTHING_TYPED), QString(), MB_ICONWARNING);
        return SendOutcome::NothingTyped;
    }
    if (!TypedText(box, &text))
        return SendOutcome::NothingTyped;
    // A contact id of -1 means the recipient is a typed number, and an empty number gives
    // NoRecipient.
    if (recipient.contactId == -1) {
        if (recipient.typedNumber.isEmpty())
            return SendOutcome::NoRecipient;
        return Send(QString(), recipient.typedNumber, text);
    }
    std::unique_ptr<ContactItem> item;
    // No contacts application, a failed lookup or a null item all give ContactMissing.
    if (!contacts || Failed(contacts->GetItemFromOid(uint32_t(recipient.contactId), item)) || !item)
        return SendOutcome::ContactMissing;
    QString number;
    if (!ReadNumberField(*item, recipient.fieldType, number))
        return SendOutcome::NoRecipient;
    return Send(ContactFullName(*item), number, text);
}

bool MessageComposer::TypeRecipient(NewMessageRecipient &recipient)
{
    QString number = recipient.typedNumber;
    // The dialog opens with the current typed number; anything other than Done leaves the
    // recipient unchanged.
    if (TextEntryDialog::Run(m_mainWindow, IDS_SET_RECIPIENT, IDS_ENTER_NUMBER, &number) != IDM_EXIT_DONE)
        return false;
    // A typed number clears the contact and its field, both set to -1.
    recipient = NewMessageRecipient{-1, -1, number};
    return true;
}

}  // namespace zv
