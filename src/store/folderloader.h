#pragma once
// The full load: every text message of the Inbox, Outbox and Sent Items read into
// the conversation model, at start-up on the load thread behind the loading screen,
// and again (on the calling thread) when a store report cannot be handled message by
// message.
//
// Design notes
// 1. Rows are read one per QueryRows; the recipients of every Outbox and Sent Items
//    message come from its own recipient table, one record per recipient.
// 2. A failing folder reader shows message 78 and the next folder is still read; the
//    records it made stay.
// 3. The whole load runs under a fault guard: an exception ends it at once and the
//    text chosen by `loadPhase` is shown; the caller still reports completion.
// 4. The model is only touched under the model lock (through the grouper).
//
// Phases: -1 nothing yet -> 0 Inbox -> 1 Outbox -> 2 Sent Items -> 3 after the folders.
#include "platform/core/result.h"
#include "store/storesession.h"

#include <QString>
#include <atomic>
#include <string_view>

class QWidget;

namespace zv {

/// The fault points of the folder loader: a load error planted in each phase.
inline constexpr std::string_view kFolderLoaderFaultPoints[] = {
    "FolderLoader.FaultInInbox", "FolderLoader.FaultInOutbox", "FolderLoader.FaultInSentItems",
    "FolderLoader.FaultAfterFolders",
};

class ConversationGrouper;
class LoaderListener;
class MessageBoxHost;
struct ModelTables;

class FolderLoader {
public:
    /// Everything given must outlive the loader; `listener` may be null (nobody
    /// listens: no progress, no refill, and the warnings have no owner). The warnings
    /// are boxes with the warning icon and no caption, shown through `boxes` (null:
    /// nowhere); the load goes on without their answer.
    FolderLoader(StoreSession &session, ModelTables &model, ConversationGrouper &grouper,
                 LoaderListener *listener, MessageBoxHost *boxes, FaultPlan *faults = nullptr);
    FolderLoader(const FolderLoader &) = delete;
    FolderLoader &operator=(const FolderLoader &) = delete;

    /// The full load. With an owner it reports progress and owns its fault message;
    /// with none (a reload) it sends no progress and its fault message has no owner.
    void LoadAllMessages(QWidget *owner);
    /// Opens the store, empties the conversation table and reads the three folders,
    /// showing message 78 for a failing one.
    void ReadStoreFolders(QWidget *owner);
    /// Reads the receive folder; answers the last store result (negative on failure).
    Result ReadInbox();
    /// Reads the Outbox; on failure `lastLoadError` names the failing step.
    Result ReadOutbox();
    /// Reads Sent Items; sets sentItemsMissing when it made no record.
    Result ReadSentItems();

    /// The text shown when the load faults in `phase`.
    static QString FaultText(int phase);

    int LoadPhase() const { return m_loadPhase; }
    QString LastLoadError() const { return m_lastLoadError; }
    bool SentItemsMissing() const { return m_sentItemsMissing; }

private:
    struct SentReader;
    void ReadOpenStore(QWidget *owner);
    Result ReadSentFolder(const SentReader &reader);
    void ShowLoadError(const QString &folderWord, const QString &errorText);
    void CheckFault(const char *point);
    void ShowWarning(QWidget *owner, const QString &text);
    QWidget *WarningOwner() const;

    StoreSession &m_session;
    ModelTables &m_model;
    ConversationGrouper &m_grouper;
    LoaderListener *m_listener;
    MessageBoxHost *m_boxes;                   // the warnings; may be null
    FaultPlan *m_faults;
    std::atomic<int> m_loadPhase{-1};          // which part of a full load runs
    QString m_lastLoadError;                   // failing step of the Outbox or Sent Items reader
    std::atomic<bool> m_sentItemsMissing{false};    // a Sent Items reader made no record; never cleared
};

}  // namespace zv
