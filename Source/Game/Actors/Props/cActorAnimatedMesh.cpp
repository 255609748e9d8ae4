/*
 * Loops an animation clip on the model and turns one of its sub-meshes by code. create looks the
 * sub-mesh up by name and binds the clip to the model; update then steps the clip and after it the
 * spin. The two halves are independent: without a clip handle only the spin runs, and with a
 * negative sub-mesh id only the clip does.
 */
#include "Game/Actors/Props/cActorAnimatedMesh.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderRoot.h"
#include "r3d-bgfx/r3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kStartAngleRange = 2.5f;
} // namespace

void cActorAnimatedMesh::registerClass()
{
    Tovk::cAttributes rotate;
    rotate.groupName = "RotateParams";
    Tovk::cAttributes animation;
    animation.groupName = "Animation";
    Reflect::begin();
    Reflect::property("SubMesh", &cActorAnimatedMesh::getSubMesh, &cActorAnimatedMesh::setSubMesh, false,
                      rotate);
    Reflect::property("RotateSpeed", &cActorAnimatedMesh::getRotateSpeed, &cActorAnimatedMesh::setRotateSpeed,
                      false, rotate);
    Reflect::property("AxisId", &cActorAnimatedMesh::getAxisId, &cActorAnimatedMesh::setAxisId, false,
                      rotate);
    Reflect::property("AnimationStart", &cActorAnimatedMesh::getAnimationStart,
                      &cActorAnimatedMesh::setAnimationStart, false, animation);
    Reflect::property("AnimationEnd", &cActorAnimatedMesh::getAnimationEnd,
                      &cActorAnimatedMesh::setAnimationEnd, false, animation);
    Reflect::property("AnimationSpeed", &cActorAnimatedMesh::getAnimationSpeed,
                      &cActorAnimatedMesh::setAnimationSpeed, false, animation);
    Reflect::property("AnimationFilename", &cActorAnimatedMesh::getAnimationFilename,
                      &cActorAnimatedMesh::setAnimationFilename, false, animation);
}

// Scales the draw to a fraction of 2^31 first: a draw of 1073741824 is 0.5 and starts the part at
// 1.25 radians. Actors of the same model therefore do not all turn in step.
cActorAnimatedMesh::cActorAnimatedMesh()
    : mSpinAngle(static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * kStartAngleRange)
{
}

// Gives back the one reference that create took.
cActorAnimatedMesh::~cActorAnimatedMesh()
{
    if (mAnimation)
        r3dRemoveResource(mAnimation);
}

void cActorAnimatedMesh::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    // Reset first, so that a repeated create cannot keep an id found on an earlier node.
    mSubMeshId = -1;
    if (mNode)
        for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
        {
            const char* name = mNode->getMeshName(mesh);
            // A part of the name is enough and the first match wins: "fan" finds "roof_fan_01". An
            // empty mSubMesh matches the first mesh that has a name.
            if (name && std::strstr(name, mSubMesh.c_str()))
            {
                mSubMeshId = mesh;
                break;
            }
        }
    if (mAnimationFilename.empty() || !mNode)
        return;
    // Added once however often create runs, to match the single removal in the destructor.
    if (!mAnimation)
        mAnimation = r3dAddResource(kAnimationResourceType, mAnimationFilename.c_str(), 0);
    if (!mAnimation)
        return;
    if (!r3dIsResLoaded(mAnimation))
        if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
            root->loadResource(mAnimation);
    // Stage 0 is the stage whose time advanceClip sets.
    r3dSetupModelAnimStage(mNode->getHandle(), 0, mAnimation, 0, "", false);
}

void cActorAnimatedMesh::update(float dt)
{
    cActorDestroyable::update(dt);
    advanceClip(dt);
    spinSubMesh(dt);
}

void cActorAnimatedMesh::advanceClip(float dt)
{
    if (!mAnimation || !mNode)
        return;
    mAnimTime += mAnimationSpeed * dt;
    // A loop of no length would never end its wrap: the time then runs on past the end.
    const float loop = mAnimationEnd - mAnimationStart;
    // One long frame can pass the end several times, hence a loop: with the defaults, 2.5 seconds
    // from 0 give 60, then 36, then 12.
    if (loop > 0.0f)
        while (mAnimTime > mAnimationEnd)
            mAnimTime -= loop;
    r3dSetModelAnimParams(mNode->getHandle(), 0, mAnimTime, 1.0f);
    r3dUpdateModel(mNode->getHandle(), kUpdateFlags);
}

void cActorAnimatedMesh::spinSubMesh(float dt)
{
    if (mSubMeshId < 0 || !mNode)
        return;
    mSpinAngle += mRotateSpeed * dt;
    // Past a full turn the angle restarts at 0 and the overshoot is dropped: 6.25 + 0.05 becomes
    // 0, not 0.017.
    if (mSpinAngle > kTwoPi)
        mSpinAngle = 0.0f;
    const float* relative = nullptr;
    mNode->getMeshTransformMatrices(mSubMeshId, &relative, nullptr);
    // Only the translation is taken from the sub-mesh's current matrix, so the part turns in
    // place. Its rotation and scale are replaced by the spin, which is built from the total angle
    // each frame and so gathers no rounding error.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (relative)
    {
        m[12] = relative[12];
        m[13] = relative[13];
        m[14] = relative[14];
    }
    // Rotation by -angle about the chosen axis (column-major); another axis id turns about no axis.
    const float c = std::cos(-mSpinAngle);
    const float s = std::sin(-mSpinAngle);
    switch (mAxisId)
    {
    case 0:
        m[5] = c, m[6] = s, m[9] = -s, m[10] = c;
        break;
    case 1:
        m[0] = c, m[2] = -s, m[8] = s, m[10] = c;
        break;
    // At a quarter turn c is 0 and s is -1, so the first column becomes (0, -1, 0) and the part's
    // x axis points along -y.
    case 2:
        m[0] = c, m[1] = s, m[4] = -s, m[5] = c;
        break;
    default:
        break;
    }
    mNode->setMeshTransformMatrix(mSubMeshId, m);
}
