#pragma once
// Starting on the stored copy of the conversation list (store/listsnapshot.h): when
// nothing the list depends on changed since the copy was made, the list is shown at
// once, before the full load, and the load runs behind it as always.
//
// Design notes
// 1. States:  Idle --ShowStoredList, copy valid--> Shown --OnLoadComplete--> Loaded
//             Idle --ShowStoredList, no valid copy-------------------------> (Loading
//             screen as always) --OnLoadComplete--> Loaded
// 2. While Shown the conversation list draws the copy's rows (the row painter's
//    stand-in rows) and keys move its selection; the model is being loaded and is not
//    touched: list fills are held back (FillsHeldBack), and every action that needs the
//    model (opening a conversation, deleting, a new message, the Options, a hand-over
//    request) is kept with Defer, in order, with a small loading mark on the screen.
// 3. OnLoadComplete (user-interface thread, load completion): the model's list
//    replaces the copy's, with the selected conversation kept; when any row differs,
//    one line is logged (a change that no stamp saw: a fault to find). Then the kept
//    actions run, in order. From here on the copy is written again: at once, after
//    changes settle (ListChanged, debounced) and at exit (WriteNow).
// 4. Stamps: the contacts' part is read before the contacts are (NoteContactsStamp),
//    the store's part before the load reads the folders (NoteLoadStarting, on the load
//    thread): a change made while reading moves a counter past the stamp, so the copy
//    written from that load is never trusted for it. Later writes take the store's
//    part when they write; the contacts are read once per start, so their part stays.
// 5. Every function but NoteLoadStarting runs on the user-interface thread.
#include "model/conversationtable.h"
#include "store/listsnapshot.h"

#include <QBasicTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QLabel;

namespace zv {

class DeviceFolder;
class MainWindow;
class ModelTables;
class StoreConnection;
struct Settings;

class SnapshotStart : public QObject {
public:
    /// How long the list must stay unchanged before the copy is written again (ms).
    static constexpr int kSettleDelayMs = 2000;

    /// Works on the device's files, the options, the model and the store connection
    /// given, which outlive it; the list it shows is the window's (SetWindow).
    SnapshotStart(const DeviceFolder &device, const Settings &settings, ModelTables &model,
                  const StoreConnection &store);
    ~SnapshotStart() override;

    /// The main window whose conversation list shows the copy; null (before it is made,
    /// and once it is gone): no copy is shown or written.
    void SetWindow(MainWindow *window);

    /// Start-up, before the contacts are read: their stamp as read.
    void NoteContactsStamp();
    /// Start-up, after the store logon, before the load thread: when the stored copy is
    /// valid, the list shows it on Main and true; otherwise nothing changes (the start
    /// goes on as always, on the loading screen) and false. Never on a first run.
    bool ShowStoredList();
    /// The load thread, before it reads the folders: the store's stamp as it is now.
    void NoteLoadStarting();
    /// Load completion, before the screens leave Loading: the model's list replaces
    /// the copy's (note 3) and the copy is written.
    void OnLoadComplete();
    /// Runs the actions kept while the copy was shown, in order; after the screens
    /// handled the completion.
    void RunDeferred();

    /// True while the copy's rows are shown and the load has not completed: fills of
    /// the list from the model wait for the completion.
    bool FillsHeldBack() const { return m_state == State::Shown; }
    /// While the copy is shown, keeps `action` for the load's completion, shows the
    /// loading mark and answers true; otherwise answers false (run it now).
    bool Defer(std::function<void()> action);
    /// The list may have changed: the copy is written once it has stayed unchanged for
    /// kSettleDelayMs. Nothing before the load completed.
    void ListChanged();
    /// Writes the copy now (exit); nothing before the load completed. False when
    /// nothing was kept.
    bool WriteNow();
    /// The stamps the copy would be written with now (the store's part read now).
    SnapshotStamps StampsNow();
    /// The stored list this start showed before the load; none when it loaded as always.
    const std::optional<StoredList> &StartedWith() const { return m_startedWith; }
    /// The row that differed at the last replacement; -1 when all were the same.
    int LastDifferingRow() const { return m_lastDifferingRow; }
    /// The number of actions waiting for the load.
    int DeferredCount() const { return int(m_deferred.size()); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    enum class State { Idle, Shown, Loaded };

    ListSnapshot &Copy();
    SnapshotStamps Stamps(const QString &messages) const;
    enum class WriteResult { Written, Busy, NotKept };
    /// Writes the model's list with the store's stamp `messagesStamp` (null: read while
    /// the store is held). Busy only without `waitForStore`, when another thread holds
    /// the store.
    WriteResult Write(const QString &messagesStamp, bool waitForStore = true);
    void ShowLoadingMark();

    const DeviceFolder &m_device;
    const Settings &m_settings;
    ModelTables &m_model;
    const StoreConnection &m_store;
    MainWindow *m_window = nullptr;         // its conversation list shows the copy
    std::unique_ptr<ListSnapshot> m_copy;   // made on first use; messages.db
    State m_state = State::Idle;
    QString m_contactsStamp;                // the contacts' part as they were read
    std::mutex m_loadStampLock;             // guards m_loadStamp (set on the load thread)
    QString m_loadStamp;                    // the store's part before the load read it
    StoredList m_shown;                     // the copy shown while State::Shown
    ConversationTable m_standIn;            // its rows, as the painters draw them
    std::vector<std::function<void()>> m_deferred;  // actions waiting for the load
    QLabel *m_loadingMark = nullptr;        // shown while an action waits; owned by the window
    QBasicTimer m_settle;                   // runs while changes settle
    int m_lastDifferingRow = -1;            // first row the load found different; -1 none
    std::optional<StoredList> m_startedWith;  // what ShowStoredList showed; none: not used
};

}  // namespace zv
