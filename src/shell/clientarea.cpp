/*
 * Paints the client area for each screen state: the loading picture with its two-frame indicator,
 * the conversation header, the single message, or the new message's header. Main and the e-mail
 * chooser paint nothing, because their child windows cover the area. Resizes after the first are
 * passed on as resized(), and taps below the single message's header are passed on as
 * associatedItemsRequested(). EarlyFoldersLoaded switches the indicator to its second frame.
 */
#include "shell/clientarea.h"

#include "model/modeltables.h"
#include "render/colorshade.h"
#include "layout/layoutmetrics.h"
#include "render/rendercontext.h"
#include "render/screenpainters.h"
#include "resources/bitmaps.h"
#include "settings/settings.h"
#include "shell/screens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace zv {
namespace {

const QColor kLoadingBackground(222, 222, 222);
// The load indicator bitmap holds two frames side by side: Inbox and Outbox still
// loading, then the rest. It sits centred, its top this far above the area's bottom.
const QSize kIndicatorFrame(66, 14);
const int kIndicatorRise = 20;

}  // namespace

ClientArea::ClientArea(const Screens &screens, ModelTables &model, const RenderContext &drawing,
                       const Settings &settings, const ContactTable &contacts, const LayoutMetrics &metrics,
                       std::function<const mapi::MapiEnvironment *()> store, QWidget *parent)
    : QWidget(parent),
      m_screens(screens),
      m_model(model),
      m_drawing(drawing),
      m_settings(settings),
      m_contacts(contacts),
      m_metrics(metrics),
      m_store(std::move(store))
{
    setObjectName(QStringLiteral("client"));
}

void ClientArea::EarlyFoldersLoaded()
{
    m_earlyFoldersLoading = false;
    // repaint paints at once instead of scheduling a paint, so the new indicator frame is on
    // screen before this returns.
    repaint();
}

void ClientArea::resizeEvent(QResizeEvent *event)
{
    if (!m_firstResizeSeen)
        m_firstResizeSeen = true;  // made during creation: nothing to lay out yet
    else
        emit resized();
    QWidget::resizeEvent(event);
}

void ClientArea::mousePressEvent(QMouseEvent *event)
{
    // Only the single message takes taps, and only below its header, so a tap on the header itself
    // asks for nothing.
    if (m_screens.State() == ScreenState::MessageView && event->position().y() > m_metrics.messageViewHeaderHeight)
        emit associatedItemsRequested();
    QWidget::mousePressEvent(event);
}

void ClientArea::PaintLoading(QPainter &painter)
{
    // Drawn off-screen first so the picture and indicator appear in one piece.
    const QSize client = size();
    QPixmap buffer(client);
    buffer.fill(kLoadingBackground);
    QPainter p(&buffer);
    const int pictureSize = m_metrics.loadingPictureSize;
    // Bitmap 114 is the 250-pixel picture, 113 the 125-pixel one.
    const QPixmap picture = LoadTransparentBitmap(pictureSize == 250 ? IDB_LOADING_LARGE : IDB_LOADING);
    // For example, a 250-pixel picture in a 480 x 640 area has its top-left corner at (240 - 125,
    // 320 - 125) = (115, 195).
    if (!picture.isNull())
        p.drawPixmap(client.width() / 2 - pictureSize / 2, client.height() / 2 - pictureSize / 2, picture);
    const QPixmap indicator = LoadTransparentBitmap(IDB_LOAD_INDICATOR);
    // The source rectangle takes frame 0 at x 0 while the early folders load, then the frame at x
    // 66. In a 240 x 320 area the indicator is drawn at x 120 - 33 = 87 and y 300, so its 14 rows
    // end 6 pixels above the bottom.
    if (!indicator.isNull())
        p.drawPixmap(QPoint(client.width() / 2 - kIndicatorFrame.width() / 2, client.height() - kIndicatorRise),
                     indicator, QRect(QPoint(m_earlyFoldersLoading ? 0 : kIndicatorFrame.width(), 0), kIndicatorFrame));
    p.end();
    painter.drawPixmap(0, 0, buffer);
}

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    const ColorTheme &theme = m_settings.theme;
    // The check runs on every paint, so any paint on another screen clears the cache, not only the
    // switch away from the message.
    if (m_screens.State() != ScreenState::MessageView)
        m_deliveredTimes.Forget();  // read again on the next visit
    switch (m_screens.State()) {
    case ScreenState::Loading:
        PaintLoading(painter);
        break;
    case ScreenState::ConversationView: {
        painter.fillRect(area, ToQColor(theme.backColor));
        // The lock is taken after the background fill and is held only while the conversation
        // record is painted.
        ModelLock guard(m_model.lock);
        PaintConversationScreen(painter, m_drawing, area, m_model.CurrentConversationRecord());
        break;
    }
    case ScreenState::MessageView: {
        painter.fillRect(area, ToQColor(theme.altBackColor));
        // The delivery time is read before the lock in this scope is taken, and the store may be
        // null.
        const SystemTime delivered = m_deliveredTimes.ForSelected(m_model, m_screens.SelectedMessage(), m_store());
        ModelLock guard(m_model.lock);
        const Conversation *conversation = m_model.CurrentConversationRecord();
        const int selected = m_screens.SelectedMessage();
        QString notSent;
        // A send-failure reason is looked up only for an outgoing message at a valid index, using
        // the bytes of its message id; in every other case notSent stays empty.
        if (conversation && conversation->messages.Valid(selected) &&
            conversation->messages.At(selected).kind == MESSAGE_OUTGOING)
            notSent = m_model.sendFailures.Reason(
                m_model.messageIds.Get(conversation->messages.At(selected).idIndex).bytes);
        PaintMessageView(painter, m_drawing, area, conversation, selected, notSent, delivered);
        break;
    }
    case ScreenState::NewMessage: {
        painter.fillRect(area, ToQColor(theme.backColor));
        const NewMessageRecipient &recipient = m_screens.Recipient();
        PaintNewMessageHeader(painter, m_drawing, area, m_contacts, recipient.contactId, recipient.fieldType,
                              recipient.typedNumber);
        break;
    }
    // Child windows cover these screens, so not even the background is painted here.
    case ScreenState::Main:
    case ScreenState::MailChooser:
        break;
    }
}

}  // namespace zv
