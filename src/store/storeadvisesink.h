#pragma once
// The program's advise sink: the object through which the message store reports
// created and moved messages. It is counted (atomically: the store calls it on a
// thread of its own) and holds a reference to the session for as long as it lives.
// What a report changes is the notifications code's business: OnNotify hands every
// report to the handler given at creation.
#include "platform/mapi/mapiadvisesink.h"
#include "platform/mapi/mapisession.h"

#include <atomic>
#include <functional>

class QWidget;

namespace zv {

/// Receives the store's reports, in order, on the store's thread.
using StoreNotifyHandler = std::function<void(uint32_t count, const mapi::Notification *notifications)>;

class StoreAdviseSink final : public mapi::IMapiAdviseSink {
public:
    /// A sink with count 1 that takes a reference to `session` (released when the
    /// sink frees itself). `owner` is the main window; `handler` may be empty.
    static StoreAdviseSink *Create(QWidget *owner, mapi::MapiSession *session, StoreNotifyHandler handler);

    /// IID_IMAPIAdviseSink and IID_IUnknown: the sink itself with a reference added
    /// and 0; any other identifier: null and E_NOINTERFACE, count unchanged.
    Result QueryInterface(const mapi::Guid &iid, void **out) override;
    uint32_t AddRef() override;
    /// At 0 the sink releases its session reference and frees itself.
    uint32_t Release() override;
    /// Hands the reports to the handler; always answers 0.
    uint32_t OnNotify(uint32_t count, const mapi::Notification *notifications) override;

    /// The main window given at creation.
    QWidget *Owner() const { return m_owner; }

private:
    StoreAdviseSink(QWidget *owner, mapi::MapiSession *session, StoreNotifyHandler handler);
    ~StoreAdviseSink() override;

    std::atomic<int32_t> m_refs{1};   // reference count, changed atomically
    QWidget *m_owner;                 // the main window
    mapi::MapiSession *m_session;     // counted reference, released at destruction
    StoreNotifyHandler m_handler;     // what is done with the reports
};

}  // namespace zv
