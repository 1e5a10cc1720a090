/*
 * Runs the full-screen Options dialog. The constructor builds the row table from the settings,
 * puts an OptionList over it with the dialog itself as the text editor, and lays the list out
 * below a painted header. Keys and taps change only the table. On Done the applier copies the
 * changed rows into the settings; a reject ends with IDCANCEL and applies nothing.
 */
#include "options/optionsdialog.h"

#include "dialogs/textentrydialog.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "options/optionlist.h"
#include "render/rendercontext.h"
#include "resources/bitmaps.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "options/optionrowsapplier.h"

#include <QEvent>
#include <QPainter>

namespace zv {
namespace {

inline constexpr int IDC_OPTION_LIST = 1010;
inline constexpr int kTitleStringId = IDS_OPTIONS_TITLE;
inline constexpr int kSignatureTitleId = IDS_NEW_SIGNATURE;
inline constexpr int kSignatureLabelId = IDS_ENTER_SIGNATURE;

// The Options icons at the metrics' size: bitmap 117 holds them at 23 pixels, 116 at 12.
QList<QPixmap> OptionIcons(const LayoutMetrics &metrics)
{
    const int side = metrics.optionIconSize;
    return LoadIconStrip(side == 23 ? IDB_OPTION_ICONS_LARGE : IDB_OPTION_ICONS, QSize(side, side));
}

}  // namespace

// m_rows is filled before the list is made, because the list keeps a reference to it and
// ReloadRows builds one item per row; LayoutList needs the list to exist.
OptionsDialog::OptionsDialog(QWidget *owner, OptionRowsApplier &applier, const RenderContext &context, Settings &settings,
                             OptionValues &values, int rememberedRow)
    : FullScreenDialog(owner), m_applier(applier), m_context(context), m_rememberedRow(rememberedRow)
{
    m_ready = SetUpDialog(MENU_DONE_CANCEL, false);
    SetTitle(LoadResourceString(kTitleStringId).left(128));
    m_headerPicture = LoadTransparentBitmap(IDB_OPTIONS_HEADER);
    BuildOptionRows(m_rows, settings, values, context.metrics);
    m_list = new OptionList(m_rows, context, OptionIcons(context.metrics), this, Content());
    m_list->setObjectName(QStringLiteral("optionList"));
    m_list->setProperty(kControlIdProperty, IDC_OPTION_LIST);
    m_list->ReloadRows();
    Content()->installEventFilter(this);
    LayoutList();
    m_list->setFocus();
}

int OptionsDialog::exec()
{
    // A dialog whose setup failed returns -1 without being shown.
    if (!m_ready)
        return -1;
    return FullScreenDialog::exec();
}

void OptionsDialog::reject() { done(IDCANCEL); }

void OptionsDialog::OnCommand(int id)
{
    // Only Done applies. The applier runs before the base class handles the command, while the
    // dialog is still there to own the applier's message boxes.
    if (id == IDM_EXIT_DONE)
        m_applier.Apply(m_rows, this);
    FullScreenDialog::OnCommand(id);
}

bool OptionsDialog::EditOptionText(QString *text)
{
    // The entry dialog edits a copy, so the row's text changes only when the entry ends with Done.
    QString value = *text;
    if (TextEntryDialog::Run(this, kSignatureTitleId, kSignatureLabelId, &value) != IDM_EXIT_DONE)
        return false;
    *text = value;
    return true;
}

void OptionsDialog::LayoutList()
{
    const QSize client = Content()->size();
    const int headerHeight = m_context.metrics.optionsHeaderHeight;
    m_list->setGeometry(0, headerHeight, client.width(), std::max(0, client.height() - headerHeight));
    // The current item is scrolled to first and the remembered row last, so when both are valid
    // the remembered row decides where the list ends up.
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex());
    if (m_rememberedRow >= 0 && m_rememberedRow < m_list->model()->rowCount())
        m_list->scrollTo(m_list->model()->index(m_rememberedRow, 0));
    Content()->update();
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A resize relays the list out and still passes the event on; a paint of the content is drawn
    // here and consumed.
    if (watched == Content() && event->type() == QEvent::Resize)
        LayoutList();
    if (watched == Content() && event->type() == QEvent::Paint) {
        QPainter painter(Content());
        PaintHeader(painter);
        return true;
    }
    return FullScreenDialog::eventFilter(watched, event);
}

void OptionsDialog::PaintHeader(QPainter &painter)
{
    const ColorTheme &theme = m_context.Theme();
    const int width = Content()->width();
    const int headerHeight = m_context.metrics.optionsHeaderHeight;
    painter.fillRect(QRect(0, 0, width, headerHeight), ToQColor(theme.backColor));
    // The engraved separator sits 2 pixels above the header's bottom, and the list starts right at
    // the header height.
    DrawEngravedLine(painter, 0, width, headerHeight - 2, kSeparatorColor);
    if (!m_headerPicture.isNull())
        painter.drawPixmap(10, 9, m_headerPicture);
    painter.setFont(m_context.titleFont);
    painter.setPen(ToQColor(theme.textColor));
    const int lineHeight = QFontMetrics(m_context.titleFont).height();
    // The header shows this fixed text, not the resource string used for the dialog's title.
    painter.drawText(QRect(40, 10, std::max(0, width - 40), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Options"));
}

}  // namespace zv
