#pragma once
// The program's connection to the contacts application and the shared icon lists
// made with it. One per program: created at start-up, stopped at shutdown, and
// passed to whatever reads numbers or pictures.
#include "contacts/contacticons.h"
#include "platform/core/faultplan.h"
#include "platform/pim/contactsapp.h"

#include <memory>

namespace zv {

struct ContactsConnection {
    std::unique_ptr<ContactsApp> app;  // null until started, or when creating it failed
    ContactIcons icons;                // empty until Logon succeeded
};

/// Start-up step: creates the application object for the volume at `volumePath`,
/// logs on, then loads the icon lists for `screen`. A failure to create the object or
/// to log on returns its code and leaves the icon lists empty (a failed logon keeps
/// the object, which then answers no items). `faults` may be null.
Result StartContactsApp(ContactsConnection &connection, const QString &volumePath, QSize screen,
                        FaultPlan *faults = nullptr);
/// Shutdown step: logs off, releases the object and frees the icon lists. Harmless
/// when never started.
void StopContactsApp(ContactsConnection &connection);

}  // namespace zv
