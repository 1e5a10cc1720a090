/*
 * Implements the counted advise sink. Create hands out a sink whose count is 1. AddRef and Release
 * move the count atomically, and the Release that reaches 0 deletes the sink, whose destructor
 * drops the session reference. OnNotify forwards a batch to the handler only when it has reports.
 */
#include "store/storeadvisesink.h"

namespace zv {

StoreAdviseSink *StoreAdviseSink::Create(QWidget *owner, mapi::MapiSession *session,
                                         StoreNotifyHandler handler)
{
    return new StoreAdviseSink(owner, session, std::move(handler));
}

StoreAdviseSink::StoreAdviseSink(QWidget *owner, mapi::MapiSession *session, StoreNotifyHandler handler)
    : m_owner(owner)
    , m_session(session)
    , m_handler(std::move(handler))
{
    // A null session is allowed. The destructor checks the same pointer, so AddRef and Release
    // stay paired.
    if (m_session)
        m_session->AddRef();
}

StoreAdviseSink::~StoreAdviseSink()
{
    if (m_session)
        m_session->Release();
}

Result StoreAdviseSink::QueryInterface(const mapi::Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    if (iid == mapi::IID_IMAPIAdviseSink || iid == mapi::IID_IUnknown) {
        *out = static_cast<mapi::IMapiAdviseSink *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t StoreAdviseSink::AddRef()
{
    return static_cast<uint32_t>(m_refs.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t StoreAdviseSink::Release()
{
    // The acq_rel decrement lets the thread that reaches 0 see every write made through other
    // references before it deletes. `left` comes from the fetched value, not from a second read.
    const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return static_cast<uint32_t>(left);
}

uint32_t StoreAdviseSink::OnNotify(uint32_t count, const mapi::Notification *notifications)
{
    if (m_handler && count > 0 && notifications)
        m_handler(count, notifications);
    return 0;
}

}  // namespace zv
