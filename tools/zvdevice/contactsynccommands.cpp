// Contacts sync commands: `contacts-source` configures which address books a device
// keeps in its contacts volume; `contacts-sync` runs the sync in the foreground (the
// catch-up, then every change until SIGINT or SIGTERM), as the user unit does.
#include "commands.h"
#include "contactsourcelist.h"
#include "devicecheck.h"
#include "lineoutput.h"
#include "stopsignals.h"
#include "vcardfoldersource.h"
#ifdef ZV_HAVE_EDS
#include "edsaddressbooksource.h"
#endif

#include "platform/pim/contactsourcewriter.h"
#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

namespace zvdev {
namespace {

// Returns 2, the usage exit code, so callers can return its result directly.
int SourceUsage()
{
    std::fprintf(stderr, "usage: zvdevice contacts-source add folder PATH\n"
                         "       zvdevice contacts-source add eds [ADDRESS-BOOK-UID|--all]\n"
                         "       zvdevice contacts-source remove ID\n"
                         "       zvdevice contacts-source list\n");
    return 2;
}

// `args` are the words after "add"; the target is checked and normalised for its kind before it
// reaches the source list.
int AddSource(const zv::DeviceFolder &device, ContactSourceList &sources, const QStringList &args)
{
    ContactSourceEntry::Kind kind;
    QString target;
    if (args.size() == 2 && args.at(0) == QLatin1String("folder")) {
        kind = ContactSourceEntry::Kind::Folder;
        const QFileInfo info(args.at(1));
        if (!info.isDir()) {
            std::fprintf(stderr, "zvdevice contacts-source: %s is not a folder\n", qPrintable(args.at(1)));
            return 1;
        }
        // Stored as a cleaned absolute path: "book/../book/" run from /home/u becomes
        // /home/u/book.
        target = QDir::cleanPath(info.absoluteFilePath());
    } else if ((args.size() == 1 || args.size() == 2) && args.at(0) == QLatin1String("eds")) {
        kind = ContactSourceEntry::Kind::Eds;
        // Giving no second word and giving "--all" both become "*", which stands for every address
        // book and skips the id check.
        target = args.size() == 1 || args.at(1) == QLatin1String("--all") ? QStringLiteral("*") : args.at(1);
        // An address book's id is a short word of its own (EDS makes them from letters,
        // digits and a few marks); anything else is a typing mistake.
        static const QRegularExpression kUid(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._@:+-]{0,255}$"));
        // Apart from "*", an id must start with a letter or digit, followed by at most 255
        // letters, digits or the marks . _ @ : + -; "abc-1" passes, "-abc" and "a b" fail.
        if (target != QLatin1String("*") && !kUid.match(target).hasMatch()) {
            std::fprintf(stderr, "zvdevice contacts-source: '%s' is not an address book id\n", qPrintable(target));
            return 1;
        }
    } else {
        return SourceUsage();
    }
    int id = 0;
    // E_INVALIDARG from Add is taken to mean a duplicate; any other failure is reported as a
    // registry write error.
    const zv::Result result = sources.Add(kind, target, &id);
    if (result == zv::E_INVALIDARG) {
        std::fprintf(stderr, "zvdevice contacts-source: that source is already there\n");
        return 1;
    }
    if (zv::Failed(result)) {
        std::fprintf(stderr, "zvdevice contacts-source: cannot write the registry of %s\n", qPrintable(device.Path()));
        return 1;
    }
    // The entry is built here only so that the confirmation line can use Describe.
    ContactSourceEntry entry{id, kind, target};
    PrintLine(QStringLiteral("added source %1: %2").arg(id).arg(entry.Describe()));
    return 0;
}

int RemoveSource(const zv::DeviceFolder &device, ContactSourceList &sources, const QString &idText)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    // The entries are read before anything is removed, so that the removed entry's Key is still at
    // hand for deleting its contacts afterwards.
    const std::vector<ContactSourceEntry> entries = sources.Read();
    const auto entry = std::find_if(entries.begin(), entries.end(), [id](const auto &e) { return e.id == id; });
    // A non-numeric id leaves ok false; toInt gives 0 then, and the ok check refuses it even if a
    // source has id 0.
    if (!ok || entry == entries.end()) {
        std::fprintf(stderr, "zvdevice contacts-source: no source %s (see 'zvdevice contacts-source list')\n",
                     qPrintable(idText));
        return 1;
    }
    // The registry entry goes first; if the volume step then fails, the source is already gone and
    // the message says so, with exit code 1.
    if (zv::Failed(sources.Remove(id))) {
        std::fprintf(stderr, "zvdevice contacts-source: cannot write the registry of %s\n", qPrintable(device.Path()));
        return 1;
    }
    // Its contacts go with it; those imported by hand or of other sources stay.
    zv::ContactSourceWriter writer;
    int removed = 0;
    // `entry` points into the local copy `entries`, which stays valid after sources.Remove.
    if (zv::Failed(writer.Open(device.VolumePath())) || zv::Failed(writer.RemoveSource(entry->Key(), &removed))) {
        std::fprintf(stderr, "zvdevice contacts-source: removed source %d, but cannot remove its contacts from %s\n",
                     id, qPrintable(device.VolumePath()));
        return 1;
    }
    PrintLine(QStringLiteral("removed source %1 and its %2 contact(s)").arg(id).arg(removed));
    return 0;
}

// One line for a batch that changed something (or for every catch-up).
void Report(const ContactSourceEntry &source, const zv::ContactSourceBatch &batch, const zv::ContactSourceCounts &c)
{
    // Batches that are not complete and changed nothing print nothing; complete ones always print,
    // for example "source 2 caught up with 40 contact(s): 3 added, 0 changed, 1 removed".
    if (!batch.complete && c.added + c.updated + c.removed == 0)
        return;
    PrintLine(QStringLiteral("source %1%2: %3 added, %4 changed, %5 removed")
              .arg(source.id)
              .arg(batch.complete ? QStringLiteral(" caught up with %1 contact(s)").arg(batch.current.size())
                                  : QString())
              .arg(c.added).arg(c.updated).arg(c.removed));
}

}  // namespace

// The first word picks add, remove or list; list shows every source and, when the volume opens,
// how many contacts each one holds.
int RunContactsSource(const zv::DeviceFolder &device, const QStringList &args)
{
    if (args.isEmpty())
        return SourceUsage();
    // The device is checked before the registry is opened, so a folder that is not a device gets
    // nothing written into it.
    if (!RequireDevice(device, "contacts-source"))
        return 1;
    zv::Registry registry(device.RegistryPath());
    ContactSourceList sources(registry);
    const QString verb = args.first();
    if (verb == QLatin1String("add"))
        return AddSource(device, sources, args.mid(1));
    if (verb == QLatin1String("remove") && args.size() == 2)
        return RemoveSource(device, sources, args.at(1));
    // List takes no further words; any unmatched verb or word count gets the usage text.
    if (verb != QLatin1String("list") || args.size() != 1)
        return SourceUsage();
    zv::ContactSourceWriter writer;
    // If the volume cannot be opened, list still prints the sources, only without counts.
    const bool counted = zv::Succeeded(writer.Open(device.VolumePath()));
    for (const ContactSourceEntry &entry : sources.Read()) {
        PrintLine(QStringLiteral("%1  %2%3")
                  .arg(entry.id)
                  .arg(entry.Describe())
                  .arg(counted ? QStringLiteral("  (%1 contact(s))").arg(writer.Count(entry.Key())) : QString()));
    }
    return 0;
}

int RunContactsSync(const zv::DeviceFolder &device, const QStringList &args)
{
    // Only the single argument "--once" counts; "--once" together with anything else is a usage
    // error.
    const bool once = args == QStringList{QStringLiteral("--once")};
    if (!args.isEmpty() && !once) {
        std::fprintf(stderr, "usage: zvdevice contacts-sync [--once]\n");
        return 2;
    }
    if (!RequireDevice(device, "contacts-sync"))
        return 1;
    std::vector<ContactSourceEntry> entries;
    {
        // The Registry exists only for this read; the sync itself needs nothing but the entries.
        zv::Registry registry(device.RegistryPath());
        entries = ContactSourceList(registry).Read();
    }
    if (entries.empty()) {
        std::fprintf(stderr, "zvdevice contacts-sync: no contact sources (add one with 'zvdevice contacts-source add')\n");
        return 1;
    }
    zv::ContactSourceWriter writer;
    if (zv::Failed(writer.Open(device.VolumePath()))) {
        std::fprintf(stderr, "zvdevice contacts-sync: cannot write %s\n", qPrintable(device.VolumePath()));
        return 1;
    }

    // SIGINT and SIGTERM end the event loop; blocked before any thread starts.
    StopSignals stopSignals;
    // Without signal watching the command stops before any source starts, since it could not be
    // ended cleanly.
    if (!stopSignals.IsWatching()) {
        std::fprintf(stderr, "zvdevice contacts-sync: cannot watch for signals\n");
        return 1;
    }

    int failures = 0;
    std::vector<std::unique_ptr<QObject>> running;
    for (const ContactSourceEntry &entry : entries) {
        // Each closure keeps its own copy of its entry and uses writer and failures by reference;
        // both live past the sources, which are destroyed before the function returns.
        auto apply = [&writer, &failures, entry](const zv::ContactSourceBatch &batch) {
            zv::ContactSourceCounts counts;
            // A failed write is counted for the exit code and that batch is dropped, but the sync
            // goes on with later batches.
            if (zv::Failed(writer.Apply(entry.Key(), batch, &counts))) {
                ++failures;
                PrintLine(QStringLiteral("source %1: cannot write the contacts volume; this change is left out").arg(entry.id));
                return;
            }
            Report(entry, batch, counts);
        };
        // Prefixes every message of a source with its id.
        auto notice = [entry](const QString &line) { PrintLine(QStringLiteral("source %1: %2").arg(entry.id).arg(line)); };
        if (entry.kind == ContactSourceEntry::Kind::Folder) {
            auto source = std::make_unique<VcardFolderSource>(entry.target, apply, notice);
            // A folder source that cannot follow changes is still kept, so it is read once.
            if (!source->Start())
                notice(QStringLiteral("cannot follow changes (no inotify); read once"));
            running.push_back(std::move(source));
        } else if (entry.kind == ContactSourceEntry::Kind::Eds) {
#ifdef ZV_HAVE_EDS
            // Each address book is kept under its own key, so one book's catch-up
            // never removes another's contacts.
            auto applyBook = [&writer, &failures, entry](const QString &book, const zv::ContactSourceBatch &batch) {
                zv::ContactSourceCounts counts;
                // For example, entry key K and book "system" give the key "K/system".
                if (zv::Failed(writer.Apply(entry.Key() + QLatin1Char('/') + book, batch, &counts))) {
                    ++failures;
                    PrintLine(QStringLiteral("source %1: cannot write the contacts volume; this change is left out").arg(entry.id));
                    return;
                }
                Report(entry, batch, counts);
            };
            auto source = std::make_unique<EdsAddressBookSource>(entry.target, applyBook, notice);
            // An address-book source that fails to start counts as a failure but stays in
            // `running`.
            if (!source->Start())
                ++failures;
            running.push_back(std::move(source));
#else
            notice(QStringLiteral("left out: this zvdevice was built without Evolution Data Server support"));
#endif
        } else {
            // An unknown kind gets a notice and is skipped without counting as a failure.
            notice(QStringLiteral("left out: not a source this zvdevice knows"));
        }
    }
    int code = 0;
    // With --once no event loop runs; the sources are destroyed straight after they were started.
    if (!once) {
        PrintLine(QStringLiteral("zvdevice contacts-sync: following %1 source(s) for %2").arg(entries.size()).arg(device.Path()));
        // exec returns once StopSignals ends the loop, and its code becomes the result unless a
        // failure was counted.
        code = QCoreApplication::exec();
        PrintLine(QStringLiteral("zvdevice contacts-sync: stopped"));
    }
    // The sources are destroyed here while the writer and the failure count that their callbacks
    // use still exist.
    running.clear();
    // Any failed write or failed start makes the exit code 1, whatever exec returned.
    return failures > 0 ? 1 : code;
}

}  // namespace zvdev
