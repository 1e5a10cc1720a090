// The name the messaging system gives an arriving text must bring the program's own
// contact search back to the same contact at every load: the platform's lookup and the
// program's rule are checked against each other over a table of numbers.
#include "contacts/contactdisplayname.h"
#include "contacts/contactmatching.h"
#include "contacts/contactsloader.h"
#include "contactsfixture.h"
#include "platform/pim/contactsapp.h"
#include "platform/pim/sendernames.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zv;
using zvtest::Contact;

namespace {

// Anna Berg; a shop without names sharing Ann Lee's number; Ann Lee and Ann Moss sharing
// a number; Bea with only a first name (first in the list's order); Otto Weber whose
// names start with blanks; Zed with only a last name and a four-digit pager; Nobody
// without numbers.
std::vector<PimContactRecord> Senders()
{
    PimContactRecord anna = Contact(1, "Berg, Anna", "Anna", "Berg");
    anna.mobileTelephoneNumber = "+46 70 123 45 67";
    PimContactRecord shop = Contact(2, "Corner Shop", QString(), QString());
    shop.homeTelephoneNumber = "5551234567";
    PimContactRecord ann = Contact(3, "Lee, Ann", "Ann", "Lee");
    ann.homeTelephoneNumber = "+1 (555) 123-4567";
    ann.email1Address = "ann@example.org";
    PimContactRecord annMoss = Contact(4, "Moss, Ann", "Ann", "Moss");
    annMoss.mobileTelephoneNumber = "5551234567";
    PimContactRecord bea = Contact(5, "Bea", "Bea", QString());
    bea.business2TelephoneNumber = "0301234999";
    bea.webPage = "www.bea.example";
    PimContactRecord otto = Contact(6, "Weber, Otto", "  Otto", " Weber");
    otto.carTelephoneNumber = "0049 89 7654321";
    PimContactRecord zed = Contact(7, "Zed", QString(), "Zed");
    zed.pagerNumber = "4321";
    PimContactRecord nobody = Contact(8, "Zz Nobody", "No", "Body");
    return {anna, shop, ann, annMoss, bea, otto, zed, nobody};
}

}  // namespace

TEST(SenderNames, AgreeWithTheProgramsContactSearch)
{
    zvtest::ContactsDevice device{Senders()};
    std::unique_ptr<ContactsApp> app;
    ASSERT_EQ(ContactsApp::Create(device.VolumePath(), nullptr, app), S_OK);
    ASSERT_EQ(app->Logon(), S_OK);
    ContactTable table;
    ASSERT_TRUE(LoadContacts(device.VolumePath(), table, nullptr, nullptr));
    const SenderNames names(device.VolumePath());
    EXPECT_EQ(names.ContactCount(), 6);  // the shop has no name, Nobody no number

    const struct {
        const char *address;
        const char *name;  // empty: no contact
    } cases[] = {
        {"+46701234567", "Anna Berg"},
        {"0046 70 123 45 67", "Anna Berg"},
        {"0701234567", ""},                  // the national form is not contained
        {"5551234567", "Ann Lee"},           // the nameless shop is passed over; Lee before Moss
        {"+1 555 123 4567", "Ann Lee"},
        {"ann@example.org", "Ann Lee"},      // an e-mail field, as text
        {"Ann@example.org", ""},             // case-sensitive
        {"(030) 1234-999", "Bea"},           // a first name alone
        {"bea.example", "Bea"},              // the web page contains it
        {"+49 89 7654321", "Otto Weber"},    // names without their leading blanks
        {"1234", "Bea"},                     // four digits are enough; "Bea" sorts first
        {"994321", "Zed"},
        {"123", ""},                         // three digits never match
        {"", ""},
        {"BANK", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromUtf8(c.address);
        const QString name = names.NameFor(address);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(names.NameOrAddress(address), name.isEmpty() ? address : name);

        // The program's answer: the first named entry of the list with a matching field.
        int first = -1;
        for (int i = 0; i < table.Count() && first < 0; ++i) {
            const ContactEntry &entry = table.At(i);
            if ((!entry.firstName.isEmpty() || !entry.lastName.isEmpty()) &&
                ContactMatchesAddress(app.get(), entry.id, address) != -1)
                first = i;
        }
        if (name.isEmpty()) {
            EXPECT_EQ(first, -1);
            continue;
        }
        ASSERT_GE(first, 0);
        EXPECT_EQ(ContactDisplayName(table.At(first), DisplayNameForm::FirstLast).trimmed(), name);
        // Stored with that name, the conversation finds that contact again.
        EXPECT_EQ(FindContactForAddress(table, app.get(), name, address).index, first);
    }
}

// No volume, or a file that is not one: nobody is named, the number stands.
TEST(SenderNames, WithoutContactsTheNumberStands)
{
    zvtest::TempDevice device;
    const QString missing = device.Device().VolumePath();
    EXPECT_EQ(SenderNames(missing).NameOrAddress("+46701234567"), "+46701234567");
    EXPECT_FALSE(QFile::exists(missing));  // never made
    QFile foreign(missing);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a volume");
    foreign.close();
    const SenderNames names(missing);
    EXPECT_EQ(names.ContactCount(), 0);
    EXPECT_EQ(names.NameFor("+46701234567"), "");
}
