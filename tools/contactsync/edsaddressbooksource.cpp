// libebook first: GLib's headers use the word Qt defines as a keyword ("signals").
#include <libebook/libebook.h>

#include "edsaddressbooksource.h"

#include "vcardreader.h"

#include <map>

namespace zvdev {
namespace {

// How long to wait for a book to reach its (possibly remote) store: not at all, a
// book that is not connected yet is read as it stands and reports changes later.
constexpr guint32 kDoNotWaitForConnected = static_cast<guint32>(-1);
// The query every contact of a book answers.
constexpr const char *kEveryContact = "(contains \"x-evolution-any-field\" \"\")";

// Takes ownership of `error`: reads its message, then frees it; a null error gives "unknown
// error".
QString TakeMessage(GError *error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    g_clear_error(&error);
    return text;
}

}  // namespace

// One followed address book.
struct Book {
    // Lets the view's signal callbacks, which get only this Book, reach the sinks and Convert.
    EdsAddressBookSource::State *owner = nullptr;
    QString uid;                       // the book's id
    EBookClient *client = nullptr;     // the connection to it
    EBookClientView *view = nullptr;   // what reports its changes

    // Handlers are disconnected before the view is stopped and released, so no callback runs with
    // a Book that is being destroyed.
    ~Book()
    {
        if (view) {
            g_signal_handlers_disconnect_by_data(view, this);
            e_book_client_view_stop(view, nullptr);
            g_object_unref(view);
        }
        if (client)
            g_object_unref(client);
    }
};

// The registry callbacks get a pointer to this state, and each followed book keeps one through
// Book::owner.
struct EdsAddressBookSource::State {
    QString wanted;                                 // a book's id, or "*"
    BatchSink batches;
    NoticeSink notices;
    ESourceRegistry *registry = nullptr;            // the service's list of sources
    std::map<QString, std::unique_ptr<Book>> books;  // followed books by id
    // Records whether the "not there" notice was given for a book, so each disappearance and each
    // return is announced once.
    std::map<QString, bool> saidGone;               // books said to be gone

    ~State()
    {
        // Books go first, so their views and clients are released before the registry's handlers
        // and the registry itself.
        books.clear();
        if (registry) {
            g_signal_handlers_disconnect_by_data(registry, this);
            g_object_unref(registry);
        }
    }

    bool Wants(ESource *source) const
    {
        // With "*" every enabled address book is wanted; otherwise only the one whose uid matches
        // exactly, enabled or not.
        if (!e_source_has_extension(source, E_SOURCE_EXTENSION_ADDRESS_BOOK))
            return false;
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        return wanted == QLatin1String("*") ? bool(e_source_registry_check_enabled(registry, source)) : uid == wanted;
    }

    // The contacts of `list` (EContact*) as the volume stores them.
    std::vector<zv::SourcedContact> Convert(const QString &book, const GSList *list)
    {
        std::vector<zv::SourcedContact> result;
        for (const GSList *item = list; item; item = item->next) {
            // Works on a copy, so inlining photos leaves the view's contact as it was; the copy is
            // released once it has been written out.
            EContact *contact = e_contact_duplicate(E_CONTACT(item->data));
            const QString uid = QString::fromUtf8(static_cast<const char *>(e_contact_get_const(contact, E_CONTACT_UID)));
            GError *error = nullptr;
            if (!e_contact_inline_local_photos(contact, &error))
                notices(QStringLiteral("address book %1: contact %2: photo left out: %3").arg(book, uid, TakeMessage(error)));
            // Each contact goes through the same reader as vCard files: it is written as vCard 3.0
            // and read back, so problems come in the same words and only a readable card is kept.
            gchar *text = e_vcard_to_string(E_VCARD(contact), EVC_FORMAT_VCARD_30);
            const VcardFile cards = ReadVcards(QByteArray(text));
            g_free(text);
            g_object_unref(contact);
            for (const VcardProblem &problem : cards.problems)
                notices(QStringLiteral("address book %1: contact %2 skipped: %3").arg(book, uid, problem.reason));
            // Only the first card of the text is used, and a contact without a uid is dropped
            // without a notice.
            if (!cards.contacts.empty() && !uid.isEmpty())
                result.push_back({uid, cards.contacts.front().record});
        }
        return result;
    }

    void Follow(ESource *source)
    {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        // A book already followed is not connected twice, as when source-enabled follows
        // source-added.
        if (books.count(uid))
            return;
        GError *error = nullptr;
        EClient *client = e_book_client_connect_sync(source, kDoNotWaitForConnected, nullptr, &error);
        if (!client) {
            notices(QStringLiteral("address book %1: cannot open: %2").arg(uid, TakeMessage(error)));
            return;
        }
        auto book = std::make_unique<Book>();
        book->owner = this;
        book->uid = uid;
        book->client = E_BOOK_CLIENT(client);
        // The view first, so that nothing changed during the full read is missed; it
        // reports changes only, the full read is the catch-up.
        if (!e_book_client_get_view_sync(book->client, kEveryContact, &book->view, nullptr, &error)) {
            notices(QStringLiteral("address book %1: cannot follow: %2").arg(uid, TakeMessage(error)));
            // Returning drops the new Book and its client, so the book stays unfollowed and a
            // later added or enabled signal can try again.
            return;
        }
        e_book_client_view_set_flags(book->view, E_BOOK_CLIENT_VIEW_FLAGS_NONE, nullptr);
        // Added and modified contacts both arrive as a partial batch of converted contacts with
        // nothing removed; only the full read below sets the last field.
        g_signal_connect(book->view, "objects-added", G_CALLBACK(+[](EBookClientView *, const GSList *list, Book *b) {
                             b->owner->batches(b->uid, {b->owner->Convert(b->uid, list), {}, false});
                         }), book.get());
        g_signal_connect(book->view, "objects-modified", G_CALLBACK(+[](EBookClientView *, const GSList *list, Book *b) {
                             b->owner->batches(b->uid, {b->owner->Convert(b->uid, list), {}, false});
                         }), book.get());
        // Removals carry only the contacts' uids.
        g_signal_connect(book->view, "objects-removed", G_CALLBACK(+[](EBookClientView *, const GSList *ids, Book *b) {
                             zv::ContactSourceBatch batch;
                             for (const GSList *item = ids; item; item = item->next)
                                 batch.removed << QString::fromUtf8(static_cast<const char *>(item->data));
                             b->owner->batches(b->uid, batch);
                         }), book.get());
        e_book_client_view_start(book->view, &error);
        // A failed start is noticed, but the full read still runs.
        if (error)
            notices(QStringLiteral("address book %1: cannot follow: %2").arg(uid, TakeMessage(error)));
        GSList *contacts = nullptr;
        if (!e_book_client_get_contacts_sync(book->client, kEveryContact, &contacts, nullptr, &error)) {
            notices(QStringLiteral("address book %1: cannot read: %2").arg(uid, TakeMessage(error)));
            // A failed full read drops the book, its view and its client.
            return;
        }
        // The return is noticed only for a book that was announced gone before.
        if (saidGone[uid])
            notices(QStringLiteral("address book %1 is back").arg(uid));
        saidGone[uid] = false;
        // Sent with the last field true, after the view was started, so changes made during the
        // read arrive as later partial batches.
        batches(uid, {Convert(uid, contacts), {}, true});
        g_slist_free_full(contacts, g_object_unref);
        // The Book is stored only now; the callbacks hold its raw pointer, which stays valid as
        // ownership moves into the map.
        books[uid] = std::move(book);
    }

    // Erasing destroys the Book and disconnects its view; no removal batch is sent, so the book's
    // contacts stay in place.
    void Gone(const QString &uid)
    {
        books.erase(uid);
        if (!saidGone[uid])
            notices(QStringLiteral("address book %1 is not there; its contacts stay until it is back").arg(uid));
        saidGone[uid] = true;
    }
};

EdsAddressBookSource::EdsAddressBookSource(const QString &book, BatchSink batches, NoticeSink notices, QObject *parent)
    : QObject(parent), m_state(std::make_unique<State>())
{
    m_state->wanted = book;
    m_state->batches = std::move(batches);
    m_state->notices = std::move(notices);
}

EdsAddressBookSource::~EdsAddressBookSource() = default;

bool EdsAddressBookSource::Start()
{
    State &s = *m_state;
    GError *error = nullptr;
    // Blocks until the registry is reached; without it there is nothing to follow, and Start
    // reports false.
    s.registry = e_source_registry_new_sync(nullptr, &error);
    if (!s.registry) {
        s.notices(QStringLiteral("cannot reach Evolution Data Server: %1").arg(TakeMessage(error)));
        return false;
    }
    // Added and enabled sources are followed when wanted; Follow itself skips books already
    // followed.
    g_signal_connect(s.registry, "source-added", G_CALLBACK(+[](ESourceRegistry *, ESource *source, State *state) {
                         if (state->Wants(source))
                             state->Follow(source);
                     }), &s);
    g_signal_connect(s.registry, "source-enabled", G_CALLBACK(+[](ESourceRegistry *, ESource *source, State *state) {
                         if (state->Wants(source))
                             state->Follow(source);
                     }), &s);
    // Removed and disabled sources share this handler, which acts only on books being followed.
    const auto gone = +[](ESourceRegistry *, ESource *source, State *state) {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        if (state->books.count(uid))
            state->Gone(uid);
    };
    g_signal_connect(s.registry, "source-removed", G_CALLBACK(gone), &s);
    g_signal_connect(s.registry, "source-disabled", G_CALLBACK(gone), &s);

    // The sources already there are checked once now; later ones come through the signals above.
    GList *sources = e_source_registry_list_sources(s.registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    bool found = false;
    for (GList *item = sources; item; item = item->next) {
        ESource *source = E_SOURCE(item->data);
        if (s.Wants(source)) {
            found = true;
            s.Follow(source);
        }
    }
    g_list_free_full(sources, g_object_unref);
    // A named book that is not present is announced gone right away, so its later return is
    // noticed; with "*" an empty list says nothing.
    if (!found && s.wanted != QLatin1String("*"))
        s.Gone(s.wanted);
    // True as soon as the registry is reached, even when no book could be followed.
    return true;
}

}  // namespace zvdev
