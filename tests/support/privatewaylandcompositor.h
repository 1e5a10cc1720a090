#pragma once
// A headless Wayland compositor (weston with its headless backend) of the test's own:
// its own runtime folder (0700) and socket name, so that tests never meet the desktop's
// compositor or each other. Programs started in Environment() draw through it with Qt's
// Wayland platform and no X display. Stopped when the object goes.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace zvtest {

class PrivateWaylandCompositor {
public:
    PrivateWaylandCompositor() = default;
    ~PrivateWaylandCompositor();
    PrivateWaylandCompositor(const PrivateWaylandCompositor &) = delete;
    PrivateWaylandCompositor &operator=(const PrivateWaylandCompositor &) = delete;

    /// Empty when weston and Qt's Wayland platform are installed; else why tests skip.
    static QString Missing();
    /// Starts the compositor and waits (up to 20 s) until its socket takes connections.
    bool Start();
    /// The compositor's runtime folder (XDG_RUNTIME_DIR of its clients).
    QString RuntimeFolder() const { return m_runtime.path(); }
    /// The system environment for a client: XDG_RUNTIME_DIR and WAYLAND_DISPLAY of this
    /// compositor, QT_QPA_PLATFORM=wayland, no DISPLAY, no ZORVANE_DEVICE.
    QProcessEnvironment Environment() const;
    /// What the compositor said so far (for failure messages).
    QString Log();

private:
    QTemporaryDir m_runtime;  // 0700, removed with the object
    QString m_socketName;     // WAYLAND_DISPLAY
    QProcess m_weston;
};

}  // namespace zvtest
