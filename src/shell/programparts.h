#pragma once
// The program's subsystems plugged into the shell: the contacts table and
// application, the store session, grouping and the full load, the drawing context,
// the variable-height message list and the list painters. One is made next to the
// App before it runs; it owns what it plugs in and installs the start-up, shutdown
// and window hooks.
//
// Threads: the load thread reads the store and fills the model under the model
// lock; everything that touches a window (filling the lists, message boxes, the
// wait cursor) is handed to the user-interface thread.
#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "render/rendercontext.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zv {

class App;
class ConversationGrouper;
class ConversationLists;
class FolderLoader;
class LoadThread;
class MainWindow;
class StoreSession;
class ZVMsgList;

class ProgramParts {
public:
    /// Installs the hooks into `app`; must outlive app.Run().
    explicit ProgramParts(App &app);
    ~ProgramParts();
    ProgramParts(const ProgramParts &) = delete;
    ProgramParts &operator=(const ProgramParts &) = delete;

    /// The conversation lists; null before the window exists.
    ConversationLists *Lists() const { return m_lists.get(); }
    const ContactTable &Contacts() const { return m_contacts; }
    const RenderContext &Drawing() const { return m_render; }

private:
    void StartContacts(MainWindow &window);
    void PlugIntoWindow(MainWindow &window);
    void LogOnToStore(MainWindow &window);
    void LoadFolders(LoadThread &thread);
    void LogOff();
    /// Runs `work` on the window's thread: at once when already there, else waiting
    /// for it (`wait`) or queued behind earlier work.
    void OnUiThread(std::function<void()> work, bool wait);
    void ShowWarning(QWidget *owner, const QString &text);

    App &m_app;
    QString m_volumePath;                      // pim.vol of the device
    ContactTable m_contacts;                   // read once at start-up
    ContactsConnection m_connection;           // contacts application and icon lists
    RenderContext m_render;                    // fonts, pictures and icons for drawing
    std::unique_ptr<StoreSession> m_session;   // from logon to logoff
    std::unique_ptr<ConversationGrouper> m_grouper;
    std::unique_ptr<FolderLoader> m_loader;
    std::unique_ptr<ConversationLists> m_lists;
    ZVMsgList *m_messageView = nullptr;        // owned by the window
};

}  // namespace zv
