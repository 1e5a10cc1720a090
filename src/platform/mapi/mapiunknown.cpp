/*
 * QueryInterface answers IUnknown itself and asks the subclass's Cast for anything else, adding a
 * reference only on success. Release frees the object at zero.
 */
#include "platform/mapi/mapiunknown.h"

namespace zv::mapi {

Result MapiUnknown::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    void *object = iid == IID_IUnknown ? static_cast<void *>(this) : Cast(iid);
    if (object) {
        AddRef();
        *out = object;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t MapiUnknown::AddRef()
{
    return m_refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t MapiUnknown::Release()
{
    // fetch_sub answers the old count.
    const uint32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

}  // namespace zv::mapi
