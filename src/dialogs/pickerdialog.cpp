/*
 * Runs a modal full-screen picker whose rows come from Entries(): the quick texts, or the emoticon
 * codes. The constructor sets up the soft-key menu, the list palette and either a row delegate or
 * a five-column icon grid with a code line below it, then fills the list. exec runs only when
 * setup succeeded, and in text mode it first shows a warning if the text list hands over its
 * unreadable notice. "Done" (also Enter) writes the selected entry to the caller's string. "New
 * Text" and "Remove Text" change the QuickTextList and the list rows together, so row indices stay
 * equal to text indices, and they save after each change.
 */
#include "dialogs/pickerdialog.h"

#include "compose/quicktextlist.h"
#include "dialogs/textentrydialog.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/emoticons.h"
#include "render/listfilter.h"
#include "render/listrow.h"
#include "render/programfonts.h"
#include "render/rendercontext.h"
#include "render/softkeybar.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

inline constexpr int IDC_PICKER_LIST = 1009;

// The failures of the quick-text file, in the program's own words.
const QString kQuickTextsUnreadable = QStringLiteral("Error: Quick Texts could not be Read.");
const QString kQuickTextsNotSaved = QStringLiteral("Error: Quick Texts could not be Saved.");

// Quick-text rows are drawn by the program's list-row drawing, as high as a dialog row.
class PickerRowDelegate : public QStyledItemDelegate {
public:
    PickerRowDelegate(const RenderContext &context, QObject *parent) : QStyledItemDelegate(parent), m_context(context)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ListRowRequest row;
        row.rect = option.rect;
        row.index = index.row();
        row.selected = option.state & QStyle::State_Selected;
        row.text = index.data(Qt::DisplayRole).toString();
        // Text rows have no icon, so the whole row width is the first column and the label takes
        // no icon room.
        row.firstColumnWidth = option.rect.width();
        row.labelRect = ListRowLabelRect(option.rect, row.firstColumnWidth, false, 0);
        DrawListRow(*painter, m_context, row);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The width follows the view's option rect, while the height is always the dialog row
        // height.
        return QSize(option.rect.width(), m_context.metrics.dialogRowHeight);
    }

private:
    const RenderContext &m_context;
};

// Emoticon cells: each code's picture centred in a square cell of the grid.
class PickerCellDelegate : public QStyledItemDelegate {
public:
    PickerCellDelegate(const RenderContext &context, int side, QObject *parent)
        : QStyledItemDelegate(parent), m_context(context), m_side(side)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DrawPickerCell(*painter, m_context, option.rect, option.state & QStyle::State_Selected,
                       index.data(Qt::DisplayRole).toString());
    }

    // Cells report the same square side that the grid size uses.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {m_side, m_side}; }

private:
    const RenderContext &m_context;
    int m_side;
};

// The emoticon grid: five columns, every code on screen at once with a line below it
// for the selected code. The cells are square and as big as the screen allows.
inline constexpr int kEmoticonColumns = 5;

// Worked example: 20 codes give 4 rows; a 240x320 screen with a 20 title strip, a 26 soft-key bar
// and a 24 row leaves 250. The width gives 239/5 = 47 and the height gives 249/4 = 62, so the side
// is 47. The minus one leaves room for the extra pixel the grid adds; the side is at least 1.
int EmoticonCellSide(const LayoutMetrics &metrics, QSize screen, int codeCount)
{
    // Ceiling division: 21 codes need 5 rows.
    const int rows = (codeCount + kEmoticonColumns - 1) / kEmoticonColumns;
    const int height = screen.height() - metrics.titleStripHeight - metrics.softKeyBarHeight - metrics.dialogRowHeight;
    return std::max(1, std::min((screen.width() - 1) / kEmoticonColumns, (height - 1) / std::max(rows, 1)));
}

}  // namespace

int PickerDialog::Run(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                      PickerMode mode, QString *picked)
{
    // A null target fails before any dialog is built.
    if (!picked)
        return -1;
    PickerDialog dialog(owner, context, texts, boxes, mode, picked);
    return dialog.exec();
}

PickerDialog::PickerDialog(QWidget *owner, const RenderContext &context, QuickTextList &texts,
                           MessageBoxHost &boxes, PickerMode mode, QString *picked)
    : FullScreenDialog(owner), m_context(context), m_texts(texts), m_boxes(boxes), m_mode(mode), m_picked(picked)
{
    // When setup fails, m_ready stays false and exec answers -1 without showing the dialog.
    m_ready = SetUpDialog(MENU_TEXT_CHOOSER, false);
    SetTitle(LoadResourceString(mode == PickerMode::Emoticons ? IDS_SELECT_EMOTICON : IDS_SELECT_TEXT));
    if (SoftKeyBar *bar = Bar()) {
        // This runs each time the menu pops up, so the greying follows CanChange at that moment.
        bar->SetBeforePopup([this](SoftKeyBar &b) {
            const bool changeable = m_mode == PickerMode::Texts && m_texts.CanChange();
            b.SetItemEnabled(IDM_NEW_TEXT, changeable);
            b.SetItemEnabled(IDM_REMOVE_TEXT, changeable);
        });
    }

    m_list = new QListWidget(Content());
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setProperty(kControlIdProperty, IDC_PICKER_LIST);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Below the last row the list shows the theme's background, as the rows do.
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, ToQColor(context.Theme().backColor));
    palette.setColor(QPalette::Window, ToQColor(context.Theme().backColor));
    palette.setColor(QPalette::WindowText, ToQColor(context.Theme().textColor));
    m_list->setPalette(palette);
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The fixed-size grid is centred, the code line sits under it, and the stretch keeps both at
    // the top. The content area takes the same palette so the space around the grid shows the
    // theme.
    if (mode == PickerMode::Emoticons) {
        SetUpEmoticonGrid(palette);
        layout->addWidget(m_list, 0, Qt::AlignHCenter);
        layout->addWidget(m_code);
        layout->addStretch(1);
        Content()->setAutoFillBackground(true);
        Content()->setPalette(palette);
    } else {
        m_list->setItemDelegate(new PickerRowDelegate(context, m_list));
        layout->addWidget(m_list);
    }
    // The dialog list behaviour: the theme behind the rows, a pen drag scrolls, and
    // Enter or a double tap reach the dialog as Enter, which picks the row as "Done".
    ListFilter::Install(*m_list, ListFilter::Variant::DialogList,
                        [&context] { return ToQColor(context.Theme().backColor); });
    // Filling comes last, after the delegate and the grid geometry are in place.
    Fill();
}

void PickerDialog::SetUpEmoticonGrid(const QPalette &palette)
{
    // Arrows move in both directions; the cells wrap into rows and never scroll.
    const int side = EmoticonCellSide(Metrics(), size(), int(EmoticonPickerCodes().size()));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setMovement(QListView::Static);
    // Static movement and the Fixed resize mode keep the cells where the wrapping first placed
    // them.
    m_list->setResizeMode(QListView::Fixed);
    m_list->setSpacing(0);
    m_list->setGridSize(QSize(side, side));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new PickerCellDelegate(m_context, side, m_list));
    const int rows = (int(EmoticonPickerCodes().size()) + kEmoticonColumns - 1) / kEmoticonColumns;
    // One pixel more than the cells: the view wraps a row that reaches its last column.
    m_list->setFixedSize(side * kEmoticonColumns + 1, side * rows + 1);

    m_code = new QLabel(Content());
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setFixedHeight(Metrics().dialogRowHeight);
    m_code->setFont(DescribeFont(Metrics().titleFontHeight, true, false));
    m_code->setPalette(palette);
    // When the list is cleared, the current row becomes -1 and the code line goes blank.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const QStringList codes = EmoticonPickerCodes();
        m_code->setText(row >= 0 && row < codes.size() ? codes.at(row) : QString());
    });
}

int PickerDialog::exec()
{
    if (!m_ready || !m_picked)
        return -1;
    // Only text mode takes the notice, so an emoticon picker leaves it for the next text picker.
    if (m_mode == PickerMode::Texts && m_texts.TakeUnreadableNotice())
        m_boxes.Show(parentWidget(), kQuickTextsUnreadable, QString(), MB_ICONWARNING);
    return FullScreenDialog::exec();
}

// IDCANCEL tells closing the window apart from the menu's "Cancel", which the base handles.
void PickerDialog::reject() { done(IDCANCEL); }

void PickerDialog::keyPressEvent(QKeyEvent *event)
{
    // Both Return and keypad Enter are taken here and never reach the base handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(IDM_EXIT_DONE);
        return;
    }
    FullScreenDialog::keyPressEvent(event);
}

QStringList PickerDialog::Entries() const
{
    return m_mode == PickerMode::Emoticons ? EmoticonPickerCodes() : m_texts.Texts();
}

void PickerDialog::Fill()
{
    m_list->clear();
    const QStringList entries = Entries();
    m_list->addItems(entries);
    m_list->setFocus();
    // The placeholder row is left unselected, and it has no entry behind it.
    if (entries.isEmpty())
        ShowNoTextRow();
    else
        SelectRow(0);
}

void PickerDialog::ShowNoTextRow()
{
    m_list->clear();
    m_list->addItem(LoadResourceString(IDS_NO_TEXT));
}

void PickerDialog::SelectRow(int row)
{
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(row));
}

void PickerDialog::OnCommand(int id)
{
    switch (id) {
    case IDM_EXIT_DONE: {
        const QStringList entries = Entries();
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        // The selected row is used, not the current one, so a current but unselected row picks
        // nothing.
        const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
        if (m_picked)
            *m_picked = row >= 0 && row < entries.size() ? entries[row] : QString();
        done(IDM_EXIT_DONE);
        return;
    }
    case IDM_NEW_TEXT:
        // This is the same check the menu uses for greying, so the command does nothing when the
        // texts cannot change.
        if (m_mode == PickerMode::Texts && m_texts.CanChange())
            NewText();
        return;
    case IDM_REMOVE_TEXT:
        if (m_mode == PickerMode::Texts && m_texts.CanChange())
            RemoveText();
        return;
    default:
        FullScreenDialog::OnCommand(id);
        return;
    }
}

void PickerDialog::NewText()
{
    QString text;
    // Cancelling or entering nothing only gives the focus back to the list.
    if (TextEntryDialog::Run(this, IDS_NEW_TEXT_OPTION, IDS_ENTER_TEXT, &text) != IDM_EXIT_DONE || text.isEmpty()) {
        m_list->setFocus();
        return;
    }
    // The value is read before the insert, because the placeholder row must be cleared before the
    // new row goes in.
    const bool wasEmpty = m_texts.Texts().isEmpty();
    const int index = m_texts.InsertSorted(text);
    // A negative index means nothing was inserted, so the list is left alone and nothing is saved.
    if (index < 0)
        return;
    if (wasEmpty)
        m_list->clear();  // the "No Text Available." row
    // The row is inserted at the index the text list reports, keeping list rows and texts aligned.
    m_list->insertItem(index, m_texts.Texts().at(index));
    SelectRow(index);
    // A failed save only shows a box; the new text stays in the list and in memory.
    Save();
    m_list->setFocus();
}

void PickerDialog::RemoveText()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    // The placeholder row (row 0 with no texts) has no text behind it, so removing it does
    // nothing.
    if (row < 0 || row >= m_texts.Texts().size())
        return;
    // takeItem only detaches the item, so it is deleted here.
    delete m_list->takeItem(row);
    m_texts.RemoveAt(row);
    Save();
    if (m_texts.Texts().isEmpty()) {
        ShowNoTextRow();
    } else {
        // After a removal the selection goes back to the first row, not to a neighbour.
        SelectRow(0);
    }
    m_list->setFocus();
}

void PickerDialog::Save()
{
    // The box is shown over the picker itself, not over its owner.
    if (!m_texts.SaveQuickTexts())
        m_boxes.Show(this, kQuickTextsNotSaved, QString(), MB_ICONWARNING);
}

}  // namespace zv
