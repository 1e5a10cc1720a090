// The message-store commands of zvdevice: what the network and the device's own
// messaging system do to messages.db.
#include "commands.h"
#include "devicecheck.h"
#include "smsbackupreader.h"

#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/propvalue.h"
#include "platform/pim/sendernames.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>

namespace zvdev {

using namespace zv;
using namespace zv::mapi;

namespace {

// Builds an environment with only the device set; every other field keeps its default.
MapiEnvironment Environment(const zv::DeviceFolder &device)
{
    MapiEnvironment env;
    env.device = device;
    return env;
}

// Succeeds only on exactly S_OK; any other result prints an error naming the command and the
// device folder, and leaves the caller to return 1.
bool OpenStore(const zv::DeviceFolder &device, const char *command, std::unique_ptr<DeviceStore> *store)
{
    if (DeviceStore::Open(Environment(device), store) == S_OK)
        return true;
    std::fprintf(stderr, "zvdevice %s: cannot open the message store in %s\n", command,
                 qPrintable(device.Path()));
    return false;
}

QString OwnNumber(const zv::DeviceFolder &device)
{
    SmsAddress own;
    // The result of SmsGetPhoneNumber is not checked, so the address returned is whatever
    // own.address holds after the call.
    SmsGetPhoneNumber(Environment(device), &own);
    return own.address;
}

// Digits with an optional sign: --time meant as seconds, even when too large to convert.
bool IsWholeNumber(const QString &text)
{
    // An optional leading sign is skipped, so "+12" and "-5" count as whole numbers while "", "-"
    // and "1.5" do not.
    const qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return false;
    }
    return true;
}

// --time accepts ISO 8601 (local time unless it carries an offset) or seconds since 1970.
QDateTime ParseTime(const QString &text)
{
    bool isNumber = false;
    // Text that fits a 64-bit integer is read as UTC seconds since 1970; anything else is tried as
    // ISO 8601. A digit string too large for toLongLong gives an invalid date, but IsWholeNumber
    // still accepts it, so it fails the range check instead of the format check.
    const qint64 seconds = text.toLongLong(&isNumber);
    if (isNumber)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime::fromString(text, Qt::ISODate);
}

QString Hex(const QByteArray &bytes)
{
    // QByteArray::toHex gives two lowercase digits per byte.
    return QString::fromLatin1(bytes.toHex());
}

QString Time(int64_t fileTime)
{
    // A zero time means no time at all and is shown as "-"; anything else is shown in local time.
    if (fileTime == 0)
        return QStringLiteral("-");
    return DateTimeFromFileTime(fileTime).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What the delivery reports said, one part per recipient that asked for one; the
// number leads each part when there are several.
QStringList DeliveryMarks(const std::vector<RecipientDelivery> &deliveries)
{
    QStringList marks;
    for (const RecipientDelivery &d : deliveries) {
        // The number prefix is added only when there are several recipients, so a single
        // recipient's part carries no number.
        const QString to = deliveries.size() > 1 ? d.number + QStringLiteral(": ") : QString();
        // The status is padded to at least two hex digits, so status 5 appears as "status 0x05".
        const QString status = QStringLiteral("status 0x%1").arg(d.status, 2, 16, QLatin1Char('0'));
        if (d.outcome == DELIVERY_DELIVERED)
            marks += to + QStringLiteral("delivered ") + Time(d.reported);
        else if (d.outcome == DELIVERY_FAILED)
            marks += to + QStringLiteral("not delivered (%1) ").arg(status) + Time(d.reported);
        else if (d.status >= 0)
            marks += to + QStringLiteral("delivery pending (%1)").arg(status);
        else
            marks += to + QStringLiteral("delivery report awaited");
    }
    return marks;
}

}  // namespace

// Reads the options, builds one SMS for the Inbox, and adds it repeat times. Exit code 2 means bad
// usage and 1 means the device or store failed.
int RunDeliver(const zv::DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "deliver"))
        return 1;
    StoredMessage m;
    QString from;
    QString name;
    int64_t time = FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
    bool timeGiven = false;
    int repeat = 1;
    QStringList text;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Options that take a value match only when another argument follows, so a trailing --from
        // falls through to the unknown-option error.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--repeat") && hasValue) {
            bool ok = false;
            repeat = args.at(++i).toInt(&ok);
            // toInt must succeed and the count must lie between 1 and 1000000.
            if (!ok || repeat < 1 || repeat > 1000000) {
                std::fprintf(stderr, "zvdevice deliver: --repeat takes a count from 1 to 1000000\n");
                return 2;
            }
        } else if (arg == QLatin1String("--from") && hasValue) {
            from = args.at(++i);
        } else if (arg == QLatin1String("--name") && hasValue) {
            name = args.at(++i);
        } else if (arg == QLatin1String("--time") && hasValue) {
            const QString &value = args.at(++i);
            const QDateTime parsed = ParseTime(value);
            // A value is rejected as unreadable only when it is neither a valid date nor a whole
            // number.
            if (!parsed.isValid() && !IsWholeNumber(value)) {
                std::fprintf(stderr, "zvdevice deliver: --time '%s' is neither ISO 8601 nor seconds since 1970\n",
                             qPrintable(value));
                return 2;
            }
            timeGiven = true;
            // This overload reports false when the date cannot be stored as a message time; time
            // keeps the current time until then.
            if (!FileTimeFromDateTime(parsed, &time)) {
                std::fprintf(stderr, "zvdevice deliver: --time '%s' is outside the dates a message can hold"
                                     " (1601-01-01 to 30828-09-14 UTC)\n", qPrintable(value));
                return 2;
            }
        } else if (arg == QLatin1String("--read")) {
            m.flags |= MSGFLAG_READ;
        } else if (arg == QLatin1String("--attachment")) {
            m.flags |= MSGFLAG_HASATTACH;
        } else if (arg == QLatin1String("--")) {
            // Everything after "--" is message text, even words that begin with "--".
            text += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "zvdevice deliver: unknown option '%s'\n", qPrintable(arg));
            return 2;
        } else {
            // Words that are not options are collected in order and later joined by single blanks
            // into the subject.
            text += arg;
        }
    }
    // A sender made only of blanks counts as missing.
    if (from.trimmed().isEmpty()) {
        std::fprintf(stderr, "zvdevice deliver: --from NUMBER is required\n");
        return 2;
    }
    std::unique_ptr<DeviceStore> store;
    if (!OpenStore(device, "deliver", &store))
        return 1;
    // Without a name from the network, the messaging system names the sender from the
    // contacts, else by the number, as a phone shows it.
    m.senderName = name.isEmpty() ? zv::SenderNames(device.VolumePath()).NameOrAddress(from)
                                  : name;
    m.senderAddress = from;
    m.subject = text.join(QLatin1Char(' '));
    m.deliveryTime = time;
    // The delivery and modification times start equal and are kept equal on every repeat.
    m.modificationTime = m.deliveryTime;
    m.msgStatus = MSGSTATUS_SMS;
    m.messageClass = QStringLiteral("IPM.SMStext");
    // The subject without a number is kept here, so --repeat 3 with text hi stores "hi 1", "hi 2"
    // and "hi 3"; a single delivery keeps the text exactly as given.
    const QString body = m.subject;
    for (int n = 1; n <= repeat; ++n) {
        // Repeated messages arrive one after another, as a burst from the network does:
        // each in its own transaction, numbered, a millisecond apart unless timed.
        if (repeat > 1) {
            m.subject = QStringLiteral("%1 %2").arg(body).arg(n);
            // With --time, every copy shares that one time; otherwise each copy takes the current
            // time when it is added.
            if (!timeGiven)
                m.deliveryTime = m.modificationTime = FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
        }
        std::vector<QByteArray> entries;
        // Each round adds one message in its own call; if a later round fails, messages from
        // earlier rounds stay in the store.
        const Result r = store->AddMessages(ROLE_INBOX, {m}, &entries);
        if (r != S_OK) {
            std::fprintf(stderr, "zvdevice deliver: the store has no SMS Inbox (0x%08x)\n", static_cast<unsigned>(r));
            return 1;
        }
        // entries.front() is the new message's entry identifier, printed in hex.
        std::printf("delivered %s\n", qPrintable(Hex(entries.front())));
    }
    return 0;
}

// Prints each folder with its message count, then one line per message with its time, party,
// marks, delivery reports and subject in quotes.
int RunList(const zv::DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "list"))
        return 1;
    if (!args.isEmpty()) {
        std::fprintf(stderr, "zvdevice list: takes no arguments\n");
        return 2;
    }
    std::unique_ptr<DeviceStore> store;
    if (!OpenStore(device, "list", &store))
        return 1;
    std::vector<ListedFolder> folders;
    if (store->List(&folders) != S_OK) {
        std::fprintf(stderr, "zvdevice list: cannot read the store\n");
        return 1;
    }
    for (const ListedFolder &f : folders) {
        std::printf("%s/%s (%zu)\n", qPrintable(f.storeName), qPrintable(f.folderName), f.messages.size());
        for (const ListedMessage &lm : f.messages) {
            const StoredMessage &m = lm.message;
            QString party;
            // Inbox lines name the sender; lines from any other folder list the recipients, for
            // example "to 555 (Ann), 556 (Bob)".
            if (f.role == ROLE_INBOX) {
                party = QStringLiteral("from %1 (%2)").arg(m.senderAddress, m.senderName);
            } else {
                QStringList to;
                for (const StoredRecipient &r : m.recipients)
                    to += QStringLiteral("%1 (%2)").arg(r.address, r.displayName);
                party = QStringLiteral("to ") + to.join(QStringLiteral(", "));
            }
            QStringList marks;
            // Only Inbox messages are marked unread; read flags elsewhere are not shown.
            if (f.role == ROLE_INBOX && !(m.flags & MSGFLAG_READ))
                marks += QStringLiteral("unread");
            if (m.flags & MSGFLAG_HASATTACH)
                marks += QStringLiteral("attachment");
            if (m.flags & MSGFLAG_SUBMIT)
                marks += QStringLiteral("submitted");
            // Outbox and Drafts messages, and any message with no delivery time, show their
            // modification time; all others show their delivery time.
            const int64_t when = f.role == ROLE_OUTBOX || f.role == ROLE_DRAFTS || m.deliveryTime == 0
                ? m.modificationTime : m.deliveryTime;
            const QString delivery = DeliveryMarks(lm.deliveries).join(QStringLiteral("; "));
            // The marks and the bracketed delivery section, together with the spaces before them,
            // are printed only when they are non-empty.
            std::printf("  %s  %s%s%s%s%s%s  \"%s\"\n", qPrintable(Time(when)), qPrintable(party),
                        marks.isEmpty() ? "" : "  ", qPrintable(marks.join(QLatin1Char(' '))),
                        delivery.isEmpty() ? "" : "  [", qPrintable(delivery), delivery.isEmpty() ? "" : "]",
                        qPrintable(m.subject));
        }
    }
    return 0;
}

// Needs exactly one backup file. The file is opened and fully read before anything is added, so a
// file that cannot be read leaves the store unchanged.
int RunImportSmsBackup(const zv::DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "import-sms-backup"))
        return 1;
    if (args.size() != 1) {
        std::fprintf(stderr, "zvdevice import-sms-backup: give one FILE.xml\n");
        return 2;
    }
    QFile file(args.front());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvdevice import-sms-backup: cannot read %s: %s\n", qPrintable(args.front()),
                     qPrintable(file.errorString()));
        return 1;
    }
    std::unique_ptr<DeviceStore> store;
    if (!OpenStore(device, "import-sms-backup", &store))
        return 1;
    SmsBackup backup;
    QString error;
    const zv::SenderNames senders(device.VolumePath());
    // The reader gets the device's own number and the contacts-based sender names to fill in the
    // parties of each message.
    if (!SmsBackupReader(OwnNumber(device), &senders).Read(file, &backup, &error)) {
        std::fprintf(stderr, "zvdevice import-sms-backup: %s: %s; nothing was imported\n",
                     qPrintable(args.front()), qPrintable(error));
        return 1;
    }
    // All messages go to the store in a single call, each one placed by its role.
    if (const Result r = store->AddMessagesByRole(backup.messages); r != S_OK) {
        std::fprintf(stderr, "zvdevice import-sms-backup: the store refused the messages (0x%08x);"
                             " nothing was imported\n", static_cast<unsigned>(r));
        return 1;
    }
    // The count is followed by notes only for skipped MMS or replaced surrogate references, when
    // either count is above zero.
    std::printf("imported %zu messages", backup.messages.size());
    QStringList notes;
    if (backup.skippedMms > 0)
        notes << QStringLiteral("skipped %1 MMS").arg(backup.skippedMms);
    if (backup.replacedReferences > 0)
        notes << QStringLiteral("%1 unpaired surrogate reference(s) replaced with U+FFFD").arg(backup.replacedReferences);
    if (!notes.isEmpty())
        std::printf(" (%s)", qPrintable(notes.join(QStringLiteral(", "))));
    std::printf("\n");
    return 0;
}

}  // namespace zvdev
