/*
 * Shows every contact of the table as a row with its "Last, First" name and carries the contact's
 * id as the row's item data, answering the id of the selected row when Done is given. The
 * constructor fills the list and hands the same names, in the same order, to the type-ahead. The
 * event filter sends each key pressed on the list through TypeKey with the clock's elapsed time.
 * Return or Enter ends the dialog through OnCommand, which captures the selection before the base
 * class closes it.
 */
#include "dialogs/selectcontactdialog.h"

#include "dialogs/chooserlist.h"
#include "contacts/contacticons.h"
#include "contacts/contactdisplayname.h"
#include "contacts/contacttable.h"
#include "dialogs/keytranslation.h"
#include "platform/ui/devicekey.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {
namespace {

inline constexpr int IDC_SELECT_CONTACT_LIST = 1125;
inline constexpr int kContactImage = 1;              // every contact row shows icon 1

// Every printable character counts, punctuation and space too: names such as
// "Lee, Ann", "O'Brien" or "Smith-Jones" are reached only through them. Control keys
// (Return, Escape, Tab, Backspace) carry no printable text.
bool IsPrintable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

int SelectContactDialog::Run(QWidget *owner, const ContactTable &contacts, const RenderContext &context,
                             int keyboardLayoutType)
{
    SelectContactDialog dialog(owner, contacts, context, keyboardLayoutType);
    // Only Done yields the stored result: Cancel, closing the window (IDCANCEL) and a dialog that
    // could not be set up (exec answering -1) all become -1.
    return dialog.exec() == IDM_EXIT_DONE ? dialog.Result() : -1;
}

SelectContactDialog::SelectContactDialog(QWidget *owner, const ContactTable &contacts, const RenderContext &context,
                                         int keyboardLayoutType)
    : FullScreenDialog(owner), m_layoutType(keyboardLayoutType)
{
    // The set-up outcome is only recorded here; exec checks it so that a dialog that failed to set
    // up is never shown.
    m_ready = SetUpDialog(MENU_DONE_CANCEL, false);
    SetTitle(LoadResourceString(IDS_SELECT_CONTACT));
    m_list = new ChooserList(context, ContactChooserIcons(context.metrics), Content());
    m_list->setObjectName(QStringLiteral("contactList"));
    m_list->setProperty(kControlIdProperty, IDC_SELECT_CONTACT_LIST);
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    ListFilter::Install(*m_list, ListFilter::Variant::DialogList,
                        [&context] { return ToQColor(context.Theme().backColor); });
    m_list->installEventFilter(this);

    QStringList names;
    names.reserve(contacts.Count());
    for (const ContactEntry &entry : contacts) {
        const QString name = ContactDisplayName(entry, DisplayNameForm::LastFirst);
        m_list->AddRow(name, kContactImage, int32_t(entry.id));
        names.append(name);
    }
    // Rows and names are appended in the same loop, so index i of the type-ahead is row i of the
    // list.
    m_typeAhead.SetNames(names);
    m_list->SelectRow(0);
    m_list->setFocus();
    // Started last; the first key needs no reference time, since the type-ahead clears its buffer
    // on the first key after SetNames anyway.
    m_clock.start();
}

int SelectContactDialog::exec()
{
    if (!m_ready)
        return -1;
    return FullScreenDialog::exec();
}

void SelectContactDialog::reject() { done(IDCANCEL); }

void SelectContactDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE)
        m_result = m_list->CurrentItemData();
    FullScreenDialog::OnCommand(id);
}

void SelectContactDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(IDM_EXIT_DONE);
        return;
    }
    FullScreenDialog::keyPressEvent(event);
}

bool SelectContactDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false for a key TypeKey does not use lets the key reach the list as usual, so keys
    // without text keep their normal effect.
    if (watched == m_list && event->type() == QEvent::KeyPress)
        return TypeKey(*static_cast<QKeyEvent *>(event));
    return FullScreenDialog::eventFilter(watched, event);
}

bool SelectContactDialog::TypeKey(const QKeyEvent &key)
{
    QString text;
    const DeviceKey device = DeviceKey::From(key);
    // The layout translation is tried first, so a key it maps wins over the key's own text;
    // printable text is used only when the translation gives nothing.
    const QChar translated = TranslateChooserKey(m_layoutType, device.keyCode, device.flags);
    if (!translated.isNull())
        text = translated;
    else if (IsPrintable(key.text()))
        text = key.text();
    if (text.isEmpty())
        return false;
    // A key with no match still counts as used: it is swallowed and the selection stays where it
    // was.
    const int row = m_typeAhead.Type(text, m_clock.elapsed());
    if (row >= 0)
        m_list->SelectRow(row);
    return true;
}

void SelectContactDialog::resizeEvent(QResizeEvent *event)
{
    FullScreenDialog::resizeEvent(event);
    // Keeps the selected row in view after a resize; the null check covers a resize that arrives
    // before the list exists.
    if (m_list && m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex());
}

}  // namespace zv
