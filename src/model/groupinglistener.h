#pragma once
// What grouping tells the program above it. Grouping runs on whichever thread reads
// the store (the load thread at start-up, the store's own thread for its reports),
// always with the model lock held; an implementation hands anything that touches a
// window to the user-interface thread and must not wait for that thread there.
namespace zv {

class GroupingListener {
public:
    virtual ~GroupingListener() = default;
    /// The conversation table gained a conversation or changed its order: the
    /// conversation list must show it again.
    virtual void ConversationListChanged() = 0;
    /// Shows (true) or removes (false) the wait cursor around a long contact look-up.
    virtual void WaitCursor(bool on) = 0;
};

}  // namespace zv
