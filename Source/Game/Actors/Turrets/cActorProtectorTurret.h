#pragma once

#include "Game/Actors/Turrets/cActorTurret.h"

/// A sentry that guards the garage area while the world shows its menu panels: it fires all round,
/// up to 20 units, and the garage station switches it on and off.
class cActorProtectorTurret : public cActorTurret
{
    TOVK_OBJECT(cActorProtectorTurret, cActorTurret)
public:
    static void registerClass();

    static constexpr float kReachSquared = 400.0f;

    cActorProtectorTurret();

    void handleWeapon(float dt) override;
    void updateIdleState(float dt) override;

    // Added slot.
    /// Switches off and lets the units around it go virtual again.
    virtual void deactivate(const char* parameter);

protected:
    /// Anywhere on the circle.
    float idleYaw() const override;
};
