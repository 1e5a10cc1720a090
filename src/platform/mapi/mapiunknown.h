#pragma once
// Counted references. Every store object starts with one reference held by whoever
// obtained it; AddRef and Release change the count atomically and the object frees
// itself when the count reaches 0. MapiPtr holds one reference for a scope.
#include "platform/core/result.h"
#include "platform/mapi/mapidefs.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace zv::mapi {

class MapiUnknown {
public:
    MapiUnknown(const MapiUnknown &) = delete;
    MapiUnknown &operator=(const MapiUnknown &) = delete;

    /// Stores this object (with a reference added) for an interface it offers and
    /// answers S_OK; for any other it stores null and answers E_NOINTERFACE.
    Result QueryInterface(const Guid &iid, void **out);
    /// Adds a reference; answers the new count.
    uint32_t AddRef();
    /// Drops a reference; at 0 the object frees itself. Answers the new count.
    uint32_t Release();

protected:
    MapiUnknown() = default;
    virtual ~MapiUnknown() = default;
    /// This object as the interface `iid` (besides IUnknown); null when not offered.
    virtual void *Cast(const Guid &iid) = 0;

private:
    std::atomic<uint32_t> m_refs{1};
};

/// Holds one reference to a store object and releases it when it goes.
template <typename T>
class MapiPtr {
public:
    MapiPtr() = default;
    /// Takes over a reference the caller already holds.
    explicit MapiPtr(T *object) : m_object(object) {}
    MapiPtr(const MapiPtr &other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    MapiPtr(MapiPtr &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    MapiPtr &operator=(MapiPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~MapiPtr() { Reset(); }

    T *Get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    /// Releases the held reference (if any) and answers the slot for an out parameter.
    T **Receive()
    {
        Reset();
        return &m_object;
    }
    /// Releases the held reference, if any.
    void Reset()
    {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }
    /// Hands the reference to the caller.
    T *Detach() { return std::exchange(m_object, nullptr); }

private:
    T *m_object = nullptr;
};

}  // namespace zv::mapi
