#include "compose/quicktextfile.h"

#include "compose/onelinetext.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zv {

namespace {

// The count line as a number: leading blanks, an optional sign and the digits that
// follow; anything after them is ignored. No digits is 0; a huge count is clamped.
int64_t ParseCount(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    int64_t value = 0;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 10 - 10;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        if (value < limit)
            value = value * 10 + (line[i] - '0');
    }
    return negative ? -value : value;
}

// Writes all of `data` to `fd`, going on after interrupted or partial writes.
bool WriteAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Reads up to `limit` + 1 bytes of `fd`, going on after interrupted or partial reads;
// false on a read error.
bool ReadUpTo(int fd, qsizetype limit, QByteArray *data)
{
    data->resize(limit + 1);
    qsizetype filled = 0;
    while (filled < data->size()) {
        const ssize_t n = ::read(fd, data->data() + filled, size_t(data->size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
    }
    data->resize(filled);
    return true;
}

// Closes the descriptor it holds when it goes.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int fd;  // the open file, or -1
};

}  // namespace

QuickTextFileRead ReadQuickTextFile(const QString &path, QByteArray *contents)
{
    contents->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? QuickTextFileRead::Missing : QuickTextFileRead::Unreadable;
    // Non-blocking, so that a FIFO (or a device) under the name cannot hold the program
    // in open(); it is refused just after, by its type.
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxQuickTextFileBytes)
        return QuickTextFileRead::Unreadable;
    QByteArray data;
    if (!ReadUpTo(file.fd, kMaxQuickTextFileBytes, &data) || data.size() > kMaxQuickTextFileBytes || !data.isValidUtf8())
        return QuickTextFileRead::Unreadable;
    *contents = std::move(data);
    return QuickTextFileRead::Read;
}

QStringList ParseQuickTextFile(const QByteArray &contents)
{
    QStringList texts;
    qsizetype pos = 0;
    // The next whole line without its line end; false at the end of the contents.
    auto nextLine = [&](QByteArrayView &line) {
        if (pos >= contents.size())
            return false;
        qsizetype end = contents.indexOf('\n', pos);
        const qsizetype next = end < 0 ? contents.size() : end + 1;
        if (end < 0)
            end = contents.size();
        else if (end > pos && contents[end - 1] == '\r')
            --end;
        line = QByteArrayView(contents).sliced(pos, end - pos);
        pos = next;
        return true;
    };
    QByteArrayView line;
    if (!nextLine(line))
        return texts;
    for (int64_t count = ParseCount(line); count > 0 && nextLine(line); --count) {
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line = line.first(nul);
        if (!line.isEmpty())
            texts.append(QString::fromUtf8(line));
    }
    return texts;
}

QByteArray FormatQuickTextFile(const QStringList &texts)
{
    QByteArray out = QByteArray::number(texts.size()) + '\n';
    for (const QString &text : texts)
        out += OneLineText(text).toUtf8() + '\n';
    return out;
}

bool ReplaceQuickTextFile(const QString &path, const QByteArray &contents, FaultPlan &faults)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return false;
    bool written = Succeeded(faults.Check("QuickTexts.Write")) && WriteAll(fd, contents) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || !Succeeded(faults.Check("QuickTexts.Rename")) ||
        ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace zv
