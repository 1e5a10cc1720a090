/*
 * Opens a package's installer library with dlopen and looks up its four install and uninstall
 * entry points by name into the public hook fields. Load keeps the handle, and the destructor
 * closes it whenever one was opened, even if a symbol was missing.
 */
#include "setuplibrary.h"

#include <QFile>
#include <dlfcn.h>

namespace zvdev {

SetupLibrary::~SetupLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

bool SetupLibrary::Load(const QString &path, QString *error)
{
    // A name without a slash would be searched for in the library path: always a path.
    const QString file = path.contains(QLatin1Char('/')) ? path : QStringLiteral("./") + path;
    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here rather
    // than at the first hook call; RTLD_LOCAL keeps the library's symbols out of later lookups by
    // other libraries.
    m_handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    installInit = reinterpret_cast<InstallInitHook>(dlsym(m_handle, "Install_Init"));
    installExit = reinterpret_cast<InstallExitHook>(dlsym(m_handle, "Install_Exit"));
    uninstallInit = reinterpret_cast<UninstallInitHook>(dlsym(m_handle, "Uninstall_Init"));
    uninstallExit = reinterpret_cast<UninstallExitHook>(dlsym(m_handle, "Uninstall_Exit"));
    // All four hooks must be found; a missing one makes Load fail, while the handle stays open
    // until the destructor.
    if (!installInit || !installExit || !uninstallInit || !uninstallExit) {
        *error = QStringLiteral("%1 lacks one of Install_Init, Install_Exit, Uninstall_Init, Uninstall_Exit").arg(path);
        return false;
    }
    return true;
}

}  // namespace zvdev
