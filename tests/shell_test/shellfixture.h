#pragma once
// The program's subsystems and main window on a fresh device with a recorder for
// message boxes, made the way start-up makes them (contacts, child windows, settings,
// compose boxes, fonts), without the instance check, the store or the load thread.
#include "model/modeltables.h"
#include "platform/core/faultplan.h"
#include "platform/pim/pimcontactrecord.h"
#include "platform/registry/registry.h"
#include "platform/ui/messageboxrecorder.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "tempdevice.h"

#include <vector>

namespace zvtest {

class ShellFixture {
public:
    /// A window of `screen` pixels; `contacts` are put into the device's contacts
    /// volume and read as start-up reads them (none: no volume is read).
    explicit ShellFixture(QSize screen = QSize(240, 320), const std::vector<zv::PimContactRecord> &contacts = {});
    zv::MainWindow &Window() { return *program.Window(); }
    zv::Screens &Screens() { return Window().Parts().screens; }
    /// Adds a conversation to the model and a row to the conversation list.
    void AddConversation(const QString &name, const QString &number);
    /// Delivers MSG_LOAD_COMPLETE as the load thread does.
    void LoadComplete();
    /// The soft-key bar's menu number (0 when none).
    int BarMenu();

    TempDevice device;
    zv::FaultPlan faults = zv::ProgramSubsystems::MakeFaultPlan();
    zv::MessageBoxRecorder boxes;
    zv::LaunchRequest request;
    zv::ProgramSubsystems program{device.Device(), faults, boxes, request};
    zv::Registry &registry = program.Objects().registry;
    zv::SettingsStore &store = program.Objects().settingsStore;
    zv::Settings &settings = program.Objects().settings;
    zv::ModelTables &model = program.Objects().model;
};

}  // namespace zvtest
