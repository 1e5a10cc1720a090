/*
 * A bar of two soft-key labels that turns F1, F2 and left mouse clicks into Command signals
 * carrying menu ids. The left key sends its id when that id is non-zero. The right key sends its
 * own id; when it has none but the menu has popup items, it opens a QMenu built from them. The
 * popup's actions are kept by id so that SetItemEnabled and IsItemEnabled can reach them. The
 * hooks m_beforePopup and m_runPopup, when set, run before the popup opens and take over showing
 * it.
 */
#include "render/softkeybar.h"

#include "render/programfonts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace zv {

SoftKeyBar::SoftKeyBar(const MenuResource &menu, const LayoutMetrics &metrics, QWidget *parent)
    : QWidget(parent), m_menuId(menu.id), m_leftId(menu.left.id), m_rightId(menu.right.id)
{
    const int height = metrics.softKeyBarHeight;
    setFixedHeight(height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);

    QFont labels = font();
    // The label font is half the bar height, never under 10 pixels; for example, a 26-pixel bar
    // gives 13.
    labels.setPixelSize(std::max(10, height / 2));
    labels.setBold(true);
    setFont(labels);
    m_left = new QLabel(QString::fromUtf8(menu.left.text ? menu.left.text : ""), this);
    m_right = new QLabel(this);
    m_right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_left, 1);
    layout->addWidget(m_right, 1);

    // A right id takes precedence over a popup; with neither, the right label stays empty and
    // PressRight does nothing.
    if (m_rightId != 0) {
        m_right->setText(QString::fromUtf8(menu.right.text));
    } else if (!menu.popup.isEmpty()) {
        m_right->setText(QStringLiteral("Menu"));
        m_popup = new QMenu(this);
        // The popup is a window of its own and does not inherit the bar's font: it takes
        // the program face at the labels' size, which follows the screen class.
        m_menuFontHeight = metrics.softKeyMenuFontHeight;
        m_popup->setFont(DescribeFont(m_menuFontHeight, false, false));
        for (const MenuItem &item : menu.popup) {
            // An item id of 0 marks a separator; it gets no action and no entry in m_actions.
            if (item.id == 0) {
                m_popup->addSeparator();
                continue;
            }
            QAction *action = m_popup->addAction(QString::fromUtf8(item.text));
            const int id = item.id;
            // The id is captured by value, so each action emits its own menu id.
            connect(action, &QAction::triggered, this, [this, id] { emit Command(id); });
            m_actions.insert(id, action);
        }
    }
}

void SoftKeyBar::PressLeft()
{
    if (m_leftId != 0)
        emit Command(m_leftId);
}

void SoftKeyBar::PressRight()
{
    if (m_rightId != 0) {
        emit Command(m_rightId);
        return;
    }
    if (!m_popup)
        return;
    // The hook runs before the first selectable item is looked for, so items it enables, disables
    // or hides are already taken into account.
    if (m_beforePopup)
        m_beforePopup(*this);
    // A keypad user needs a starting point: the first item that can be chosen is lit.
    QAction *first = nullptr;
    for (QAction *action : m_popup->actions()) {
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
            first = action;
            break;
        }
    }
    if (m_runPopup) {
        // With m_runPopup set, neither the font fitting nor the positioning below runs; the hook
        // gets the menu with its first item already active.
        m_popup->setActiveAction(first);
        m_runPopup(*m_popup);
        return;
    }
    // The font is fitted before sizeHint is read, so the position uses the popup's final size.
    FitPopupAboveBar();
    const QSize size = m_popup->sizeHint();
    const QPoint topRight = mapToGlobal(QPoint(width(), 0));
    const int windowTop = window()->mapToGlobal(QPoint(0, 0)).y();
    // The popup's right edge lines up with the bar's right edge and its bottom with the bar's top,
    // but its top never goes above the window's top.
    m_popup->popup(QPoint(topRight.x() - size.width(), std::max(windowTop, topRight.y() - size.height())));
    m_popup->setActiveAction(first);
}

void SoftKeyBar::FitPopupAboveBar()
{
    // The popup opens above the bar so that the labels stay in sight; on a short screen
    // its items get a smaller font rather than cover the bar (11 pixels at the least).
    const int room = mapTo(window(), QPoint(0, 0)).y();
    // Steps down one pixel at a time from the menu font height; if no size fits, the font stays at
    // kSmallestFittedFontHeight.
    for (int height = m_menuFontHeight; height >= kSmallestFittedFontHeight; --height) {
        m_popup->setFont(DescribeFont(height, false, false));
        if (m_popup->sizeHint().height() <= room)
            return;
    }
}

bool SoftKeyBar::PressSoftKey(SoftKeyBar *bar, int key)
{
    // F1 and F2 answer true even when there is no bar, so the key counts as handled; every other
    // key answers false.
    if (key != Qt::Key_F1 && key != Qt::Key_F2)
        return false;
    if (bar && key == Qt::Key_F1)
        bar->PressLeft();
    else if (bar)
        bar->PressRight();
    return true;
}

void SoftKeyBar::SetItemEnabled(int id, bool enabled)
{
    if (QAction *action = m_actions.value(id))
        action->setEnabled(enabled);
}

bool SoftKeyBar::IsItemEnabled(int id) const
{
    const QAction *action = m_actions.value(id);
    return action && action->isEnabled();
}

QString SoftKeyBar::LeftText() const { return m_left->text(); }

QString SoftKeyBar::RightText() const { return m_right->text(); }

void SoftKeyBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click on the left half presses the left key; a click exactly at the middle counts as the
    // right key.
    if (event->position().x() < width() / 2.0)
        PressLeft();
    else
        PressRight();
}

}  // namespace zv
