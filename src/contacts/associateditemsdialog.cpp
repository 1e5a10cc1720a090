/*
 * Shows the links of a message as a full-screen chooser list under a painted header, and runs the
 * one chosen. ShowAssociatedItems checks for a link first and builds the dialog from
 * FindAssociatedItems. The dialog stores the chosen row in m_chosen from OnCommand and then passes
 * the command on. The item's kind comes back from the row's image index through
 * AssociatedItemKind, the inverse of the AssociatedItemIcon used when the rows are added.
 */
#include "contacts/associateditemsdialog.h"

#include "contacts/chooserlist.h"
#include "platform/core/faultplan.h"
#include "platform/core/screenclass.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/programfonts.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "resources/bitmaps.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {
namespace {

inline constexpr int IDC_ASSOCIATED_ITEMS_LIST = 1011;
inline constexpr int IDS_ASSOCIATED_ITEMS = 49;  // "Associated Items"
inline constexpr int kListTop = 34;              // the list starts below the header
inline constexpr int kColumnInset = 6;           // the column is this much narrower than the list
inline constexpr ColorRef kSeparatorGrey = 0x8C8C8C;

// The painted header above the list, in the dialog's client coordinates:
//
//   y 0   +----------------------------------------------+
//         | theme background                             |
//   y 5   |          Select Choice:    (at x 42, bold)   |
//   y 8   | [121] (at x 10, 27 x 14)                     |
//   y 32  +==== grey 0x8C8C8C ===========================+
//   y 34  the list
class ChoiceHeader : public QWidget {
public:
    ChoiceHeader(const RenderContext &context, QWidget *parent)
        : QWidget(parent), m_context(context), m_picture(LoadTransparentBitmap(IDB_ASSOCIATED_HEADER))
    {
        // The header is fixed at kListTop, so the list below it in the layout starts at y 34,
        // right under the separator.
        setFixedHeight(kListTop);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorTheme &theme = m_context.Theme();
        QPainter painter(this);
        // Fills rows 0 to 32; the separator is drawn over row 32 afterwards, and row 33 is not
        // filled here.
        painter.fillRect(QRect(0, 0, width(), kListTop - 1), ToQColor(theme.backColor));
        if (!m_picture.isNull())
            painter.drawPixmap(10, 8, m_picture, 0, 0, 27, 14);
        RenderDevice device(m_context, painter);
        device.SelectFont(DescribeFont(LargeScreen(m_context.screen) ? 27 : 21, true, false));
        // The face is the device's default colour on light themes; the theme's own text
        // colour keeps it readable on the dark ones.
        device.SetTextColor(theme.textColor);
        device.DrawText(42, 5, QStringLiteral("Select Choice:"));
        painter.setPen(ToQColor(kSeparatorGrey));
        painter.drawLine(0, kListTop - 2, width() - 1, kListTop - 2);
    }

private:
    const RenderContext &m_context;
    QPixmap m_picture;
};

}  // namespace

QString AssociatedItemsDialog::ColumnProblemText() { return QStringLiteral("Item Contact - Column Add Problem"); }

AssociatedItemsDialog::AssociatedItemsDialog(QWidget *owner, const QList<AssociatedItem> &items,
                                             const RenderContext &context, MessageBoxHost &boxes, FaultPlan *faults)
    : FullScreenDialog(owner)
{
    // A failed setup is kept in m_ready, so that exec refuses to run; the widgets are still built.
    m_ready = SetUpDialog(MENU_DONE_CANCEL, false);
    SetTitle(LoadResourceString(IDS_ASSOCIATED_ITEMS));
    auto *header = new ChoiceHeader(context, Content());
    m_list = new ChooserList(context, LoadIconStrip(IDB_ASSOCIATED_ICONS, QSize(16, 16)), Content());
    m_list->setObjectName(QStringLiteral("associatedItemsList"));
    m_list->setProperty(kControlIdProperty, IDC_ASSOCIATED_ITEMS_LIST);
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_list, 1);
    // The lambda holds a reference to context, so the context must stay alive for as long as the
    // filter may call it.
    ListFilter::Install(*m_list, ListFilter::Variant::DialogList,
                        [&context] { return ToQColor(context.Theme().backColor); });
    // When this fault point fails, the warning box is shown and the column keeps no inset; the
    // rows are still added.
    if (faults && Failed(faults->Check("AssociatedItems.AddColumn")))
        boxes.Show(this, ColumnProblemText(), QString(), MB_ICONEXCLAMATION);
    else
        m_list->SetColumnInset(kColumnInset);

    for (const AssociatedItem &item : items)
        m_list->AddRow(item.word, AssociatedItemIcon(item.kind), int(item.kind));
    // Row 0 is selected at the start, so Done acts on the first link without a key press.
    m_list->SelectRow(0);
    m_list->setFocus();
}

int AssociatedItemsDialog::exec()
{
    if (!m_ready || m_list->Rows() == 0)
        return -1;
    return FullScreenDialog::exec();
}

// Escape ends the dialog with IDCANCEL, so no chosen item is run.
void AssociatedItemsDialog::reject() { done(IDCANCEL); }

void AssociatedItemsDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE) {
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return;  // nothing to act on: the user chooses again or cancels
        const LinkKind kind = AssociatedItemKind(m_list->CurrentImageIndex());
        // The row's display text, cut to kAssociatedWordMax characters, is stored, so the word
        // that runs is the one shown.
        m_chosen = AssociatedItem{current.data(Qt::DisplayRole).toString().left(kAssociatedWordMax), kind};
    }
    // The command is passed on only after m_chosen is set, so a command that ends the dialog
    // already has the choice in place.
    FullScreenDialog::OnCommand(id);
}

void AssociatedItemsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(IDM_EXIT_DONE);
        return;
    }
    FullScreenDialog::keyPressEvent(event);
}

bool ShowAssociatedItems(QWidget *owner, const std::optional<QString> &text, const RenderContext &context,
                         MessageBoxHost &boxes, Launcher &launcher, FaultPlan *faults)
{
    if (!text || !HasAssociatedItem(*text))
        return false;
    AssociatedItemsDialog dialog(owner, FindAssociatedItems(*text), context, boxes, faults);
    const int answer = dialog.exec();
    if (answer == IDM_EXIT_DONE && dialog.Chosen())
        RunAssociatedItem(launcher, *dialog.Chosen());
    // True whenever the dialog was shown, whether the user chose Done or cancelled; false when
    // exec refused with -1.
    return answer != -1;
}

}  // namespace zv
