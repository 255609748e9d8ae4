/*
 * Keeps a seated character idling and breaks the idle with a random gesture at a fixed interval.
 * Both create and gesture refill the animation queue and end it with the endless idle clip, so the
 * queue does not run dry.
 */
#include "Game/Actors/Npcs/cActorMenuBenchSitter.h"

#include "Core/object/cClassRegistration.h"

#include <cstdlib>

namespace
{
constexpr const char* kIdleClip = "idle";

/// The clips of each gesture, up to two.
constexpr const char* kGestures[cActorMenuBenchSitter::kGestureCount][2] = {
    {"sit", nullptr}, {"waving", nullptr}, {"shrug", nullptr}, {"lookright", "shrug"}, {"lookright", nullptr},
};
} // namespace

void cActorMenuBenchSitter::registerClass()
{
    Reflect::begin();
}

cActorMenuBenchSitter::cActorMenuBenchSitter() = default;

cActorMenuBenchSitter::~cActorMenuBenchSitter() = default;

void cActorMenuBenchSitter::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    mAnimQueue.clear();
    mAnimQueue.play(kIdleClip, cAnimationQueue::kForever);
}

void cActorMenuBenchSitter::update(float dt)
{
    cActorDestroyable::update(dt);
    mGestureTimer += dt;
    if (mGestureTimer > kGestureEvery)
    {
        // lrand48 is never negative, so the remainder is 0 to 4, a valid row of kGestures.
        gesture(static_cast<int>(lrand48() % kGestureCount));
        mGestureTimer = 0.0f;
    }
}

void cActorMenuBenchSitter::gesture(int roll)
{
    if (roll < 0 || roll >= kGestureCount)
        return;
    // The idle clip plays forever, so it must be cleared or the gesture queued behind it would not
    // get its turn.
    mAnimQueue.clear();
    // Empty slots are skipped: roll 3 queues lookright, shrug and idle, roll 0 just sit and idle.
    for (const char* clip : kGestures[roll])
        if (clip)
            mAnimQueue.play(clip, 1);
    mAnimQueue.play(kIdleClip, cAnimationQueue::kForever);
}
