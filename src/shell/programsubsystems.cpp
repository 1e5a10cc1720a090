#include "shell/programsubsystems.h"

#include "shell/messagecomposer.h"
#include "compose/quicktextfile.h"
#include "dialogs/associateditemsdialog.h"
#include "contacts/contacticons.h"
#include "contacts/contactpicture.h"
#include "contacts/contactsloader.h"
#include "platform/instance/instancemarker.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/notify/desktopnotifier.h"
#include "platform/notify/notificationtext.h"
#include "resources/bitmaps.h"
#include "resources/stringtable.h"
#include "platform/messaging/messagingservice.h"
#include "platform/pim/pimvolume.h"
#include "platform/registry/settingchangewatcher.h"
#include "render/zvmsglist.h"
#include "platform/windows/windowclasses.h"
#include "store/folderloader.h"
#include "store/messagesender.h"
#include "store/storenotifications.h"
#include "store/storesession.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"
#include "shell/snapshotstart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QMetaObject>
#include <QThread>

#include <unistd.h>

namespace zv {

ProgramSubsystems::ProgramSubsystems(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes,
                                     LaunchRequest &request)
    : m_device(device)
    , m_faults(faults)
    , m_boxes(boxes)
    , m_request(request)
    , m_registry(device.RegistryPath(), &faults)
    , m_launcher(m_registry, {}, device)
    , m_integration(m_registry, boxes, m_windows, m_launcher, QCoreApplication::applicationFilePath())
    , m_settingsStore(m_registry)
    , m_quickTexts(device.FilePath(QString::fromLatin1(QuickTextList::kFileName)), faults)
    , m_volumePath(device.VolumePath())
    , m_grouper(m_model, m_contacts, m_connection, m_settings, this)
    , m_listCopy(std::make_unique<SnapshotStart>(*this))
{
}

ProgramSubsystems::~ProgramSubsystems() { ShutDown(); }

FaultPlan ProgramSubsystems::MakeFaultPlan()
{
    return FaultPlan{kRegistryFaultPoints, kInstanceFaultPoints, mapi::kMapiFaultPoints, kMessagingFaultPoints,
                     kPimFaultPoints,
                     kFolderLoaderFaultPoints, kZVMsgListFaultPoints, kLoadThreadFaultPoints, kQuickTextFaultPoints,
                     kAssociatedItemsFaultPoints};
}

MainWindow &ProgramSubsystems::CreateMainWindow(QSize screen)
{
    m_window = std::make_unique<zv::MainWindow>(*this, screen);
    m_postedBoxes.SetContext(m_window.get());
    m_integration.SetOwnerWindow(m_window.get());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_windows.SetWindowClass(WindowId(m_window->winId()), kProgramWindowInstance, kProgramWindowClass);
    m_settingWatcher = std::make_unique<SettingChangeWatcher>(m_device, m_registry);
    QObject::connect(m_settingWatcher.get(), &SettingChangeWatcher::settingChanged, m_window.get(),
                     [this](const SettingChangeNotice &notice) { OnSettingChange(notice); });
    return *m_window;
}

void ProgramSubsystems::OnSettingChange(const SettingChangeNotice &notice)
{
    if (notice.sender == uint32_t(getpid()) || notice.parameter != SPI_SETSHORTCUTS)
        return;
    m_settings.shortcutPointsHere = ShortcutPointsHere(m_registry);
    m_settings.sentNoticeOn = SentNoticeOn(m_registry);
}

void ProgramSubsystems::LoadContacts()
{
    zv::LoadContacts(m_volumePath, m_contacts, &m_boxes, m_window.get());
}

void ProgramSubsystems::StartContacts()
{
    const QSize screen = m_window->size();
    StartContactsApp(m_connection, m_volumePath, screen, &m_faults);
    m_render = MakeRenderContext(m_settings, screen);
    // The icon lists are loaded once, with the contacts connection, and shared with the
    // drawing. When the logon failed there are none; the lists and the chat still show
    // number types and emoticons, only the default picture stays away.
    const ContactIcons &icons = m_connection.icons;
    const bool loaded = !icons.numberTypeIcons.isEmpty();
    UseSharedIcons(m_render, icons.defaultContactPicture,
                   loaded ? icons.numberTypeIcons : NumberTypeIcons(m_render.metrics),
                   loaded ? icons.emoticonIcons : EmoticonIcons(m_render.metrics));
    const int pictureSize = m_render.metrics.pictureSize;
    m_render.contactPicture = [this, pictureSize](int contactId) {
        return QPixmap::fromImage(GetContactPicture(m_connection.app.get(), uint32_t(contactId), pictureSize));
    };
}

void ProgramSubsystems::CreateFonts() { MakeProgramFonts(m_render, int(m_settings.fontHeight)); }

void ProgramSubsystems::LogOnToStore()
{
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
    context.mainWindow = m_window.get();
    context.boxes = &m_postedBoxes;
    context.onNotify = [this](uint32_t count, const mapi::Notification *n) { OnStoreReports(count, n); };
    m_session = std::make_unique<StoreSession>(std::move(context));
    m_session->LogOnToStore(m_window.get());
    // A read-only device is shown as it is; the user hears once that nothing is kept.
    if (m_session->ReadOnly() || m_registry.ReadOnly())
        m_session->ShowMessage(m_window.get(), LoadResourceString(IDS_READ_ONLY_DEVICE));
    LoaderListener *listener = this;
    m_loader = std::make_unique<FolderLoader>(*m_session, m_model, m_grouper, listener, &m_postedBoxes, &m_faults);
    m_sender = std::make_unique<MessageSender>(*m_session, m_model);
    m_composer = std::make_unique<MessageComposer>(*m_sender, m_boxes, m_settings, m_window.get());
    m_notifier = m_notificationBus ? std::make_unique<DesktopNotifier>(*m_notificationBus)
                                   : std::make_unique<DesktopNotifier>();
    m_notifier->SetImage(LoadTransparentBitmap(IDB_PROGRAM_ICON).toImage());
    QObject::connect(m_notifier.get(), &DesktopNotifier::activated, m_window.get(), [this](const QString &number) {
        // The notice was chosen: the program comes to the front on that conversation,
        // as a launch asking for the number would.
        if (!m_window)
            return;
        m_window->BringToFront();
        m_window->Parts().screens.WriteRequested(number, QString());
    });
    std::lock_guard gate(m_reportsGate);
    StoreChangeListener *changes = this;
    m_notifications = std::make_unique<StoreNotifications>(*m_session, m_model, m_grouper, *m_loader, changes);
    m_reportsOpen = true;
}

void ProgramSubsystems::UseNotificationBus(const QDBusConnection &bus)
{
    m_notificationBus = std::make_unique<QDBusConnection>(bus);
}

void ProgramSubsystems::OnStoreReports(uint32_t count, const mapi::Notification *notifications)
{
    std::lock_guard gate(m_reportsGate);
    if (m_reportsOpen && m_notifications)
        m_notifications->OnNotify(count, notifications);
}

void ProgramSubsystems::CloseStoreReports()
{
    std::lock_guard gate(m_reportsGate);
    m_reportsOpen = false;
}

void ProgramSubsystems::LoadFolders()
{
    if (!m_loader || !m_window)
        return;
    m_listCopy->NoteLoadStarting();  // list copy: the store's stamp before anything is read
    m_loader->LoadAllMessages(m_window.get());
    m_window->Parts().screens.SetSentItemsMissing(m_loader->SentItemsMissing());
}

void ProgramSubsystems::LogOffStore()
{
    CloseStoreReports();
    if (m_session)
        m_session->StopAdvise();
    m_notifications.reset();
    if (m_notifier)
        m_notifier->CloseAll();
    m_notifier.reset();
    m_composer.reset();
    m_sender.reset();
    m_loader.reset();
    if (m_session)
        m_session->LogOffFromStore();
    m_session.reset();
    m_messaging.reset();
}

void ProgramSubsystems::StopContacts() { StopContactsApp(m_connection); }

void ProgramSubsystems::FreePictures()
{
    m_render.defaultPicture = QPixmap();
    m_render.iconList.clear();
    m_render.emoticonList.clear();
}

void ProgramSubsystems::CloseWindow() { m_window.reset(); }

void ProgramSubsystems::ShutDown()
{
    LogOffStore();
    StopContacts();
    FreePictures();
    CloseWindow();
}

void ProgramSubsystems::OnUiThread(std::function<void()> work, bool wait)
{
    if (!m_window || QThread::currentThread() == m_window->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_window.get(), std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void ProgramSubsystems::FillConversationListLater()
{
    OnUiThread([this] {
        if (m_window)
            m_window->Parts().lists.FillConversationList();
    }, false);
}

void ProgramSubsystems::ConversationListChanged() { FillConversationListLater(); }

void ProgramSubsystems::WaitCursor(bool on)
{
    OnUiThread([on] { on ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor(); },
               false);
}

void ProgramSubsystems::LoadProgress()
{
    // Posted, not waited for: the load holds the store, which the user-interface thread
    // may be waiting for. The fill queued before it is handled first.
    if (m_window)
        QCoreApplication::postEvent(m_window.get(), new QEvent(static_cast<QEvent::Type>(MSG_LOAD_PROGRESS)));
}

void ProgramSubsystems::ConversationsLoaded() { FillConversationListLater(); }

void ProgramSubsystems::StoreMessageArrived()
{
    OnUiThread([this] {
        if (m_window)
            m_window->Parts().screens.NoteNewMessageArrived();
    }, false);
}

void ProgramSubsystems::MessageReceived(const QString &name, const QString &number, const QString &body)
{
    OnUiThread([this, name, number, body] {
        if (!m_window || !m_notifier || m_settings.notify == 0 || m_window->isActiveWindow())
            return;
        const NotificationContent text = NotificationText(name, number, body);
        m_notifier->Show(text.summary, text.body, number);
    }, false);
}

void ProgramSubsystems::ConversationsRefreshed(bool created)
{
    OnUiThread([this, created] {
        if (m_window)
            m_window->Parts().lists.RefreshAfterStoreChange(created);
    }, false);
}

void ProgramSubsystems::SendFailed(const QByteArray &entry, const QString &name, const QString &number,
                                   const QString &reason)
{
    OnUiThread([this, entry, name, number, reason] {
        if (!m_window)
            return;
        if (m_window->Parts().screens.State() == ScreenState::MessageView)
            m_window->Parts().client.update();  // its header may be this message's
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

void ProgramSubsystems::SentItemsReached(bool sendWasInProgress)
{
    // Our own text reached Sent Items: while the Messaging entry points to this program,
    // a system Messaging window that the send brought up is closed.
    OnUiThread([this, sendWasInProgress] {
        if (m_window)
            m_window->Parts().readMark.Stop();
        if (sendWasInProgress && m_settings.shortcutPointsHere)
            m_integration.CloseSystemMessaging();
    }, false);
}

void ProgramSubsystems::ConversationsReloaded(bool live)
{
    OnUiThread([this, live] {
        if (m_window)
            m_window->Parts().lists.AfterReload(live);
    }, false);
}

QWidget *ProgramSubsystems::WarningOwner() const { return m_window.get(); }

}  // namespace zv
