// The gameplay world's interface: every header of the worlds and their effects compiles on its own
// terms, and the fixed numbers that actors, modes and screens rely on carry their values.

#include "Game/Terrain/eGroundType.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/Effects/cElectricCharge.h"
#include "Game/World/Effects/cMeshExplosionParticleSystem.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/Effects/cTeslaRenderer.h"
#include "Game/World/IPanelDock.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/cComponentZombieSpecAB.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldApocalypseCallback.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/eBulletTypes.h"
#include "Game/World/eExplosionParticleType.h"
#include "Game/World/eGameCameraMode.h"
#include "Game/World/eGameWorldMeshParticles.h"
#include "Game/World/ePlayState.h"
#include "Game/World/sChallengeData.h"

#include <gtest/gtest.h>

#include <type_traits>

// A portal hands the record over as seven 32-bit fields.
static_assert(sizeof(sChallengeData) == 7 * 4);
// Checked at compile time, so a lost base class stops the build before a test runs. is_base_of
// needs the derived class complete, which its header provides, and it accepts private bases too.
static_assert(std::is_base_of_v<IPanelDock, cGameWorldApocalypse>);
static_assert(std::is_base_of_v<cGameWorldApocalypse, cGameWorldFreeRoam>);

namespace
{

// One row of the number table. Rows are brace-initialised into int fields, so a value must convert
// to int implicitly: an unscoped enumerator or an integer constant does, while an enum class value
// would stop the build.
struct tFixedValue
{
    const char* mName;
    int mValue;
    // Written as a plain literal in the table and not derived from the header, so a renumbered
    // enumerator can't carry the expectation along with it.
    int mExpected;
};

// Holds the numbers as a contract, since reordering or inserting enumerators can compile without
// complaint and still change their values. If a new bullet type pushed Tesla from 2 to 3, its row
// would report 3 against 2. A deliberate change of number has to be made here as well as in the
// header.
TEST(WorldHeaders, FixedValuesKeepTheirNumbers)
{
    // The numbers aren't all consecutive: the camera rows go from 3 to 5 and the control rows from
    // 5 to 10. The box parts are held by their ends, 3 to 6 for small and 7 to 10 for large. Count
    // is one past the last bullet type listed. The emit, ability and hint values are single bits,
    // so a sum stays readable: smoke with sparks is 1 + 4 = 5.
    const tFixedValue values[] = {
        {"play state pre-start", ePlayState::PreStart, 0},
        {"play state running", ePlayState::Running, 1},
        {"play state mission complete", ePlayState::MissionComplete, 2},
        {"play state wrecked", ePlayState::Wrecked, 3},
        {"play state mission failed", ePlayState::MissionFailed, 4},
        {"play state waiting for results", ePlayState::WaitResults, 5},
        {"play state in-game garage", ePlayState::Garage, 6},
        {"camera chase", eGameCameraMode::Chase, 0},
        {"camera far chase", eGameCameraMode::FarChase, 1},
        {"camera action", eGameCameraMode::Action, 2},
        {"camera garage view", eGameCameraMode::GarageView, 3},
        {"camera intro flight", eGameCameraMode::Intro, 5},
        {"bullet rocket", eBulletTypes::Rocket, 0},
        {"bullet slow", eBulletTypes::Slow, 1},
        {"bullet tesla", eBulletTypes::Tesla, 2},
        {"bullet grenade", eBulletTypes::Grenade, 3},
        {"bullet survival grenade", eBulletTypes::SurvivalGrenade, 4},
        {"bullet tank shell", eBulletTypes::TankShell, 5},
        {"bullet thrown grenade", eBulletTypes::ThrownGrenade, 6},
        {"bullet types", eBulletTypes::Count, 7},
        {"explosion small", eExplosionParticleType::Small, 0},
        {"explosion normal", eExplosionParticleType::Normal, 1},
        {"explosion smoke", eExplosionParticleType::Smoke, 2},
        {"explosion smoke puff", eExplosionParticleType::SmokePuff, 3},
        {"mesh particle voxel", eGameWorldMeshParticles::Voxel, 0},
        {"mesh particle shell casing", eGameWorldMeshParticles::ShellCasing, 1},
        {"mesh particle shotgun shell", eGameWorldMeshParticles::ShotgunShell, 2},
        {"mesh particle first small box part", eGameWorldMeshParticles::BoxSmallPart1, 3},
        {"mesh particle last small box part", eGameWorldMeshParticles::BoxSmallPart4, 6},
        {"mesh particle first large box part", eGameWorldMeshParticles::BoxLargePart1, 7},
        {"mesh particle last large box part", eGameWorldMeshParticles::BoxLargePart4, 10},
        {"ground none", eGroundType::None, 0},
        {"ground snow", eGroundType::Snow, 1},
        {"ground sand", eGroundType::Sand, 2},
        {"ground grass", eGroundType::Grass, 3},
        {"ground asphalt", eGroundType::Asphalt, 4},
        {"ground rock", eGroundType::Rock, 5},
        {"ground water", eGroundType::Water, 6},
        {"control steer left", eControlButtons::SteerLeft, 0},
        {"control steer right", eControlButtons::SteerRight, 1},
        {"control throttle", eControlButtons::Throttle, 2},
        {"control brake", eControlButtons::Brake, 3},
        {"control power-up", eControlButtons::Powerup, 4},
        {"control vehicle door", eControlButtons::VehicleDoor, 5},
        {"control kick", eControlButtons::Kick, 10},
        {"control stick", eControlButtons::Stick, 11},
        {"explosion emits smoke", cMeshExplosionParticleSystem::EmitSmoke, 1},
        {"explosion emits debris", cMeshExplosionParticleSystem::EmitDebris, 2},
        {"explosion emits sparks", cMeshExplosionParticleSystem::EmitSparks, 4},
        {"explosion emits spark trails", cMeshExplosionParticleSystem::EmitSparkTrails, 8},
        {"explosion emits shockwave", cMeshExplosionParticleSystem::EmitShockwave, 16},
        {"ability life drain", cComponentZombieSpecAB::LifeDrain, 1},
        {"ability blood lust", cComponentZombieSpecAB::BloodLust, 4},
        {"hint power-up", cGameWorldFreeRoam::TutorialPowerup, 1},
        {"hint chest", cGameWorldFreeRoam::TutorialChest, 2},
        {"hint minimap", cGameWorldFreeRoam::TutorialMinimap, 4},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists each number
    // that moved.
    for (const tFixedValue& value : values)
        EXPECT_EQ(value.mValue, value.mExpected) << value.mName;
}

TEST(WorldHeaders, RecordsStartWithTheirDocumentedValues)
{
    // A const object without an initialiser compiles only if its class has a user-provided default
    // constructor or default values for its members, so a plain field left without one can break
    // the build here. The checks read seven fields, as many as the size assertion counts.
    const sChallengeData challenge;
    EXPECT_EQ(challenge.mGameMode, 0);
    // The portal id starts at -1 while the other fields checked here start at zero, so a zeroed
    // record isn't the same as a default one.
    EXPECT_EQ(challenge.mPortalId, -1);
    EXPECT_EQ(challenge.mXpReward + challenge.mGemReward + challenge.mDifficulty, 0);
    EXPECT_EQ(challenge.mModeParam, 0.0f);
    EXPECT_EQ(challenge.mModeParam2, 0.0f);

    const sDelayedDamage damage;
    // A record whose damage is never set carries 1, not 0.
    EXPECT_EQ(damage.mDamage, 1);
    EXPECT_FALSE(damage.mExplosion);
    EXPECT_FALSE(damage.mStrongBlast);

    // Only mSeconds is read, so both pointers stay null; the constructor and the destructor each
    // run in that state.
    const cElectricCharge charge(nullptr, nullptr);
    EXPECT_EQ(charge.mSeconds, 0.0f);

    const cSkidmarkRenderer::sWheelInfo wheel;
    EXPECT_FALSE(wheel.mStarted);
}

// Reads a default-made sExplosionTemplate member by member. No template file is opened: the key
// names are labels for the failure message and show which key each member belongs to.
TEST(WorldHeaders, ExplosionTemplateDefaultsStandForMissingKeys)
{
    const sExplosionTemplate t;
    struct tDefault
    {
        const char* mKey;
        float mValue;
        // Compared exactly. 0.7f has no exact binary form, but the same float literal rounds to
        // the same value on both sides, so no tolerance is needed.
        float mExpected;
    };
    // The counts need the explicit float(), because inside braces an int variable may not narrow
    // to float. Small counts such as 30 convert exactly. The flag becomes 1 or 0, so a
    // SmokeContinuousEmit default of true would fail as 1 against 0.
    const tDefault defaults[] = {
        {"BaseColorLDR r", t.mBaseColor[0], 1.0f},
        {"BaseColorLDR g", t.mBaseColor[1], 1.0f},
        {"BaseColorLDR b", t.mBaseColor[2], 1.0f},
        {"BaseColorIntensity", t.mBaseIntensity, 1.0f},
        {"GlowColorLDR r", t.mGlowColor[0], 1.0f},
        {"GlowColorLDR g", t.mGlowColor[1], 0.75f},
        {"GlowColorLDR b", t.mGlowColor[2], 0.0f},
        {"GlowColorIntensity", t.mGlowIntensity, 1.5f},
        {"SmokeContinuousEmit", t.mSmokeContinuous ? 1.0f : 0.0f, 0.0f},
        {"SmokeContinuousEmittingFreq", t.mSmokeFrequency, 10.0f},
        {"SmokeParticleCount", float(t.mSmokeCount), 20.0f},
        {"SmokeLife", t.mSmokeLife, 3.0f},
        {"SmokeStartVelYMin", t.mSmokeVelYMin, 0.1f},
        {"SmokeStartVelYMax", t.mSmokeVelYMax, 1.4f},
        {"SmokeStartVelXZ", t.mSmokeVelXZ, 1.1f},
        {"SmokeRotationSpeed", t.mSmokeRotationSpeed, 1.0f},
        {"SmokeScaleMin", t.mSmokeScaleMin, 0.7f},
        {"SmokeScaleMax", t.mSmokeScaleMax, 1.2f},
        {"DebrisParticleCount", float(t.mDebrisCount), 30.0f},
        {"DebrisLife", t.mDebrisLife, 1.0f},
        {"DebrisStartVelYMin", t.mDebrisVelYMin, 0.1f},
        {"DebrisStartVelYMax", t.mDebrisVelYMax, 1.4f},
        {"DebrisStartVelXZ", t.mDebrisVelXZ, 8.0f},
        {"DebrisRotationSpeed", t.mDebrisRotationSpeed, 1.0f},
        {"DebrisScaleMin", t.mDebrisScaleMin, 0.2f},
        {"DebrisScaleMax", t.mDebrisScaleMax, 0.4f},
        {"DebrisGravity", t.mDebrisGravity, 6.0f},
        {"SparkParticleCount", float(t.mSparkCount), 5.0f},
        {"SparkLife", t.mSparkLife, 3.0f},
        {"SparkSubEmitDuration", t.mSparkTrailDuration, 3.0f},
        {"SparkStartVelYMin", t.mSparkVelYMin, 8.0f},
        {"SparkStartVelYMax", t.mSparkVelYMax, 9.0f},
        {"SparkStartVelXZ", t.mSparkVelXZ, 2.5f},
        {"SparkRotationSpeed", t.mSparkRotationSpeed, 1.0f},
        {"SparkScaleMin", t.mSparkScaleMin, 0.2f},
        {"SparkScaleMax", t.mSparkScaleMax, 0.3f},
        {"SparkGravity", t.mSparkGravity, 8.0f},
        {"SparkTrailEmittingFreq", t.mTrailFrequency, 30.0f},
        {"SparkTrailLife", t.mTrailLife, 1.5f},
        {"SparkTrailScaleMin", t.mTrailScaleMin, 0.3f},
        {"SparkTrailScaleMax", t.mTrailScaleMax, 0.5f},
        {"SparkTrailRotationSpeed", t.mTrailRotationSpeed, 1.0f},
        {"ShockwaveCount", float(t.mShockwaveCount), 0.0f},
        {"ShockwaveLife", t.mShockwaveLife, 1.0f},
        {"ShockwaveScaleSpeed", t.mShockwaveScaleSpeed, 1.0f},
    };
    for (const tDefault& value : defaults)
        EXPECT_EQ(value.mValue, value.mExpected) << value.mKey;
    // Computed from the file's values once it is read; black until then.
    EXPECT_EQ(t.mBaseColorScaled[0] + t.mGlowColorScaled[0], 0.0f);
    // Both are read through the class, so they aren't part of a template. 255 has its low eight
    // bits set and so includes each emit flag of the table above, 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ(cMeshExplosionParticleSystem::mEmitPart, 255);
    EXPECT_EQ(cMeshExplosionParticleSystem::mRestartSystems, 0);
}

} // namespace
