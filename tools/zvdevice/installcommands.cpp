// The package installer commands of zvdevice. `install DIR [FILE...]` copies the
// program files into DIR around the package's installer library (Install_Init before,
// Install_Exit after) and records them in DIR's manifest; `uninstall DIR` calls the
// installed copy's Uninstall_Init (which removes the recorded files on a real removal),
// removes what is left of the recorded files, names everything that stays and calls
// Uninstall_Exit; `reinstall DIR [FILE...]` installs over an existing copy in the
// device's order: the new package's Install_Init, the old copy's Uninstall_Init and
// Uninstall_Exit with its recorded files removed, the new files, the new Install_Exit.
// Each entry point's answer is printed. Only what the manifest records is ever removed,
// and only while it is as it was installed (platform/package/installationfolder.h).
//
// The package is the FILEs given (one of them libsetupzv.so); without them, zorvanetext,
// zvmailmon and libsetupzv.so next to zvdevice, else in the build tree it came from.
// The installer library works on the device of $ZORVANE_DEVICE, which is set to the
// device this command was given.
#include "commands.h"
#include "setuplibrary.h"

#include "platform/package/installationfolder.h"
#include "platform/package/installmanifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace zvdev {
namespace {

const QString kSetupLibrary = QStringLiteral("libsetupzv.so");

struct PackageFile {
    const char *name;       // the file's name in the installation
    const char *buildPath;  // where the build tree keeps it, relative to its top
};
constexpr PackageFile kProgramFiles[] = {
    {"zorvanetext", "src/shell/zorvanetext"},
    {"zvmailmon", "src/monitor/zvmailmon"},
    {"libsetupzv.so", "src/setup/libsetupzv.so"},
};

// The package's files (full paths); empty with a message when one is missing.
QStringList FindPackage(const QString &command, const QStringList &given)
{
    QStringList files;
    if (!given.isEmpty()) {
        bool hasLibrary = false;
        for (const QString &file : given) {
            const QFileInfo info(file);
            if (!info.isFile()) {
                std::fprintf(stderr, "zvdevice %s: %s is not a file\n", qPrintable(command), qPrintable(file));
                return {};
            }
            hasLibrary = hasLibrary || info.fileName() == kSetupLibrary;
            files.append(info.absoluteFilePath());
        }
        if (!hasLibrary) {
            std::fprintf(stderr, "zvdevice %s: the package has no %s\n", qPrintable(command), qPrintable(kSetupLibrary));
            return {};
        }
        return files;
    }
    const QString here = QCoreApplication::applicationDirPath();
    for (const PackageFile &f : kProgramFiles) {
        const QString beside = here + QLatin1Char('/') + QLatin1String(f.name);
        const QString built = QDir::cleanPath(here + QStringLiteral("/../../") + QLatin1String(f.buildPath));
        // An installed zvdevice keeps the installer library in the program's library folder.
        const QString installed = QDir::cleanPath(here + QStringLiteral("/" ZV_SETUP_LIBRARY_DIR "/") +
                                                  QLatin1String(f.name));
        if (QFileInfo(beside).isFile()) {
            files.append(beside);
        } else if (QFileInfo(installed).isFile()) {
            files.append(installed);
        } else if (QFileInfo(built).isFile()) {
            files.append(built);
        } else {
            std::fprintf(stderr, "zvdevice %s: cannot find %s next to zvdevice; give the package's files\n",
                         qPrintable(command), f.name);
            return {};
        }
    }
    return files;
}

QString LibraryOf(const QStringList &package)
{
    for (const QString &file : package) {
        if (QFileInfo(file).fileName() == kSetupLibrary)
            return file;
    }
    return {};
}

// Copies the package into `dir` and records the copied files in its manifest; answers
// how many files failed (a manifest that cannot be written counts as one).
int CopyPackage(const QStringList &package, const QString &dir)
{
    if (!QDir().mkpath(dir))
        return int(package.size());
    int failed = 0;
    QStringList copied;
    for (const QString &file : package) {
        const QString name = QFileInfo(file).fileName();
        const QString target = dir + QLatin1Char('/') + name;
        QFile::remove(target);  // a link there is replaced, never written through
        if (!QFile::copy(file, target) || !QFile::setPermissions(target, QFile(file).permissions())) {
            std::fprintf(stderr, "zvdevice: cannot copy %s to %s\n", qPrintable(file), qPrintable(target));
            ++failed;
            continue;
        }
        copied.append(name);
    }
    QString error;
    if (!zv::InstallManifest::Record(dir, copied, &error)) {
        std::fprintf(stderr, "zvdevice: %s\n", qPrintable(error));
        ++failed;
    }
    return failed;
}

// Removes the files the manifest of `dir` records while they are unchanged, then the
// folder when that left it empty.
void RemoveProgramFiles(const QString &dir)
{
    zv::InstallationFolder::Remove(QFile::encodeName(dir));
}

// Names what stays in `dir` after a removal: files the installation never recorded
// (`installed` is what it recorded) and recorded ones changed since.
void ReportKept(const QString &dir, const QStringList &installed)
{
    const QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                 QDir::Name);
    for (const QString &name : left) {
        std::printf("kept %s/%s (%s)\n", qPrintable(dir), qPrintable(name),
                    installed.contains(name) ? "changed since it was installed" : "not installed by the package");
    }
}

void Report(const char *entry, int result)
{
    std::printf("%s returned %d\n", entry, result);
}

// The installation folder as an absolute path, and the device the library works on.
bool Prepare(const zv::DeviceFolder &device, const QString &command, const QStringList &args, QString *dir)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zvdevice %s DIR%s\n", qPrintable(command),
                     command == QLatin1String("uninstall") ? "" : " [FILE...]");
        return false;
    }
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice %s: cannot create %s\n", qPrintable(command), qPrintable(device.Path()));
        return false;
    }
    qputenv("ZORVANE_DEVICE", QFile::encodeName(device.Path()));
    *dir = QDir::cleanPath(QFileInfo(args.first()).absoluteFilePath());
    return true;
}

bool LoadLibrary(const QString &command, const QString &path, SetupLibrary *library)
{
    QString error;
    if (library->Load(path, &error))
        return true;
    std::fprintf(stderr, "zvdevice %s: %s\n", qPrintable(command), qPrintable(error));
    return false;
}

}  // namespace

int RunInstall(const zv::DeviceFolder &device, const QStringList &args)
{
    QString dir;
    if (!Prepare(device, QStringLiteral("install"), args, &dir))
        return 2;
    const QStringList package = FindPackage(QStringLiteral("install"), args.mid(1));
    SetupLibrary library;
    if (package.isEmpty() || !LoadLibrary(QStringLiteral("install"), LibraryOf(package), &library))
        return 1;
    const QByteArray dirBytes = QFile::encodeName(dir);
    const bool previous = QFileInfo(dir + QStringLiteral("/zorvanetext")).exists();
    const int init = library.installInit(nullptr, 1, previous ? 1 : 0, dirBytes.constData());
    Report("Install_Init", init);
    if (init != 0)
        return 1;
    const int failed = CopyPackage(package, dir);
    Report("Install_Exit", library.installExit(nullptr, dirBytes.constData(), 0, uint16_t(failed), 0, 0, 0));
    return failed == 0 ? 0 : 1;
}

int RunUninstall(const zv::DeviceFolder &device, const QStringList &args)
{
    QString dir;
    if (!Prepare(device, QStringLiteral("uninstall"), args, &dir) || args.size() != 1)
        return 2;
    const QByteArray dirBytes = QFile::encodeName(dir);
    if (!zv::InstallationFolder::IsInstallation(dirBytes)) {
        std::fprintf(stderr, "zvdevice uninstall: %s holds no record of an installation (%s); nothing was done\n",
                     qPrintable(dir), zv::InstallManifest::kFileName);
        return 1;
    }
    const QStringList installed = zv::InstallationFolder::InstalledFiles(dirBytes);
    SetupLibrary library;
    if (!LoadLibrary(QStringLiteral("uninstall"), dir + QLatin1Char('/') + kSetupLibrary, &library))
        return 1;
    const int init = library.uninstallInit(nullptr, dirBytes.constData());
    Report("Uninstall_Init", init);
    if (init != 0)
        return 1;
    RemoveProgramFiles(dir);
    ReportKept(dir, installed);
    Report("Uninstall_Exit", library.uninstallExit(nullptr));
    return 0;
}

int RunReinstall(const zv::DeviceFolder &device, const QStringList &args)
{
    QString dir;
    if (!Prepare(device, QStringLiteral("reinstall"), args, &dir))
        return 2;
    const QString oldLibrary = dir + QLatin1Char('/') + kSetupLibrary;
    if (!QFileInfo(oldLibrary).isFile())
        return RunInstall(device, args);  // nothing to install over
    const QStringList package = FindPackage(QStringLiteral("reinstall"), args.mid(1));
    SetupLibrary library;
    SetupLibrary old;
    if (package.isEmpty() || !LoadLibrary(QStringLiteral("reinstall"), LibraryOf(package), &library) ||
        !LoadLibrary(QStringLiteral("reinstall"), oldLibrary, &old))
        return 1;
    const QByteArray dirBytes = QFile::encodeName(dir);
    const int init = library.installInit(nullptr, 1, 1, dirBytes.constData());
    Report("Install_Init", init);
    if (init != 0)
        return 1;
    const int removeInit = old.uninstallInit(nullptr, dirBytes.constData());
    Report("Uninstall_Init", removeInit);
    if (removeInit == 0) {
        RemoveProgramFiles(dir);
        Report("Uninstall_Exit", old.uninstallExit(nullptr));
    }
    const int failed = CopyPackage(package, dir);
    Report("Install_Exit", library.installExit(nullptr, dirBytes.constData(), 0, uint16_t(failed), 0, 0, 0));
    return failed == 0 && removeInit == 0 ? 0 : 1;
}

}  // namespace zvdev
