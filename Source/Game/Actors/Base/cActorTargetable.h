#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// A destroyable the player can mark as the weapon's target; a bobbing finger stands above it while
/// it is marked. Bait, noise makers and exploding objects derive from it.
class cActorTargetable : public cActorDestroyable
{
    TOVK_OBJECT(cActorTargetable, cActorDestroyable)
public:
    static void registerClass();

    static constexpr float kBobSpeed = 20.0f; ///< GUI units per second.
    static constexpr float kBobTop = 13.0f;
    static constexpr float kBobBottom = 0.0f;
    static constexpr float kBobStart = 10.0f;
    static constexpr float kFingerScale = 0.4f;
    static constexpr float kFingerOffsetX = 20.0f;
    static constexpr float kFingerOffsetY = -20.0f;

    ~cActorTargetable() override;

    void update(float dt) override;
    void destroy() override;
    /// Places the finger over the actor on screen; the destroyable's bar is not used.
    void updateHpSlider(float dt) override;
    virtual void setTargeted(bool targeted) { mTargeted = targeted; }
    virtual void picked() {}

    /// A new finger in the world's 3D viewport; nothing in an editor world.
    void createTargetSprite();

    bool isTargeted() const { return mTargeted; }
    Tovk::cWidget* getFingerSprite() const { return mFingerSprite; }
    float getFingerBob() const { return mFingerBob; }
    bool isFingerBobRising() const { return mFingerBobRising; }

protected:
    void removeTargetSprite();

    bool mTargeted = false;
    Tovk::cWidget* mFingerSprite = nullptr; ///< Held by the viewport widget while the actor is marked.
    float mFingerBob = 13.0f;               ///< GUI units of the finger's bob.
    bool mFingerBobRising = false;
};
