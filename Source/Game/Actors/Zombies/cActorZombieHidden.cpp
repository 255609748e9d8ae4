/*
 * Fades the zombie's body in and out by its distance to the player, with the eyes switched on
 * while the body hides. create finds the eye meshes and gives the rest a shared copy of the body
 * material; update then turns the distance into a wish for setHiding and advances the running fade
 * through updateFade. mFadeDirection ties them together: setHiding starts a fade only when it is
 * NoFade, and updateFade resets it when alpha reaches its end.
 */
#include "Game/Actors/Zombies/cActorZombieHidden.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Game/Data/cGameData.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* kLeftEye = "left_eye";
constexpr const char* kRightEye = "right_eye";
constexpr const char* kFadeUniform = "diffuseColor";
constexpr const char* kBlendFlag = "_F09_TransparencyMode";
// It must also stay above 0: updateFade ends a fade-out on the step that goes from above 0 to 0,
// so starting at 0 would leave the fade running for good.
constexpr float kStartAlpha = 0.001f; ///< Just below opaque: the first fade-out ends at once.
constexpr int kVisible = 1;

bool nameHas(const char* name, const char* part)
{
    return name && std::strstr(name, part);
}
} // namespace

void cActorZombieHidden::registerClass()
{
    Reflect::begin();
}

cActorZombieHidden::cActorZombieHidden()
{
    mCoinsWorth = 4;
    mZombieType = eZombieType::Hidden;
    mAttackInterval = 0.4f;
    mMaxVelocity = 5.0f;
}

void cActorZombieHidden::create(Tovk::cGameWorld* world)
{
    cActorZombie::create(world);
    mLeftEyeMesh = -1;
    mRightEyeMesh = -1;
    mHiding = false;
    mFadeDirection = NoFade;
    mFadeAlpha = kStartAlpha;
    if (!hasModelNode())
    {
        setHiding(true);
        return;
    }
    const std::vector<int> meshes = Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true);
    for (int mesh : meshes)
    {
        const char* name = mNode->getMeshName(mesh);
        if (mLeftEyeMesh < 0 && nameHas(name, kLeftEye))
            mLeftEyeMesh = mesh;
        else if (mRightEyeMesh < 0 && nameHas(name, kRightEye))
            mRightEyeMesh = mesh;
    }
    // Follows the eye search because setHiding switches the eyes by these ids. The resets above
    // matter too: with mHiding still true from an earlier life, the call would return without
    // starting a fade.
    setHiding(true);
    for (int mesh : meshes)
    {
        if (isEye(mesh))
            continue;
        // The first body mesh supplies the material, and the body meshes all share one clone of
        // it, so a flag set on the clone reaches the whole body.
        if (mBaseMaterial.getHandle() == 0)
        {
            mBaseMaterial = Tovk::cRenderResMaterial(mNode->getMeshMaterialID(mesh));
            mFadeMaterial = Tovk::cRenderResMaterial(mBaseMaterial.clone(""));
        }
        mNode->setMeshMaterial(mesh, mFadeMaterial);
    }
}

void cActorZombieHidden::destroy()
{
    cActorZombie::destroy();
    mBaseMaterial = Tovk::cRenderResMaterial();
    mFadeMaterial = Tovk::cRenderResMaterial();
}

void cActorZombieHidden::setEyesVisible(bool visible)
{
    if (mLeftEyeMesh >= 0)
        mNode->setMeshFlags(mLeftEyeMesh, kVisible, visible, false);
    if (mRightEyeMesh >= 0)
        mNode->setMeshFlags(mRightEyeMesh, kVisible, visible, false);
}

void cActorZombieHidden::setHiding(bool hiding)
{
    // A wish refused during a fade is not stored; update asks again on the next frame, so it is
    // met after the fade ends.
    if (hiding == mHiding || mFadeDirection != NoFade)
        return;
    mHiding = hiding;
    if (!hasModelNode())
        return;
    setEyesVisible(hiding);
    mFadeDirection = hiding ? FadeOut : FadeIn;
}

void cActorZombieHidden::update(float dt)
{
    cActorZombie::update(dt);
    cGameWorldApocalypse* game = gameWorld();
    if (!game)
        return;
    const Tovk::vec3 player = game->getPlayerPos();
    const float dx = mPosition.x - player.x;
    const float dy = mPosition.y - player.y;
    const float dz = mPosition.z - player.z;
    // Compared squared to save a root; at exactly 14 units the zombie shows itself.
    setHiding(dx * dx + dy * dy + dz * dz > kHideBeyondSquared);
    if (hasModelNode() && mFadeDirection != NoFade)
        updateFade(dt);
}

void cActorZombieHidden::updateFade(float dt)
{
    const float before = mFadeAlpha;
    const bool fadingOut = mFadeDirection == FadeOut;
    // The clamp gives exactly 0 or 1, which the equality tests below rely on. Fading in from 0.95
    // with a dt of 0.1 yields 1.0, not 1.05, and ends the fade.
    mFadeAlpha = fadingOut ? std::max(0.0f, mFadeAlpha - dt) : std::min(1.0f, mFadeAlpha + dt);
    const std::vector<int> meshes = Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true);
    for (int mesh : meshes)
        if (!isEye(mesh))
            Tovk::cRenderResMaterial(mNode->getMeshMaterialID(mesh))
                .setUniform(kFadeUniform, 1.0f, 1.0f, 1.0f, mFadeAlpha, true);

    const bool outStarts = fadingOut && before == 1.0f && mFadeAlpha < 1.0f;
    const bool outDone = fadingOut && before > 0.0f && mFadeAlpha == 0.0f;
    const bool inStarts = !fadingOut && before == 0.0f && mFadeAlpha > 0.0f;
    const bool inDone = !fadingOut && before < 1.0f && mFadeAlpha == 1.0f;
    if (outDone || inDone)
        mFadeDirection = NoFade;
    for (int mesh : meshes)
    {
        if (isEye(mesh))
            continue;
        if (outStarts)
        {
            mNode->setMeshMaterial(mesh, mFadeMaterial);
            mFadeMaterial.setShaderFlag(kBlendFlag, true);
        }
        if (inDone)
        {
            // The blend flag is cleared first, while the mesh still carries the fade copy; after
            // the swap this lookup would return the base material.
            Tovk::cRenderResMaterial(mNode->getMeshMaterialID(mesh)).setShaderFlag(kBlendFlag, false);
            mNode->setMeshMaterial(mesh, mBaseMaterial);
        }
        if (outDone)
        {
            mNode->setMeshFlags(mesh, kVisible, false, true);
            Tovk::cRenderResMaterial(mNode->getMeshMaterialID(mesh)).setShaderFlag(kBlendFlag, false);
        }
        if (inStarts)
        {
            mNode->setMeshFlags(mesh, kVisible, true, true);
            Tovk::cRenderResMaterial(mNode->getMeshMaterialID(mesh)).setShaderFlag(kBlendFlag, true);
        }
    }
}
