/*
 * Keeps the list of contact sources as values of one registry key. Read walks the numbered values
 * from 1 up to below NextId. Add refuses a kind and target already listed, then writes the next
 * number's value and raises NextId. Remove deletes one numbered value and leaves NextId as it is,
 * so Add does not hand that number out again, and Read skips the gap.
 */
#include "contactsourcelist.h"

#include "platform/registry/registry.h"

namespace zvdev {

using zv::E_FAIL;
using zv::E_INVALIDARG;
using zv::MAPI_E_NOT_FOUND;
using zv::S_OK;

namespace {

constexpr const char *kKeyPath = "Software\\Zorvane\\Device\\ContactSources";
constexpr const char *kNextIdValue = "NextId";
// A value's bytes with its terminator: room for the longest path Linux allows.
constexpr int kEntryBytes = 2 * (4096 + 16);

const char *KindWord(ContactSourceEntry::Kind kind)
{
    switch (kind) {
    case ContactSourceEntry::Kind::Folder: return "folder";
    case ContactSourceEntry::Kind::Eds: return "eds";
    case ContactSourceEntry::Kind::Unknown: break;
    }
    return "unknown";
}

// The word is the text before the first tab and the target everything after it:
// "folder\t/home/a/Books" gives Folder with that path. Text without a tab or with an empty target
// stays Unknown, and so does any other word, which keeps its target.
ContactSourceEntry Parse(int id, const QString &text)
{
    ContactSourceEntry entry;
    entry.id = id;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const QString word = text.left(tab);
    entry.target = tab < 0 ? QString() : text.mid(tab + 1);
    if (entry.target.isEmpty())
        return entry;
    if (word == QLatin1String("folder"))
        entry.kind = ContactSourceEntry::Kind::Folder;
    else if (word == QLatin1String("eds"))
        entry.kind = ContactSourceEntry::Kind::Eds;
    return entry;
}

}  // namespace

QString ContactSourceEntry::Key() const
{
    // Gives "folder:3" or "eds:7"; an Unknown entry gives "unknown:N".
    return QStringLiteral("%1:%2").arg(QLatin1String(KindWord(kind))).arg(id);
}

QString ContactSourceEntry::Describe() const
{
    // The "*" target reads as all address books only for eds; a folder with that target is shown
    // as is.
    if (kind == Kind::Eds && target == QLatin1String("*"))
        return QStringLiteral("eds (all address books)");
    if (kind == Kind::Unknown)
        return QStringLiteral("unknown");
    return QStringLiteral("%1 %2").arg(QLatin1String(KindWord(kind)), target);
}

std::vector<ContactSourceEntry> ContactSourceList::Read()
{
    std::vector<ContactSourceEntry> entries;
    zv::RegKey key;
    uint32_t next = 0;
    if (zv::Failed(m_registry.OpenKey(zv::Hive::LocalMachine, QLatin1String(kKeyPath), &key)) ||
        zv::Failed(m_registry.QueryDword(key, QLatin1String(kNextIdValue), &next)))
        return entries;
    // Numbers that have no value, such as removed ones, are skipped, and the scan stops at 99999
    // however large NextId reads.
    for (uint32_t id = 1; id < next && id < 100000; ++id) {
        QString text;
        if (zv::Succeeded(m_registry.QueryString(key, QString::number(id), kEntryBytes, &text)))
            entries.push_back(Parse(int(id), text));
    }
    return entries;
}

zv::Result ContactSourceList::Add(ContactSourceEntry::Kind kind, const QString &target, int *id)
{
    for (const ContactSourceEntry &entry : Read()) {
        if (entry.kind == kind && entry.target == target)
            return E_INVALIDARG;
    }
    zv::RegKey key;
    if (zv::Failed(m_registry.CreateKey(zv::Hive::LocalMachine, QLatin1String(kKeyPath), &key)))
        return E_FAIL;
    uint32_t next = 1;
    // A missing NextId, or one that reads 0, starts the numbering at 1.
    if (zv::Failed(m_registry.QueryDword(key, QLatin1String(kNextIdValue), &next)) || next == 0)
        next = 1;
    // Written as "KIND<TAB>TARGET", the form Parse splits again.
    const QString text = QStringLiteral("%1\t%2").arg(QLatin1String(KindWord(kind)), target);
    if (zv::Failed(m_registry.SetString(key, QString::number(next), text)) ||
        zv::Failed(m_registry.SetDword(key, QLatin1String(kNextIdValue), next + 1)))
        return E_FAIL;
    *id = int(next);
    return S_OK;
}

zv::Result ContactSourceList::Remove(int id)
{
    zv::RegKey key;
    if (zv::Failed(m_registry.OpenKey(zv::Hive::LocalMachine, QLatin1String(kKeyPath), &key)))
        return MAPI_E_NOT_FOUND;
    const zv::Result result = m_registry.DeleteValue(key, QString::number(id));
    // A number with no value is reported as not found, any other failure as E_FAIL.
    if (result == zv::ERROR_FILE_NOT_FOUND_RESULT)
        return MAPI_E_NOT_FOUND;
    return zv::Failed(result) ? E_FAIL : S_OK;
}

}  // namespace zvdev
