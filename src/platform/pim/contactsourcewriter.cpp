/*
 * Keeps a source's contacts in step with the volume through the contact_sources table, which links
 * each (source, uid) to a contacts record and the fingerprint of what was written there. Apply
 * reads the links and decides which records to remove, skip, rewrite or add. It does all of it
 * inside one transaction under the connection's lock. RemoveSource and Count match the source
 * itself and its "SOURCE/..." books.
 */
#include "platform/pim/contactsourcewriter.h"

#include "platform/pim/pimconnection.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>
#include <map>

namespace zv {
namespace {

// A digest of everything a record stores, so an unchanged contact is recognised
// without reading its record back. Each text is written with its length, and a null
// text apart from an empty one, so no two records share the input.
QByteArray Fingerprint(const PimContactRecord &r)
{
    // The input order of the fields is part of every stored fingerprint. Changing it makes each
    // linked contact look changed, so the next Apply rewrites them all.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto addText = [&hash](const QString &text) {
        const QByteArray bytes = text.isNull() ? QByteArray("\xff") : text.toUtf8();
        const qint64 size = text.isNull() ? -1 : bytes.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(bytes);
    };
    for (const QString *text : {&r.sortName, &r.firstName, &r.lastName, &r.homeTelephoneNumber,
                                &r.businessTelephoneNumber, &r.mobileTelephoneNumber, &r.pagerNumber,
                                &r.email1Address, &r.webPage, &r.home2TelephoneNumber,
                                &r.business2TelephoneNumber, &r.email2Address, &r.carTelephoneNumber})
        addText(*text);
    // Absent sort flags go in as -1, which no uint32_t value cast to qint64 can give.
    const qint64 flags = r.sortFlags ? qint64(*r.sortFlags) : -1;
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&flags), sizeof flags));
    // The picture goes in last, so it needs no length before it.
    hash.addData(r.picture);
    return hash.result();
}

struct StoredLink {
    uint32_t oid = 0;         // the record the contact went to
    QByteArray fingerprint;   // what was written there
};

// The source's stored links by identifier; false when the volume cannot be read.
bool ReadLinks(DeviceDatabase &db, const QString &source, std::map<QString, StoredLink> &links)
{
    SqlStatement q = db.Prepare("SELECT uid, oid, fingerprint FROM contact_sources WHERE source = ?");
    if (!q.Valid())
        return false;
    q.Bind(1, source);
    bool ok = true;
    // Next reports a read error through `ok`, which is what tells a failed read from the end of
    // the rows.
    while (q.Next(&ok))
        links[q.Text(0)] = {static_cast<uint32_t>(q.Int(1)), q.Blob(2)};
    return ok;
}

bool RemoveRecord(DeviceDatabase &db, uint32_t oid)
{
    // The link goes with the record (ON DELETE CASCADE).
    SqlStatement q = db.Prepare("DELETE FROM contacts WHERE oid = ?");
    return q.Valid() && q.Bind(1, int64_t(oid)).Run();
}

}  // namespace

ContactSourceWriter::ContactSourceWriter() = default;

ContactSourceWriter::~ContactSourceWriter() = default;

Result ContactSourceWriter::Open(const QString &path)
{
    // Writing never makes a volume: the device is set up first.
    if (!QFileInfo(path).isFile())
        return E_FAIL;
    // A volume that opens but is read-only is given up, so m_connection is set only when writing
    // is possible.
    m_connection = PimConnection::Open(path, PimConnection::Mode::CreateReadWrite);
    if (m_connection && m_connection->Db().ReadOnly())
        m_connection.reset();
    return m_connection ? S_OK : E_FAIL;
}

Result ContactSourceWriter::Apply(const QString &source, const ContactSourceBatch &batch,
                                  ContactSourceCounts *counts)
{
    if (counts)
        *counts = ContactSourceCounts();
    if (!m_connection)
        return E_FAIL;
    std::lock_guard guard(m_connection->Lock());
    DeviceDatabase &db = m_connection->Db();
    DatabaseTransaction transaction(db);
    std::map<QString, StoredLink> links;
    // Every E_FAIL return below comes before Commit, which is how a failed batch keeps nothing.
    if (!transaction.Began() || !ReadLinks(db, source, links))
        return E_FAIL;

    // The last contact of each identifier wins.
    std::map<QString, const PimContactRecord *> wanted;
    for (const SourcedContact &contact : batch.current) {
        if (!contact.uid.isEmpty())
            wanted[contact.uid] = &contact.record;
    }
    // Example: links a, b, c; current a; removed a, b. Then wanted is {a} and gone is {b}, and
    // with complete c joins gone too. a stays because a current contact wins over its removal.
    QSet<QString> gone;
    for (const QString &uid : batch.removed) {
        if (!wanted.count(uid))
            gone.insert(uid);
    }
    if (batch.complete) {
        for (const auto &[uid, link] : links) {
            if (!wanted.count(uid))
                gone.insert(uid);
        }
    }

    ContactSourceCounts done;
    for (const QString &uid : gone) {
        const auto link = links.find(uid);
        // A removed identifier this source never stored has nothing to delete.
        if (link == links.end())
            continue;
        if (!RemoveRecord(db, link->second.oid))
            return E_FAIL;
        ++done.removed;
    }
    for (const auto &[uid, given] : wanted) {
        PimContactRecord record = *given;
        // A zero oid makes InsertContact let the volume choose the identifier, whatever the source
        // put there.
        record.oid = 0;
        const QByteArray fingerprint = Fingerprint(record);
        const auto link = links.find(uid);
        if (link != links.end() && link->second.fingerprint == fingerprint) {
            ++done.unchanged;
            continue;
        }
        bool stored = link != links.end();
        if (stored) {
            const Result updated = m_connection->UpdateContact(link->second.oid, record);
            // The link row for this uid is deleted first because contact_sources keys rows by
            // (source, uid), and the insert below adds a new one.
            if (updated == MAPI_E_NOT_FOUND) {
                // Its record went by other means: the contact is added anew below.
                SqlStatement q = db.Prepare("DELETE FROM contact_sources WHERE source = ? AND uid = ?");
                if (!q.Valid() || !q.Bind(1, source).Bind(2, uid).Run())
                    return E_FAIL;
                stored = false;
            } else if (Failed(updated)) {
                return E_FAIL;
            }
        }
        if (stored) {
            SqlStatement q = db.Prepare("UPDATE contact_sources SET fingerprint = ? WHERE source = ? AND uid = ?");
            if (!q.Valid() || !q.Bind(1, fingerprint).Bind(2, source).Bind(3, uid).Run())
                return E_FAIL;
            ++done.updated;
            continue;
        }
        // The new record's identifier comes back from InsertContact and is stored in the link
        // together with the fingerprint.
        uint32_t oid = 0;
        if (Failed(m_connection->InsertContact(record, &oid)))
            return E_FAIL;
        SqlStatement q = db.Prepare(
            "INSERT INTO contact_sources(source, uid, oid, fingerprint) VALUES(?,?,?,?)");
        if (!q.Valid() || !q.Bind(1, source).Bind(2, uid).Bind(3, int64_t(oid)).Bind(4, fingerprint).Run())
            return E_FAIL;
        ++done.added;
    }
    if (!transaction.Commit())
        return E_FAIL;
    // Counts are set only after a successful commit, so a failure leaves them zero.
    if (counts)
        *counts = done;
    return S_OK;
}

Result ContactSourceWriter::RemoveSource(const QString &source, int *removed)
{
    if (removed)
        *removed = 0;
    if (!m_connection)
        return E_FAIL;
    std::lock_guard guard(m_connection->Lock());
    DeviceDatabase &db = m_connection->Db();
    DatabaseTransaction transaction(db);
    if (!transaction.Began())
        return E_FAIL;
    // Example: source "cards" matches "cards" and "cards/work" but not "cardsX"; the links go with
    // the records through the cascade.
    SqlStatement q = db.Prepare(
        "DELETE FROM contacts WHERE oid IN (SELECT oid FROM contact_sources WHERE source = ?1"
        " OR substr(source, 1, length(?1) + 1) = ?1 || '/')");
    if (!q.Valid() || !q.Bind(1, source).Run())
        return E_FAIL;
    // db.Changes() is read right after the DELETE, before Commit.
    const int count = db.Changes();
    if (!transaction.Commit())
        return E_FAIL;
    if (removed)
        *removed = count;
    return S_OK;
}

int ContactSourceWriter::Count(const QString &source)
{
    if (!m_connection)
        return 0;
    std::lock_guard guard(m_connection->Lock());
    SqlStatement q = m_connection->Db().Prepare(
        "SELECT count(*) FROM contact_sources WHERE source = ?1 OR substr(source, 1, length(?1) + 1) = ?1 || '/'");
    if (!q.Valid())
        return 0;
    q.Bind(1, source);
    // No row gives 0, as does a connection never opened.
    return q.Next() ? int(q.Int(0)) : 0;
}

}  // namespace zv
