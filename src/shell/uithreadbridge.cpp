#include "shell/uithreadbridge.h"

#include "platform/notify/desktopnotifier.h"
#include "platform/notify/notificationtext.h"
#include "settings/settings.h"
#include "settings/systemintegration.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zv {

UiThreadBridge::UiThreadBridge(const Settings &settings, SystemIntegration &integration)
    : m_settings(settings), m_integration(integration)
{
}

void UiThreadBridge::SetWindow(MainWindow *window) { m_window = window; }

void UiThreadBridge::SetNotifier(DesktopNotifier *notifier) { m_notifier = notifier; }

void UiThreadBridge::OnUiThread(std::function<void()> work, bool wait)
{
    MainWindow *window = m_window;
    if (!window || QThread::currentThread() == window->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(window, std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void UiThreadBridge::FillConversationListLater()
{
    OnUiThread([this] {
        if (MainWindow *window = m_window)
            window->Parts().lists.FillConversationList();
    }, false);
}

void UiThreadBridge::ConversationListChanged() { FillConversationListLater(); }

void UiThreadBridge::WaitCursor(bool on)
{
    OnUiThread([on] { on ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor(); },
               false);
}

void UiThreadBridge::LoadProgress()
{
    // Posted, not waited for: the load holds the store, which the user-interface thread
    // may be waiting for. The fill queued before it is handled first.
    if (MainWindow *window = m_window)
        QCoreApplication::postEvent(window, new QEvent(static_cast<QEvent::Type>(MSG_LOAD_PROGRESS)));
}

void UiThreadBridge::ConversationsLoaded() { FillConversationListLater(); }

QWidget *UiThreadBridge::WarningOwner() const { return m_window; }

void UiThreadBridge::StoreMessageArrived()
{
    OnUiThread([this] {
        if (MainWindow *window = m_window)
            window->Parts().screens.NoteNewMessageArrived();
    }, false);
}

void UiThreadBridge::MessageReceived(const QString &name, const QString &number, const QString &body)
{
    OnUiThread([this, name, number, body] {
        MainWindow *window = m_window;
        if (!window || !m_notifier || m_settings.notify == 0 || window->isActiveWindow())
            return;
        const NotificationContent text = NotificationText(name, number, body);
        m_notifier->Show(text.summary, text.body, number);
    }, false);
}

void UiThreadBridge::ConversationsRefreshed(bool created)
{
    OnUiThread([this, created] {
        if (MainWindow *window = m_window)
            window->Parts().lists.RefreshAfterStoreChange(created);
    }, false);
}

void UiThreadBridge::SendFailed(const QByteArray &entry, const QString &name, const QString &number,
                                const QString &reason)
{
    OnUiThread([this, entry, name, number, reason] {
        MainWindow *window = m_window;
        if (!window)
            return;
        if (window->Parts().screens.State() == ScreenState::MessageView)
            window->Parts().client.update();  // its header may be this message's
        // One notice per text, whether or not the window is in front: nothing else on
        // the screens tells that a text did not go. A message that keeps failing, or
        // fails again for another reason, is not news again.
        if (!m_notifier || m_settings.notify == 0 || m_notSentNoticed.contains(entry))
            return;
        const NotificationContent text = NotSentNotificationText(name, number, reason);
        if (m_notifier->Show(text.summary, text.body, number))
            m_notSentNoticed.insert(entry);
    }, false);
}

void UiThreadBridge::SentItemsReached(bool sendWasInProgress)
{
    // Our own text reached Sent Items: while the Messaging entry points to this program,
    // a system Messaging window that the send brought up is closed.
    OnUiThread([this, sendWasInProgress] {
        if (MainWindow *window = m_window)
            window->Parts().readMark.Stop();
        if (sendWasInProgress && m_settings.shortcutPointsHere)
            m_integration.CloseSystemMessaging();
    }, false);
}

void UiThreadBridge::ConversationsReloaded(bool live)
{
    OnUiThread([this, live] {
        if (MainWindow *window = m_window)
            window->Parts().lists.AfterReload(live);
    }, false);
}

}  // namespace zv
