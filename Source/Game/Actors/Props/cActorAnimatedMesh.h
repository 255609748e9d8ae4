#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <string>

/// A destroyable mesh that loops an animation clip and spins one named part about an axis
/// (windmills, fans, radar dishes).
class cActorAnimatedMesh : public cActorDestroyable
{
    TOVK_OBJECT(cActorAnimatedMesh, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kAnimationResourceType = 3;
    static constexpr int kUpdateFlags = 9;

    cActorAnimatedMesh();
    ~cActorAnimatedMesh() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;

    std::string getSubMesh() const { return mSubMesh; }
    void setSubMesh(const char* name) { mSubMesh = name ? name : ""; }
    float getRotateSpeed() const { return mRotateSpeed; }
    void setRotateSpeed(float radiansPerSecond) { mRotateSpeed = radiansPerSecond; }
    int getAxisId() const { return mAxisId; }
    void setAxisId(int axis) { mAxisId = axis; }
    float getAnimationStart() const { return mAnimationStart; }
    /// Also the current clip time.
    void setAnimationStart(float time)
    {
        mAnimationStart = time;
        mAnimTime = time;
    }
    float getAnimationEnd() const { return mAnimationEnd; }
    void setAnimationEnd(float time) { mAnimationEnd = time; }
    float getAnimationSpeed() const { return mAnimationSpeed; }
    void setAnimationSpeed(float perSecond) { mAnimationSpeed = perSecond; }
    std::string getAnimationFilename() const { return mAnimationFilename; }
    void setAnimationFilename(const char* name) { mAnimationFilename = name ? name : ""; }

    int getSubMeshId() const { return mSubMeshId; }
    float getSpinAngle() const { return mSpinAngle; }
    float getAnimTime() const { return mAnimTime; }
    int getAnimation() const { return mAnimation; }

protected:
    /// Loops the clip time over start..end; a loop of no length holds the time where it is.
    void advanceClip(float dt);
    void spinSubMesh(float dt);

    std::string mSubMesh = "nopenope"; ///< Part of the spinning sub-mesh's name.
    float mRotateSpeed = 1.0f;         ///< Radians per second.
    int mAxisId = 0;                   ///< 0 x, 1 y, 2 z.
    float mAnimationStart = 0.0f;
    float mAnimationEnd = 24.0f;
    float mAnimationSpeed = 24.0f; ///< Clip time per second.
    std::string mAnimationFilename;
    int mSubMeshId = -1;
    float mSpinAngle = 0.0f; ///< Radians; a random start in [0, 2.5) from the constructor.
    float mAnimTime = 0.0f;
    int mAnimation = 0; ///< Renderer resource handle of the clip; 0 none.
};
