/*
 * Fires the power-up's shots as straight rays over the ground, using one row of a small table for
 * their number, reach, width and damage. activated copies that row into the members, update counts
 * the wave timer down and calls shoot for each wave, and shoot tests the world's destroyables
 * against every ray. Damage is not dealt on the spot but queued with the flight time that the
 * trail call returns. Once the waves are spent, update hands the power-up to the world through
 * destroyableDestroyed.
 */
#include "Game/Actors/Powerups/cActorPowerupRadialShoot.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Terrain/GroundDust.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
struct sShotLevel
{
    int waves;
    float range;
    float width;
    int damage;
};
// Indexed by levelRow(), whose result must stay within 0 to 2 or be negative for no row.
constexpr sShotLevel kShotLevels[] = {{1, 12.0f, 1.2f, 250}, {2, 16.0f, 1.5f, 350}, {3, 20.0f, 1.8f, 500}};

const Tovk::vec3 kTrailColour(1.0f, 0.74f, 0.0f);
constexpr int kDustPuff = 2;

// Ground-plane distance of (px, pz) from the segment from (ax, az) to (bx, bz).
float distanceFromSegment(float px, float pz, float ax, float az, float bx, float bz)
{
    const float dx = bx - ax;
    const float dz = bz - az;
    const float length2 = dx * dx + dz * dz;
    // t is the foot of the perpendicular, 0 at a and 1 at b, clamped so that points beyond an end
    // measure to that end. A segment of no length would divide by zero, so it keeps t = 0. From
    // (0, 0) to (12, 0), the point (6, 1) gives t = 72 / 144 = 0.5 and a distance of 1.
    float t = length2 > 0.0f ? ((px - ax) * dx + (pz - az) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = ax + t * dx - px;
    const float ez = az + t * dz - pz;
    return std::sqrt(ex * ex + ez * ez);
}
} // namespace

void cActorPowerupRadialShoot::registerClass()
{
    Reflect::begin();
}

void cActorPowerupRadialShoot::activated()
{
    if (mWorldState == Tovk::eActorWorldState::Released)
        return;
    // With the timer at zero, the first update with a positive dt fires at once.
    mWaveTimer = 0.0f;
    mActivated = true;
    const int row = levelRow();
    if (row < 0)
    {
        // No shot for such a level: the next update spends the (no) waves and ends the power-up.
        mWavesLeft = 0;
        return;
    }
    mWavesLeft = kShotLevels[row].waves;
    mRange = kShotLevels[row].range;
    mRayWidth = kShotLevels[row].width;
    mDamage = kShotLevels[row].damage;
}

void cActorPowerupRadialShoot::update(float dt)
{
    cActorPowerup::update(dt);
    if (!mActivated)
        return;
    if (mWavesLeft > 0)
    {
        mWaveTimer -= dt;
        if (mWaveTimer < 0.0f)
        {
            shoot();
            // The timer restarts in full and drops the overshoot, so 0.6 s is the least gap: with
            // dt = 0.25 the next wave comes after 0.75 s.
            mWaveTimer = kWaveSeconds;
            --mWavesLeft;
        }
        return;
    }
    // Cleared before the hand-over, so a further update stops at the check above and cannot report
    // the power-up twice.
    mActivated = false;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->destroyableDestroyed(this);
}

void cActorPowerupRadialShoot::shoot()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const Tovk::vec3 from = mPosition;
    for (int ray = 0; ray < kRays; ++ray)
    {
        const float angle = kRayStep * static_cast<float>(ray);
        const float endX = from.x + mRange * std::cos(angle);
        const float endZ = from.z + mRange * std::sin(angle);
        // The list is made anew for each ray, so a zombie near the centre can be hit by several.
        // One standing 1 unit away is within a 1.2 width of all eight and takes eight hits per
        // wave.
        std::vector<std::pair<float, cActorDestroyable*>> onRay;
        for (cActorDestroyable* actor : game->mOtherDestroyables)
        {
            if (!actor || actor->getSideCode() != eSideCode::Zombie)
                continue;
            const Tovk::vec3 at = actor->getPosition();
            // Height counts towards the range here but not towards the ray's width below.
            const float d2 = (at - from).lengthSquared();
            if (d2 > mRange * mRange)
                continue;
            if (distanceFromSegment(at.x, at.z, from.x, from.z, endX, endZ) < mRayWidth)
                onRay.emplace_back(d2, actor);
        }
        if (onRay.empty())
        {
            const Tovk::vec3 end(endX, game->getGroundHeight(endX, endZ), endZ);
            game->addBulletTrail(from, end, 0.0f, kTrailColour);
            game->meshParticleBulletDust(kDustPuff, end, groundDustColour(game->getGroundType(endX, endZ)));
            continue;
        }
        // Nearest first; comparing the distance alone keeps equal distances in the world's order
        // instead of ordering them by pointer.
        std::stable_sort(onRay.begin(), onRay.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d2, zombie] : onRay)
        {
            const Tovk::vec3 at = zombie->getPosition();
            const float flight = game->addBulletTrail(from, at, 0.0f, kTrailColour);
            game->addDelayedDamage(zombie, nullptr, mDamage, from, flight, true, true);
            game->addBulletTrail(from, at, 0.0f, kTrailColour);
        }
    }
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::ShotgunShot, from, 1.0f);
}
