/*
 * Builds a frameless dialog from a title strip over a stretching content area; SetUpDialog then
 * sizes it to the owner's screen and appends a soft-key bar built from a menu resource. Bar
 * commands reach OnCommand. Key presses go first to the bar, and Escape then goes to OnBackKey or
 * cancels.
 */
#include "render/fullscreendialog.h"

#include "layout/layoutmetrics.h"
#include "platform/core/screenclass.h"
#include "platform/ui/messagebox.h"
#include "render/programfonts.h"
#include "resources/menuresources.h"
#include "render/softkeybar.h"
#include "render/titlestrip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

FullScreenDialog::FullScreenDialog(QWidget *screenOwner)
    : QDialog(screenOwner, Qt::Dialog | Qt::FramelessWindowHint), m_screenOwner(screenOwner)
{
    m_title = new TitleStrip(this);
    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    // Stretch 1 gives the content area all the height the title strip and the bar leave.
    layout->addWidget(m_content, 1);
}

bool FullScreenDialog::SetUpDialog(int menuId, bool passBack)
{
    const MenuResource *menu = FindMenuResource(menuId);
    if (!menu)
        return false;
    // Without an owner the default screen size is used and the dialog is not moved.
    const QSize screen = m_screenOwner ? m_screenOwner->size() : kDefaultScreenSize;
    m_metrics = LayoutMetrics::ForScreen(screen);
    const LayoutMetrics &metrics = m_metrics;
    setFixedSize(screen);
    if (m_screenOwner)
        move(m_screenOwner->mapToGlobal(QPoint(0, 0)));
    m_title->FitTo(metrics);
    m_bar = new SoftKeyBar(*menu, metrics, this);
    // Added after the content, so the bar sits at the bottom.
    layout()->addWidget(m_bar);
    connect(m_bar, &SoftKeyBar::Command, this, [this](int id) { OnCommand(id); });
    m_passBack = passBack;
    return true;
}

void FullScreenDialog::SetTitle(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

QString FullScreenDialog::Title() const { return m_title->text(); }

void FullScreenDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE || id == IDM_CANCEL || id == IDCANCEL)
        done(id);
}

void FullScreenDialog::OnBackKey() { done(IDM_CANCEL); }

void FullScreenDialog::keyPressEvent(QKeyEvent *event)
{
    // A key the bar consumes as a soft key never reaches the Escape handling below.
    if (SoftKeyBar::PressSoftKey(m_bar, event->key()))
        return;
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (m_passBack)
        OnBackKey();
    else
        done(IDM_CANCEL);
}

}  // namespace zv
