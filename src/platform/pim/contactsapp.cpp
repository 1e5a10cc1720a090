/*
 * Logon opens the volume read-only when the file exists. FetchItem copies the shared connection
 * under the lock and then reads outside it, and each item keeps its own reference, so Logoff only
 * drops the application's copy. A missing volume leaves the connection null, and every valid
 * identifier then answers MAPI_E_NOT_FOUND.
 */
#include "platform/pim/contactsapp.h"

#include "platform/pim/pimconnection.h"
#include "platform/pim/pimvolume.h"

#include <QFileInfo>

namespace zv {

ContactsApp::ContactsApp(QString volumePath, FaultPlan *faults)
    : m_volumePath(std::move(volumePath)), m_faults(faults)
{
}

Result ContactsApp::Create(const QString &volumePath, FaultPlan *faults,
                           std::unique_ptr<ContactsApp> &app)
{
    app.reset();
    if (const Result fault = CheckFault(faults, "Pim.CreateApp"); Failed(fault))
        return fault;
    app.reset(new ContactsApp(volumePath, faults));
    return S_OK;
}

Result ContactsApp::Logon()
{
    if (const Result fault = CheckFault(m_faults, "Pim.Logon"); Failed(fault))
        return fault;
    // The fault check comes before the lock; a second Logon while logged on keeps the connection
    // already open.
    std::lock_guard guard(m_lock);
    if (m_loggedOn)
        return S_OK;
    if (QFileInfo::exists(m_volumePath)) {
        std::shared_ptr<PimConnection> connection =
            PimConnection::Open(m_volumePath, PimConnection::Mode::ExistingReadOnly);
        if (!connection)
            return E_FAIL;
        m_connection = std::move(connection);
    }
    m_loggedOn = true;
    return S_OK;
}

Result ContactsApp::Logoff()
{
    if (const Result fault = CheckFault(m_faults, "Pim.Logoff"); Failed(fault))
        return fault;
    std::lock_guard guard(m_lock);
    m_loggedOn = false;
    m_connection.reset();
    return S_OK;
}

bool ContactsApp::LoggedOn() const
{
    std::lock_guard guard(m_lock);
    return m_loggedOn;
}

Result ContactsApp::FetchItem(uint32_t id, std::unique_ptr<ContactItem> &item)
{
    std::shared_ptr<PimConnection> connection;
    {
        std::lock_guard guard(m_lock);
        if (!m_loggedOn)
            return E_FAIL;
        connection = m_connection;
    }
    // The logon test comes first, so a logged-off application answers E_FAIL for every identifier.
    // Example: 0x80000005 reads record 5, while 5 lacks the high bit and is refused.
    if ((id & 0x80000000u) == 0)
        return E_FAIL;
    if (!connection)
        return MAPI_E_NOT_FOUND;
    PimContactRecord record;
    if (const Result r = connection->ReadContact(id - 0x80000000u, record); Failed(r))
        return r;
    item = std::make_unique<ContactItem>(std::move(connection), std::move(record), m_faults);
    return S_OK;
}

Result ContactsApp::GetItemFromOid(uint32_t id, std::unique_ptr<ContactItem> &item)
{
    // Cleared first so that every failure, the planned fault included, leaves `item` null;
    // FetchItem itself does not clear it.
    item.reset();
    if (const Result fault = CheckFault(m_faults, "Pim.GetItemFromOid"); Failed(fault))
        return fault;
    return FetchItem(id, item);
}

Result ContactsApp::GetItemFromOidEx(uint32_t id, uint32_t flags,
                                     std::unique_ptr<ContactItem> &item)
{
    item.reset();
    if (const Result fault = CheckFault(m_faults, "Pim.GetItemFromOidEx"); Failed(fault))
        return fault;
    // The flags are checked only after the fault.
    if (flags != 0)
        return E_INVALIDARG;
    return FetchItem(id, item);
}

}  // namespace zv
