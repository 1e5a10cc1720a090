#pragma once
// What a store session is opened against: the device folder that holds messages.db,
// the fault plan that tests use to make any operation fail, and the messaging system's
// hook for MailSyncMessages. The program makes one at start-up; tests make their own.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"

#include <QString>
#include <functional>

namespace zv::mapi {

/// The fault points the message-store layer offers: "Mapi.<function>" for the layer's
/// functions and "Mapi.<kind of object>.<method>" for its objects' methods.
inline constexpr std::string_view kMapiFaultPoints[] = {
    "Mapi.MAPIInitialize", "Mapi.MAPILogonEx", "Mapi.SmsGetPhoneNumber", "Mapi.SmsGetDeliveredTime",
    "Mapi.MailSyncMessages",
    "Mapi.Session.GetMsgStoresTable", "Mapi.Session.OpenMsgStore", "Mapi.Session.CompareEntryIDs",
    "Mapi.Store.GetReceiveFolder", "Mapi.Store.GetProps", "Mapi.Store.OpenEntry",
    "Mapi.Store.Advise", "Mapi.Store.Unadvise",
    "Mapi.Folder.GetProps", "Mapi.Folder.GetContentsTable", "Mapi.Folder.OpenEntry",
    "Mapi.Folder.CreateMessage", "Mapi.Folder.DeleteMessages", "Mapi.Folder.CopyMessages",
    "Mapi.Message.GetProps", "Mapi.Message.SetProps", "Mapi.Message.GetRecipientTable",
    "Mapi.Message.ModifyRecipients", "Mapi.Message.SubmitMessage",
    "Mapi.StoresTable.SetColumns", "Mapi.StoresTable.SortTable", "Mapi.StoresTable.QueryRows",
    "Mapi.StoresTable.GetRowCount",
    "Mapi.ContentsTable.SetColumns", "Mapi.ContentsTable.SortTable", "Mapi.ContentsTable.QueryRows",
    "Mapi.ContentsTable.GetRowCount",
    "Mapi.RecipientTable.SetColumns", "Mapi.RecipientTable.SortTable",
    "Mapi.RecipientTable.QueryRows", "Mapi.RecipientTable.GetRowCount",
};

struct MapiEnvironment {
    DeviceFolder device;            // the folder holding messages.db
    FaultPlan *faults = nullptr;    // planned failures; null for none
    std::function<Result(const QString &account, uint32_t flags)> mailSync;  // the messaging
                                    // system's synchronisation; null: the request is only recorded
};

}  // namespace zv::mapi
