/*
 * Drives the zvdevice tool as a child process against a fresh temporary device. Each test feeds it
 * vCard files and then checks its exit code, its output and error text, and what landed in the
 * contacts volume. A test first runs init (or checks what happens without it), writes the cards
 * with WriteFile and runs import-vcard. It then reads the volume two ways: SortedContacts lists
 * sort names and ids straight from the database, and ContactsApp opens each contact by that id to
 * check single fields and the stored photo. The contacts command is run last to check what a user
 * would see.
 */
#include "platform/pim/contactsapp.h"
#include "platform/pim/pimdatabase.h"
#include "platform/pim/pimvolume.h"
#include "tempdevice.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include "zvdevicerun.h"

using namespace zv;

namespace {

// Always writes to cards.vcf in the device folder, so each call replaces the previous file; the
// path is returned even when opening fails, leaving that failure to the expectation and to the
// tool's own error.
QString WriteFile(const zvtest::TempDevice &device, const QByteArray &bytes)
{
    const QString path = device.FilePath("cards.vcf");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Renders a solid image of `size`, saves it into memory in the Qt image format `format` and
// returns those bytes as one base64 line, so a test can embed it in a card and afterwards compare
// the decoded photo's format and size.
QByteArray Base64Picture(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toBase64();
}

// Folds `text` into lines of 50 characters, each continuation starting with a blank.
QByteArray Folded(const QByteArray &text)
{
    QByteArray out;
    // Example: 120 characters come out as 50, then CR LF, a blank and 50, then CR LF, a blank and
    // the last 20; the first chunk gets no prefix, and an empty input gives an empty result.
    for (qsizetype i = 0; i < text.size(); i += 50)
        out += (i ? "\r\n " : "") + text.mid(i, 50);
    return out;
}

// One contact as the database lists it: its sort name and the id that ContactsApp::GetItemFromOid
// accepts.
struct Stored {
    QString sortName;
    uint32_t id;
};

// Mounts the volume, opens the contacts database sorted case-insensitively on the sort name, and
// collects records until ReadNextRecord stops succeeding, so the result is in that sort order;
// mount and open failures are only expectations, so the loop still runs after them.
std::vector<Stored> SortedContacts(const QString &volumePath)
{
    std::vector<Stored> result;
    PimVolume volume;
    EXPECT_EQ(volume.Mount(volumePath), S_OK);
    PimDatabase db;
    EXPECT_EQ(db.Open(volume, "Contacts Database", {{PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE}}), S_OK);
    std::vector<PimPropVal> values;
    while (Succeeded(db.ReadNextRecord({PIM_PROP_SORT_NAME, PIM_PROP_RECORD_ID}, values)))
        result.push_back({values[0].text, values[1].ulVal + 0x80000000u});
    return result;
}

// A failing read fails the test and returns an empty string; the checks below expect S_OK even for
// fields a card left empty, such as the 2.1 card's business number.
QString Field(ContactItem &item, ContactProperty property)
{
    QString text;
    EXPECT_EQ(item.GetProperty(property, text), S_OK);
    return text;
}

}  // namespace

// Contacts arrive on a device from a phone's vCard export: every version's way of
// writing names, numbers and photos must land in the right fields, and one broken
// card must not cost the others.
TEST(ImportVcard, AllVersionsWithBrokenCardSkipped)
{
    zvtest::TempDevice device;
    // Every import needs an initialised device; the last test shows what happens without one.
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    // Four cards of three versions: 2.1 with a quoted-printable name split by a soft line break
    // and a folded base64 photo ended by an empty line; a 3.0 card with a line that has no colon;
    // a 3.0 card with a folded FN, typed numbers, an escaped comma and a one-line photo; and a 4.0
    // card with a tel: URI and a data: URI photo.
    const QByteArray vcf =
        "BEGIN:VCARD\r\n"
        "VERSION:2.1\r\n"
        "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr=\r\n"
        "gen;;;\r\n"
        "TEL;HOME;VOICE:+49 30 1111\r\n"
        "TEL;HOME:+49 30 2222\r\n"
        "TEL;CELL:+49 170 3333\r\n"
        "TEL;WORK;FAX:+49 30 9999\r\n"
        "EMAIL;INTERNET:j@ex.de\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n "
        + Folded(Base64Picture("JPEG", QSize(64, 32))) + "\r\n"
        "\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\n"                       // broken
        "VERSION:3.0\r\n"
        "FN:Broken Card\r\n"
        "this line has no colon\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "FN:Ann\r\n"
        "  Lee\r\n"
        "N:Lee;Ann;;;\r\n"
        "TEL;TYPE=WORK,VOICE:555 0101\r\n"
        "TEL;TYPE=work:555 0102\r\n"
        "TEL;TYPE=car:555 0103\r\n"
        "TEL;TYPE=pager:555 0104\r\n"
        "TEL:555 0105\r\n"
        "NOTE:Met at the conference\\, Berlin\r\n"
        "PHOTO;ENCODING=b;TYPE=PNG:" + Base64Picture("PNG", QSize(8, 8)) + "\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\n"
        "VERSION:4.0\r\n"
        "FN:Bea\r\n"
        "N:;Bea;;;\r\n"
        "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+1-555-0100\r\n"
        "EMAIL:bea@ex.org\r\n"
        "EMAIL;TYPE=work:bea@work.example\r\n"
        "URL:https://ex.org/bea\r\n"
        "PHOTO:data:image/png;base64," + Folded(Base64Picture("PNG", QSize(20, 10))) + "\r\n"
        "END:VCARD\r\n";
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-vcard", WriteFile(device, vcf)});
    EXPECT_EQ(run.exitCode, 1) << "a skipped card is reported in the exit code";
    // The broken line's number is the count of newlines before it plus one; it depends on how many
    // lines the folded JPEG takes, so it is computed. The card began three lines earlier (BEGIN,
    // VERSION, FN, then the broken line), hence brokenLine - 3.
    const int brokenLine = static_cast<int>(vcf.left(vcf.indexOf("this line has no colon")).count('\n')) + 1;
    EXPECT_TRUE(run.err.contains(QStringLiteral(":%1: card starting on line %2 skipped: not a property line")
                                     .arg(brokenLine).arg(brokenLine - 3))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains("line 8: fax number +49 30 9999 left out")) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("imported 3 contact(s)")) << qPrintable(run.out);

    const std::vector<Stored> stored = SortedContacts(device.Device().VolumePath());
    ASSERT_EQ(stored.size(), 3u);
    // Cards with an FN sort by it: "Ann" folded onto "  Lee" loses only the fold's first blank,
    // giving "Ann Lee". The 2.1 card has no FN and sorts as "Last, First" from its N.
    EXPECT_EQ(stored[0].sortName, "Ann Lee");
    EXPECT_EQ(stored[1].sortName, "Bea");
    EXPECT_EQ(stored[2].sortName, "Müller, Jürgen");

    std::unique_ptr<ContactsApp> app;
    ASSERT_EQ(ContactsApp::Create(device.Device().VolumePath(), nullptr, app), S_OK);
    ASSERT_EQ(app->Logon(), S_OK);
    std::unique_ptr<ContactItem> item;
    std::unique_ptr<QIODevice> stream;

    // stored[2] is the 2.1 card: HOME;VOICE fills the home number, the second HOME goes to home2
    // and CELL to mobile, while nothing reaches the business number because its WORK line was a
    // fax.
    ASSERT_EQ(app->GetItemFromOid(stored[2].id, item), S_OK);
    EXPECT_EQ(Field(*item, ContactProperty::FirstName), "Jürgen");
    EXPECT_EQ(Field(*item, ContactProperty::LastName), "Müller");
    EXPECT_EQ(Field(*item, ContactProperty::HomeTelephoneNumber), "+49 30 1111");
    EXPECT_EQ(Field(*item, ContactProperty::Home2TelephoneNumber), "+49 30 2222");
    EXPECT_EQ(Field(*item, ContactProperty::MobileTelephoneNumber), "+49 170 3333");
    EXPECT_EQ(Field(*item, ContactProperty::BusinessTelephoneNumber), "");
    EXPECT_EQ(Field(*item, ContactProperty::Email1Address), "j@ex.de");
    // The photo must decode as the same 64x32 JPEG that was folded into the card, so neither the
    // fold blanks nor the empty line after it may end up in the data.
    ASSERT_EQ(item->OpenProperty(PIM_PROP_PICTURE, stream), S_OK);
    QImage photo;
    EXPECT_TRUE(photo.loadFromData(stream->readAll(), "JPEG"));
    EXPECT_EQ(photo.size(), QSize(64, 32));

    // stored[0] is the 3.0 card: the first WORK number (typed WORK,VOICE) is business and the
    // second (lower-case work) business2, car and pager map to their own fields, and the untyped
    // TEL lands in mobile.
    ASSERT_EQ(app->GetItemFromOid(stored[0].id, item), S_OK);
    EXPECT_EQ(Field(*item, ContactProperty::BusinessTelephoneNumber), "555 0101");
    EXPECT_EQ(Field(*item, ContactProperty::Business2TelephoneNumber), "555 0102");
    EXPECT_EQ(Field(*item, ContactProperty::CarTelephoneNumber), "555 0103");
    EXPECT_EQ(Field(*item, ContactProperty::PagerNumber), "555 0104");
    EXPECT_EQ(Field(*item, ContactProperty::MobileTelephoneNumber), "555 0105") << "untyped";
    ASSERT_EQ(item->OpenProperty(PIM_PROP_PICTURE, stream), S_OK);
    EXPECT_TRUE(photo.loadFromData(stream->readAll(), "PNG"));

    // stored[1] is the 4.0 card: an N with an empty family name leaves LastName empty, and the
    // tel: prefix is taken off the URI value. The two EMAILs fill the first and second address in
    // order, and the folded data: URI still yields the 20x10 photo.
    ASSERT_EQ(app->GetItemFromOid(stored[1].id, item), S_OK);
    EXPECT_EQ(Field(*item, ContactProperty::FirstName), "Bea");
    EXPECT_EQ(Field(*item, ContactProperty::LastName), "");
    EXPECT_EQ(Field(*item, ContactProperty::MobileTelephoneNumber), "+1-555-0100");
    EXPECT_EQ(Field(*item, ContactProperty::Email1Address), "bea@ex.org");
    EXPECT_EQ(Field(*item, ContactProperty::Email2Address), "bea@work.example");
    EXPECT_EQ(Field(*item, ContactProperty::WebPage), "https://ex.org/bea");
    ASSERT_EQ(item->OpenProperty(PIM_PROP_PICTURE, stream), S_OK);
    EXPECT_TRUE(photo.loadFromData(stream->readAll(), "PNG"));
    EXPECT_EQ(photo.size(), QSize(20, 10));

    // The listing prints ids in hexadecimal starting 0x8000000, a home2 line for the second home
    // number and the picture's format and size.
    const zvtest::ToolRun list = zvtest::RunZvdevice(device, {"contacts"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(list.out.contains("Müller, Jürgen [id 0x8000000")) << qPrintable(list.out);
    EXPECT_TRUE(list.out.contains("  home2: +49 30 2222"));
    EXPECT_TRUE(list.out.contains("  picture: JPEG 64x32"));
    EXPECT_TRUE(list.out.contains("3 contact(s)"));
}

// Cards that cannot be read are each reported once with their line, and a file of
// only such cards adds nothing.
TEST(ImportVcard, UnreadableCards)
{
    struct Case {
        const char *name;
        QByteArray card;
        const char *reason;
    };
    // The number after the first colon is the line blamed: the VERSION or property line at fault,
    // the inner BEGIN when a card opens inside another, and the card's own first line when the
    // file ends without END:VCARD.
    const Case cases[] = {
        {"no end", "BEGIN:VCARD\nVERSION:3.0\nFN:A\n", ":1: card starting on line 1 skipped: card has no END:VCARD"},
        {"unknown version", "BEGIN:VCARD\nVERSION:5.0\nFN:A\nEND:VCARD\n", ":2: card starting on line 1 skipped: unsupported vCard version 5.0"},
        {"unknown charset", "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NOPE:A\nEND:VCARD\n", ":3: card starting on line 1 skipped: unknown charset X-NOPE"},
        {"broken quoted-printable", "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:A=ZZ\nEND:VCARD\n", "broken quoted-printable"},
        {"nothing in it", "BEGIN:VCARD\nVERSION:3.0\nNOTE:x\nEND:VCARD\n", "neither a name nor a number"},
        {"begin inside a card", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nBEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n", ":4: card starting on line 1 skipped: card has no END:VCARD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device per case, so no contact from an earlier case can affect the empty check.
        zvtest::TempDevice device;
        ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-vcard", WriteFile(device, c.card)});
        // Exit code 1 even though nothing at all was imported.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.reason)) << qPrintable(run.err);
        // A skipped card leaves nothing behind, and the card holding only a NOTE is refused rather
        // than stored empty.
        EXPECT_TRUE(SortedContacts(device.Device().VolumePath()).empty());
    }
}

// Checks the tool's refusals in turn: import before init, then a missing file, then no file
// argument; finally it checks that none of them stored anything.
TEST(ImportVcard, NeedsAnInitialisedDeviceAndAReadableFile)
{
    zvtest::TempDevice device;
    zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-vcard", WriteFile(device, "BEGIN:VCARD\nFN:A\nEND:VCARD\n")});
    EXPECT_EQ(run.exitCode, 1);
    // Before init the tool refuses with a hint to run init and, as the next check shows, creates
    // no volume.
    EXPECT_TRUE(run.err.contains("run 'zvdevice init' first")) << qPrintable(run.err);
    EXPECT_FALSE(QFile::exists(device.Device().VolumePath()));
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    run = zvtest::RunZvdevice(device, {"import-vcard", device.FilePath("missing.vcf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot read")) << qPrintable(run.err);
    // No file argument at all is a usage error with exit code 2, unlike the exit code 1 of failed
    // imports.
    EXPECT_EQ(zvtest::RunZvdevice(device, {"import-vcard"}).exitCode, 2);
    run = zvtest::RunZvdevice(device, {"contacts"});
    EXPECT_EQ(run.exitCode, 0);
    // None of the three failed runs left a contact behind.
    EXPECT_TRUE(run.out.contains("0 contact(s)"));
}

// Shapes that phones' exports really write: each card must arrive with its photo and
// every number, and text bytes that are not valid in the card's charset cost only those
// characters (U+FFFD, counted in the summary), never the card.
TEST(ImportVcard, PhoneExportShapesKeepPhotoAndNumbers)
{
    // One JPEG shared by every case, so each stored photo can be compared byte for byte with its
    // decoded base64.
    const QByteArray jpeg = Base64Picture("JPEG", QSize(24, 24));
    // Folds `text` into lines of 60 characters, each line ended by `end`.
    auto fold = [](const QByteArray &text, const QByteArray &end) {
        QByteArray out;
        // Unlike Folded, the line end is chosen per case, so the CR CR LF cases fold with the same
        // ending as the rest of their file: with "\r\r\n" every chunk after the first starts with
        // CR CR LF and a blank.
        for (qsizetype i = 0; i < text.size(); i += 60)
            out += (i ? end + " " : QByteArray()) + text.mid(i, 60);
        return out;
    };
    struct Case {
        const char *name;
        QByteArray vcf;
        QString sortName;
        int replaced;  // characters the summary counts
    };
    // Each card has a number before and after the photo or the odd line, so a photo or soft break
    // that swallowed a neighbour shows up as a missing number. The third case expects one U+FFFD
    // for the single byte given without a charset. The fourth ends its UTF-8 value in a cut
    // character whose leftover bytes become two U+FFFD. The fifth expects a soft break followed by
    // a tab and a blank to join its two halves into one character.
    const Case cases[] = {
        {"2.1 photo on one line ended by an empty line",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Ann;;;\r\nTEL;CELL:+15550001\r\n"
         "PHOTO;ENCODING=BASE64;JPEG:" + jpeg + "\r\n\r\nTEL;HOME:+15550002\r\nEND:VCARD\r\n",
         "Doe, Ann", 0},
        {"3.0 with CR CR LF line ends and a folded photo",
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Ann Doe\r\r\nN:Doe;Ann;;;\r\r\nTEL;TYPE=CELL:+15550001\r\r\n"
         "PHOTO;ENCODING=b;TYPE=JPEG:" + fold(jpeg, "\r\r\n") + "\r\r\nTEL;TYPE=HOME:+15550002\r\r\nEND:VCARD\r\r\n",
         "Ann Doe", 0},
        {"2.1 quoted-printable soft break then an empty line, Latin-1 bytes without a charset",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:D=F6e;Ann;;;=\r\n\r\nTEL;CELL:+15550001\r\n"
         "TEL;HOME:+15550002\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n " + fold(jpeg, "\r\n") + "\r\n\r\nEND:VCARD\r\n",
         QStringLiteral("D\uFFFDe, Ann"), 1},
        {"2.1 quoted-printable cut inside a character before the empty line",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ann =E5=BC=A0=E4=B8=\r\n\r\n"
         "TEL;CELL:+15550001\r\nTEL;HOME:+15550002\r\nPHOTO;ENCODING=BASE64;JPEG:" + jpeg + "\r\n\r\nEND:VCARD\r\n",
         QStringLiteral("Ann \u5F20\uFFFD\uFFFD"), 2},
        {"quoted-printable soft break with padding blanks, CR CR LF",
         "BEGIN:VCARD\r\r\nVERSION:2.1\r\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ann =C3=\t \r\r\n=A9 Doe\r\r\n"
         "TEL;CELL:+15550001\r\r\nTEL;HOME:+15550002\r\r\nPHOTO;ENCODING=BASE64;JPEG:" + jpeg + "\r\r\n\r\r\nEND:VCARD\r\r\n",
         QStringLiteral("Ann \u00E9 Doe"), 0},
        {"3.0 text not valid UTF-8",
         "BEGIN:VCARD\nVERSION:3.0\nFN:Ann \xff\xfe\nTEL;TYPE=CELL:+15550001\nTEL;TYPE=HOME:+15550002\n"
         "PHOTO;ENCODING=b;TYPE=JPEG:" + jpeg + "\nEND:VCARD\n",
         QStringLiteral("Ann \uFFFD\uFFFD"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-vcard", WriteFile(device, c.vcf)});
        // Replaced characters never fail the import: exit code 0 in every case.
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        // The summary names the replacements, with their exact count, only when there were some;
        // with none, the phrase must not appear at all.
        EXPECT_EQ(run.out.contains(QStringLiteral(", %1 character(s) replaced with U+FFFD").arg(c.replaced)),
                  c.replaced > 0) << qPrintable(run.out);
        // Standard error notes replacements under the same condition.
        EXPECT_EQ(run.err.contains(QLatin1String("replaced with U+FFFD")), c.replaced > 0) << qPrintable(run.err);
        const std::vector<Stored> stored = SortedContacts(device.Device().VolumePath());
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].sortName, c.sortName);
        std::unique_ptr<ContactsApp> app;
        ASSERT_EQ(ContactsApp::Create(device.Device().VolumePath(), nullptr, app), S_OK);
        ASSERT_EQ(app->Logon(), S_OK);
        std::unique_ptr<ContactItem> item;
        ASSERT_EQ(app->GetItemFromOid(stored[0].id, item), S_OK);
        EXPECT_EQ(Field(*item, ContactProperty::MobileTelephoneNumber), "+15550001");
        EXPECT_EQ(Field(*item, ContactProperty::HomeTelephoneNumber), "+15550002");
        std::unique_ptr<QIODevice> stream;
        ASSERT_EQ(item->OpenProperty(PIM_PROP_PICTURE, stream), S_OK);
        // The stored photo must be exactly the decoded JPEG, whatever folding, line ends or empty
        // lines surrounded it.
        EXPECT_EQ(stream->readAll(), QByteArray::fromBase64(jpeg));
    }
}

// A hostile or broken export must not cost a gigabyte: a 40 MB ORG made of separators,
// a photo past the limit and a property with 100 KB of parameters are each left out
// and noted, and the rest of the card still arrives (this runs under the sanitizers
// too, where one allocation per separator took a gigabyte and many seconds).
TEST(ImportVcard, HugeValuesAreLeftOutAndNoted)
{
    // 4 leading bytes plus 9 MiB of filler make 4 + 9437184 = 9437188 bytes, the size the photo
    // note must report, above the 8388608 bytes that note names as the limit.
    const QByteArray bigPhoto = "\xFF\xD8\xFF\xE0" + QByteArray(9 * 1024 * 1024, '\x11');
    // Line by line: BEGIN 1, VERSION 2, FN 3, ORG 4, TEL 5, PHOTO 6, the TEL with 100000
    // separators in its parameters 7 and EMAIL 8, the line numbers the notes below expect.
    const QByteArray vcf = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Doe\r\n"
                           "ORG:" + QByteArray(40 * 1000 * 1000, ';') + "\r\n"
                           "TEL;TYPE=CELL:+15550001\r\n"
                           "PHOTO;ENCODING=b;TYPE=JPEG:" + bigPhoto.toBase64() + "\r\n"
                           "TEL" + QByteArray(100 * 1000, ';') + ":+15550009\r\n"
                           "EMAIL:ann@example.org\r\nEND:VCARD\r\n";
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-vcard", WriteFile(device, vcf)});
    // Leaving values out is not an error: exit code 0, with a count in the summary.
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("imported 1 contact(s)")) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(", 3 value(s) left out as too large")) << qPrintable(run.out);
    for (const char *note : {"line 4: ORG value of 40000000 bytes left out (longer than 65536 bytes)",
                             "line 6: photo of 9437188 bytes left out (larger than 8388608 bytes)",
                             "line 7: TEL left out: its parameters are longer than 65536 bytes"}) {
        // Only the first 2000 characters of standard error go into a failure message.
        EXPECT_TRUE(run.err.contains(QLatin1String(note))) << note << "\n" << qPrintable(run.err.left(2000));
    }
    const std::vector<Stored> stored = SortedContacts(device.Device().VolumePath());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].sortName, "Ann Doe");
    std::unique_ptr<ContactsApp> app;
    ASSERT_EQ(ContactsApp::Create(device.Device().VolumePath(), nullptr, app), S_OK);
    ASSERT_EQ(app->Logon(), S_OK);
    std::unique_ptr<ContactItem> item;
    ASSERT_EQ(app->GetItemFromOid(stored[0].id, item), S_OK);
    // The TEL before the oversized photo and the EMAIL after the oversized parameters both still
    // arrive.
    EXPECT_EQ(Field(*item, ContactProperty::MobileTelephoneNumber), "+15550001");
    EXPECT_EQ(Field(*item, ContactProperty::Email1Address), "ann@example.org");
    std::unique_ptr<QIODevice> stream;
    // Either there is no picture property or it is empty; both count as the photo left out.
    EXPECT_TRUE(Failed(item->OpenProperty(PIM_PROP_PICTURE, stream)) || stream->size() == 0);
}
