/*
 * Builds the store-side objects in LogOn, each after what it refers to, and releases them in
 * reverse in LogOff, which the destructor also runs. The store's reports arrive on another thread
 * through OnStoreReports and are passed on only while m_reportsOpen is set under m_reportsGate.
 * LogOn opens the reports last, once the handler exists. LogOff closes them first, so no report
 * reaches an object being released. UseNotificationBus takes effect only when it runs before
 * LogOn.
 */
#include "shell/storeconnection.h"

#include "platform/mapi/mapienvironment.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/notify/desktopnotifier.h"
#include "platform/ui/postingboxhost.h"
#include "resources/bitmaps.h"
#include "resources/stringtable.h"
#include "shell/messagecomposer.h"
#include "store/folderloader.h"
#include "store/messagesender.h"
#include "store/storenotifications.h"
#include "store/storesession.h"

#include <QDBusConnection>
#include <QWidget>

namespace zv {

StoreConnection::StoreConnection(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes,
                                 ModelTables &model, ConversationGrouper &grouper, const Settings &settings,
                                 LoaderListener &loads, StoreChangeListener &changes)
    : m_device(device)
    , m_faults(faults)
    , m_boxes(boxes)
    , m_postedBoxes(std::make_unique<PostingBoxHost>(boxes))
    , m_model(model)
    , m_grouper(grouper)
    , m_settings(settings)
    , m_loads(loads)
    , m_changes(changes)
{
}

StoreConnection::~StoreConnection() { LogOff(); }

void StoreConnection::LogOn(QWidget *window, bool readOnlyDevice)
{
    // The context is set before the session exists, so failures during logon already appear over
    // the window.
    m_postedBoxes->SetContext(window);
    m_messaging = MessagingRunner::Start(m_device, &m_faults);
    StoreSessionContext context;
    context.env.device = m_device;
    context.env.faults = &m_faults;
    // A synchronisation wakes the service at once when this process runs it; a runner in
    // another process hears of the request through the store.
    context.env.mailSync = [runner = m_messaging.get()](const QString &, uint32_t) {
        runner->Wake();
        return S_OK;
    };
    context.mainWindow = window;
    context.boxes = m_postedBoxes.get();
    // Reports go through OnStoreReports rather than straight to the handler, so the gate decides
    // whether they are handled.
    context.onNotify = [this](uint32_t count, const mapi::Notification *n) { OnStoreReports(count, n); };
    m_session = std::make_unique<StoreSession>(std::move(context));
    m_session->LogOnToStore(window);
    // A read-only device is shown as it is; the user hears once that nothing is kept.
    if (m_session->ReadOnly() || readOnlyDevice)
        m_session->ShowMessage(window, LoadResourceString(IDS_READ_ONLY_DEVICE));
    // The loader reports through the posting host because the load may run off the window's
    // thread.
    m_loader = std::make_unique<FolderLoader>(*m_session, m_model, m_grouper, &m_loads, m_postedBoxes.get(),
                                              &m_faults);
    m_sender = std::make_unique<MessageSender>(*m_session, m_model);
    m_composer = std::make_unique<MessageComposer>(*m_sender, m_boxes, m_settings, window);
    // The bus is the copy kept by UseNotificationBus; without one the notifier is made with its
    // default constructor.
    m_notifier = m_notificationBus ? std::make_unique<DesktopNotifier>(*m_notificationBus)
                                   : std::make_unique<DesktopNotifier>();
    m_notifier->SetImage(LoadTransparentBitmap(IDB_PROGRAM_ICON).toImage());
    // The handler is assigned under the gate because OnStoreReports reads it under the same gate;
    // reports that came in before the gate opens are dropped.
    std::lock_guard gate(m_reportsGate);
    m_notifications = std::make_unique<StoreNotifications>(*m_session, m_model, m_grouper, *m_loader, &m_changes);
    m_reportsOpen = true;
}

void StoreConnection::UseNotificationBus(const QDBusConnection &bus)
{
    m_notificationBus = std::make_unique<QDBusConnection>(bus);
}

void StoreConnection::OnStoreReports(uint32_t count, const mapi::Notification *notifications)
{
    std::lock_guard gate(m_reportsGate);
    // A report is dropped when reports are closed or when no handler has been made yet.
    if (m_reportsOpen && m_notifications)
        m_notifications->OnNotify(count, notifications);
}

void StoreConnection::CloseReports()
{
    std::lock_guard gate(m_reportsGate);
    m_reportsOpen = false;
}

void StoreConnection::LogOff()
{
    CloseReports();
    // Advice is stopped only after the gate is closed, so a report already in progress has
    // finished by this point.
    if (m_session)
        m_session->StopAdvise();
    // The handler goes before the loader, because it holds a reference to *m_loader.
    m_notifications.reset();
    if (m_notifier)
        m_notifier->CloseAll();
    m_notifier.reset();
    m_composer.reset();
    m_sender.reset();
    m_loader.reset();
    // Logging off follows the release of the loader and the sender, which both hold the session.
    if (m_session)
        m_session->LogOffFromStore();
    m_session.reset();
    // The messaging runner goes last, because the session's mailSync reaches it.
    m_messaging.reset();
}

}  // namespace zv
