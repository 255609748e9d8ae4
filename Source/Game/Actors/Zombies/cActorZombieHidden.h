#pragma once

#include "Core/render/cRenderResource.h"
#include "Game/Actors/Zombies/cActorZombie.h"

/// A zombie that shows only its eyes while the player is more than 14 units away, and fades in over
/// a second when the player comes closer (and out again when the player leaves). A change of wish
/// during a fade waits for the fade to end.
class alignas(16) cActorZombieHidden : public cActorZombie
{
    TOVK_OBJECT(cActorZombieHidden, cActorZombie)
public:
    static void registerClass();

    static constexpr float kHideBeyondSquared = 196.0f; ///< 14 units from the player.

    /// Which way the body's fade runs.
    enum eFade
    {
        NoFade = -1,
        FadeIn = 0,
        FadeOut = 1,
    };

    cActorZombieHidden();

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;

    /// Starts the fade toward hidden or shown, unless one runs or the wish is already met.
    void setHiding(bool hiding);

    bool isHiding() const { return mHiding; }
    int getFadeDirection() const { return mFadeDirection; }
    float getFadeAlpha() const { return mFadeAlpha; }
    int getLeftEyeMesh() const { return mLeftEyeMesh; }
    int getRightEyeMesh() const { return mRightEyeMesh; }

protected:
    bool isEye(int mesh) const { return mesh == mLeftEyeMesh || mesh == mRightEyeMesh; }
    void setEyesVisible(bool visible);
    /// One step of the running fade and the material and visibility changes at its ends.
    void updateFade(float dt);

    int mLeftEyeMesh = -1;
    int mRightEyeMesh = -1;
    Tovk::cRenderResMaterial mBaseMaterial; ///< The body's own material.
    Tovk::cRenderResMaterial mFadeMaterial; ///< A copy of it that the fades blend.
    bool mHiding = false;
    int mFadeDirection = NoFade;
    float mFadeAlpha = 1.0f;
};
