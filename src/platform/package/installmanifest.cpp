/*
 * Keeps the manifest that lists installed files with the SHA-256 of their contents. Record hashes
 * the named files of a folder and writes a header plus one "hex name" line per file, replacing the
 * file whole through QSaveFile. Read parses that back from an already opened folder and refuses
 * the whole manifest on any bad line. HashOf gives the digests that are later compared before a
 * deletion. Each file is opened relative to an open folder fd, through OpenRegular, without
 * following a link at its last step.
 */
#include "platform/package/installmanifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr const char *kHeader = "zorvane-text install manifest 1";
// A manifest names a handful of files; anything far larger is not one.
constexpr qint64 kLargestManifest = 1 << 20;

// The regular file `name` of the open folder, opened for reading without following a
// link at its last step; -1 otherwise.
int OpenRegular(int folderFd, const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    // O_NONBLOCK keeps an open of a FIFO from hanging before fstat turns it away as not regular.
    const int fd = openat(folderFd, bytes.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ParseLine(const QByteArray &line, InstallManifest::Entry *entry)
{
    // A line is 64 lowercase hex digits, a space and a name of at least one byte: 64 + 1 + 1 = 66.
    // Uppercase hex is refused, and toHex writes lowercase.
    if (line.size() < 66 || line.at(64) != ' ')
        return false;
    const QByteArray hex = line.left(64);
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    entry->sha256 = QByteArray::fromHex(hex);
    entry->name = QString::fromUtf8(line.mid(65));
    // One line naming the manifest itself, "..", or a path with a slash makes Read fail for the
    // whole manifest.
    return InstallManifest::IsPlainName(entry->name);
}

}  // namespace

bool InstallManifest::IsPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QLatin1Char('\r')) && !name.contains(QChar(0)) && name != QLatin1String(kFileName);
}

QByteArray InstallManifest::HashOf(int folderFd, const QString &name)
{
    const int fd = OpenRegular(folderFd, name);
    if (fd < 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            ok = false;
            break;
        }
        hash.addData(QByteArrayView(buffer, got));
    }
    close(fd);
    // An empty result means failure to the callers. A readable file, even an empty one, always
    // gives a 32-byte digest.
    return ok ? hash.result() : QByteArray();
}

bool InstallManifest::Read(int folderFd, std::vector<Entry> *entries)
{
    entries->clear();
    const int fd = OpenRegular(folderFd, QLatin1String(kFileName));
    if (fd < 0)
        return false;
    QFile file;
    QByteArray text;
    // Reading one byte past the limit lets an oversized file be seen as too large rather than
    // silently cut. If the open fails, text stays empty and fails the newline check.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        text = file.read(kLargestManifest + 1);
    else
        close(fd);
    if (text.size() > kLargestManifest || !text.endsWith('\n'))
        return false;
    // Dropping the final newline keeps split from yielding a trailing empty line. "header\n" gives
    // ["header"], which is zero entries.
    text.chop(1);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.first() != kHeader)
        return false;
    std::vector<Entry> read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Entry entry;
        if (!ParseLine(lines.at(i), &entry))
            return false;
        read.push_back(std::move(entry));
    }
    *entries = std::move(read);
    return true;
}

bool InstallManifest::Record(const QString &dir, const QStringList &names, QString *error)
{
    const QByteArray dirBytes = QFile::encodeName(dir);
    const int folderFd = open(dirBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        *error = QStringLiteral("cannot open %1").arg(dir);
        return false;
    }
    std::vector<Entry> entries;
    for (const QString &name : names) {
        const QByteArray hash = IsPlainName(name) ? HashOf(folderFd, name) : QByteArray();
        if (hash.isEmpty()) {
            close(folderFd);
            *error = QStringLiteral("cannot record %1: not a file of %2 that can be read").arg(name, dir);
            return false;
        }
        entries.push_back({name, hash});
    }
    std::vector<Entry> earlier;
    // Files from an earlier manifest that are not named again and are still unchanged stay
    // recorded. A manifest that cannot be read simply adds none.
    InstallManifest::Read(folderFd, &earlier);
    for (const Entry &old : earlier) {
        if (!names.contains(old.name) && HashOf(folderFd, old.name) == old.sha256)
            entries.push_back(old);
    }
    close(folderFd);

    QByteArray text = QByteArray(kHeader) + '\n';
    for (const Entry &entry : entries)
        text += entry.sha256.toHex() + ' ' + entry.name.toUtf8() + '\n';
    QSaveFile file(dir + QLatin1Char('/') + QLatin1String(kFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    // Readable by all, as the installed files are.
    QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

}  // namespace zv
