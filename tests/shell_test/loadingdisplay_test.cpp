#include "shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The loading display: grey background, the picture centred (the large one on a large
// screen), the indicator 20 pixels above the bottom, left frame until the first two
// folders are in. Set ZV_SCREENSHOT_DIR to keep the pictures for a look.
TEST(LoadingDisplay, PictureAndIndicator)
{
    const struct {
        QSize screen;
        int pictureSize;
    } cases[] = {{QSize(240, 320), 125}, {QSize(480, 640), 250}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        zvtest::ShellFixture f(c.screen);
        ASSERT_EQ(f.Screens().State(), zv::ScreenState::Loading);
        QWidget *client = &f.Window().Parts().client;
        const QImage early = client->grab().toImage();
        QEvent progress(static_cast<QEvent::Type>(zv::MSG_LOAD_PROGRESS));
        QCoreApplication::sendEvent(&f.Window(), &progress);
        const QImage late = client->grab().toImage();
        const QSize size = f.Window().Parts().client.size();
        ASSERT_EQ(early.size(), size);
        const QRgb grey = qRgb(222, 222, 222);
        EXPECT_EQ(early.pixel(2, 2), grey);
        // Inside the picture's square nothing is magenta and something is not grey.
        const QPoint centre(size.width() / 2, size.height() / 2);
        EXPECT_NE(early.pixel(centre), qRgb(255, 0, 255));
        EXPECT_EQ(early.pixel(size.width() / 2 - c.pictureSize / 2 - 2, centre.y()), grey);
        // The indicator: the two frames differ in their right half.
        const QPoint right(size.width() / 2 + 20, size.height() - 20 + 7);
        EXPECT_NE(early.pixel(right), late.pixel(right));
        EXPECT_EQ(early.pixel(size.width() / 2 - 40, size.height() - 13), grey);
        const QByteArray dir = qgetenv("ZV_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            f.Window().grab().save(QString::fromLocal8Bit(dir) +
                                   QStringLiteral("/loading-%1.png").arg(c.screen.width()));
        }
    }
}

}  // namespace
