#pragma once
// What a store session is opened against: the device folder that holds messages.db,
// the fault plan that tests use to make any operation fail, and the messaging system's
// hook for MailSyncMessages. The program makes one at start-up; tests make their own.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"

#include <QString>
#include <functional>

namespace zv::mapi {

struct MapiEnvironment {
    DeviceFolder device;            // the folder holding messages.db
    FaultPlan *faults = nullptr;    // planned failures; null for none
    std::function<Result(const QString &account, uint32_t flags)> mailSync;  // the messaging
                                    // system's synchronisation; null: the request is only recorded
};

}  // namespace zv::mapi
