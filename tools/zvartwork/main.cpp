// zvartwork FOLDER: draws every bitmap of the program into FOLDER as NNN.png.
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The --desktop-icons form is checked before the count test, so it skips the bitmap run; three
    // arguments of any other form get the usage text.
    if (args.size() == 3 && args.at(1) == QLatin1String("--desktop-icons"))
        return zvart::DrawDesktopIcons(args.at(2)) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zvartwork FOLDER\n       zvartwork --desktop-icons FOLDER\n");
        return 2;
    }
    if (!QDir().mkpath(args.at(1))) {
        std::fprintf(stderr, "zvartwork: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // All the Draw calls share one writer, so Count totals every bitmap; a failed Save is only
    // reported on stderr and the exit code stays 0.
    zvart::ArtworkWriter out(args.at(1));
    zvart::DrawShellArtwork(out);
    zvart::DrawContactArtwork(out);
    zvart::DrawRenderArtwork(out);
    zvart::DrawLinkArtwork(out);
    zvart::DrawOptionsArtwork(out);
    std::printf("zvartwork: %d bitmaps written to %s\n", out.Count(), qPrintable(args.at(1)));
    return 0;
}
