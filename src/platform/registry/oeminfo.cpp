/*
 * Finds the device's OEM text by trying the registry value first, then each system file in order,
 * cutting whatever it finds to kOemChars characters.
 */
#include "platform/registry/oeminfo.h"

#include "platform/registry/registry.h"

#include <QFile>

namespace zv {
namespace {

constexpr int kOemChars = 99;  // a 200-byte buffer of wide characters, terminator included

QString ReadSystemFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.read(4096));
    // The text stops at its first NUL, as device-tree strings end with one; trimming then drops
    // the trailing newline of DMI files.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.trimmed();
}

}  // namespace

QString ReadOemInfo(Registry &registry)
{
    RegKey key;
    if (Succeeded(registry.OpenKey(Hive::LocalMachine, QStringLiteral("Platform"), &key))) {
        QString text;
        // A value over 4096 bytes, or of the wrong type, fails here and falls through to the files
        // instead of being cut.
        if (Succeeded(registry.QueryString(key, QStringLiteral("OemInfo"), 4096, &text)))
            return text.left(kOemChars);
    }
    for (const char *path : {"/proc/device-tree/model", "/sys/class/dmi/id/product_name"}) {
        const QString text = ReadSystemFile(path);
        if (!text.isEmpty())
            return text.left(kOemChars);
    }
    return {};
}

}  // namespace zv
