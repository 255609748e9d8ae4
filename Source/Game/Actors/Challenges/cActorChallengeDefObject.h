#pragma once

#include "Game/Actors/Challenges/cActorCHMovingObject.h"

/// A crate of the defence challenge: a targetable challenge object of the player's team (so zombies
/// attack it) with a health bar, no arrow and no goal.
class cActorChallengeDefObject : public cActorCHMovingObject
{
    TOVK_OBJECT(cActorChallengeDefObject, cActorCHMovingObject)
public:
    static void registerClass();

    static constexpr int kHealthBarZ = 1;
    static constexpr const char* kHealthBarImage = "images/health_bar.png";

    cActorChallengeDefObject();

    void create(Tovk::cGameWorld* world) override;
    /// The destroyable's: a crate reaches no goal.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    /// The health bar over the crate, on the world's list of bars.
    void createHpSlider() override;
};
