/*
 * Plugs the contacts, drawing, message list, grouping and store into an App by setting App's hooks
 * to lambdas over this object, so the object must stay alive while App can call them. The contacts
 * hook fills m_render and then PlugIntoWindow, which builds the message view, the conversation
 * lists, the grouper and the window's paint and lookup hooks. LogOnToStore then makes the session
 * and a folder loader over that grouper, so it needs StartContacts to have run first. LoadFolders
 * runs on the load thread, and any window work reached from there goes through OnUiThread.
 */
#include "shell/programparts.h"

#include "contacts/contactmatching.h"
#include "contacts/contactpicture.h"
#include "contacts/contactsloader.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/ui/messagebox.h"
#include "render/screenpainters.h"
#include "render/zvmsglist.h"
#include "store/folderloader.h"
#include "store/storesession.h"
#include "shell/app.h"
#include "shell/conversationlists.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace zv {

ProgramParts::ProgramParts(App &app)
    : m_app(app)
    , m_volumePath(app.Device().FilePath(QStringLiteral("pim.vol")))
{
    AppHooks &hooks = app.Hooks();
    hooks.loadContacts = [this] {
        LoadContacts(m_volumePath, m_contacts, [this](const QString &text) {
            m_app.Boxes().Show(m_app.Window(), text, QString(), MB_OK);
        });
    };
    hooks.startContactsApp = [this](MainWindow &window) { StartContacts(window); };
    // The font height is read from the settings when the hook runs, not at construction, so
    // settings loaded before then take effect.
    hooks.createFonts = [this](MainWindow &) { MakeProgramFonts(m_render, int(m_app.CurrentSettings().fontHeight)); };
    hooks.logOnToStore = [this](MainWindow &window) { LogOnToStore(window); };
    hooks.loadFolders = [this](LoadThread &thread) { LoadFolders(thread); };
    hooks.logOffStore = [this] { LogOff(); };
    hooks.logOffContacts = [this] { StopContactsApp(m_connection); };
    // Only the pictures and icon lists are dropped; fonts, metrics and the contactPicture function
    // stay in m_render.
    hooks.freePictures = [this] {
        m_render.defaultPicture = QPixmap();
        m_render.iconList.clear();
        m_render.emoticonList.clear();
    };
}

ProgramParts::~ProgramParts() = default;

void ProgramParts::OnUiThread(std::function<void()> work, bool wait)
{
    // With no window yet, or when already on its thread, the work runs at once on the calling
    // thread. This also keeps BlockingQueuedConnection from being used on the window's own thread,
    // where it would deadlock.
    if (!m_app.Window() || QThread::currentThread() == m_app.Window()->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_app.Window(), std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void ProgramParts::ShowWarning(QWidget *owner, const QString &text)
{
    // Blocking, so the caller goes on only once the box has been shown.
    OnUiThread([this, owner, text] { m_app.Boxes().Show(owner, text, QString(), MB_ICONWARNING); }, true);
}

void ProgramParts::StartContacts(MainWindow &window)
{
    const QSize screen = window.ScreenSize();
    StartContactsApp(m_connection, m_volumePath, screen, &m_app.Faults());
    m_render = MakeRenderContext(m_app.CurrentSettings(), screen);
    // The icon lists are loaded once, with the contacts connection, and shared with the
    // drawing. When the logon failed there are none; the lists and the chat still show
    // number types and emoticons, only the default picture stays away.
    const ContactIcons &icons = m_connection.icons;
    // Whether the icons loaded is judged by the number-type list alone; the emoticon list follows
    // the same choice.
    const bool loaded = !icons.numberTypeIcons.isEmpty();
    UseSharedIcons(m_render, icons.defaultContactPicture, loaded ? icons.numberTypeIcons : NumberTypeIcons(screen),
                   loaded ? icons.emoticonIcons : EmoticonIcons());
    const int pictureSize = m_render.metrics.pictureSize;
    // pictureSize is captured by value, so later metric changes do not reach this function.
    m_render.contactPicture = [this, pictureSize](int contactId) {
        return QPixmap::fromImage(GetContactPicture(m_connection.app.get(), uint32_t(contactId), pictureSize));
    };
    // The drawing context is complete before this, because the message view, the lists and the
    // painters are handed m_render.
    PlugIntoWindow(window);
}

void ProgramParts::PlugIntoWindow(MainWindow &window)
{
    ModelTables &model = m_app.Model();
    Screens &screens = window.ScreenMachine();
    m_messageView = ZVMsgList::Create(*window.ClientArea(), model, m_render, [this](const QString &text) {
        m_app.Boxes().Show(m_app.Window(), text, QString(), MB_ICONWARNING);
    }, &m_app.Faults());
    // Create can return null; then no signals are wired, and the lists are built with a null
    // message view.
    if (m_messageView) {
        window.SetMessageView(m_messageView);
        QObject::connect(m_messageView, &ZVMsgList::selectedMessageChanged, &window,
                         [&screens](int index) { screens.selectedMessage = index; });
        QObject::connect(m_messageView, &ZVMsgList::openMessageRequested, &window, [this, &screens] {
            screens.selectedMessage = m_messageView->SelectedMessage();
            screens.ShowMessageView();
        });
        QObject::connect(m_messageView, &ZVMsgList::replyFocusRequested, &window,
                         [this] { m_lists->FocusReplyBox(); });
    }
    // The connections above use m_lists only when their signals fire, which is after this
    // assignment.
    m_lists = std::make_unique<ConversationLists>(window, model, m_render, m_messageView);

    GroupingHooks grouping;
    // Queued, not waited for, so a grouping call from another thread does not block on the window
    // thread.
    grouping.fillConversationList = [this] { OnUiThread([this] { m_lists->FillConversationList(); }, false); };
    grouping.waitCursor = [this](bool on) {
        OnUiThread([on] { on ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor(); },
                   false);
    };
    m_grouper = std::make_unique<ConversationGrouper>(model, m_contacts, m_connection, m_app.CurrentSettings(),
                                                      screens.currentConversation, grouping);

    ShellHooks &shell = window.Hooks();
    shell.fillMessages = [this](int, int messageIndex) { m_lists->FillMessageList(messageIndex); };
    shell.matchesConversation = [](const Conversation &conversation, const QString &address) {
        return ConversationGrouper::MatchesConversation(conversation, address);
    };
    // When no contact matches, this returns false and leaves both outputs untouched.
    shell.findContact = [this](const QString &name, const QString &address, int *contactId, int *field) {
        const ContactMatch match = FindContactForAddress(m_contacts, m_connection.app.get(), name, address);
        if (match.index < 0)
            return false;
        *contactId = int32_t(match.id);
        *field = match.numberField;
        return true;
    };
    shell.focusReplyBox = [this] { m_lists->FocusReplyBox(); };
    // A delta of zero counts as a step forward.
    shell.stepMessage = [this](int delta) {
        if (delta < 0)
            m_lists->ShowPreviousMessage();
        else
            m_lists->ShowNextMessage();
    };
    shell.paintConversationHeader = [this, &model, &screens](QPainter &painter, const QRect &area) {
        // The load thread fills the model under this lock. A current conversation that is not
        // valid paints a header with no conversation.
        ModelLock guard(model.lock);
        const ConversationTable &table = model.conversations;
        PaintConversationScreen(painter, m_render, area,
                                table.Valid(screens.currentConversation) ? &table.At(screens.currentConversation) : nullptr);
    };
    shell.paintMessageView = [this, &model, &screens](QPainter &painter, const QRect &area) {
        ModelLock guard(model.lock);
        const ConversationTable &table = model.conversations;
        PaintMessageView(painter, m_render, area,
                         table.Valid(screens.currentConversation) ? &table.At(screens.currentConversation) : nullptr,
                         screens.selectedMessage);
    };
    // Takes no model lock, because only the contacts table and the recipient fields are read.
    shell.paintNewMessageHeader = [this, &screens](QPainter &painter, const QRect &area) {
        PaintNewMessageHeader(painter, m_render, area, m_contacts, screens.recipient.contactId,
                              screens.recipient.fieldType, screens.recipient.typedNumber);
    };
}

void ProgramParts::LogOnToStore(MainWindow &window)
{
    StoreSessionContext context;
    context.env.device = m_app.Device();
    context.env.faults = &m_app.Faults();
    context.mainWindow = &window;
    context.showMessage = [this](QWidget *owner, const QString &text) {
        OnUiThread([this, owner, text] { m_app.Boxes().Show(owner, text, QString(), MB_OK); }, true);
    };
    m_session = std::make_unique<StoreSession>(std::move(context));
    // The loader below is built whether or not the logon succeeds. It dereferences m_grouper,
    // which exists only after PlugIntoWindow.
    m_session->LogOnToStore(&window);

    FolderLoaderHooks hooks;
    hooks.fillConversationList = [this] { OnUiThread([this] { m_lists->FillConversationList(); }, false); };
    hooks.showWarning = [this](QWidget *owner, const QString &text) { ShowWarning(owner, text); };
    hooks.mainWindow = [this]() -> QWidget * { return m_app.Window(); };
    m_loader = std::make_unique<FolderLoader>(*m_session, m_app.Model(), *m_grouper, hooks, &m_app.Faults());
}

void ProgramParts::LoadFolders(LoadThread &thread)
{
    // Does nothing before LogOnToStore (no loader) or when there is no window.
    if (!m_loader || !m_app.Window())
        return;
    // Progress and completion are sent synchronously; the fill before them is queued,
    // so it is handled first.
    m_loader->SetProgressHook([&thread] { thread.SendToWindow(MSG_LOAD_PROGRESS); });
    m_loader->LoadAllMessages(m_app.Window());
    // Recorded only after LoadAllMessages has returned.
    m_app.Window()->sentItemsMissing = m_loader->SentItemsMissing();
}

void ProgramParts::LogOff()
{
    // The session object is kept after logoff; only its logoff is called.
    if (m_session)
        m_session->LogOffFromStore();
}

}  // namespace zv
