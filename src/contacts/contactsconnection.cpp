#include "contacts/contactsconnection.h"

namespace zv {

Result StartContactsApp(ContactsConnection &connection, const QString &volumePath, QSize screen,
                        FaultPlan *faults)
{
    StopContactsApp(connection);
    // Without an application object there is nothing to log on to: stop here rather
    // than go on with an object that does not exist.
    if (const Result r = ContactsApp::Create(volumePath, faults, connection.app); Failed(r))
        return r;
    if (const Result r = connection.app->Logon(); Failed(r))
        return r;
    connection.icons = LoadContactIcons(LayoutMetrics::ForScreen(screen));
    return S_OK;
}

void StopContactsApp(ContactsConnection &connection)
{
    if (connection.app) {
        connection.app->Logoff();
        connection.app.reset();
    }
    connection.icons = ContactIcons();
}

}  // namespace zv
