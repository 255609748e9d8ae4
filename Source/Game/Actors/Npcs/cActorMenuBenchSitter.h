#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// A character of the base scene who sits on a bench and makes a random gesture every 10 seconds.
///
/// Main thread only.
class cActorMenuBenchSitter : public cActorDestroyable
{
    TOVK_OBJECT(cActorMenuBenchSitter, cActorDestroyable)
public:
    static void registerClass();

    static constexpr float kGestureEvery = 10.0f; ///< s.
    static constexpr int kGestureCount = 5;

    cActorMenuBenchSitter();
    ~cActorMenuBenchSitter() override;

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;

    /// Plays gesture `roll` (0 to 4), then idles again.
    void gesture(int roll);

    float getGestureTimer() const { return mGestureTimer; }

private:
    float mGestureTimer = 0.0f; ///< s since the last gesture.
};
