// Contacts commands: making the contacts volume, importing vCard files into it and
// listing what it holds.
#include "commands.h"
#include "vcardreader.h"

#include "platform/pim/contactsapp.h"
#include "platform/pim/pimdatabase.h"
#include "platform/pim/pimvolume.h"
#include "platform/pim/pimvolumewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

namespace zvdev {
namespace {

// Both commands in this file reach the contacts volume through this helper, so importing and
// listing work on the same file of the device.
QString VolumePath(const zv::DeviceFolder &device)
{
    return device.VolumePath();
}

// Pairs a contact field with the label the `contacts` listing prints before its value.
struct FieldName {
    zv::ContactProperty property;  // which field
    const char *label;             // how `contacts` prints it
};

// The fields are printed in this order, after the first and last name, and each only when it reads
// successfully and is not empty.
const FieldName kFields[] = {
    {zv::ContactProperty::HomeTelephoneNumber, "home"},
    {zv::ContactProperty::BusinessTelephoneNumber, "work"},
    {zv::ContactProperty::MobileTelephoneNumber, "mobile"},
    {zv::ContactProperty::PagerNumber, "pager"},
    {zv::ContactProperty::Email1Address, "email"},
    {zv::ContactProperty::WebPage, "web"},
    {zv::ContactProperty::Home2TelephoneNumber, "home2"},
    {zv::ContactProperty::Business2TelephoneNumber, "work2"},
    {zv::ContactProperty::Email2Address, "email2"},
    {zv::ContactProperty::CarTelephoneNumber, "car"},
};

}  // namespace

// Exit code 2 is for wrong usage; 1 is for any failure, and also when some cards were skipped even
// though the readable ones went in; 0 means everything was imported.
int RunImportVcard(const zv::DeviceFolder &device, const QStringList &args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zvdevice import-vcard FILE.vcf\n");
        return 2;
    }
    const QString path = args.at(0);
    // Import never creates the volume; a missing volume file is reported with a hint to run init.
    if (!QFileInfo(VolumePath(device)).isFile()) {
        std::fprintf(stderr, "zvdevice import-vcard: no contacts volume in %s (run 'zvdevice init' first)\n",
                     qPrintable(device.Path()));
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvdevice import-vcard: cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return 1;
    }
    // The whole file is parsed before anything is written, so each skipped card and each per-card
    // note is on stderr before the volume is touched.
    const VcardFile cards = ReadVcards(file.readAll());
    for (const VcardProblem &problem : cards.problems)
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), problem.line, qPrintable(problem.reason));
    for (const VcardContact &contact : cards.contacts) {
        for (const QString &note : contact.notes)
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(note));
    }

    // All readable cards go in together or not at all.
    zv::PimVolumeWriter writer;
    // Open and Begin must both succeed; Begin is what allows Rollback to undo earlier cards if a
    // later one fails.
    if (zv::Failed(writer.Open(VolumePath(device))) || zv::Failed(writer.Begin())) {
        std::fprintf(stderr, "zvdevice import-vcard: cannot write %s\n", qPrintable(VolumePath(device)));
        return 1;
    }
    for (const VcardContact &contact : cards.contacts) {
        // On the first failed card the transaction is rolled back and the message names the line
        // where that card began in the file.
        if (zv::Failed(writer.AddContact(contact.record))) {
            writer.Rollback();
            std::fprintf(stderr, "zvdevice import-vcard: cannot add the card of line %d; nothing imported\n",
                         contact.line);
            return 1;
        }
    }
    // A failed Commit also leaves none of this file's cards in the volume.
    if (zv::Failed(writer.Commit())) {
        std::fprintf(stderr, "zvdevice import-vcard: cannot write %s; nothing imported\n",
                     qPrintable(VolumePath(device)));
        return 1;
    }
    // The totals are summed only after a successful commit; for example, two cards with 1 and 2
    // replaced characters print ", 3 character(s) replaced with U+FFFD".
    int replaced = 0;
    int leftOut = 0;
    for (const VcardContact &contact : cards.contacts) {
        replaced += contact.replacedCharacters;
        leftOut += contact.leftOutValues;
    }
    std::printf("imported %d contact(s) from %s", static_cast<int>(cards.contacts.size()), qPrintable(path));
    if (!cards.problems.empty())
        std::printf(", %d card(s) skipped", static_cast<int>(cards.problems.size()));
    if (replaced > 0)
        std::printf(", %d character(s) replaced with U+FFFD", replaced);
    if (leftOut > 0)
        std::printf(", %d value(s) left out as too large", leftOut);
    std::printf("\n");
    // Skipped cards still make the exit code 1, so a script sees that the import was partial.
    return cards.problems.empty() ? 0 : 1;
}

// Each record comes from the database in sort order, and the full contact for it is looked up
// through ContactsApp; the command prints a header line, the names, the non-empty fields and a
// picture summary.
int RunContacts(const zv::DeviceFolder &device, const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: zvdevice contacts\n");
        return 2;
    }
    zv::PimVolume volume;
    if (zv::Failed(volume.Mount(VolumePath(device)))) {
        std::fprintf(stderr, "zvdevice contacts: no contacts volume in %s\n", qPrintable(device.Path()));
        return 1;
    }
    zv::PimDatabase database;
    // The sort property makes ReadNextRecord return records in case-insensitive sort-name order.
    if (zv::Failed(database.Open(volume, QStringLiteral("Contacts Database"),
                                 {{zv::PIM_PROP_SORT_NAME, zv::PIM_SORT_CASEINSENSITIVE}}))) {
        std::fprintf(stderr, "zvdevice contacts: cannot open the contacts database\n");
        return 1;
    }
    std::unique_ptr<zv::ContactsApp> app;
    if (zv::Failed(zv::ContactsApp::Create(VolumePath(device), nullptr, app)) || zv::Failed(app->Logon())) {
        std::fprintf(stderr, "zvdevice contacts: cannot read the contacts\n");
        return 1;
    }
    std::vector<zv::PimPropVal> values;
    int count = 0;
    // Each read fills `values` in the order the properties were requested, so values[0] is the
    // record id and values[1] the sort name; the loop ends at the first read that fails.
    while (zv::Succeeded(database.ReadNextRecord({zv::PIM_PROP_RECORD_ID, zv::PIM_PROP_SORT_NAME}, values))) {
        ++count;
        // The object id the app expects is the record id with the top bit added: record id 0x12
        // becomes 0x80000012.
        const uint32_t id = values[0].ulVal + 0x80000000u;
        std::printf("%s [id 0x%08X]\n", qPrintable(values[1].text), id);
        std::unique_ptr<zv::ContactItem> item;
        // A contact the app cannot find is still counted and keeps its header line, but prints no
        // fields.
        if (zv::Failed(app->GetItemFromOid(id, item)))
            continue;
        QString first;
        QString last;
        item->GetProperty(zv::ContactProperty::FirstName, first);
        item->GetProperty(zv::ContactProperty::LastName, last);
        // The names are printed even when empty, so every found contact shows both lines.
        std::printf("  first: %s\n  last: %s\n", qPrintable(first), qPrintable(last));
        for (const FieldName &field : kFields) {
            QString text;
            if (zv::Succeeded(item->GetProperty(field.property, text)) && !text.isEmpty())
                std::printf("  %s: %s\n", field.label, qPrintable(text));
        }
        std::unique_ptr<QIODevice> stream;
        QString picture = QStringLiteral("none");
        // Only a picture that opens and has bytes is described; otherwise the line reads "none".
        if (zv::Succeeded(item->OpenProperty(zv::PIM_PROP_PICTURE, stream)) && stream->size() > 0) {
            QImageReader reader(stream.get());
            const QSize size = reader.size();
            // For example "PNG 96x96, 4123 bytes"; the format comes from the image header that
            // QImageReader reads from the stream.
            picture = QStringLiteral("%1 %2x%3, %4 bytes")
                          .arg(QString::fromLatin1(reader.format().toUpper()))
                          .arg(size.width()).arg(size.height()).arg(stream->size());
        }
        std::printf("  picture: %s\n", qPrintable(picture));
    }
    // The count includes contacts whose lookup failed, and the exit code is 0 whenever the
    // database opened.
    std::printf("%d contact(s)\n", count);
    return 0;
}

}  // namespace zvdev
