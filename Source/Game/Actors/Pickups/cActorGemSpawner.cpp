/*
 * Throws gems into the free-roam world when the level action runs, then records the spawner as
 * used. Until then updateUI shows an overlay while the player is near and takes it down when they
 * leave. The overlay object is made on first need, reused after that and deleted only by the
 * destructor, while mOverlayShown tracks whether it is up.
 */
#include "Game/Actors/Pickups/cActorGemSpawner.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/cGameWorldFreeRoam.h"

namespace
{
constexpr const char* kOverlayImage = "images/Overlay_Nagyito.png";
constexpr float kThrowRange = 20.0f; ///< Of each horizontal component, centred on 0.
constexpr float kThrowUp = 5.0f;
} // namespace

void cActorGemSpawner::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Gems", &cActorGemSpawner::getGems, &cActorGemSpawner::setGems);
    Reflect::action("activate", &cActorGemSpawner::activate, action);
}

cActorGemSpawner::cActorGemSpawner()
{
    mRenderFileName = "editor/models/trigger.r3d";
}

cActorGemSpawner::~cActorGemSpawner()
{
    if (mOverlay)
        mOverlay->destroy();
    delete mOverlay;
}

void cActorGemSpawner::create(Tovk::cGameWorld* world)
{
    cActorVirtualObject::create(world);
    // Where the progress is not consulted, remembered returns false; without this test a rebuild
    // there would reset mUsed.
    if (PickupMemory::consulted(*this))
        mUsed = PickupMemory::remembered(*this);
}

void cActorGemSpawner::activate(int, const void*)
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!freeRoam)
        return;
    // A count of 0 or below throws nothing, but the spawner still becomes used.
    for (int i = 0; i < mGems; ++i)
    {
        const float r1 = Tovk::randomFraction() * kThrowRange;
        const float r2 = Tovk::randomFraction() * kThrowRange;
        // Subtracting half the range centres the throw: a fraction of 0.25 gives 5 - 10 = -5,
        // within -10 to 10.
        freeRoam->spawnGem(mPosition, Tovk::vec3(r1 - 0.5f * kThrowRange, kThrowUp, r2 - 0.5f * kThrowRange),
                           false);
    }
    // This ends the overlay for good but does not block further activations, which throw gems
    // again.
    mUsed = true;
    PickupMemory::remember(*this);
    if (mOverlay)
        mOverlay->destroy();
    mOverlayShown = false;
}

void cActorGemSpawner::updateUI(float)
{
    if (mOverlayShown && mOverlay)
        mOverlay->update(mPosition, mWorld);
    if (!mWorld || mWorld->isEditorMode() || mUsed)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const Tovk::vec3 d = game->getPlayerPos() - mPosition;
    // The limit of 10000 is 100 units squared, with height counted.
    const bool near = d.x * d.x + d.y * d.y + d.z * d.z < kOverlayRangeSquared;
    if (near && !mOverlayShown)
    {
        if (!mOverlay)
            mOverlay = new cComponent3dOverlay();
        mOverlay->create(mWorld, kOverlayImage);
        // Placed at once, because the update at the top was skipped while the overlay was hidden.
        mOverlay->update(mPosition, mWorld);
        mOverlayShown = true;
    }
    else if (!near && mOverlayShown)
    {
        // No null test is needed: mOverlayShown becomes true only after the overlay has been made.
        mOverlay->destroy();
        mOverlayShown = false;
    }
}
