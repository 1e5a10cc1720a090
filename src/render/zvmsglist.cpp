/*
 * Shows one conversation of the model as a vertical list of items of differing heights, with a
 * scroll bar, key and mouse selection. Each message keeps its measured height in cachedHeight,
 * where -1 means not measured; every walk over the items (FirstDrawnItem, HitTest, paintEvent, the
 * scroll steps) sums these heights. Scrolling lives in two fields moved together: m_top, the first
 * item, and m_position, the pixel sum of the items above it; the bar only mirrors m_position
 * within 0..m_maximum, and m_maximum is set only by PrepareMessageList. Selection changes and
 * reaching either end of the list are announced by signals.
 */
#include "render/zvmsglist.h"

#include "platform/core/faultplan.h"
#include "platform/ui/messagebox.h"
#include "render/messageitem.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "render/colorshade.h"
#include "resources/controlids.h"
#include "resources/stringtable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <new>

namespace zv {

ZVMsgList::ZVMsgList(ModelTables &model, const RenderContext &context, QWidget *parent)
    : QWidget(parent), m_model(model), m_context(context)
{
    setObjectName(QStringLiteral("ZVMsgList"));
    setProperty(kControlIdProperty, IDC_MESSAGE_VIEW);
    setWindowTitle(LoadResourceString(IDS_APP_TITLE));
    // Painting covers every pixel from one off-screen bitmap: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // The bar sits at the right edge (placed in resizeEvent), and ItemWidth leaves its width out
    // of every item.
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setRange(0, 0);
    m_bar->setFocusPolicy(Qt::NoFocus);
    connect(m_bar, &QScrollBar::actionTriggered, this, &ZVMsgList::OnScrollAction);
    // A value change this class did not make, such as a slider drag, is undone by putting the bar
    // back at m_position, so the list moves only through the step actions.
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int) {
        if (!m_syncing)
            SyncScrollBar();
    });
    hide();
}

ZVMsgList *ZVMsgList::Create(QWidget &mainWindow, ModelTables &model, const RenderContext &context,
                             MessageBoxHost *boxes, FaultPlan *faults)
{
    ZVMsgList *list = nullptr;
    // A fault plan answering below zero here takes the same path as running out of memory: no list
    // and an error box.
    if (!faults || faults->Check("ZVMsgList.Create") >= 0) {
        try {
            list = new ZVMsgList(model, context, &mainWindow);
        } catch (const std::bad_alloc &) {
            list = nullptr;
        }
    }
    if (!list) {
        if (boxes)
            boxes->Show(mainWindow.window(), QStringLiteral("Error: Variable Message List Creation Error."), QString(),
                        MB_ICONWARNING);
        return nullptr;
    }
    list->setGeometry(mainWindow.contentsRect());
    return list;
}

bool ZVMsgList::HasConversation() const
{
    ModelLock lock(m_model.lock);
    return m_current >= 0 && m_current < m_model.conversations.Count();
}

int ZVMsgList::MessageCount() const
{
    ModelLock lock(m_model.lock);
    if (m_current < 0 || m_current >= m_model.conversations.Count())
        return 0;
    return m_model.conversations.At(m_current).messages.Count();
}

int ZVMsgList::ItemWidth() const
{
    return width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void ZVMsgList::SetCurrentConversation(int index)
{
    m_current = index;
    m_top = 0;
    m_position = 0;
    SyncScrollBar();
    update();
}

void ZVMsgList::SetSelectedMessage(int index)
{
    m_selected = index;
    update();
}

int ZVMsgList::MeasureMessage(int i)
{
    ModelLock lock(m_model.lock);
    // HasConversation takes the model lock again while this call holds it, so the lock must let
    // one thread take it more than once.
    if (!HasConversation())
        return 0;
    Conversation &conversation = m_model.conversations.At(m_current);
    if (!conversation.messages.Valid(i))
        return 0;
    RenderDevice device(m_context, m_context.messageFont);
    const int height = MeasureMessageItem(device, conversation.messages.At(i),
                                          {conversation.contactId, conversation.firstName}, ItemWidth());
    conversation.messages.At(i).cachedHeight = height;
    return height;
}

void ZVMsgList::MeasureConversation()
{
    ModelLock lock(m_model.lock);
    if (!HasConversation())
        return;
    Conversation &conversation = m_model.conversations.At(m_current);
    // The first message's cache stands for the whole conversation: once it is set nothing is
    // measured here, and MessageItemHeight measures any message still at -1 on its own.
    if (conversation.messages.Count() > 0 && conversation.messages.At(0).cachedHeight != -1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RenderDevice device(m_context, m_context.messageFont);
    const MessageItemOwner owner{conversation.contactId, conversation.firstName};
    const int itemWidth = ItemWidth();
    // All heights are computed with one device for the ItemWidth of this moment.
    for (TextMessage &message : conversation.messages)
        message.cachedHeight = MeasureMessageItem(device, message, owner, itemWidth);
    QApplication::restoreOverrideCursor();
}

int ZVMsgList::MessageItemHeight(int i)
{
    {
        ModelLock lock(m_model.lock);
        if (!HasConversation() || !m_model.conversations.At(m_current).messages.Valid(i))
            return 0;
        const int cached = m_model.conversations.At(m_current).messages.At(i).cachedHeight;
        if (cached != -1)
            return cached;
    }
    MeasureConversation();
    ModelLock lock(m_model.lock);
    const int cached = m_model.conversations.At(m_current).messages.At(i).cachedHeight;
    // Still -1 only when MeasureConversation skipped because message 0 was already cached; then
    // just this message is measured.
    return cached != -1 ? cached : MeasureMessage(i);
}

int ZVMsgList::HeightFrom(int first)
{
    const int count = MessageCount();
    int sum = 0;
    for (int i = std::max(first, 0); i < count; ++i)
        sum += MessageItemHeight(i);
    return sum;
}

ZVMsgList::FirstDrawn ZVMsgList::FirstDrawnItem()
{
    // Normally the top item is drawn at y 0. When the items from it to the newest fill
    // less than the control (near the end, or after ScrollToItem of a late message), the
    // newest message's bottom goes to the bottom edge and older messages fill the space
    // above, the first of them cut at the top; a conversation shorter than the control
    // stays at the top.
    FirstDrawn first{m_top, 0};
    if (m_top <= 0)
        return first;
    const int rest = HeightFrom(m_top);
    if (rest >= height())
        return first;
    // With a control 300 high and the items from m_top summing 120, y starts at 180; two items of
    // 100 above then put index m_top-2 at y -20, cut at the top.
    first.y = height() - rest;
    while (first.y > 0 && first.index > 0) {
        --first.index;
        first.y -= MessageItemHeight(first.index);
    }
    if (first.index == 0 && first.y > 0)
        first.y = 0;  // everything fits: from the top, as a short conversation is shown
    return first;
}

void ZVMsgList::PrepareMessageList()
{
    MeasureConversation();
    const int count = MessageCount();
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += MessageItemHeight(i);
    // The last position shows the newest message's bottom at the control's bottom edge.
    m_maximum = std::max(0, total - height());
    // Items 1000 high in a 300-high control give m_maximum 700; the view itself goes back to the
    // first item.
    m_position = 0;
    m_top = 0;
    SyncScrollBar();
}

void ZVMsgList::ScrollToItem(int k)
{
    int position = 0;
    for (int i = 0; i < k; ++i)
        position += MessageItemHeight(i);
    // The sum of the heights above k, kept in step with m_top; it may exceed m_maximum, which only
    // the bar clamps.
    m_position = position;
    m_top = k;
    SyncScrollBar();
    repaint();
}

void ZVMsgList::ScrollToLastItem()
{
    const int last = MessageCount() - 1;
    if (last < 0 || m_selected != last)
        return;
    // ItemFullyVisible(last, t) holds exactly when t == last or the items t..last fit in
    // the control, so walking up from the last item finds the smallest such t in one pass.
    int top = last;
    int sum = MessageItemHeight(last);
    // With a control 300 high and last items of 120, 100 and 90, the sums 120 and 220 fit and 310
    // does not, so the second-to-last item becomes the top.
    while (top > 0 && sum + MessageItemHeight(top - 1) <= height()) {
        sum += MessageItemHeight(top - 1);
        --top;
    }
    ScrollToItem(top);
}

bool ZVMsgList::ItemFullyVisible(int target, int top)
{
    // -2 stands for the current top item; a top of -1 answers false.
    if (top == -2)
        top = m_top;
    if (!HasConversation() || top == -1)
        return false;
    // The top item counts as whole even when taller than the control, so scrolling toward a
    // selection always stops.
    if (target == top)
        return true;
    if (target < top)
        return false;
    const int count = MessageCount();
    const int bottom = height();
    int sum = 0;
    for (int i = top; i < count; ++i) {
        // Once the items before the target already run past the bottom edge, the target cannot be
        // whole.
        if (sum > bottom)
            return false;
        sum += MessageItemHeight(i);
        if (i == target)
            return sum <= bottom;
    }
    return false;
}

void ZVMsgList::ScrollLineUp()
{
    if (m_top <= 0)
        return;
    // m_position drops by the height of the item coming into view, staying the sum of heights
    // above m_top.
    m_position -= MessageItemHeight(m_top - 1);
    --m_top;
    SyncScrollBar();
    repaint();
}

bool ZVMsgList::ScrollLineDown(bool repaintNow)
{
    // Nothing moves once the items from the top item to the newest fit in the control:
    // scrolling on would only open an empty band under the newest message.
    if (m_top >= MessageCount() - 1 || HeightFrom(m_top) <= height())
        return false;
    m_position += MessageItemHeight(m_top);
    ++m_top;
    SyncScrollBar();
    if (repaintNow)
        repaint();
    return true;
}

void ZVMsgList::VerticalScroll(int code)
{
    // Codes 0 and 1 are single steps, 2 and 3 page steps as OnScrollAction maps them; a page step
    // moves one item like a line step.
    if (code == 0 || code == 2)
        ScrollLineUp();
    else if (code == 1 || code == 3)
        ScrollLineDown();
}

void ZVMsgList::OnScrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: VerticalScroll(0); break;
    case QAbstractSlider::SliderSingleStepAdd: VerticalScroll(1); break;
    case QAbstractSlider::SliderPageStepSub: VerticalScroll(2); break;
    case QAbstractSlider::SliderPageStepAdd: VerticalScroll(3); break;
    // Other actions, a slider drag among them, move nothing, and the bar is put back below.
    default: break;
    }
    // The slider applies its own idea of the new position after this; make it ours.
    m_syncing = true;
    m_bar->setSliderPosition(std::clamp(m_position, 0, m_maximum));
    m_syncing = false;
}

void ZVMsgList::SyncScrollBar()
{
    // m_syncing keeps the valueChanged handler from calling this again while the bar is being set.
    m_syncing = true;
    m_bar->setRange(0, m_maximum);
    m_bar->setValue(std::clamp(m_position, 0, m_maximum));
    m_syncing = false;
}

void ZVMsgList::SelectAndNotify(int index)
{
    m_selected = index;
    emit selectedMessageChanged(index);
}

void ZVMsgList::OpenSelectedMessage()
{
    if (!HasConversation() || m_selected == -1)
        return;
    emit openMessageRequested();
}

bool ZVMsgList::HitTest(QPoint point)
{
    if (m_top == -1 || !HasConversation())
        return false;
    const int count = MessageCount();
    const int right = ItemWidth();
    // Items are walked from the same first item and offset paintEvent uses, so a click hits the
    // item drawn under it; x at or past ItemWidth lies on the scroll bar and hits nothing.
    const FirstDrawn first = FirstDrawnItem();
    int itemTop = first.y;
    for (int i = first.index; i < count && itemTop <= height(); ++i) {
        const int itemHeight = MessageItemHeight(i);
        if (point.x() >= 0 && point.x() < right && point.y() >= itemTop && point.y() < itemTop + itemHeight) {
            SelectAndNotify(i);
            repaint();
            return true;
        }
        itemTop += itemHeight;
    }
    return false;
}

void ZVMsgList::keyPressEvent(QKeyEvent *event)
{
    const int count = MessageCount();
    const int last = count - 1;
    switch (event->key()) {
    // Up from the first message and Down from the last emit replyFocusRequested; with nothing
    // selected Up does nothing.
    case Qt::Key_Up:
        if (m_selected > 0) {
            SelectAndNotify(m_selected - 1);
            while (!ItemFullyVisible(m_selected) && m_top > 0) {
                m_position -= MessageItemHeight(m_top - 1);
                --m_top;
            }
            SyncScrollBar();
            repaint();
        } else if (m_selected == 0) {
            emit replyFocusRequested();
        }
        return;
    case Qt::Key_Down:
        // With nothing selected, Down selects the first message and jumps back to the top.
        if (m_selected == -1) {
            if (count == 0)
                return;  // nothing to select
            SelectAndNotify(0);
            m_position = 0;
            m_top = 0;
            SyncScrollBar();
            repaint();
        } else if (m_selected < last) {
            SelectAndNotify(m_selected + 1);
            while (!ItemFullyVisible(m_selected)) {
                // ScrollLineDown answers false once the remaining items fit, which ends the loop
                // even when the selection is still cut.
                if (!ScrollLineDown(false))
                    break;
            }
            repaint();
        } else {
            emit replyFocusRequested();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        emit replyFocusRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenSelectedMessage();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZVMsgList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    HitTest(event->position().toPoint());
}

void ZVMsgList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Opens only when the point lies on an item, which HitTest selects first; elsewhere the event
    // goes to QWidget.
    if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint())) {
        OpenSelectedMessage();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ZVMsgList::resizeEvent(QResizeEvent *event)
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bar is as wide as the style's scroll bar extent, the same amount ItemWidth takes off.
    m_bar->setGeometry(width() - barWidth, 0, barWidth, height());
    QWidget::resizeEvent(event);
}

void ZVMsgList::paintEvent(QPaintEvent *)
{
    const ColorTheme &theme = m_context.Theme();
    QPixmap bitmap(size());
    // The fill shows as background below the last item and behind the error texts.
    bitmap.fill(ToQColor(theme.altBackColor));
    QPainter painter(&bitmap);
    painter.setFont(m_context.messageFont);
    const auto errorText = [&](const QString &text) {
        painter.setPen(ToQColor(theme.textColor));
        painter.drawText(QPoint(10, 10 + painter.fontMetrics().ascent()), text);
    };
    if (m_top == -1) {
        errorText(QStringLiteral("Error: Msg not Selected"));
    } else if (!HasConversation()) {
        errorText(LoadResourceString(IDS_NO_PERSON));
    } else {
        const FirstDrawn first = FirstDrawnItem();
        ModelLock lock(m_model.lock);
        const Conversation &conversation = m_model.conversations.At(m_current);
        const MessageItemOwner owner{conversation.contactId, conversation.firstName};
        const int itemWidth = ItemWidth();
        int y = first.y;
        for (int i = first.index; i < conversation.messages.Count(); ++i) {
            y += DrawMessageItem(painter, m_context, conversation.messages.At(i), owner, y, itemWidth,
                                 i == m_selected);
            // DrawMessageItem answers the height it used; drawing stops once the next item would
            // start below the bottom edge.
            if (y > height())
                break;
        }
    }
    painter.end();
    QPainter screen(this);
    screen.drawPixmap(0, 0, bitmap);
}

}  // namespace zv
