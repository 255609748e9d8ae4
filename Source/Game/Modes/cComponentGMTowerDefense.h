#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"
#include "Game/Modes/cComponentGameMode.h"

#include <vector>

namespace Tovk
{
class cSprite;
struct sGuiEvent;
} // namespace Tovk

class cActorChallengeDefObject;
class cActorTDefenseTurret;

/// DEFENSE: the player's car is parked and its driver works a machine-gun turret, aimed by dragging
/// and fired while a finger is held, with a few grenades; zombies attack the challenge's crates. At
/// least one crate standing after 60 s wins; losing them all fails. The score is the sum of the
/// squared coin worth of the zombies killed. Main thread only.
class cComponentGMTowerDefense : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMTowerDefense, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kDuration = 60.0f;    ///< s.
    static constexpr float kLostDelay = 2.0f;    ///< s from the last crate's fall to the hand-back.
    static constexpr int kDefaultDamage = 200;   ///< The turret's damage a shot without a parameter.
    static constexpr int kDefaultGrenades = 1;   ///< Without a second parameter.
    static constexpr int kTurretRate = 600;      ///< Shots a minute.
    static constexpr float kOutsideSight = 0.2f; ///< Sight of zombies outside any challenge.
    static constexpr int kGrenadeTile = 5;       ///< Of the power-up icon.
    static constexpr int kFlashes = 6;
    static constexpr float kFlashSeconds = 0.1f;
    static constexpr int kParkedArmour = 99999; ///< The parked car takes no harm.
    static constexpr const char* kTurretModel = "vehicles/Convoy_gunner/gunner_machinegun.r3d";
    static constexpr const char* kCrosshairImage = "images/crosshair.png";

    /// For the class registry: the turret's damage 200 and no change to the zombies' sight.
    cComponentGMTowerDefense();
    cComponentGMTowerDefense(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMTowerDefense() override;

    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void hideGUI() override;
    void checkEndGame(float dt) override;
    /// Play starts with the car's weapons still off.
    void start() override;
    void finish(float delay) override;
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll) override;
    void onZombieTriggerEnter() override {}
    bool canDropResources() override { return false; }
    std::string getDescription() override;
    /// 0.2 for zombies outside any challenge while it runs, -1 (theirs) for the challenge's own.
    float getZombieSeeRadius(int portalId) override;
    /// setup places the car itself.
    void rotateCar() override {}

    /// The camera behind and above the turret, looking along its aim.
    void setCampos(Tovk::vec3& eye, Tovk::vec3& target);
    /// Touches aim the turret by dragging and fire it while held; always handled.
    bool touchEventsHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    /// One grenade from the turret, or a red flash of the count when none is left.
    void throwGrenade();
    /// The grenade count on the power-up button.
    void updatePowerupups();
    void destroyTurret();

    int getScore() const { return mScore; }
    float getSightMultiplier() const { return mSightMultiplier; }
    int getGrenades() const { return mGrenades; }
    float getTimeLeft() const { return mTimeLeft; }
    int getTurretDamage() const { return mTurretDamage; }
    cActorTDefenseTurret* getTurret() const { return mTurret.get(); }
    Tovk::cSprite* getCrosshair() const { return mCrosshair.get(); }
    const std::vector<Tovk::weak_ptr<cActorChallengeDefObject>>& getDefendedObjects() const
    {
        return mDefendedObjects;
    }
    int getSavedCameraMode() const { return mSavedCameraMode; }

private:
    Tovk::cWidget* powerupButton() const;

    int mScore = 0;
    float mSightMultiplier = -1.0f;
    int mGrenades = kDefaultGrenades;
    float mTimeLeft = kDuration;
    int mTurretDamage = kDefaultDamage;
    Tovk::weak_ptr<Tovk::cSprite> mCrosshair;     ///< Held by the HUD dock.
    Tovk::weak_ptr<cActorTDefenseTurret> mTurret; ///< Held by the world; released by destroyTurret.
    Tovk::vec3 mCarPosition;
    Tovk::quat mCarOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    float mLastTouchX = 0.0f; ///< Fractions of the GUI's width and height.
    float mLastTouchY = 0.0f;
    std::vector<Tovk::weak_ptr<cActorChallengeDefObject>> mDefendedObjects;
    int mSavedCameraMode = 0;
    int mFrameEndState = StateCountdown; ///< The state at the end of the last update.
};
