#pragma once
// What the main window uses of the program's subsystems, handed to it once when it is
// made (ProgramSubsystems::CreateMainWindow): the objects that live as long as the
// program, by reference, and functions for what exists only from a later start-up step
// on (each answers null before that step and after its shutdown step).
#include <functional>

namespace zv {

class ContactTable;
class ContactsApp;
class FaultPlan;
class FolderLoader;
class Launcher;
class MessageBoxHost;
class MessageComposer;
class ModelTables;
class QuickTextList;
class SettingsStore;
class SnapshotStart;
class StoreSession;
class SystemIntegration;
struct LaunchRequest;
struct RenderContext;
struct Settings;

struct WindowSubsystems {
    ModelTables &model;
    const RenderContext &drawing;    // complete once the contacts application has started
    Settings &settings;
    SettingsStore &settingsStore;
    MessageBoxHost &boxes;
    FaultPlan &faults;
    QuickTextList &quickTexts;
    SnapshotStart &listCopy;         // the stored list, kept up to date
    SystemIntegration &integration;  // Messaging entry, sent notice, Messaging program
    const ContactTable &contacts;
    LaunchRequest &request;          // what this launch, or a later one handed over, asks for
    Launcher &programs;              // the device's programs
    std::function<StoreSession *()> session;         // from logon to logoff
    std::function<FolderLoader *()> loader;          // from logon to logoff
    std::function<MessageComposer *()> composer;     // from logon to logoff
    std::function<ContactsApp *()> contactsApp;      // once the contacts application started
    std::function<void()> createDrawingFonts;        // the drawing's fonts again
};

}  // namespace zv
