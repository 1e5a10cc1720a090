#pragma once
// What the full load tells the program above it. The load runs on the load thread at
// start-up (or on the calling thread for a reload); an implementation hands anything
// that touches a window to the user-interface thread without waiting for it (the load
// holds the store, which the user-interface thread may be waiting for): every call
// returns at once.
class QWidget;

namespace zv {

class LoaderListener {
public:
    virtual ~LoaderListener() = default;
    /// The Inbox and the Outbox are in (a load with an owner only), before the Sent
    /// Items are read: the loading display is to show it.
    virtual void LoadProgress() = 0;
    /// The full load put its conversations into the model: the list must show them.
    virtual void ConversationsLoaded() = 0;
    /// The owner of the folder failure texts (the main window); null when there is none.
    virtual QWidget *WarningOwner() const = 0;
};

}  // namespace zv
