// The many identical props of the maps (pines, crates, gems) are drawn in batches: their templates
// ask for dynamic batching and each model's geometry takes the batch copies, which a model too large
// for them would refuse.

#include "Support/GameplayWorldRig.h"

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/cActorCubicMesh.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

using testsupport::GameplayWorldRig;

namespace
{
constexpr int kDynamicBatchingParam = 207;
} // namespace

TEST(PropBatching, ThePinesCratesAndGemsAreDrawnInBatches)
{
    GameplayWorldRig rig("prop-batching");
    cGameWorldFreeRoam& world = rig.makeWorld();
    const Tovk::vec3 start = world.getStartPosition();
    float x = start.x + 10.0f;
    for (const char* name : {"Pine", "FallingPine", "Crate", "LooseCrate", "GemGreen"})
    {
        SCOPED_TRACE(name);
        x += 6.0f;
        auto* prop = Tovk::dyn_cast<cActorCubicMesh>(
            world.spawnActorByTemplate(name, Tovk::vec3(x, world.getGroundHeight(x, start.z), start.z)));
        ASSERT_NE(prop, nullptr);
        ASSERT_NE(prop->getNode(), nullptr);
        EXPECT_TRUE(prop->getDynamicBatching());
        EXPECT_EQ(r3dGetNodeParamI(prop->getNode()->getHandle(), kDynamicBatchingParam), 1);
    }
}
