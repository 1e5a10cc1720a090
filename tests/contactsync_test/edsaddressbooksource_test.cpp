// The Evolution Data Server source against the real address-book service, run on a
// private session bus with its data in a temporary folder: contacts added, changed and
// removed through libebook reach the contacts volume.
#ifdef ZV_HAVE_EDS
#include <libebook/libebook.h>

#include "edsaddressbooksource.h"
#endif
#include "privatesessionbus.h"
#include "syncedvolume.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef ZV_HAVE_EDS
namespace {

// Both service programs must be executable here or the test skips; they are also the programs the
// private bus is given for the two service names.
constexpr const char *kRegistryProgram = "/usr/libexec/evolution-source-registry";
constexpr const char *kFactoryProgram = "/usr/libexec/evolution-addressbook-factory";
// The all-ones guint32, handed to e_book_client_connect_sync as its wait-for-connected timeout.
constexpr guint32 kDoNotWaitForConnected = static_cast<guint32>(-1);

// The caller owns the returned contact and releases it with g_object_unref; the Ann object is
// later reused to send a modification.
EContact *NewContact(const char *name, const char *mobile)
{
    EContact *contact = e_contact_new();
    e_contact_set(contact, E_CONTACT_FULL_NAME, name);
    e_contact_set(contact, E_CONTACT_PHONE_MOBILE, mobile);
    return contact;
}

}  // namespace

TEST(EdsAddressBookSource, FollowsAnAddressBook)
{
    // GTEST_SKIP returns from the test body, so a missing program ends the test before any
    // environment variable is changed.
    for (const char *program : {kRegistryProgram, kFactoryProgram}) {
        if (!QFileInfo(QString::fromLatin1(program)).isExecutable())
            GTEST_SKIP() << program << " is not installed (Debian package evolution-data-server)";
    }
    if (zvtest::PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The service keeps its sources, books and settings under the XDG folders: all in
    // a folder of the test's own, as the service's own tests do.
    QTemporaryDir home;
    // Each XDG variable points at its own subfolder of the temporary folder; the owner-only mode
    // is what the XDG rules require of XDG_RUNTIME_DIR and is applied to all four.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    // Settings are kept in memory and file access stays local, so no settings store or VFS service
    // outside the test is touched.
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("GIO_USE_VFS", "local");
    zvtest::PrivateSessionBus bus({{"org.gnome.evolution.dataserver.Sources5", kRegistryProgram},
                                   {"org.gnome.evolution.dataserver.AddressBook10", kFactoryProgram}});
    ASSERT_TRUE(bus.Problem().isEmpty()) << bus.Problem().toStdString();
    // This must be set before the first GLib bus call below, so the shared session connection and
    // every libebook call after it go to the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    // GLib's shared session connection would end the process when the bus stops at the
    // end of the test.
    GError *error = nullptr;
    // g_bus_get_sync hands back the shared session connection, the same one libebook goes on to
    // use, so turning off exit-on-close here covers those calls too.
    GDBusConnection *connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    ASSERT_TRUE(connection) << error->message;
    g_dbus_connection_set_exit_on_close(connection, FALSE);

    // The error->message streamed after an assertion is only evaluated when the assertion fails,
    // which is when error has been set.
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    ASSERT_TRUE(registry) << error->message;
    // The returned reference is released at the end with g_object_unref; its uid is the book name
    // every batch is checked against.
    ESource *source = e_source_registry_ref_builtin_address_book(registry);
    ASSERT_TRUE(source);
    const QString bookId = QString::fromUtf8(e_source_get_uid(source));
    EClient *client = e_book_client_connect_sync(source, kDoNotWaitForConnected, nullptr, &error);
    ASSERT_TRUE(client) << error->message;
    EBookClient *book = E_BOOK_CLIENT(client);

    // Ann is added before the source starts, so she can only reach the volume through the catch-up
    // that Start hands over.
    EContact *ann = NewContact("Ann", "5550101");
    gchar *annUid = nullptr;
    // The service fills annUid with the uid it assigned; it is freed with g_free at the end.
    ASSERT_TRUE(e_book_client_add_contact_sync(book, ann, 0, &annUid, nullptr, &error)) << error->message;

    // The volume already holds the hand-imported "Hand", which is why every expected list includes
    // it.
    zvtest::SyncedVolume volume;
    QStringList books;
    // The first callback records which book each batch came from and applies the batch under the
    // default source key; the second collects what the source says.
    zvdev::EdsAddressBookSource sync(
        bookId, [&](const QString &from, const zv::ContactSourceBatch &batch) { books << from; volume.Apply(batch); },
        [&volume](const QString &line) { volume.Notices() << line; });
    ASSERT_TRUE(sync.Start()) << volume.Notices().join('\n').toStdString();
    // Compared at once, without waiting: the catch-up batch must already have been applied when
    // Start returns.
    EXPECT_EQ(volume.Names(), QStringList({"Ann", "Hand"})) << "the catch-up is handed at once";

    EContact *bob = NewContact("Bob", "5550102");
    gchar *bobUid = nullptr;
    ASSERT_TRUE(e_book_client_add_contact_sync(book, bob, 0, &bobUid, nullptr, &error)) << error->message;
    // Later changes reach the volume asynchronously, so this check goes through WaitFor instead of
    // being compared once.
    EXPECT_TRUE(zvtest::WaitFor([&] { return volume.Names() == QStringList({"Ann", "Bob", "Hand"}); }))
        << volume.Names().join(',').toStdString();
    // Captured before the rename, to show the change updates the same record instead of replacing
    // it.
    const uint32_t annOid = volume.Oid("Ann");

    // The local object is given the uid the service assigned, which the modification uses to pick
    // the stored contact.
    e_contact_set(ann, E_CONTACT_UID, annUid);
    e_contact_set(ann, E_CONTACT_FULL_NAME, "Anne");
    ASSERT_TRUE(e_book_client_modify_contact_sync(book, ann, 0, nullptr, &error)) << error->message;
    EXPECT_TRUE(zvtest::WaitFor([&] { return volume.Names() == QStringList({"Anne", "Bob", "Hand"}); }))
        << volume.Names().join(',').toStdString();
    EXPECT_EQ(volume.Oid("Anne"), annOid) << "a changed contact keeps its record";

    ASSERT_TRUE(e_book_client_remove_contact_by_uid_sync(book, bobUid, 0, nullptr, &error)) << error->message;
    EXPECT_TRUE(zvtest::WaitFor([&] { return volume.Names() == QStringList({"Anne", "Hand"}); }))
        << volume.Names().join(',').toStdString();
    // QStringList::filter keeps entries containing bookId, so equal sizes mean every recorded
    // origin contains the book's uid.
    EXPECT_EQ(books.filter(bookId).size(), books.size()) << "every batch names its book";
    EXPECT_TRUE(volume.Notices().isEmpty()) << volume.Notices().join('\n').toStdString();

    // Every address book: one made now is followed, and when it is removed its contacts
    // stay, said once.
    zvtest::SyncedVolume all;
    QStringList allBooks;
    // With "*" the source is expected to follow every address book, including one committed after
    // Start.
    zvdev::EdsAddressBookSource everyBook(
        "*",
        [&](const QString &from, const zv::ContactSourceBatch &batch) {
            allBooks << from;
            // Each book's batches go under their own key, so the Scratch book's contacts are kept
            // apart from those of the built-in book.
            all.Apply(batch, "test:1/" + from);  // each book under its own key, as contacts-sync keeps them
        },
        [&all](const QString &line) { all.Notices() << line; });
    ASSERT_TRUE(everyBook.Start()) << all.Notices().join('\n').toStdString();
    EXPECT_EQ(all.Names(), QStringList({"Anne", "Hand"}));
    // The new source gets the display name Scratch, the parent "local-stub" and the local backend
    // before it is committed to the registry.
    ESource *scratch = e_source_new(nullptr, nullptr, &error);
    ASSERT_TRUE(scratch) << error->message;
    e_source_set_display_name(scratch, "Scratch");
    e_source_set_parent(scratch, "local-stub");
    e_source_backend_set_backend_name(E_SOURCE_BACKEND(e_source_get_extension(scratch, E_SOURCE_EXTENSION_ADDRESS_BOOK)),
                                      "local");
    ASSERT_TRUE(e_source_registry_commit_source_sync(registry, scratch, nullptr, &error)) << error->message;
    const QString scratchId = QString::fromUtf8(e_source_get_uid(scratch));
    // Seeing the new uid among the batch origins proves the later book is being followed before a
    // contact is added to it.
    EXPECT_TRUE(zvtest::WaitFor([&] { return allBooks.contains(scratchId); })) << "a book made later is followed";
    EClient *scratchClient = e_book_client_connect_sync(scratch, kDoNotWaitForConnected, nullptr, &error);
    ASSERT_TRUE(scratchClient) << error->message;
    EContact *cy = NewContact("Cy", "5550103");
    ASSERT_TRUE(e_book_client_add_contact_sync(E_BOOK_CLIENT(scratchClient), cy, 0, nullptr, nullptr, &error))
        << error->message;
    EXPECT_TRUE(zvtest::WaitFor([&] { return all.Names() == QStringList({"Anne", "Cy", "Hand"}); }))
        << all.Names().join(',').toStdString();
    // The client for Scratch is released before its source is removed.
    g_object_unref(scratchClient);
    // Removed through the registry's own copy of the source.
    ESource *listed = nullptr;
    // Each pass asks the registry again until it lists the committed uid; only the pass that
    // succeeds takes a reference, released after the removal.
    EXPECT_TRUE(zvtest::WaitFor([&] {
        listed = e_source_registry_ref_source(registry, e_source_get_uid(scratch));
        return listed != nullptr;
    }));
    ASSERT_TRUE(listed);
    ASSERT_TRUE(e_source_remove_sync(listed, nullptr, &error)) << error->message;
    g_object_unref(listed);
    // The removal is seen only through the source's notice, so the test waits for it, then checks
    // Cy stayed and the notice came exactly once.
    EXPECT_TRUE(zvtest::WaitFor([&] { return !all.Notices().filter("is not there").isEmpty(); }))
        << all.Notices().join('\n').toStdString();
    EXPECT_EQ(all.Names(), QStringList({"Anne", "Cy", "Hand"})) << "a book that went keeps its contacts";
    EXPECT_EQ(all.Notices().filter("is not there").size(), 1);
    g_object_unref(cy);
    g_object_unref(scratch);

    g_free(annUid);
    g_free(bobUid);
    g_object_unref(bob);
    g_object_unref(ann);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
    g_object_unref(connection);
}
#else
// Without libebook the test still exists under the same name and always reports itself as skipped.
TEST(EdsAddressBookSource, FollowsAnAddressBook)
{
    GTEST_SKIP() << "built without libebook-1.2 (Debian package libebook1.2-dev)";
}
#endif
