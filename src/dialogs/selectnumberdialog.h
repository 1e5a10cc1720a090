#pragma once
// The number chooser: the numbers and addresses of one contact, each with its type's
// icon. A contact with a single number needs no choice: the dialog answers it without
// being shown; one without any says so and answers none.
#include "render/fullscreendialog.h"

namespace zv {

class ChooserList;
class ContactsApp;
class MessageBoxHost;
struct RenderContext;

class SelectNumberDialog : public FullScreenDialog {
    Q_OBJECT
public:
    /// The text shown for a contact without numbers.
    static QString NoNumbersText();

    /// Chooses one of the numbers of contact `contactId` over `owner`: the chosen field
    /// type (0-10), or -1 when cancelled or when the dialog cannot be set up. One number
    /// answers at once without showing the dialog; none shows NoNumbersText through
    /// `boxes` and answers -1. A contact that cannot be fetched (or no `app`) leaves the
    /// list empty until the user cancels.
    static int Run(QWidget *owner, ContactsApp *app, MessageBoxHost &boxes, int contactId,
                   const RenderContext &context);

    /// The dialog with the contact's rows filled; `context` must outlive it.
    SelectNumberDialog(QWidget *owner, ContactsApp *app, int contactId, const RenderContext &context);
    /// Shows the dialog modally: IDM_EXIT_DONE after a choice, else IDM_CANCEL/IDCANCEL;
    /// -1 when it could not be set up.
    int exec() override;
    /// The chosen field type after exec(); -1 when none.
    int Result() const { return m_result; }
    ChooserList *List() const { return m_list; }

public slots:
    void reject() override;

protected:
    /// "Done" takes the selected row's type; "Cancel" leaves -1.
    void OnCommand(int id) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ChooserList *m_list = nullptr;
    int m_result = -1;
    bool m_contactRead = false;  // the contact item was fetched
    bool m_ready = false;
};

}  // namespace zv
