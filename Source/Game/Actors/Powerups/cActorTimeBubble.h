#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Actors/Base/cActorArea.h"

#include <vector>

class cActorProjectile;
class cActorZombie;

/// A slowly turning sphere that slows the zombies and projectiles within 15 units of its centre for
/// 10 to 20 seconds by its level, blinks through its last second and then leaves the world.
///
/// Projectiles are compared on the ground plane only. Where bubbles overlap, a projectile that leaves
/// one of them keeps its slow pace while another still holds it.
class cActorTimeBubble : public cActorArea
{
    TOVK_OBJECT(cActorTimeBubble, cActorArea)
public:
    static void registerClass();

    static constexpr const char* kModel = "models/Powerups/time_bubble.r3d";
    static constexpr float kRadius = 15.0f;
    static constexpr float kProjectileFactor = 0.2f;
    static constexpr float kBlinkFrom = 1.0f;     ///< s of life left when the blinking starts.
    static constexpr float kBlinkSeconds = 0.15f; ///< Between two toggles.
    static constexpr float kSpinRate = 0.3f;      ///< rad per second.

    cActorTimeBubble();
    ~cActorTimeBubble() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void destroy() override;
    void setRenderNodeTransform() override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// Seconds of life for a level: 0 gives 10, 1 gives 15, 2 gives 20, any other 10.
    static float lifeForLevel(int level);

    int getLevel() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }
    float getRemainingLife() const { return mRemainingLife; }
    bool isActive() const { return mActive; }
    bool isBlinking() const { return mBlinking; }
    bool isBlinkShown() const { return mBlinkShown; }
    float getSpinAngle() const { return mSpinAngle; }
    Tovk::cRenderNodeModel* getModelNode() const { return mModelNode; }
    /// Whether the point lies within the bubble's reach on the ground plane.
    bool holdsPoint(const Tovk::vec3& point) const;

private:
    void updateBlinking();
    void animate(float dt);
    void updateZombies();
    void updateProjectiles();
    /// Lets the projectile go at full speed unless another live bubble still holds it.
    void release(cActorProjectile& projectile);
    void releaseAll();

    std::vector<Tovk::weak_ptr<cActorZombie>> mZombiesInside;
    std::vector<Tovk::weak_ptr<cActorProjectile>> mProjectilesHeld; ///< Those this bubble slowed.
    float mRemainingLife = 15.0f;                                   ///< s.
    float mBlinkTimer = 0.0f;
    bool mBlinking = false;
    bool mBlinkShown = false;
    bool mActive = false;
    bool mLifeFromLevel = false; ///< The first update has taken the life from the level.
    int mLevel = 0;
    float mSpinAngle = 0.0f;                      ///< rad.
    Tovk::cRenderNodeModel* mModelNode = nullptr; ///< Owned.
};
