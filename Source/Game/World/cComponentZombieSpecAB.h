#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cObject.h"
#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderNode.h"

#include <vector>

#include <memory>

namespace Tovk
{
class cGameWorld;
} // namespace Tovk

class cActorDestroyable;
class cActorZombie;

/// A challenge zombie's special abilities: life drain (arcs that kill nearby ordinary zombies and
/// take their health), a damage shield, and blood lust (a buff for the zombies around it).
class cComponentZombieSpecAB : public Tovk::cObject
{
    TOVK_OBJECT(cComponentZombieSpecAB, Tovk::cObject)
public:
    static void registerClass();

    /// Bits of the abilities value.
    enum eAbility : int
    {
        LifeDrain = 1,
        BloodLust = 4,
    };

    static constexpr int kMaxDrainTargets = 6;
    static constexpr float kDrainRange = 40.0f;
    static constexpr float kBloodLustRange = 150.0f;
    static constexpr float kShieldSeconds = 5.0f;
    static constexpr float kBloodLustSeconds = 10.0f;
    static constexpr float kShieldDamageShare = 0.05f; ///< Of a hit that gets through the shield.

    /// For the class registry: no zombie, life drain only.
    cComponentZombieSpecAB();
    cComponentZombieSpecAB(cActorZombie* zombie, int abilities);

    /// Every frame, with the zombie's current state.
    void update(float dt, Tovk::cGameWorld* world, int state);
    /// Resolves a pending drain, while the zombie is in its drain state.
    void updateSpecialAbilities(float dt, Tovk::cGameWorld* world);
    void castShield(cActorZombie* zombie, Tovk::cGameWorld* world, bool afterDrain);
    void createShieldNode(cActorZombie* zombie, Tovk::cGameWorld* world);
    void destroyShield();
    /// Starts a drain.
    void reloadHP(Tovk::cGameWorld* world);
    void castBloodLust(Tovk::cGameWorld* world);
    /// The damage that gets through; only `amount` is used.
    int getDamage(int amount, Tovk::vec3 position, cActorDestroyable* attacker, int& extra);
    /// True when `abilities` has the blood-lust bit and blood lust is active.
    bool isSpecAbilityActivated(int abilities);
    void destroy();

private:
    Tovk::weak_ptr<cActorZombie> mZombie;
    int mAbilities = 0;              ///< eAbility bits.
    float mDrainCooldown = 1.0f;     ///< s before the next drain attempt.
    float mShieldCooldown = 3.0f;    ///< s before the next shield.
    float mBloodLustCooldown = 5.0f; ///< s before the next blood-lust attempt.
    float mShieldTime = 0.0f;        ///< s left on the shield.
    float mBloodLustTime = 0.0f;     ///< s left of blood lust.
    bool mDrainPending = false;      ///< Resolved in the zombie's drain state.
    bool mShieldActive = false;
    bool mBloodLustActive = false;
    std::vector<Tovk::weak_ptr<cActorDestroyable>> mDrainTargets;
    std::unique_ptr<Tovk::cRenderNodeModel> mShieldNode; ///< The shield model around the zombie.
};
