#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zvtest {
namespace {

// The capabilities that let a process pass over file permission bits.
constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool GetCaps(__user_cap_data_struct data[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct data[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

void SetWritable(const QString &path, bool writable)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    const mode_t mode = writable ? (info.st_mode | S_IWUSR) : (info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    ::chmod(native.constData(), mode & 07777);
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder, bool files) : m_folder(folder), m_files(files)
{
    if (m_files) {
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            SetWritable(m_folder + QLatin1Char('/') + name, false);
    }
    SetWritable(m_folder, false);
    __user_cap_data_struct caps[2] = {};
    if (!GetCaps(caps))
        return;
    m_effective[0] = caps[0].effective;
    m_effective[1] = caps[1].effective;
    for (int cap : kOverrides)
        caps[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    m_dropped = SetCaps(caps);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    __user_cap_data_struct caps[2] = {};
    if (m_dropped && GetCaps(caps)) {
        caps[0].effective = m_effective[0];
        caps[1].effective = m_effective[1];
        SetCaps(caps);
    }
    SetWritable(m_folder, true);
    if (m_files) {
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            SetWritable(m_folder + QLatin1Char('/') + name, true);
    }
}

bool ReadOnlyFolder::Holds() const
{
    const QByteArray probe = QFile::encodeName(m_folder + QStringLiteral("/.zvtest-probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

}  // namespace zvtest
