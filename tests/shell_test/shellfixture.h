#pragma once
// A main window on a fresh device with a recorder for message boxes, made the way
// start-up makes it (child windows, settings, compose boxes, fonts), without the
// instance check or the load thread.
#include "model/modeltables.h"
#include "platform/registry/registry.h"
#include "platform/ui/messageboxrecorder.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"
#include "tempdevice.h"

#include <memory>

namespace zvtest {

class ShellFixture {
public:
    explicit ShellFixture(QSize screen = QSize(240, 320));
    zv::MainWindow &Window() { return *m_window; }
    zv::Screens &Screens() { return m_window->ScreenMachine(); }
    /// Adds a conversation to the model and a row to the conversation list.
    void AddConversation(const QString &name, const QString &number);
    /// Delivers MSG_LOAD_COMPLETE as the load thread does.
    void LoadComplete();
    /// The soft-key bar's menu number (0 when none).
    int BarMenu() const;

    TempDevice device;
    zv::Registry registry;
    zv::SettingsStore store;
    zv::Settings settings;
    zv::ModelTables model;
    zv::MessageBoxRecorder boxes;
    zv::LaunchRequest request;

private:
    std::unique_ptr<zv::MainWindow> m_window;
};

}  // namespace zvtest
