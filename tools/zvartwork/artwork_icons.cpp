// The program's icon for the desktop, in the sizes of the hicolor icon theme.
#include "artwork.h"

#include <QDir>
#include <cstdio>

namespace zvart {

bool DrawDesktopIcons(const QString &folder)
{
    bool ok = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + QStringLiteral("/zorvanetext.png");
        if (!QDir().mkpath(dir) || !ProgramIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "zvartwork: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

}  // namespace zvart
