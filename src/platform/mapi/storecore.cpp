/*
 * Builds the fault name "Mapi.<kind>.<op>", e.g. "Mapi.Store.GetProps", in a 128-byte stack
 * buffer, using a heap string only when the name is longer. Parking runs every registered
 * table-stream finalizer.
 */
#include "platform/mapi/storecore.h"

#include <algorithm>
#include <string>

namespace zv::mapi {

Result StoreCore::Check(std::string_view kind, std::string_view op) const
{
    if (!env.faults)
        return S_OK;
    // Asked before every store operation: the name is put together without allocating.
    static constexpr std::string_view kLayer = "Mapi.";
    char text[128];
    if (kLayer.size() + kind.size() + 1 + op.size() > sizeof text)
        return env.faults->Check(std::string(kLayer) + std::string(kind) + '.' + std::string(op));
    char *end = std::copy(kLayer.begin(), kLayer.end(), text);
    end = std::copy(kind.begin(), kind.end(), end);
    *end++ = '.';
    end = std::copy(op.begin(), op.end(), end);
    return env.faults->Check(std::string_view(text, size_t(end - text)));
}

void StoreCore::ParkStreams()
{
    // The map is moved out and cleared before the callbacks run, so it is empty while they run.
    auto parked = std::move(streams);
    streams.clear();
    for (auto &entry : parked)
        entry.second();
}

}  // namespace zv::mapi
