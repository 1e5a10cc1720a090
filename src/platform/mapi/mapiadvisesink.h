#pragma once
// The interface through which the store reports changes, and the report itself.
// The store calls OnNotify on a thread of its own, one report at a time, in the order
// in which the changes were committed, for changes made by any process.
#include "platform/core/result.h"
#include "platform/mapi/mapidefs.h"

#include <QByteArray>
#include <cstdint>

namespace zv::mapi {

struct Notification {
    uint32_t ulEventType = 0;  // fnevObjectCreated, fnevObjectMoved, ...
    uint32_t ulObjType = 0;    // MAPI_MESSAGE or MAPI_FOLDER
    QByteArray entryId;        // the object's (new) entry identifier
    QByteArray parentId;       // the folder the object is now in
    QByteArray oldId;          // moved: the identifier before the move (same in this store)
    QByteArray oldParentId;    // moved: the folder the object left
};

class IMapiAdviseSink {
public:
    /// Stores the sink for IID_IMAPIAdviseSink and IID_IUnknown (adding a reference);
    /// null and E_NOINTERFACE for any other identifier.
    virtual Result QueryInterface(const Guid &iid, void **out) = 0;
    /// Adds a reference; answers the new count.
    virtual uint32_t AddRef() = 0;
    /// Drops a reference; the sink frees itself at 0. Answers the new count.
    virtual uint32_t Release() = 0;
    /// Receives `count` reports; answers 0.
    virtual uint32_t OnNotify(uint32_t count, const Notification *notifications) = 0;

protected:
    virtual ~IMapiAdviseSink() = default;
};

}  // namespace zv::mapi
