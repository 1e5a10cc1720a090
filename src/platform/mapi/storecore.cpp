#include "platform/mapi/storecore.h"

#include <string>

namespace zv::mapi {

Result StoreCore::Check(std::string_view kind, std::string_view op) const
{
    if (!env.faults)
        return S_OK;
    std::string point("Mapi.");
    point += kind;
    point += '.';
    point += op;
    return env.faults->Check(point);
}

void StoreCore::ParkStreams()
{
    auto parked = std::move(streams);
    streams.clear();
    for (auto &entry : parked)
        entry.second();
}

}  // namespace zv::mapi
