#include "platform/core/faultplan.h"
#include "platform/instance/instancemarker.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/messaging/messagingservice.h"
#include "platform/pim/pimvolume.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <string>

using namespace zv;

// One convention for every platform layer: each point is "Layer.Operation" with the
// layer's own name first, so a point can only fire in the layer that offers it and a
// plan for every layer at once (the program's) holds no name twice.
TEST(FaultPoints, EveryLayerNamesItsPointsAfterItself)
{
    const struct {
        std::string_view layer;  // the name every point of the layer starts with
        FaultPoints points;      // what the layer declares
    } layers[] = {
        {"Registry", kRegistryFaultPoints},
        {"Instance", kInstanceFaultPoints},
        {"Mapi", mapi::kMapiFaultPoints},
        {"Pim", kPimFaultPoints},
        {"Messaging", kMessagingFaultPoints},
    };
    for (const auto &l : layers) {
        SCOPED_TRACE(std::string(l.layer));
        EXPECT_FALSE(l.points.empty());
        for (const std::string_view point : l.points) {
            SCOPED_TRACE(std::string(point));
            ASSERT_GT(point.size(), l.layer.size() + 1);
            EXPECT_EQ(point.substr(0, l.layer.size() + 1), std::string(l.layer) + '.');
            EXPECT_EQ(point.find_first_of(" \t"), std::string_view::npos);
            const char first = point[l.layer.size() + 1];
            EXPECT_TRUE(first >= 'A' && first <= 'Z');
        }
    }
    // Shared names would abort here.
    FaultPlan all{kRegistryFaultPoints, kInstanceFaultPoints, mapi::kMapiFaultPoints, kPimFaultPoints,
                  kMessagingFaultPoints};
    EXPECT_TRUE(all.Offers("Registry.OpenKey"));
}
