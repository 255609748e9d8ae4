// The free-roam HUD's chest counter and the map's invisible side walls.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"
#include "Game/Gui/GuiHelpers.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <vector>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

/// A wall clock that stands still: the opening chest's timer then moves only by what a test takes off,
/// however long the frames take.
class tStoppedClock : public cUserDataServices
{
public:
    int getUnixTime() override { return mNow; }

private:
    int mNow = cUserDataServices::getUnixTime();
};

/// The chest container's timer labels (the timer and any green copy of a time skip).
std::vector<Tovk::cWidget*> timerLabels(tWorld& world)
{
    std::vector<Tovk::cWidget*> labels;
    if (Tovk::cWidget* container = world.chestContainer())
        for (const auto& child : container->getChildren())
            if (child.widget->getTag() == cGameWorldFreeRoam::kTagChestTimerLabel)
                labels.push_back(child.widget.get());
    return labels;
}

std::string timerText(tWorld& world)
{
    const std::vector<Tovk::cWidget*> labels = timerLabels(world);
    return labels.empty() ? std::string() : freeroamtest::textOf(labels.front());
}

} // namespace

TEST(FreeRoamHud, TheChestCounterFollowsTheHeldAndOpeningChests)
{
    tStoppedClock clock;
    GameplayWorldRig rig("freeroam-chests");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cUserData& progress = *rig.userData;
    progress.setServices(&clock);
    rig.step();
    EXPECT_EQ(world.chestButton(), nullptr); // No chest held.

    // Three chests: the first ones a player gets open in 15, 120 and 600 s.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(progress.addChest(sChestSlot::Normal, 0.0f));
    rig.steps(15); // Past the button's 0.2 s pulse for the new count.
    ASSERT_NE(world.chestButton(), nullptr);
    EXPECT_EQ(world.chestButton()->getTag(), cGameWorldFreeRoam::kTagChestButton);
    EXPECT_EQ(world.shownChestCount(), 3);
    EXPECT_EQ(timerText(world), "UNLOCK!"); // Held, but none opening.
    EXPECT_NE(world.chestButton()->getActionByTag(cGameWorldFreeRoam::kActionChestWobble), nullptr);

    progress.setChestOpeningSlot(2);
    ASSERT_EQ(progress.getChestTimer(2), 600);
    rig.step();
    EXPECT_EQ(timerText(world), FormatTimeClash(600.0f, true));
    EXPECT_EQ(world.chestButton()->getActionByTag(cGameWorldFreeRoam::kActionChestWobble), nullptr);
    EXPECT_FLOAT_EQ(world.chestButton()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(world.chestButton()->getScale(), 1.3f);

    // A time skip shows a green copy of the timer only from 40 s in one frame on.
    struct Skip
    {
        int seconds;
        size_t labels;
    } skips[] = {{39, 1}, {40, 2}};
    for (const Skip& skip : skips)
    {
        progress.decChestTimer(skip.seconds, 0.0f);
        rig.step();
        EXPECT_EQ(timerLabels(world).size(), skip.labels) << skip.seconds;
    }
    const Tovk::sGuiColor3f green = timerLabels(world).back()->getColor();
    EXPECT_EQ(green.r, 0.0f);
    EXPECT_EQ(green.g, 1.0f);
    EXPECT_EQ(green.b, 0.0f);

    progress.decChestTimer(600, 0.0f);
    rig.step();
    EXPECT_EQ(timerText(world), "CLAIM!");

    // Every chest claimed or gone: the counter goes with them.
    progress.claimChestSlot(2);
    progress.setChestOpeningSlot(0);
    progress.decChestTimer(600, 0.0f);
    progress.claimChestSlot(0);
    progress.setChestOpeningSlot(1);
    progress.decChestTimer(600, 0.0f);
    progress.claimChestSlot(1);
    ASSERT_EQ(progress.getChestCount(false), 0);
    rig.steps(20); // Past the green copy's own 0.2 s.
    EXPECT_EQ(world.chestButton(), nullptr);
    EXPECT_TRUE(timerLabels(world).empty());
    EXPECT_EQ(world.shownChestCount(), 0);
}

TEST(FreeRoamHud, SideWallsStandEightUnitsInsideTheTerrainAndStopOnlyGroupTwo)
{
    GameplayWorldRig rig("freeroam-walls");
    tWorld& world = rig.makeWorldOf<tWorld>();
    // The test ground: 257 x 257 samples 2 apart, so its edges lie 256 from the centre.
    struct Wall
    {
        float normal[3];
        float position[3];
    } walls[] = {
        {{1.0f, 0.0f, 0.0f}, {-248.0f, 0.0f, 0.0f}},
        {{-1.0f, 0.0f, 0.0f}, {248.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 248.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -248.0f}},
    };
    for (int i = 0; i < 4; ++i)
    {
        Tovk::BulletRigidBody* body = world.sideBarrier(i);
        ASSERT_NE(body, nullptr) << i;
        const btVector3 origin = body->getMatrix().getOrigin();
        EXPECT_FLOAT_EQ(origin.x(), walls[i].position[0]) << i;
        EXPECT_FLOAT_EQ(origin.y(), walls[i].position[1]) << i;
        EXPECT_FLOAT_EQ(origin.z(), walls[i].position[2]) << i;
        const auto* plane = static_cast<const btStaticPlaneShape*>(body->getBody()->getCollisionShape());
        EXPECT_FLOAT_EQ(plane->getPlaneNormal().x(), walls[i].normal[0]) << i;
        EXPECT_FLOAT_EQ(plane->getPlaneNormal().z(), walls[i].normal[2]) << i;
        EXPECT_FLOAT_EQ(plane->getPlaneConstant(), 0.0f) << i;
        const btBroadphaseProxy* proxy = body->getBody()->getBroadphaseHandle();
        ASSERT_NE(proxy, nullptr) << i;
        EXPECT_EQ(proxy->m_collisionFilterGroup, 16) << i;
        EXPECT_EQ(proxy->m_collisionFilterMask, 2) << i;
    }
}
