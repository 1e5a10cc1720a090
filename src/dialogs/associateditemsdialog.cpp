#include "dialogs/associateditemsdialog.h"

#include "dialogs/chooserlist.h"
#include "contacts/contacticons.h"
#include "platform/core/faultplan.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/listfilter.h"
#include "render/programfonts.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {
namespace {

inline constexpr int IDC_ASSOCIATED_ITEMS_LIST = 1011;
inline constexpr int kColumnInset = 6;           // the column is this much narrower than the list
inline constexpr int kPictureLeft = 10;          // the header picture's left edge
inline constexpr int kTextTop = 5;               // the header text's top
inline constexpr int kTextLeft = 42;             // the header text's left edge when there is no picture

// The painted header above the list, in the dialog's client coordinates:
//
//   y 0   +----------------------------------------------+
//         | theme background                             |
//   y 5   |          Select Choice:    (at x 42, bold)   |
//   y 8   | [121] (at x 10, 27 x 14)                     |
//
// Large screens draw the 2x picture (125, 54 x 28) beside their 27-pixel text: the
// picture is centred on the text line, kept above the grey line, and the text starts
// 5 pixels after it (x 69).
//   y 32  +==== grey 0x8C8C8C ===========================+
//   y 34  the list
class ChoiceHeader : public QWidget {
public:
    ChoiceHeader(const RenderContext &context, QWidget *parent)
        : QWidget(parent), m_context(context), m_picture(AssociatedHeaderPicture(context.metrics))
    {
        setFixedHeight(context.metrics.choiceHeaderHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorTheme &theme = m_context.Theme();
        QPainter painter(this);
        const int listTop = m_context.metrics.choiceHeaderHeight;
        painter.fillRect(QRect(0, 0, width(), listTop - 1), ToQColor(theme.backColor));
        const int textHeight = m_context.metrics.choiceHeaderFontHeight;
        int textLeft = kTextLeft;
        if (!m_picture.isNull()) {
            const int top = std::min(kTextTop + (textHeight - m_picture.height()) / 2, listTop - 2 - m_picture.height());
            painter.drawPixmap(kPictureLeft, top, m_picture);
            textLeft = kPictureLeft + m_picture.width() + 5;
        }
        RenderDevice device(m_context, painter);
        device.SelectFont(DescribeFont(textHeight, true, false));
        // The face is the device's default colour on light themes; the theme's own text
        // colour keeps it readable on the dark ones.
        device.SetTextColor(theme.textColor);
        device.DrawText(textLeft, kTextTop, QStringLiteral("Select Choice:"));
        painter.setPen(ToQColor(kSeparatorColor));
        painter.drawLine(0, listTop - 2, width() - 1, listTop - 2);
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
    m_ready = SetUpDialog(MENU_DONE_CANCEL, false);
    SetTitle(LoadResourceString(IDS_ASSOCIATED_ITEMS));
    auto *header = new ChoiceHeader(context, Content());
    m_list = new ChooserList(context, AssociatedItemIcons(context.metrics), Content());
    m_list->setObjectName(QStringLiteral("associatedItemsList"));
    m_list->setProperty(kControlIdProperty, IDC_ASSOCIATED_ITEMS_LIST);
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_list, 1);
    ListFilter::Install(*m_list, ListFilter::Variant::DialogList,
                        [&context] { return ToQColor(context.Theme().backColor); });
    if (faults && Failed(faults->Check("AssociatedItems.AddColumn")))
        boxes.Show(this, ColumnProblemText(), QString(), MB_ICONEXCLAMATION);
    else
        m_list->SetColumnInset(kColumnInset);

    for (const AssociatedItem &item : items)
        m_list->AddRow(item.word, AssociatedItemIcon(item.kind), int(item.kind));
    m_list->SelectRow(0);
    m_list->setFocus();
}

int AssociatedItemsDialog::exec()
{
    if (!m_ready || m_list->Rows() == 0)
        return -1;
    return FullScreenDialog::exec();
}

void AssociatedItemsDialog::reject() { done(IDCANCEL); }

void AssociatedItemsDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE) {
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return;  // nothing to act on: the user chooses again or cancels
        const LinkKind kind = AssociatedItemKind(m_list->CurrentImageIndex());
        m_chosen = AssociatedItem{current.data(Qt::DisplayRole).toString().left(kAssociatedWordMax), kind};
    }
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
    return answer != -1;
}

}  // namespace zv
