#include "contacts/contactpicture.h"
#include "contactsfixture.h"
#include "platform/pim/contactsapp.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zv;
using zvtest::Contact;

namespace {

// 200 x 100: a green band over the leftmost tenth, red elsewhere, a blue bottom row.
// Squeezed into 40 x 40 the band keeps its left four columns and the blue reaches the
// last row; a centred crop would lose the band, a letter-box would leave bars.
QImage WidePicture()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 100, Qt::green);
    painter.fillRect(0, 90, 200, 10, Qt::blue);
    return image;
}

struct PictureFixture {
    zvtest::ContactsDevice device;
    std::unique_ptr<ContactsApp> app;

    explicit PictureFixture(const std::vector<PimContactRecord> &records) : device(records)
    {
        EXPECT_EQ(ContactsApp::Create(device.VolumePath(), nullptr, app), S_OK);
        EXPECT_EQ(app->Logon(), S_OK);
    }
};

bool Near(QRgb pixel, QColor expected)
{
    return std::abs(qRed(pixel) - expected.red()) < 60 && std::abs(qGreen(pixel) - expected.green()) < 60
        && std::abs(qBlue(pixel) - expected.blue()) < 60;
}

}  // namespace

// The conversation list draws the picture into a square: all of it must be there.
TEST(GetContactPicture, SqueezesToTheAskedSquare)
{
    for (const char *format : {"PNG", "JPEG"}) {
        SCOPED_TRACE(format);
        PimContactRecord ann = Contact(1, "Ann", "Ann", QString());
        ann.picture = zvtest::Encode(WidePicture(), format);
        PictureFixture f({ann});
        const QImage picture = GetContactPicture(f.app.get(), 0x80000001, 40);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(40, 40));
        EXPECT_TRUE(Near(picture.pixel(1, 10), Qt::green));
        EXPECT_TRUE(Near(picture.pixel(30, 10), Qt::red));
        EXPECT_TRUE(Near(picture.pixel(1, 0), Qt::green)) << "no bar above";
        EXPECT_TRUE(Near(picture.pixel(30, 39), Qt::blue)) << "no bar below";
        EXPECT_EQ(GetContactPicture(f.app.get(), 0x80000001, 16).size(), QSize(16, 16));
    }
}

// Every failure is silent and gives no picture, so the default picture is drawn.
TEST(GetContactPicture, NoPictureCases)
{
    PimContactRecord plain = Contact(1, "Plain", "Plain", QString());
    PimContactRecord broken = Contact(2, "Broken", "Broken", QString());
    broken.picture = QByteArray("\x89PNG\r\n\x1a\n but not really", 24);
    PimContactRecord good = Contact(3, "Good", "Good", QString());
    good.picture = zvtest::Encode(WidePicture(), "PNG");
    PictureFixture f({plain, broken, good});
    EXPECT_TRUE(GetContactPicture(f.app.get(), 0x80000001, 40).isNull()) << "no picture";
    EXPECT_TRUE(GetContactPicture(f.app.get(), 0x80000002, 40).isNull()) << "unreadable";
    EXPECT_TRUE(GetContactPicture(f.app.get(), 0x80000009, 40).isNull()) << "no contact";
    EXPECT_TRUE(GetContactPicture(f.app.get(), 0xFFFFFFFF, 40).isNull()) << "id -1";
    EXPECT_TRUE(GetContactPicture(nullptr, 0x80000003, 40).isNull()) << "no application";
    EXPECT_TRUE(GetContactPicture(f.app.get(), 0x80000003, 0).isNull()) << "size 0";
    EXPECT_FALSE(GetContactPicture(f.app.get(), 0x80000003, 40).isNull());
}
