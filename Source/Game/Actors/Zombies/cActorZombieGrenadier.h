#pragma once

#include "Game/Actors/Zombies/cActorZombieCorrosive.h"

/// A spitting zombie that lobs grenades instead: each leaves upward at the same speed, whatever the
/// height of its target.
class alignas(16) cActorZombieGrenadier : public cActorZombieCorrosive
{
    TOVK_OBJECT(cActorZombieGrenadier, cActorZombieCorrosive)
public:
    static void registerClass();

    static constexpr float kLobSpeed = 10.0f;
    static constexpr float kLobRise = 0.5f; ///< The direction's y, set after it is normalised.

    cActorZombieGrenadier();

    void attack() override;
};
