#pragma once
// What the program knows about its own message being sent, shared between the send
// (user-interface thread) and the store's reports (the store's thread). Changed only
// under the model lock.
//
// The draft the program writes into Drafts is reported created like any arriving
// message. It is told apart by the entry identifier the store gave it, remembered under
// the model lock before the report can be handled; a created report with any other
// identifier is an arriving message, whatever the flags say.
#include <QByteArray>

namespace zv {

struct SendFlags {
    bool sendInProgress = false;   // a message is being created for sending; cleared when
                                   // a message reaches Sent Items
    bool ownDraftCreated = false;  // the created report of the own draft was seen
    QByteArray ownDraftEntry;      // the own draft's entry identifier; empty when the
                                   // creation failed or none is pending
};

}  // namespace zv
