#include "demodevice.h"

#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/pim/pimvolumewriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

namespace zvdev {

using namespace zv::mapi;

namespace {

// A portrait of our own: a coloured background, a head and shoulders.
QByteArray Portrait(QColor background, QColor skin, QColor shirt)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(14, 62, 68, 60));
    p.setBrush(skin);
    p.drawEllipse(QRectF(30, 18, 36, 42));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct DemoContact {
    const char *first;   // given name
    const char *last;    // family name
    const char *mobile;  // mobile number, as the contact stores it
    const char *home;    // home number
    const char *email;   // first e-mail address
    int picture;         // which portrait, -1 for none
};

const DemoContact kContacts[] = {
    {"Anna", "Berg", "+46 70 123 45 67", "", "anna.berg@example.org", 0},
    {"Ben", "Okafor", "(555) 201-3344", "555 201 9000", "", 1},  // two numbers, two conversations
    {"Chloe", "Martin", "+33 6 12 34 56 78", "", "chloe@example.net", 2},
    {"David", "Kim", "+1 555 410 2288", "", "", -1},
    {"Elena", "Rossi", "+39 347 555 0192", "", "", 3},
    {"Farid", "Haddad", "", "", "farid@example.com", -1},  // no number at all
    {"Grace", "Liu", "555-0147", "", "", -1},               // written without country code
    {"Hugo", "Santos", "+351 91 555 0123", "", "", 4},
    {"Ingrid", "", "+47 412 55 012", "", "", -1},
    {"Jonas", "Weber", "+49 151 5550 1234", "", "", 5},
};

// A conversation partner as the store gives the address: the number the network
// delivers (with country code), or as the user typed it.
struct Partner {
    const char *name;          // display name the store gives ("" when it has none)
    const char *number;        // address on the messages
    bool receiveOnly = false;  // a service that only sends
};

const Partner kPartners[] = {
    {"Anna Berg", "+46701234567"},
    {"Ben Okafor", "+15552013344"},
    {"Ben Okafor", "5552019000"},
    {"Chloe Martin", "+33612345678"},
    {"David Kim", "+15554102288"},
    {"Elena Rossi", "+393475550192"},
    {"Grace Liu", "+15550147"},
    {"Hugo Santos", "+351915550123"},
    {"Ingrid", "+4741255012"},
    {"Jonas Weber", "+4915155501234"},
    {"", "+15559990001"},        // unknown numbers
    {"", "+15559990002"},
    {"", "24273", true},         // a short code
    {"Pizza Place", "+15553330000"},
    {"Mum", "+15551110000"},
};

const char *const kReceived[] = {
    "Are we still on for tonight? :)",
    "Running 10 minutes late, sorry!",
    "Call me when you get this, my new number is 555-201-7788",
    "Can you send me the photos? My mail is pics.for.me@example.org",
    "Look at this: www.example.com/holiday",
    "Happy birthday!!! :D Hope you have a great day ;)",
    "ok",
    "Thanks :-)",
    "Did you see the game last night? Unbelievable ending, I still can't believe they "
    "came back from three goals down in the last twenty minutes. We have to watch the "
    "replay together at the weekend, I'll bring snacks.",
    "Line one\nLine two\nLine three",
    "Your code is 481920. Do not share it.",
    "Meeting moved to 3pm, room B :(",
    "See you at http://example.org/map?spot=7",
    "<3 miss you",
    "Where did you park? I'm at the north entrance :P",
    "Lunch tomorrow?",
    "Got it, thanks. B-)",
    "The train is delayed again :S",
};

const char *const kSent[] = {
    "Yes! See you at 8 :)",
    "No worries",
    "On my way",
    "Sent them to your mail just now",
    "Sure, call me on +1 555 410 2288 after six",
    "Thank you so much! :D",
    "Sounds good ;)",
    "I'll be there in 5",
    "What time works for you? I'm free after 4 on Tuesday and any time on Thursday, "
    "just let me know and I will book a table somewhere nice.",
    "Can you pick up milk?\nAnd bread",
    "Haha :P",
    "Maybe next week?",
};

}  // namespace

bool CreateDemoContent(const zv::DeviceFolder &device, const QDateTime &now)
{
    // Contacts.
    zv::PimVolumeWriter writer;
    if (zv::Failed(writer.Open(device.VolumePath())) || zv::Failed(writer.Begin())) {
        std::fprintf(stderr, "zvdevice init: cannot write the demo contacts\n");
        return false;
    }
    const QColor backgrounds[] = {QColor(0x7FB3D5), QColor(0xF5B041), QColor(0x82E0AA),
                                  QColor(0xD7BDE2), QColor(0xF1948A), QColor(0x85C1E9)};
    const QColor skins[] = {QColor(0xF5CBA7), QColor(0x8D5524), QColor(0xFFDBAC),
                            QColor(0xE0AC69), QColor(0xC68642), QColor(0xF1C27D)};
    for (const DemoContact &c : kContacts) {
        zv::PimContactRecord r;
        r.firstName = QString::fromUtf8(c.first);
        r.lastName = QString::fromUtf8(c.last);
        r.sortName = r.lastName.isEmpty() ? r.firstName : r.lastName + QStringLiteral(", ") + r.firstName;
        r.mobileTelephoneNumber = QString::fromUtf8(c.mobile);
        r.homeTelephoneNumber = QString::fromUtf8(c.home);
        r.email1Address = QString::fromUtf8(c.email);
        if (c.picture >= 0)
            r.picture = Portrait(backgrounds[c.picture], skins[c.picture], backgrounds[(c.picture + 3) % 6].darker());
        if (zv::Failed(writer.AddContact(r))) {
            writer.Rollback();
            std::fprintf(stderr, "zvdevice init: cannot add the demo contact %s\n", c.first);
            return false;
        }
    }
    if (zv::Failed(writer.Commit())) {
        std::fprintf(stderr, "zvdevice init: cannot write the demo contacts\n");
        return false;
    }

    // Messages: each conversation is a run of exchanges over the past year, the
    // newest conversations busiest; a few received ones stay unread, and the last
    // message of two conversations is still waiting in the Outbox.
    QRandomGenerator random(20261216);
    std::vector<std::pair<int32_t, StoredMessage>> messages;
    const int partnerCount = static_cast<int>(std::size(kPartners));
    for (int p = 0; p < partnerCount; ++p) {
        const Partner &partner = kPartners[p];
        const int count = 6 + random.bounded(34 - p);
        // The conversation ends between an hour and a few weeks ago (later partners
        // longer ago) and reaches back up to a year.
        const QDateTime end = now.addSecs(-3600 * (1 + p * p * 3 + random.bounded(24)));
        const qint64 span = 3600LL * 24 * (20 + random.bounded(340));
        for (int i = 0; i < count; ++i) {
            const qint64 back = span * (count - 1 - i) / count + random.bounded(3600);
            const QDateTime time = end.addSecs(-back);
            const bool queued = i == count - 1 && (p == 1 || p == 7);
            const bool received = !queued && (partner.receiveOnly || random.bounded(100) < 55);
            StoredMessage m;
            m.msgStatus = MSGSTATUS_SMS;
            m.messageClass = QStringLiteral("IPM.SMStext");
            const int64_t fileTime = FileTimeFromDateTime(time.toUTC());
            m.deliveryTime = fileTime;
            m.modificationTime = fileTime;
            if (received) {
                m.subject = QString::fromUtf8(kReceived[random.bounded(static_cast<int>(std::size(kReceived)))]);
                // The network names an unknown sender by the number itself.
                m.senderName = QString::fromUtf8(*partner.name ? partner.name : partner.number);
                m.senderAddress = QString::fromUtf8(partner.number);
                const bool unread = i >= count - 2 && p % 3 == 0;
                m.flags = unread ? 0 : MSGFLAG_READ;
                messages.emplace_back(ROLE_INBOX, m);
                continue;
            }
            m.subject = QString::fromUtf8(kSent[random.bounded(static_cast<int>(std::size(kSent)))]);
            m.flags = MSGFLAG_READ;
            StoredRecipient to;
            to.addrType = QStringLiteral("SMS");
            to.address = QString::fromUtf8(partner.number);
            to.displayName = QString::fromUtf8(partner.name);
            m.recipients.push_back(to);
            const bool outgoing = queued;
            if (outgoing) {
                m.flags = MSGFLAG_UNSENT;
                m.deliveryTime = 0;
            }
            messages.emplace_back(outgoing ? ROLE_OUTBOX : ROLE_SENT_ITEMS, m);
        }
    }
    // One message to two people at once: one record in each conversation.
    StoredMessage both;
    both.subject = QStringLiteral("Dinner at ours on Saturday, 7pm? Bring nothing but yourselves :)");
    both.deliveryTime = FileTimeFromDateTime(now.addDays(-2).toUTC());
    both.modificationTime = both.deliveryTime;
    both.flags = MSGFLAG_READ;
    both.msgStatus = MSGSTATUS_SMS;
    for (int p : {0, 3}) {
        StoredRecipient to;
        to.addrType = QStringLiteral("SMS");
        to.address = QString::fromUtf8(kPartners[p].number);
        to.displayName = QString::fromUtf8(kPartners[p].name);
        both.recipients.push_back(to);
    }
    messages.emplace_back(ROLE_SENT_ITEMS, both);
    // A picture message: the program leaves it out of every conversation.
    StoredMessage mms;
    mms.subject = QStringLiteral("Picture message");
    mms.senderAddress = QString::fromUtf8(kPartners[0].number);
    mms.senderName = QString::fromUtf8(kPartners[0].name);
    mms.deliveryTime = FileTimeFromDateTime(now.addDays(-3).toUTC());
    mms.flags = MSGFLAG_READ | MSGFLAG_HASATTACH;
    messages.emplace_back(ROLE_INBOX, mms);

    zv::mapi::MapiEnvironment env;
    env.device = device;
    std::unique_ptr<DeviceStore> store;
    if (zv::Failed(DeviceStore::Open(env, &store)) || zv::Failed(store->AddMessagesByRole(messages))) {
        std::fprintf(stderr, "zvdevice init: cannot store the demo messages\n");
        return false;
    }
    std::printf("demo content: %d contacts, %d messages\n", static_cast<int>(std::size(kContacts)),
                static_cast<int>(messages.size()));
    return true;
}

}  // namespace zvdev
