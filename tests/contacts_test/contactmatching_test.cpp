#include "contacts/contactmatching.h"
#include "contacts/contactsloader.h"
#include "contacts/numberfield.h"
#include "contactsfixture.h"
#include "platform/pim/pimvolume.h"
#include "platform/pim/contactsapp.h"

#include <gtest/gtest.h>
#include <thread>

using namespace zv;
using zvtest::Contact;

namespace {

// Ann has a home and a mobile number that both contain the same national number,
// an e-mail address, a web page and a car phone; Ann Two shares Ann's first name
// and mobile number; Bea has only a second work number; the shop has no names.
std::vector<PimContactRecord> People()
{
    PimContactRecord ann = Contact(1, "Lee, Ann", "Ann", "Lee");
    ann.homeTelephoneNumber = "+1 (555) 123-4567";
    ann.mobileTelephoneNumber = "555-123-4567";
    ann.email1Address = "ann@example.org";
    ann.webPage = "www.example.org/ann";
    ann.carTelephoneNumber = "+44 7700 900999";
    PimContactRecord annTwo = Contact(2, "Moss, Ann", "Ann", "Moss");
    annTwo.mobileTelephoneNumber = "5551234567";
    PimContactRecord bea = Contact(3, "Bea", "Bea", QString());
    bea.business2TelephoneNumber = "0301234999";
    bea.email2Address = "Bea@Example.org";
    PimContactRecord shop = Contact(4, "Corner Shop", QString(), QString());
    shop.homeTelephoneNumber = "5551234567";
    return {ann, annTwo, bea, shop};
}

struct Fixture {
    zvtest::ContactsDevice device{People()};
    FaultPlan faults{kPimFaultPoints};
    std::unique_ptr<ContactsApp> app;
    ContactTable table;

    Fixture()
    {
        EXPECT_EQ(ContactsApp::Create(device.VolumePath(), &faults, app), S_OK);
        EXPECT_EQ(app->Logon(), S_OK);
        EXPECT_TRUE(LoadContacts(device.VolumePath(), table, nullptr, nullptr));
    }
};

}  // namespace

// Which field a conversation is filed under: the lowest matching type wins, phones
// by digits, e-mail and web as case-sensitive text.
TEST(ContactMatchesAddress, FirstMatchingField)
{
    Fixture f;
    struct Case {
        const char *name;
        uint32_t id;
        const char *address;
        int type;
    };
    const Case cases[] = {
        {"home and mobile both match: home wins", 0x80000001, "5551234567", 0},
        {"only the car phone", 0x80000001, "07700 900999", -1},
        {"car phone, international form", 0x80000001, "447700900999", 10},
        {"e-mail field as text", 0x80000001, "ann@example.org", 4},
        {"e-mail differs in case", 0x80000001, "Ann@example.org", -1},
        {"web page contains the address", 0x80000001, "example.org/ann", 5},
        {"second work number", 0x80000003, "(030) 1234-999", 7},
        {"second e-mail exact case", 0x80000003, "Bea@Example.org", 8},
        {"three digits never match", 0x80000003, "999", -1},
        {"no such contact", 0x80000063, "5551234567", -1},
        {"the unknown id", 0xFFFFFFFF, "5551234567", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContactMatchesAddress(f.app.get(), c.id, c.address), c.type);
    }
}

// No application, a failing fetch or unreadable fields mean "no match", never a crash
// and never a wrong contact.
TEST(ContactMatchesAddress, FailuresGiveNoMatch)
{
    Fixture f;
    EXPECT_EQ(ContactMatchesAddress(nullptr, 0x80000001, "5551234567"), -1);
    f.faults.Fail("Pim.GetItemFromOid", E_FAIL, 1);
    EXPECT_EQ(ContactMatchesAddress(f.app.get(), 0x80000001, "5551234567"), -1);
    EXPECT_EQ(ContactMatchesAddress(f.app.get(), 0x80000001, "5551234567"), 0);
    f.faults.Fail("Pim.GetProperty", E_FAIL, 1);
    EXPECT_EQ(ContactMatchesAddress(f.app.get(), 0x80000001, "5551234567"), 2)
        << "an unreadable home number counts as empty";
    f.app->Logoff();
    EXPECT_EQ(ContactMatchesAddress(f.app.get(), 0x80000001, "5551234567"), -1);
}

TEST(NameFitsContact, Cases)
{
    struct Case {
        const char *name;
        const char *first, *last, *nameText;
        bool fits;
    };
    const Case cases[] = {
        {"both names present", "Ann", "Lee", "Ann Lee", true},
        {"order does not matter", "Ann", "Lee", "Lee, Ann", true},
        {"names inside longer text", "Ann", "Lee", "JoAnne Leeds", true},
        {"case-sensitive", "Ann", "Lee", "ann lee", false},
        {"last name missing from text", "Ann", "Lee", "Ann Moss", false},
        {"only a first name", "Ann", "", "Ann", true},
        {"only a first name, absent", "Ann", "", "Bea", false},
        {"only a last name", "", "Lee", "Dr Lee", true},
        {"no names never fits", "", "", "anything", false},
        {"no names, empty text", "", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ContactEntry entry;
        entry.firstName = c.first;
        entry.lastName = c.last;
        EXPECT_EQ(NameFitsContact(entry, c.nameText), c.fits);
    }
}

// The contact search walks the table in order and wants both the name and a number;
// the first qualifying entry wins even when a later one matches too.
TEST(FindContactForAddress, FirstEntryWithFittingNameAndNumber)
{
    Fixture f;
    struct Case {
        const char *name;
        const char *nameText, *address;
        uint32_t id;
        int type;
    };
    const Case cases[] = {
        {"name and number", "Ann Lee", "+15551234567", 0x80000001, 0},
        {"first fitting entry wins", "Ann Moss and Ann Lee", "5551234567", 0x80000001, 0},
        {"name fits, number does not", "Ann Lee", "0301234999", 0xFFFFFFFF, -1},
        {"number of a later entry", "Ann Moss", "5551234567", 0x80000002, 2},
        {"contact without names is never found", "Corner Shop", "5551234567", 0xFFFFFFFF, -1},
        {"another number as the name is a name", "0301234999", "5551234567", 0xFFFFFFFF, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ContactMatch match = FindContactForAddress(f.table, f.app.get(), c.nameText, c.address);
        EXPECT_EQ(match.id, c.id);
        EXPECT_EQ(match.numberField, c.type);
        if (match.index >= 0) {
            EXPECT_EQ(f.table.At(match.index).id, c.id);
        }
    }
}

// A text that came with no sender name stores an empty name or the number itself; such
// a conversation fits the first contact with a name and that number (the nameless shop,
// first in the table, is passed over). A conversation with a real name keeps the name rule.
TEST(FindContactForAddress, NoSenderNameFitsByNumberAlone)
{
    Fixture f;
    struct Case {
        const char *name;
        const char *nameText, *address;
        uint32_t id;
        int type;
    };
    const Case cases[] = {
        {"bare number", "5551234567", "5551234567", 0x80000001, 0},
        {"bare number with blanks", " +15551234567 ", "+15551234567", 0x80000001, 0},
        {"empty name", "", "0301234999", 0x80000003, 7},
        {"bare number of nobody", "0309999999", "0309999999", 0xFFFFFFFF, -1},
        {"real name that fits", "Ann Moss", "5551234567", 0x80000002, 2},
        {"real name that does not fit", "Cid Roe", "5551234567", 0xFFFFFFFF, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ContactMatch match = FindContactForAddress(f.table, f.app.get(), c.nameText, c.address);
        EXPECT_EQ(match.id, c.id);
        EXPECT_EQ(match.numberField, c.type);
    }
}

// The search skips entries whose name letters the text lacks; it must answer exactly
// what walking every entry with the plain name rule answers, whatever the letters:
// accents, letters outside the basic plane, case, and code units that share a bit.
TEST(FindContactForAddress, SkippingByLettersAnswersAsThePlainWalk)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // a surrogate pair
    const QStringList names = {
        "Ann", "Lee", "ann", "Zoë", "Łukasz", "李", "小明", emoji, "A", "a", "Q", "q", "1", "q1",
        QString(QChar(0x41 + 64)), "Ann-Marie", "Mc Lee", "",
    };
    std::vector<PimContactRecord> records;
    uint32_t id = 1;
    for (const QString &first : names) {
        for (const QString &last : {QString(), QStringLiteral("Lee"), QStringLiteral("李"), emoji}) {
            PimContactRecord r = Contact(id, last + ", " + first, first, last);
            // Every third entry has the number, so that a fitting name alone is not enough.
            r.mobileTelephoneNumber = id % 3 == 0 ? QStringLiteral("5551234567") : QStringLiteral("5550000000");
            records.push_back(r);
            ++id;
        }
    }
    zvtest::ContactsDevice device{records};
    std::unique_ptr<ContactsApp> app;
    ASSERT_EQ(ContactsApp::Create(device.VolumePath(), nullptr, app), S_OK);
    ASSERT_EQ(app->Logon(), S_OK);
    ContactTable table;
    ASSERT_TRUE(LoadContacts(device.VolumePath(), table, nullptr, nullptr));
    ASSERT_EQ(table.Count(), int(records.size()));

    auto plainWalk = [&](const QString &nameText, const QString &address) {
        const bool noSenderName = nameText.trimmed().isEmpty() || nameText.trimmed() == address;
        for (int i = 0; i < table.Count(); ++i) {
            const ContactEntry &entry = table.At(i);
            const bool named = !entry.firstName.isEmpty() || !entry.lastName.isEmpty();
            if (noSenderName ? !named : !NameFitsContact(entry, nameText))
                continue;
            const int type = ContactMatchesAddress(app.get(), table.At(i).id, address);
            if (type != -1)
                return ContactMatch{i, table.At(i).id, type};
        }
        return ContactMatch{};
    };
    QStringList texts = {"", "5551234567", "Ann Lee", "ann lee", "Lee, Ann", "Zoë 李", "Zoe Lee", "Łukasz" + emoji,
                         "小明李", "A Lee", "a", "q1 Lee", "1Q", "Ann-Marie Mc Lee", QString(QChar(0x41 + 64)) + "李",
                         emoji.left(1) + "Lee" + emoji.right(1)};
    for (const QString &name : names) {
        texts << name << name + " Lee" << "李 " + name << name + emoji;
    }
    // A load matches every conversation in one pass with the contacts' fields read once
    // and kept: it must answer as reading them afresh for each address.
    ContactNumbers pass(table, app.get());
    int found = 0;
    for (const QString &text : texts) {
        for (const QString &address : {QStringLiteral("+15551234567"), QStringLiteral("5550000000")}) {
            SCOPED_TRACE(text.toStdString() + " / " + address.toStdString());
            const ContactMatch plain = plainWalk(text, address);
            const ContactMatch fast = FindContactForAddress(table, app.get(), text, address);
            EXPECT_EQ(fast.index, plain.index);
            EXPECT_EQ(fast.id, plain.id);
            EXPECT_EQ(fast.numberField, plain.numberField);
            const ContactMatch kept = FindContactForAddress(table, pass, text, address);
            EXPECT_EQ(kept.index, plain.index);
            EXPECT_EQ(kept.numberField, plain.numberField);
            found += plain.index >= 0;
        }
    }
    EXPECT_GT(found, 40);  // the cases are not all misses
    ContactNumbers noApplication(table, nullptr);
    EXPECT_EQ(noApplication.MatchingField(2, PrepareAddress(QStringLiteral("5551234567"))), -1);
    EXPECT_EQ(pass.MatchingField(table.Count(), PrepareAddress(QStringLiteral("5551234567"))), -1);
    table.Clear();
    EXPECT_EQ(FindContactForAddress(table, app.get(), "Ann Lee", "5551234567").index, -1);
}

// The load thread matches while the user-interface thread reads numbers.
TEST(ContactMatchesAddress, SafeFromTwoThreads)
{
    Fixture f;
    auto work = [&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(FindContactForAddress(f.table, f.app.get(), "Ann Moss", "5551234567").numberField, 2);
    };
    std::thread other(work);
    work();
    other.join();
}

TEST(NumberField, LabelsReadingAndFullName)
{
    const char *labels[] = {"Home", "Work", "Mobile", "Pager", "Email", "Web",
                            "Home", "Work", "Email", "", "Car"};
    for (int type = 0; type < NUMBER_FIELD_COUNT; ++type)
        EXPECT_EQ(NumberFieldLabel(type), labels[type]) << type;
    EXPECT_EQ(NumberFieldLabel(-1), "");
    EXPECT_EQ(NumberFieldLabel(11), "");

    Fixture f;
    std::unique_ptr<ContactItem> item;
    ASSERT_EQ(f.app->GetItemFromOid(0x80000001, item), S_OK);
    QString text = "stale";
    EXPECT_TRUE(ReadNumberField(*item, NUMBER_CAR, text));
    EXPECT_EQ(text, "+44 7700 900999");
    for (int type : {int(NUMBER_PAGER), int(NUMBER_NONE), -1, 11}) {
        EXPECT_FALSE(ReadNumberField(*item, type, text)) << type;
        EXPECT_TRUE(text.isEmpty()) << type;
    }
    EXPECT_EQ(ContactFullName(*item), "Ann Lee");
    ASSERT_EQ(f.app->GetItemFromOid(0x80000003, item), S_OK);
    EXPECT_EQ(ContactFullName(*item), "Bea ");
    ASSERT_EQ(f.app->GetItemFromOid(0x80000004, item), S_OK);
    EXPECT_EQ(ContactFullName(*item), "");
}
