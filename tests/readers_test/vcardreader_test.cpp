// The vCard reader on its own: what each shape of card becomes, and what a broken card
// costs (only itself, reported with its line).
#include "vcardreader.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zvdev;

namespace {

// What a test expects of one card that was read.
struct Card {
    QString sortName;
    QString firstName;
    QString lastName;
    QString mobile;
    QString home;
    QString work;
    QString note;  // a part of one of its notes; empty: no notes
    int replaced = 0;
};

// What a test expects of one card left out.
struct Refused {
    int line;
    QString reason;  // a part of the reason
};

}  // namespace

// Phones write contacts in every vCard version and line ending; each card must land in
// the right fields, and a card that cannot be read must not cost the cards around it.
TEST(VcardReader, CardsAndBrokenCards)
{
    const QString r = QString(QChar(0xFFFD));
    const struct {
        const char *name;
        QByteArray bytes;
        std::vector<Card> cards;
        std::vector<Refused> refused;
    } cases[] = {
        {"nothing at all", "", {}, {}},
        {"3.0 with a formatted name and a mobile number",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\nTEL;TYPE=CELL:+15550100\r\nEND:VCARD\r\n",
         {{"Ann Lee", "Ann", "Lee", "+15550100", {}, {}, {}, 0}}, {}},
        {"2.1 quoted-printable UTF-8 name across a soft line break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCl=\r\nler;J=C3=B6rg\r\n"
         "TEL;CELL:555\r\nEND:VCARD\r\n",
         {{QStringLiteral("M\u00fcller, J\u00f6rg"), QStringLiteral("J\u00f6rg"), QStringLiteral("M\u00fcller"),
           "555", {}, {}, {}, 0}},
         {}},
        {"4.0 folded name, tel: number",
         "BEGIN:VCARD\nVERSION:4.0\nFN:Ann\n  Lee\nTEL;VALUE=uri;TYPE=cell:tel:+1555\nEND:VCARD\n",
         {{"Ann Lee", {}, {}, "+1555", {}, {}, {}, 0}}, {}},
        {"untyped numbers: mobile first, then home and work",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nEND:VCARD\r\n",
         {{"Bo", {}, {}, "1", "2", "3", {}, 0}}, {}},
        {"a fax number has no field and is noted",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\r\nTEL;TYPE=FAX:9\r\nTEL;TYPE=WORK:8\r\nEND:VCARD\r\n",
         {{"Bo", {}, {}, {}, {}, "8", "fax number 9 left out", 0}}, {}},
        {"only an organisation names the card",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Acme;Sales\r\nTEL;TYPE=HOME:7\r\nEND:VCARD\r\n",
         {{"Acme", {}, {}, {}, "7", {}, {}, 0}}, {}},
        {"bytes not valid UTF-8 are replaced and counted",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\xff B\r\nEND:VCARD\r\n",
         {{QStringLiteral("A") + r + QStringLiteral(" B"), {}, {}, {}, {}, {}, "replaced with U+FFFD", 1}}, {}},
        {"LF, CR LF and CR CR LF line ends",
         "BEGIN:VCARD\nVERSION:3.0\nFN:One\nEND:VCARD\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Two\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Three\r\r\nEND:VCARD\r\r\n",
         {{"One", {}, {}, {}, {}, {}, {}, 0}, {"Two", {}, {}, {}, {}, {}, {}, 0}, {"Three", {}, {}, {}, {}, {}, {}, 0}},
         {}},
        {"neither name nor number", "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n", {},
         {{1, "card has neither a name nor a number"}}},
        {"an unknown version", "BEGIN:VCARD\r\nVERSION:5.0\r\nFN:X\r\nEND:VCARD\r\n", {},
         {{2, "unsupported vCard version 5.0"}}},
        {"a line that is no property costs its card only",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bad\r\ngarbage\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Good\r\nEND:VCARD\r\n",
         {{"Good", {}, {}, {}, {}, {}, {}, 0}}, {{4, "not a property line"}}},
        {"a card without its end, then a whole one",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Whole\r\nEND:VCARD\r\n",
         {{"Whole", {}, {}, {}, {}, {}, {}, 0}}, {{4, "card has no END:VCARD"}}},
        {"the file ends inside a card", "junk before\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut\r\n", {},
         {{2, "card has no END:VCARD"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VcardFile file = ReadVcards(c.bytes);
        ASSERT_EQ(file.contacts.size(), c.cards.size());
        for (size_t i = 0; i < c.cards.size(); ++i) {
            const VcardContact &got = file.contacts[i];
            const Card &want = c.cards[i];
            EXPECT_EQ(got.record.sortName, want.sortName);
            EXPECT_EQ(got.record.firstName, want.firstName);
            EXPECT_EQ(got.record.lastName, want.lastName);
            EXPECT_EQ(got.record.mobileTelephoneNumber, want.mobile);
            EXPECT_EQ(got.record.homeTelephoneNumber, want.home);
            EXPECT_EQ(got.record.businessTelephoneNumber, want.work);
            EXPECT_EQ(got.replacedCharacters, want.replaced);
            if (want.note.isEmpty())
                EXPECT_TRUE(got.notes.isEmpty()) << got.notes.join(QLatin1Char('|')).toStdString();
            else
                EXPECT_TRUE(got.notes.join(QLatin1Char('|')).contains(want.note))
                    << got.notes.join(QLatin1Char('|')).toStdString();
        }
        ASSERT_EQ(file.problems.size(), c.refused.size());
        for (size_t i = 0; i < c.refused.size(); ++i) {
            EXPECT_EQ(file.problems[i].line, c.refused[i].line);
            EXPECT_TRUE(file.problems[i].reason.contains(c.refused[i].reason)) << file.problems[i].reason.toStdString();
        }
    }
}

// A synchronised folder keys its contacts by UID: it must come back as written
// (trimmed), folded or not, and be empty on a card without one.
TEST(VcardReader, Uid)
{
    const QByteArray bytes =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID: 4b1e-77 \r\nFN:Ann\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:0a1b2c3d-\r\n 4e5f\r\nFN:Bo\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy\r\nEND:VCARD\r\n";
    const VcardFile file = ReadVcards(bytes);
    ASSERT_EQ(file.contacts.size(), 3u);
    EXPECT_EQ(file.contacts[0].uid, "4b1e-77");
    EXPECT_EQ(file.contacts[1].uid, "urn:uuid:0a1b2c3d-4e5f");
    EXPECT_TRUE(file.contacts[2].uid.isEmpty());
}
