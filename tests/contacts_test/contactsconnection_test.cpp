#include "contacts/contactmatching.h"
#include "contacts/contactsconnection.h"
#include "contactsfixture.h"
#include "platform/pim/pimvolume.h"
#include "resources/bitmaps.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace zv;
using zvtest::Contact;

// The icon sizes follow the screen class; each size has its strip, each number-type
// strip holds twelve frames, one per field type (0-10) and a spare.
TEST(ContactIcons, NumberTypeIconsFollowTheScreen)
{
    struct Case { QSize screen; int side; int bitmap; };
    const Case cases[] = {
        {{176, 220}, 8, 107}, {{240, 320}, 16, 108}, {{320, 240}, 16, 108},
        {{479, 640}, 16, 108}, {{480, 640}, 22, 109}, {{239, 800}, 8, 107},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        const LayoutMetrics metrics = LayoutMetrics::ForScreen(c.screen);
        EXPECT_EQ(metrics.numberTypeIconSize, c.side);
        EXPECT_EQ(NumberTypeIconBitmap(c.side), c.bitmap);
        const QList<QPixmap> icons = NumberTypeIcons(metrics);
        ASSERT_EQ(icons.size(), 12);
        for (const QPixmap &icon : icons)
            EXPECT_EQ(icon.size(), QSize(c.side, c.side));
    }
    EXPECT_FALSE(DefaultContactPicture().isNull());
    // The emoticon faces are drawn with the rendering artwork, twice as large for a
    // large screen; without them the list is simply empty.
    for (const auto &[screen, side, bitmap] : {std::tuple{QSize(176, 220), 16, 115}, std::tuple{QSize(320, 240), 16, 115},
                                               std::tuple{QSize(480, 640), 32, 119}}) {
        SCOPED_TRACE(side);
        const LayoutMetrics metrics = LayoutMetrics::ForScreen(screen);
        EXPECT_EQ(metrics.emoticonSize, side);
        const QList<QPixmap> faces = EmoticonIcons(metrics);
        if (LoadBitmapResource(bitmap).isNull()) {
            EXPECT_TRUE(faces.isEmpty());
            continue;
        }
        ASSERT_EQ(faces.size(), 16);
        EXPECT_EQ(faces.first().size(), QSize(side, side));
    }
}

// Start-up goes on whatever happens here; a failure only leaves the pieces unmade.
TEST(StartContactsApp, StepsAndFailures)
{
    PimContactRecord ann = Contact(1, "Ann", "Ann", QString());
    ann.mobileTelephoneNumber = "5551234567";
    zvtest::ContactsDevice device({ann});
    struct Case {
        const char *name;
        const char *operation;  // made to fail ("" = none)
        Result result;
        bool hasApp;
        bool hasIcons;
        int match;              // ContactMatchesAddress afterwards
    };
    const Case cases[] = {
        {"all well", "", S_OK, true, true, 2},
        {"object cannot be made", "Pim.CreateApp", E_OUTOFMEMORY, false, false, -1},
        {"logon refused", "Pim.Logon", E_OUTOFMEMORY, true, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FaultPlan faults{kPimFaultPoints};
        if (*c.operation)
            faults.Fail(c.operation, E_OUTOFMEMORY);
        ContactsConnection connection;
        EXPECT_EQ(StartContactsApp(connection, device.VolumePath(), QSize(240, 320), &faults), c.result);
        EXPECT_EQ(connection.app != nullptr, c.hasApp);
        EXPECT_EQ(!connection.icons.defaultContactPicture.isNull(), c.hasIcons);
        EXPECT_EQ(connection.icons.numberTypeIcons.size(), c.hasIcons ? 12 : 0);
        EXPECT_EQ(ContactMatchesAddress(connection.app.get(), 0x80000001, "5551234567"), c.match);
        StopContactsApp(connection);
        EXPECT_EQ(connection.app, nullptr);
        EXPECT_TRUE(connection.icons.numberTypeIcons.isEmpty());
    }
}

// A device without a contacts volume still starts: the application has no contacts.
TEST(StartContactsApp, MissingVolume)
{
    zvtest::TempDevice device;
    ContactsConnection connection;
    EXPECT_EQ(StartContactsApp(connection, device.Device().VolumePath(), QSize(176, 220)), S_OK);
    EXPECT_EQ(connection.icons.numberTypeIconSize, 8);
    EXPECT_EQ(ContactMatchesAddress(connection.app.get(), 0x80000001, "5551234567"), -1);
    EXPECT_FALSE(QFile::exists(device.Device().VolumePath()));
}
