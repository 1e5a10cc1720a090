/*
 * Implements the layer's free functions over the device's messages.db. Logon builds a shared
 * StoreCore and wraps it in a session, while the SMS and sync helpers each open their own
 * short-lived database handle. All but SmsSetPhoneNumber first consult the environment's fault
 * plan under a "Mapi." point. Out parameters are reset before any check, so every failure leaves
 * them empty.
 */
#include "platform/mapi/mapifunctions.h"

#include "platform/mapi/deliveryrecord.h"

#include <string>

namespace zv::mapi {

// The planned failure of the layer's function `op` (the point "Mapi.<op>").
static Result Planned(const MapiEnvironment &env, std::string_view op)
{
    // With no fault plan set, every point answers S_OK. For op "MAPILogonEx" the point is
    // "Mapi.MAPILogonEx".
    return env.faults ? env.faults->Check(std::string("Mapi.") + std::string(op)) : S_OK;
}

// The device's store as it is: a missing or blank messages.db is a failure to report,
// never a new store (only a new device makes one).
static Result OpenDatabase(const MapiEnvironment &env, std::unique_ptr<StoreDatabase> *db)
{
    return StoreDatabase::Open(env.device.StorePath(), DeviceDatabase::Mode::Existing, db);
}

Result MAPIInitialize(const MapiEnvironment &env, void *)
{
    return Planned(env, "MAPIInitialize");
}

void MAPIUninitialize() {}

Result MAPILogonEx(const MapiEnvironment &env, uintptr_t, const QString &, const QString &, uint32_t,
                   MapiSession **session)
{
    if (!session)
        return E_INVALIDARG;
    *session = nullptr;
    if (const Result r = Planned(env, "MAPILogonEx"); r != S_OK)
        return r;
    auto core = std::make_shared<StoreCore>();
    core->env = env;
    // On failure the new core is dropped and *session stays null.
    if (const Result r = OpenDatabase(env, &core->db); r != S_OK)
        return r;
    *session = MapiSession::Create(std::move(core));
    return S_OK;
}

Result SmsGetPhoneNumber(const MapiEnvironment &env, SmsAddress *address)
{
    if (!address)
        return E_INVALIDARG;
    *address = SmsAddress();
    if (const Result r = Planned(env, "SmsGetPhoneNumber"); r != S_OK)
        return r;
    std::unique_ptr<StoreDatabase> db;
    if (const Result r = OpenDatabase(env, &db); r != S_OK)
        return r;
    SqlStatement q = db->Prepare("SELECT value FROM device WHERE key = 'PhoneNumber'");
    if (!q.Next() || q.Text(0).isEmpty())
        return MAPI_E_NOT_FOUND;
    // An unset or empty setting answered MAPI_E_NOT_FOUND above. A longer number is cut to its
    // first 256 characters.
    address->address = q.Text(0).left(256);
    return S_OK;
}

Result SmsSetPhoneNumber(const MapiEnvironment &env, const QString &number)
{
    std::unique_ptr<StoreDatabase> db;
    if (const Result r = OpenDatabase(env, &db); r != S_OK)
        return r;
    // INSERT OR REPLACE keeps a single PhoneNumber row, overwriting any earlier number.
    SqlStatement q = db->Prepare("INSERT OR REPLACE INTO device(key, value) VALUES('PhoneNumber', ?)");
    q.Bind(1, number);
    return q.Run() ? S_OK : E_FAIL;
}

Result SmsGetDeliveredTime(const MapiEnvironment &env, const QByteArray &entry, int64_t *fileTime)
{
    if (!fileTime)
        return E_INVALIDARG;
    *fileTime = 0;
    if (const Result r = Planned(env, "SmsGetDeliveredTime"); r != S_OK)
        return r;
    std::unique_ptr<StoreDatabase> db;
    if (const Result r = OpenDatabase(env, &db); r != S_OK)
        return r;
    // Column 1 counts the message's recipients; DeliveredTime receives this count along with the
    // delivery records.
    SqlStatement q = db->Prepare(
        "SELECT m.id, (SELECT COUNT(*) FROM recipients r WHERE r.message_id = m.id) FROM messages m WHERE m.entry = ?");
    q.Bind(1, entry);
    if (!q.Next())
        return MAPI_E_NOT_FOUND;
    std::vector<RecipientDelivery> deliveries;
    if (!ReadDeliveries(*db, q.Int(0), &deliveries))
        return E_FAIL;
    *fileTime = DeliveredTime(deliveries, size_t(q.Int(1)));
    // A zero time from DeliveredTime is reported as not found.
    return *fileTime != 0 ? S_OK : MAPI_E_NOT_FOUND;
}

Result MailSyncMessages(const MapiEnvironment &env, const QString &account, uint32_t flags)
{
    if (const Result r = Planned(env, "MailSyncMessages"); r != S_OK)
        return r;
    {
        // The scope closes the database before the hook runs. The request row is written whether
        // or not a hook is set.
        std::unique_ptr<StoreDatabase> db;
        if (const Result r = OpenDatabase(env, &db); r != S_OK)
            return r;
        SqlStatement known = db->Prepare("SELECT 1 FROM stores WHERE name = ?");
        known.Bind(1, account);
        if (!known.Next())
            return MAPI_E_NOT_FOUND;
        SqlStatement q = db->Prepare("INSERT INTO sync_requests(account, flags, requested) VALUES(?, ?, ?)");
        q.Bind(1, account).Bind(2, int64_t(flags)).Bind(3, FileTimeNow());
        if (!q.Run())
            return E_FAIL;
    }
    // The hook's result becomes the function's result; with no hook, the recorded request alone
    // answers S_OK.
    return env.mailSync ? env.mailSync(account, flags) : S_OK;
}

}  // namespace zv::mapi
