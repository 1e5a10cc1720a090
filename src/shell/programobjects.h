#pragma once
// The program's long-lived objects by reference, for tests and benchmarks that look at
// or drive one of them. No part of the program is given this: App runs the named steps
// of ProgramSubsystems, the main window gets WindowSubsystems.
#include <functional>

namespace zv {

class ContactTable;
class ContactsApp;
class ConversationGrouper;
class ModelTables;
class QuickTextList;
class Registry;
class SettingsStore;
class SnapshotStart;
class StoreConnection;
class SystemIntegration;
struct RenderContext;
struct Settings;

struct ProgramObjects {
    Registry &registry;              // the device registry
    SettingsStore &settingsStore;    // the settings key in it
    Settings &settings;              // the options in memory
    QuickTextList &quickTexts;       // empty until loaded at start-up
    SystemIntegration &integration;  // Messaging entry, sent notice, Messaging program
    ModelTables &model;              // the conversations
    const ContactTable &contacts;    // read once at start-up
    ConversationGrouper &grouper;    // messages into conversations
    const RenderContext &drawing;    // fonts, pictures and icons for drawing
    SnapshotStart &listCopy;         // the stored list at start, kept up to date
    StoreConnection &store;          // session, loader, sender, composer, notifier
    std::function<ContactsApp *()> contactsApp;  // null before the contacts start
};

}  // namespace zv
