/*
 * Copies the body of the selected message while the model lock is held, then opens the
 * associated-items dialog with that text. A missing conversation or an invalid index leaves the
 * text empty.
 */
#include "shell/associateditemscommand.h"

#include "dialogs/associateditemsdialog.h"
#include "model/modeltables.h"
#include "shell/screens.h"

#include <optional>

namespace zv {

bool AssociatedItemsCommand::Show()
{
    std::optional<QString> text;
    {
        // The lock ends with this block, so it is not held while the dialog is open.
        ModelLock guard(m_model.lock);
        const Conversation *conversation = m_model.CurrentConversationRecord();
        const int index = m_screens.SelectedMessage();
        // The placeholder row of a conversation without messages names no message.
        if (conversation && conversation->messages.Valid(index))
            text = conversation->messages.At(index).body;
    }
    return ShowAssociatedItems(&m_window, text, m_drawing, m_boxes, m_programs, m_faults);
}

}  // namespace zv
