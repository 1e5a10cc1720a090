#include "shell/programsubsystems.h"

#include "compose/quicktextfile.h"
#include "compose/quicktextlist.h"
#include "contacts/contacticons.h"
#include "contacts/contactpicture.h"
#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "dialogs/associateditemsdialog.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/core/screenclass.h"
#include "platform/instance/instancemarker.h"
#include "platform/launcher/launcher.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/messaging/messagingservice.h"
#include "platform/notify/desktopnotifier.h"
#include "platform/pim/pimvolume.h"
#include "platform/registry/oeminfo.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "platform/registry/settingchangewatcher.h"
#include "platform/windows/windowclasses.h"
#include "platform/windows/windowsystem.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/systemintegration.h"
#include "shell/commandline.h"
#include "shell/contactswatcher.h"
#include "shell/keyboardlayout.h"
#include "shell/conversationlists.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"
#include "shell/snapshotstart.h"
#include "shell/storeconnection.h"
#include "shell/uithreadbridge.h"
#include "shell/windowsubsystems.h"
#include "store/folderloader.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <unistd.h>

namespace zv {

struct ProgramSubsystems::Parts {
    Parts(const DeviceFolder &deviceFolder, FaultPlan &faultPlan, MessageBoxHost &boxHost,
          LaunchRequest &launchRequest)
        : device(deviceFolder)
        , faults(faultPlan)
        , boxes(boxHost)
        , request(launchRequest)
        , registry(device.RegistryPath(), &faults)
        , launcher(registry, {}, device)
        , integration(registry, boxes, windows, launcher, QCoreApplication::applicationFilePath())
        , settingsStore(registry)
        , quickTexts(device.FilePath(QString::fromLatin1(QuickTextList::kFileName)), faults)
        , volumePath(device.VolumePath())
        , bridge(settings, integration)
        , grouper(model, contacts, connection, settings, &bridge)
        , store(device, faults, boxes, model, grouper, settings, bridge, bridge)
        , listCopy(std::make_unique<SnapshotStart>(device, settings, model, store))
    {
    }

    const DeviceFolder device;              // the device folder
    FaultPlan &faults;                      // failures planted by tests
    MessageBoxHost &boxes;                  // message boxes (a recorder in tests)
    LaunchRequest &request;                 // what this launch asks for
    Registry registry;                      // registry.db
    Launcher launcher;                      // the device's programs, from registry
    WindowSystem windows;                   // other programs' windows on $DISPLAY
    SystemIntegration integration;          // Messaging entry, sent notice, tmail.exe
    SettingsStore settingsStore;            // the settings key in it
    Settings settings;                      // the options in memory
    QuickTextList quickTexts;               // the user's quick texts
    ModelTables model;                      // the conversations
    QString volumePath;                     // pim.vol of the device
    ContactTable contacts;                  // read once at start-up
    ContactsConnection connection;          // contacts application and icon lists
    RenderContext render;                   // fonts, pictures and icons for drawing
    UiThreadBridge bridge;                  // grouping, load and store reports to the window's thread
    ConversationGrouper grouper;            // messages into conversations
    StoreConnection store;                  // from logon to logoff
    std::unique_ptr<SettingChangeWatcher> settingWatcher;  // from the main window on
    std::unique_ptr<SnapshotStart> listCopy;  // list copy: the stored list at start, kept up to date
    std::unique_ptr<ContactsWatcher> contactsWatcher;  // from the contacts' read to StopContacts
    std::unique_ptr<MainWindow> window;     // the screen; refers to all of the above
};

ProgramSubsystems::ProgramSubsystems(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes,
                                     LaunchRequest &request)
    : m_parts(std::make_unique<Parts>(device, faults, boxes, request))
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

bool ProgramSubsystems::WriteHandOverRequest(const LaunchRequest &request)
{
    SettingsStore &settingsStore = m_parts->settingsStore;
    return settingsStore.WriteOpenMessage(request.recipientText) && settingsStore.WriteOpenBody(request.body);
}

MainWindow &ProgramSubsystems::CreateMainWindow(QSize screen)
{
    Parts &p = *m_parts;
    p.window = std::make_unique<zv::MainWindow>(
        WindowSubsystems{p.model, p.render, p.settings, p.settingsStore, p.boxes, p.faults, p.quickTexts,
                         *p.listCopy, p.integration, p.contacts, p.request, p.launcher,
                         [&p] { return p.store.Session(); }, [&p] { return p.store.Loader(); },
                         [&p] { return p.store.Composer(); }, [&p] { return p.connection.app.get(); },
                         [this] { CreateFonts(); }},
        screen);
    p.bridge.SetWindow(p.window.get());
    p.listCopy->SetWindow(p.window.get());
    p.integration.SetOwnerWindow(p.window.get());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        p.windows.SetWindowClass(WindowId(p.window->winId()), kProgramWindowInstance, kProgramWindowClass);
    p.settingWatcher = std::make_unique<SettingChangeWatcher>(p.device, p.registry);
    QObject::connect(p.settingWatcher.get(), &SettingChangeWatcher::settingChanged, p.window.get(),
                     [this](const SettingChangeNotice &notice) { OnSettingChange(notice); });
    return *p.window;
}

void ProgramSubsystems::ApplyLargeScreenMetrics()
{
    if (m_parts->window)
        m_parts->settings.fontHeight = uint32_t(m_parts->window->Parts().metrics.fontHeightDefault);
}

int ProgramSubsystems::DetermineKeyboardLayout()
{
    const int layoutType = KeyboardLayout::TypeFromOemInfo(ReadOemInfo(m_parts->registry));
    if (m_parts->window)
        m_parts->window->Parts().recipients.SetKeyboardLayoutType(layoutType);
    return layoutType;
}

void ProgramSubsystems::OnSettingChange(const SettingChangeNotice &notice)
{
    if (notice.sender == uint32_t(getpid()) || notice.parameter != SPI_SETSHORTCUTS)
        return;
    m_parts->settings.shortcutPointsHere = ShortcutPointsHere(m_parts->registry);
    m_parts->settings.sentNoticeOn = SentNoticeOn(m_parts->registry);
}

void ProgramSubsystems::LoadContacts()
{
    Parts &p = *m_parts;
    p.listCopy->NoteContactsStamp();  // list copy: the contacts' stamp as read
    // The watch starts before the read, so a change made while reading is seen.
    p.contactsWatcher = std::make_unique<ContactsWatcher>(p.volumePath, [&p] { ReloadContacts(p); });
    zv::LoadContacts(p.volumePath, p.contacts, &p.boxes, p.window.get());
}

void ProgramSubsystems::ReloadContacts(Parts &p)
{
    // Another process changed the contacts volume (the contacts sync, an import): the
    // table is read again and the conversations matched to it. The stored list's stamp
    // is read before the contacts, as at start-up. A volume that cannot be read now
    // keeps the table as it was; no box is shown for a change nobody asked for here.
    p.listCopy->NoteContactsStamp();
    ContactTable fresh;
    if (!zv::LoadContacts(p.volumePath, fresh, nullptr, nullptr))
        return;
    {
        // The store's thread matches new conversations under the model lock.
        ModelLock guard(p.model.lock);
        p.contacts = std::move(fresh);
    }
    p.grouper.RematchContacts();
    if (p.window)
        p.window->Parts().lists.RefreshAfterContactsChange();
}

void ProgramSubsystems::StartContacts()
{
    Parts &p = *m_parts;
    const QSize screen = p.window->size();
    StartContactsApp(p.connection, p.volumePath, screen, &p.faults);
    p.render = MakeRenderContext(p.settings, screen);
    // The icon lists are loaded once, with the contacts connection, and shared with the
    // drawing. When the logon failed there are none; the lists and the chat still show
    // number types and emoticons, only the default picture stays away.
    const ContactIcons &icons = p.connection.icons;
    const bool loaded = !icons.numberTypeIcons.isEmpty();
    UseSharedIcons(p.render, icons.defaultContactPicture, loaded ? icons.numberTypeIcons : NumberTypeIcons(p.render.metrics),
                   loaded ? icons.emoticonIcons : EmoticonIcons(p.render.metrics));
    const int pictureSize = p.render.metrics.pictureSize;
    p.render.contactPicture = [&p, pictureSize](int contactId) {
        return QPixmap::fromImage(GetContactPicture(p.connection.app.get(), uint32_t(contactId), pictureSize));
    };
}

LaunchRequest ProgramSubsystems::ReadHandOverRequest()
{
    return LaunchRequest{false, m_parts->settingsStore.ReadOpenMessage(), m_parts->settingsStore.ReadOpenBody()};
}

void ProgramSubsystems::LoadSettings() { m_parts->settingsStore.LoadSettings(m_parts->settings); }

void ProgramSubsystems::LoadQuickTexts() { m_parts->quickTexts.LoadQuickTexts(); }

void ProgramSubsystems::CloseSystemMessaging()
{
    if (m_parts->settings.shortcutPointsHere)
        m_parts->integration.CloseSystemMessaging();
}

void ProgramSubsystems::CreateFonts() { MakeProgramFonts(m_parts->render, int(m_parts->settings.fontHeight)); }

void ProgramSubsystems::LogOnToStore()
{
    Parts &p = *m_parts;
    p.store.LogOn(p.window.get(), p.registry.ReadOnly());
    p.bridge.SetNotifier(p.store.Notifier());
    QObject::connect(p.store.Notifier(), &DesktopNotifier::activated, p.window.get(), [&p](const QString &number) {
        // The notice was chosen: the program comes to the front on that conversation,
        // as a launch asking for the number would.
        if (!p.window)
            return;
        p.window->BringToFront();
        p.window->Parts().screens.WriteRequested(number, QString());
    });
}

void ProgramSubsystems::ShowStoredList() { m_parts->listCopy->ShowStoredList(); }

void ProgramSubsystems::LoadFolders()
{
    Parts &p = *m_parts;
    FolderLoader *loader = p.store.Loader();
    if (!loader || !p.window)
        return;
    p.listCopy->NoteLoadStarting();  // list copy: the store's stamp before anything is read
    loader->LoadAllMessages(p.window.get());
    p.window->Parts().screens.SetSentItemsMissing(loader->SentItemsMissing());
}

void ProgramSubsystems::CloseStoreReports() { m_parts->store.CloseReports(); }

void ProgramSubsystems::WriteStoredList() { m_parts->listCopy->WriteNow(); }

void ProgramSubsystems::LogOffStore()
{
    m_parts->bridge.SetNotifier(nullptr);
    m_parts->store.LogOff();
}

void ProgramSubsystems::StopContacts()
{
    m_parts->contactsWatcher.reset();
    StopContactsApp(m_parts->connection);
}

void ProgramSubsystems::FreePictures()
{
    RenderContext &render = m_parts->render;
    render.defaultPicture = QPixmap();
    render.iconList.clear();
    render.emoticonList.clear();
}

void ProgramSubsystems::CloseWindow()
{
    m_parts->bridge.SetWindow(nullptr);
    m_parts->listCopy->SetWindow(nullptr);
    m_parts->window.reset();
}

void ProgramSubsystems::ShutDown()
{
    LogOffStore();
    StopContacts();
    FreePictures();
    CloseWindow();
}

MainWindow *ProgramSubsystems::Window() const { return m_parts->window.get(); }

ProgramObjects ProgramSubsystems::Objects()
{
    Parts &p = *m_parts;
    return ProgramObjects{p.registry, p.settingsStore, p.settings, p.quickTexts, p.integration, p.model,
                          p.contacts, p.grouper,       p.render,   *p.listCopy, p.store,
                          [&p] { return p.connection.app.get(); }};
}

}  // namespace zv
