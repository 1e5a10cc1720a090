/*
 * Lists the numbers and addresses of one contact, setting each row's icon index and item data to
 * its field type, and answers the chosen type. The constructor fetches the contact through the
 * contacts app and adds a row for each field type that ReadNumberField reports. Run then decides
 * from the row count whether the dialog is shown at all. One row answers at once, an empty list
 * from a contact that was read shows a message box, and anything else runs the dialog modally.
 */
#include "dialogs/selectnumberdialog.h"

#include "dialogs/chooserlist.h"
#include "contacts/contacticons.h"
#include "contacts/numberfield.h"
#include "platform/pim/contactsapp.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace zv {
namespace {

inline constexpr int IDC_SELECT_NUMBER_LIST = 1013;

}  // namespace

QString SelectNumberDialog::NoNumbersText() { return QStringLiteral("No Numbers available for this contact."); }

int SelectNumberDialog::Run(QWidget *owner, ContactsApp *app, MessageBoxHost &boxes, int contactId,
                            const RenderContext &context)
{
    SelectNumberDialog dialog(owner, app, contactId, context);
    if (!dialog.m_ready)
        return -1;
    // The rows are counted before exec, so the single-row and empty cases never show the dialog.
    const int rows = dialog.m_list->Rows();
    if (rows == 1) {
        dialog.m_list->SelectRow(0);
        // The answer is the row's image index, which the constructor set to the field type: a
        // contact with only field 3 present answers 3.
        return dialog.m_list->CurrentImageIndex();
    }
    // Only a contact that was read and has nothing to offer is told so; one that
    // cannot be fetched shows the empty list until cancelled.
    if (rows == 0 && dialog.m_contactRead) {
        boxes.Show(&dialog, NoNumbersText(), QString(), MB_ICONEXCLAMATION);
        return -1;
    }
    return dialog.exec() == IDM_EXIT_DONE ? dialog.Result() : -1;
}

SelectNumberDialog::SelectNumberDialog(QWidget *owner, ContactsApp *app, int contactId, const RenderContext &context)
    : FullScreenDialog(owner)
{
    m_ready = SetUpDialog(MENU_DONE_CANCEL, false);
    SetTitle(LoadResourceString(IDS_SELECT_CONTACT));
    m_list = new ChooserList(context, NumberTypeIcons(context.metrics), Content());
    m_list->setObjectName(QStringLiteral("numberList"));
    m_list->setProperty(kControlIdProperty, IDC_SELECT_NUMBER_LIST);
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    ListFilter::Install(*m_list, ListFilter::Variant::DialogList,
                        [&context] { return ToQColor(context.Theme().backColor); });

    std::unique_ptr<ContactItem> item;
    if (app && Succeeded(app->GetItemFromOid(uint32_t(contactId), item)) && item) {
        m_contactRead = true;
        // Field types are walked in ascending order, so the rows appear in type order and each
        // type appears at most once.
        for (int type = 0; type < NUMBER_FIELD_COUNT; ++type) {
            QString text;
            if (ReadNumberField(*item, type, text))
                m_list->AddRow(text, type, type);
        }
    }
    m_list->SelectRow(0);
    m_list->setFocus();
}

int SelectNumberDialog::exec()
{
    if (!m_ready)
        return -1;
    return FullScreenDialog::exec();
}

void SelectNumberDialog::reject() { done(IDCANCEL); }

void SelectNumberDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE)
        m_result = m_list->CurrentImageIndex();
    FullScreenDialog::OnCommand(id);
}

void SelectNumberDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(IDM_EXIT_DONE);
        return;
    }
    FullScreenDialog::keyPressEvent(event);
}

}  // namespace zv
