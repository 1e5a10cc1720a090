#pragma once
// The user-interface-thread bridge: what grouping, the full load and the store's reports
// tell the program arrives here, on their threads (the load thread, the store's
// reporting thread, or the user-interface thread for a reload), and whatever touches a
// window (filling the lists, the wait cursor, the screens, the desktop notices) is
// handed to the window's thread without waiting for it: those threads may hold the
// store, which the user-interface thread may be waiting for (a send, a delete).
//
// It is made before grouping (which reports to it) and is given the main window and
// the desktop notifier once they exist; until then, and once they are gone again,
// what would reach them is dropped.
#include "model/groupinglistener.h"
#include "store/loaderlistener.h"
#include "store/storechangelistener.h"

#include <QByteArray>
#include <QSet>
#include <atomic>
#include <functional>

namespace zv {

class DesktopNotifier;
class MainWindow;
class SystemIntegration;
struct Settings;

class UiThreadBridge final : public GroupingListener, public LoaderListener, public StoreChangeListener {
public:
    /// Reads `settings` (the notices' option, the Messaging entry) and closes the system
    /// Messaging window through `integration`; both must outlive this.
    UiThreadBridge(const Settings &settings, SystemIntegration &integration);
    UiThreadBridge(const UiThreadBridge &) = delete;
    UiThreadBridge &operator=(const UiThreadBridge &) = delete;

    /// The window whose thread runs the handed work (null: none, work runs at once on the
    /// calling thread and what needs a window is dropped). Set on the user-interface thread.
    void SetWindow(MainWindow *window);
    /// The desktop notifier from logon to logoff (null outside it: no notices).
    void SetNotifier(DesktopNotifier *notifier);

private:
    // The listeners' calls, reached through the interfaces only.
    // GroupingListener
    void ConversationListChanged() override;
    void WaitCursor(bool on) override;
    // LoaderListener
    void LoadProgress() override;
    void ConversationsLoaded() override;
    QWidget *WarningOwner() const override;
    // StoreChangeListener
    void StoreMessageArrived() override;
    void MessageReceived(const QString &name, const QString &number, const QString &body) override;
    void ConversationsRefreshed(bool created) override;
    void SendFailed(const QByteArray &entry, const QString &name, const QString &number,
                    const QString &reason) override;
    void SentItemsReached(bool sendWasInProgress) override;
    void ConversationsReloaded(bool live) override;

    /// Runs `work` on the window's thread: at once when already there (or when there is
    /// no window), else waiting for it (`wait`) or queued behind earlier work.
    void OnUiThread(std::function<void()> work, bool wait);
    void FillConversationListLater();

    const Settings &m_settings;
    SystemIntegration &m_integration;
    std::atomic<MainWindow *> m_window = nullptr;  // read on every thread
    DesktopNotifier *m_notifier = nullptr;         // user-interface thread
    QSet<QByteArray> m_notSentNoticed;             // messages whose failed send had its notice; UI thread
};

}  // namespace zv
