// The SMS backup reader on its own: which folder and fields each record becomes, and
// that a malformed file is refused whole with the line of its first fault.
#include "smsbackupreader.h"

#include "platform/mapi/mapidefs.h"

#include <QBuffer>
#include <utility>
#include <gtest/gtest.h>

using namespace zvdev;
using namespace zv::mapi;

namespace {

bool Read(const QByteArray &xml, SmsBackup *backup, QString *error)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return SmsBackupReader(QStringLiteral("+15550001")).Read(buffer, backup, error);
}

QByteArray File(const QByteArray &records)
{
    return "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<smses count=\"1\">\n" + records + "</smses>\n";
}

}  // namespace

// Each type lands in its folder: received in the Inbox named by its contact (or number),
// sent in Sent Items from the device's own number, drafts and outgoing ones unsent.
TEST(SmsBackupReader, RecordsBecomeMessages)
{
    const struct {
        const char *name;
        QByteArray record;
        int32_t role;
        int32_t flags;
        const char *sender;      // sender address
        const char *senderName;  // "" for none
        const char *recipient;   // "" for none
    } cases[] = {
        {"received, read, named", R"(<sms address="+1555" date="1700000000000" type="1" body="Hi" read="1" contact_name="Ann" />)",
         ROLE_INBOX, MSGFLAG_READ, "+1555", "Ann", ""},
        {"received, unread, no name", R"x(<sms address="+1555" date="0" type="1" body="Hi" read="0" contact_name="(Unknown)" />)x",
         ROLE_INBOX, 0, "+1555", "+1555", ""},
        {"sent", R"(<sms address="+1666" date="1700000000000" type="2" body="Yo" contact_name="null" />)",
         ROLE_SENT_ITEMS, MSGFLAG_READ, "+15550001", "", "+1666"},
        {"draft", R"(<sms address="+1666" date="1700000000000" type="3" body="Yo" />)", ROLE_DRAFTS,
         MSGFLAG_READ | MSGFLAG_UNSENT, "+15550001", "", "+1666"},
        {"failed", R"(<sms address="+1666" date="1700000000000" type="5" body="Yo" />)", ROLE_OUTBOX,
         MSGFLAG_READ | MSGFLAG_UNSENT, "+15550001", "", "+1666"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmsBackup backup;
        QString error;
        ASSERT_TRUE(Read(File(c.record), &backup, &error)) << error.toStdString();
        ASSERT_EQ(backup.messages.size(), 1u);
        const auto &[role, m] = backup.messages.front();
        EXPECT_EQ(role, c.role);
        EXPECT_EQ(m.flags, c.flags);
        EXPECT_EQ(m.senderAddress, QString::fromUtf8(c.sender));
        EXPECT_EQ(m.senderName, QString::fromUtf8(c.senderName));
        EXPECT_EQ(m.recipients.empty() ? QString() : m.recipients.front().address, QString::fromUtf8(c.recipient));
    }

    // <mms> is counted and skipped; other elements are passed over.
    SmsBackup backup;
    QString error;
    ASSERT_TRUE(Read(File("<mms date=\"1\"><parts/></mms><other/>"
                          "<sms address=\"1\" date=\"1\" type=\"1\" body=\"\" />"),
                     &backup, &error));
    EXPECT_EQ(backup.skippedMms, 1);
    EXPECT_EQ(backup.messages.size(), 1u);
}

// A file with a fault is refused whole, naming the line where the fault is, so a user
// can mend it.
TEST(SmsBackupReader, MalformedFilesAreRefusedWithTheirLine)
{
    const struct {
        const char *name;
        QByteArray xml;
        const char *error;  // the whole message
    } cases[] = {
        {"another root", "<?xml version='1.0'?>\n<calls/>\n", "line 2: the root element is <calls>, not <smses>"},
        {"no body", File(R"(<sms address="1" date="1" type="1" />)"), "line 3: <sms> has no body"},
        {"a date that is no number", File(R"(<sms address="1" date="soon" type="1" body="" />)"),
         "line 3: date 'soon' is not milliseconds since 1970"},
        {"a negative date", File(R"(<sms address="1" date="-5" type="1" body="" />)"),
         "line 3: date '-5' is not milliseconds since 1970"},
        {"a date past what a file time holds", File(R"(<sms address="1" date="922337203685477580" type="1" body="" />)"),
         "line 3: date '922337203685477580' is past the last date a file time holds (year 30828)"},
        {"an unknown type", File(R"(<sms address="1" date="1" type="7" body="" />)"),
         "line 3: type '7' is not one of 1 to 6"},
        {"a read value other than 0 or 1", File(R"(<sms address="1" date="1" type="1" body="" read="2" />)"),
         "line 3: read '2' is not 0 or 1"},
        {"an empty address", File(R"(<sms address=" " date="1" type="1" body="" />)"),
         "line 3: <sms> has an empty address"},
        {"a good record, then a broken one",
         File("<sms address=\"1\" date=\"1\" type=\"1\" body=\"\" />\n<sms address=\"1\" type=\"1\" body=\"\" />\n"),
         "line 4: <sms> has no date"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmsBackup backup;
        QString error;
        EXPECT_FALSE(Read(c.xml, &backup, &error));
        EXPECT_EQ(error.toStdString(), c.error);
    }
    // Not well-formed, or nothing at all: the XML reader's own words, with the line.
    for (const auto &[xml, line] : {std::pair<QByteArray, const char *>{"", "line 1: "},
                                    {File("<sms address=\"1\" date=\"1\" type=\"1\" body=\"\" >\n"), "line 4: "}}) {
        SmsBackup backup;
        QString error;
        EXPECT_FALSE(Read(xml, &backup, &error));
        EXPECT_TRUE(error.startsWith(QLatin1String(line))) << error.toStdString();
    }
}
