#pragma once
// The store connection: everything from logon to logoff. The device's messaging service
// on a thread of its own, the store session, the folder loader, the sender, the compose
// boxes' commands, the desktop notices and the handling of the store's reports.
//
// Design notes
// 1. Members are declared after what they refer to (the order LogOn makes them in);
//    LogOff releases them in the reverse order, and the destructor runs LogOff.
// 2. Threads: the store's reports arrive on the store's reporting thread and are
//    handled under the reports gate; CloseReports takes the gate, so it returns only
//    once a report being handled has finished, and no report is handled after it.
//    The store's and the load's failure texts may come on any thread: they are shown
//    through a posting box host on the window's thread.
#include <cstdint>
#include <memory>
#include <mutex>

class QDBusConnection;
class QWidget;

namespace zv {

class ConversationGrouper;
class DesktopNotifier;
class DeviceFolder;
class FaultPlan;
class FolderLoader;
class LoaderListener;
class MessageBoxHost;
class MessageComposer;
class MessageSender;
class MessagingRunner;
class ModelTables;
class PostingBoxHost;
class StoreChangeListener;
class StoreNotifications;
class StoreSession;
struct Settings;

namespace mapi {
struct Notification;
}

class StoreConnection {
public:
    /// Works on the device in `device` with the model, grouping and options given; the
    /// full load reports to `loads`, the store's reports to `changes`; failure texts go to
    /// `boxes`. Everything given must outlive this. Nothing is opened before LogOn.
    StoreConnection(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes, ModelTables &model,
                    ConversationGrouper &grouper, const Settings &settings, LoaderListener &loads,
                    StoreChangeListener &changes);
    /// Runs LogOff.
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    /// Starts the device's messaging service on a thread of its own (it works unless
    /// another runner, such as `zvdevice messaging`, has the device), logs on to the
    /// store (failure texts are shown over `window`, which must outlive the connection;
    /// the program runs on without messages) and makes the folder loader, the sender, the
    /// composer, the notifier and the report handling. When the store or `readOnlyDevice`
    /// says the device is read-only, the read-only text is shown once.
    void LogOn(QWidget *window, bool readOnlyDevice);
    /// Before LogOn: the desktop notices go to the notification service on `bus` instead
    /// of the session bus (tests give a bus of their own). A disconnected `bus` shows
    /// none; given after LogOn it counts from the next logon.
    void UseNotificationBus(const QDBusConnection &bus);
    /// The store's reports are no longer handled; returns once a report being handled has
    /// finished. Harmless when already run or before LogOn.
    void CloseReports();
    /// Closes the reports, stops the store's advice, closes the notices shown, then
    /// releases the notifier, the composer, the sender, the loader, the session and the
    /// messaging service. Harmless when already run.
    void LogOff();

    /// The store session; null before LogOn and after LogOff.
    StoreSession *Session() const { return m_session.get(); }
    /// The folder loader; null before LogOn and after LogOff.
    FolderLoader *Loader() const { return m_loader.get(); }
    /// Writes and submits messages; null before LogOn and after LogOff.
    MessageSender *Sender() const { return m_sender.get(); }
    /// The send commands of the compose boxes; null before LogOn and after LogOff.
    MessageComposer *Composer() const { return m_composer.get(); }
    /// The desktop notices of arriving texts and of texts that could not be sent; null
    /// before LogOn and after LogOff.
    DesktopNotifier *Notifier() const { return m_notifier.get(); }

private:
    /// Hands a store report to the notifications, unless reports are closed.
    void OnStoreReports(uint32_t count, const mapi::Notification *notifications);

    const DeviceFolder &m_device;
    FaultPlan &m_faults;
    MessageBoxHost &m_boxes;                  // the composer's boxes, on the user-interface thread
    std::unique_ptr<PostingBoxHost> m_postedBoxes;  // the store's and the load's failure texts, from any thread
    ModelTables &m_model;
    ConversationGrouper &m_grouper;
    const Settings &m_settings;
    LoaderListener &m_loads;
    StoreChangeListener &m_changes;
    std::unique_ptr<QDBusConnection> m_notificationBus;  // given before logon; null: the session bus
    std::unique_ptr<MessagingRunner> m_messaging;  // the device's messaging service
    std::unique_ptr<StoreSession> m_session;
    std::unique_ptr<FolderLoader> m_loader;
    std::unique_ptr<MessageSender> m_sender;   // writes and submits messages
    std::unique_ptr<MessageComposer> m_composer;  // the compose boxes' commands
    std::unique_ptr<DesktopNotifier> m_notifier;  // desktop notices of arriving texts
    std::unique_ptr<StoreNotifications> m_notifications;  // the store's reports
    std::mutex m_reportsGate;                 // held while a report is handled and to close them
    bool m_reportsOpen = false;               // reports are handled; under m_reportsGate
};

}  // namespace zv
