#include "platform/mapi/storecore.h"

#include <string>

namespace zv::mapi {

Result StoreCore::Check(std::string_view kind, std::string_view op) const
{
    if (!env.faults)
        return S_OK;
    std::string qualified(kind);
    qualified += '.';
    qualified += op;
    const Result r = env.faults->Check(qualified);
    if (r != S_OK)
        return r;
    return env.faults->Check(op);
}

void StoreCore::ParkStreams()
{
    auto parked = std::move(streams);
    streams.clear();
    for (auto &entry : parked)
        entry.second();
}

}  // namespace zv::mapi
