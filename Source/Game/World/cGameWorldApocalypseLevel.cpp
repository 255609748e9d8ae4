/*
 * Builds and runs the drive's level: it loads a map file, preloads what the drive shows and plays,
 * turns the map's nodes into actors and picks the player's start. Loading runs in a fixed order,
 * since caching and node creation read the nodes that the map file brought in. With virtualization
 * on, unlinked nodes become entries in a shared list of virtual actors, which stay out of the
 * world until the camera view or a non-virtual area reaches them. Actors can go back to that list
 * later, and its slots are reused. The last part swaps the player's vehicle in place and carries
 * over the saved vehicle's health, turret and ammo.
 */
#include "Game/World/cGameWorldApocalypse.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/gui/resources/GuiResourceTable.h"
#include "Core/gui/resources/cImage.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/object/cProperty_typed.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/sMapData.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/cGameWorldApocalypseCallback.h"
#include "Game/World/cLevelResourceHelper.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kLogCategory = "World";
constexpr const char* kStartTemplate = "playerStartPos";
constexpr const char* kPortalTemplate = "portal";
constexpr const char* kGameModePortalTemplate = "GameModePortal";
constexpr const char* kPlayFromEditorKey = "PlayFromEditor";
constexpr const char* kPlayFromEditorFileKey = "PlayFromEditorFilename";
constexpr int kFallbackMapId = 4;
constexpr int kTerrainLodMode = 2;
constexpr int kWarmUpNodeFlags = 4; ///< Hidden.
constexpr int kTimerTextureFlags = 4;
// Added to an object's padded radius to get the distance within which it counts as visible
// whichever way the camera looks.
constexpr float kViewDistancePadding = 25.0f;
constexpr float kVehicleLinearDamping = 0.0f;
constexpr float kVehicleAngularDamping = 0.6f;

constexpr const char* kCachedImages[] = {
    "images/Button_200.png", "images/finger.png", "images/Mini_Games.png", "images/Dialogue_header.png",
    "images/button_x.png",   "images/flare.png",  "images/WatchVideo.png", "images/leveluparrow.png",
};

/// Models kept for the drive, each shown once by a hidden node so that the renderer prepares it.
struct sWarmUpModel
{
    const char* mName;
    bool mDynamicBatching;
};
// The flag turns on dynamic batching for the model's hidden node; it has no effect on how the
// model itself is loaded or kept.
constexpr sWarmUpModel kWarmUpModels[] = {
    {"particles/Shockwave.r3d", false},
    {"models/gameobjects/sentry_machine_gun.r3d", false},
    {"models/gameobjects/sentry_machine_gun_big.r3d", false},
    {"models/Resources/ammo.r3d", false},
    {"vehicles/Weapons/tesla_orb.r3d", false},
    {"vehicles/Weapons/machine_gun_mk3_ghost.r3d", false},
    {"vehicles/Weapons/rocket_launcher_mk3_ghost.r3d", false},
    {"vehicles/Weapons/shotgun_mk3_ghost.r3d", false},
    {"vehicles/Weapons/tesla_mk3_ghost.r3d", false},
    {"particles/voxel.r3d", true},
    {"particles/explosion_cube.r3d", true},
    {"particles/shell.r3d", true},
    {"particles/shotgun_shell.r3d", true},
    {"models/Resources/box_small_part_1.r3d", true},
    {"models/Resources/box_small_part_2.r3d", true},
    {"models/Resources/box_small_part_3.r3d", true},
    {"models/Resources/box_small_part_4.r3d", true},
    {"models/Resources/box_large_part_1.r3d", true},
    {"models/Resources/box_large_part_2.r3d", true},
    {"models/Resources/box_large_part_3.r3d", true},
    {"models/Resources/box_large_part_4.r3d", true},
    {"models/Enemies/Zombies/zombie_armored.r3d", true},
    {"models/Enemies/Zombies/zombie_basic.r3d", true},
    {"models/Enemies/Zombies/zombie_corrosive.r3d", true},
    {"models/Enemies/Zombies/zombie_exploding.r3d", true},
    {"models/Enemies/Zombies/zombie_heavy.r3d", true},
    {"models/Enemies/Zombies/zombie_mortar.r3d", true},
    {"models/Enemies/Zombies/zombie_thrower.r3d", true},
};

constexpr const char* kCarExplosionEffect = "particles/carexplode.mote";
constexpr const char* kWeaponTimerTexture = "models/gameobjects/weapon_spawn_timer.png";

/// A run of numbered sound files: prefix, first and last number, digits.
struct sSoundRange
{
    const char* mPrefix;
    int mFirst;
    int mLast;
    int mDigits; ///< 0: a single file, the prefix is its whole name.
};
// Each row expands to file names under "sounds/". For example, {"hit/splat", 1, 3, 2} gives
// hit/splat01.wav to hit/splat03.wav, and {"hit", 0, 2, 1} gives hit0.wav to hit2.wav. Both ends
// of the range are included.
constexpr sSoundRange kCachedSounds[] = {
    {"boss/bosstaunt", 0, 1, 1},
    {"hit/bullethitzombie", 1, 3, 2},
    {"hit/splat", 1, 3, 2},
    {"hit/wood", 0, 0, 0},
    {"hit/wood2", 0, 0, 0},
    {"hit/zombiehit", 1, 3, 2},
    {"hit/zombiehitscar", 1, 3, 2},
    {"water/splash", 1, 3, 1},
    {"zombie_small/exploder", 0, 0, 0},
    {"zombie_small/exploderalert", 0, 0, 0},
    {"zombie_small/spit", 0, 0, 0},
    {"zombie_small/zombie", 1, 9, 2},
    {"activity", 0, 0, 0},
    {"ammopick", 0, 0, 0},
    {"blade", 0, 0, 0},
    {"cardhit", 0, 0, 0},
    {"cardpull", 0, 0, 0},
    {"checkpoint", 0, 0, 0},
    {"chestcantpick", 0, 0, 0},
    {"chestopen", 0, 0, 0},
    {"chestpick", 0, 0, 0},
    {"count321", 0, 0, 0},
    {"countgo", 0, 0, 0},
    {"dectime", 0, 0, 0},
    {"explode2", 0, 0, 0},
    {"exploder", 0, 0, 0},
    {"flagpick", 0, 0, 0},
    {"gempick", 0, 0, 0},
    {"levelup", 0, 0, 0},
    {"hit", 0, 2, 1},
    {"mineexplode", 0, 0, 0},
    {"suspsoft", 0, 2, 1},
    {"treefall", 0, 0, 0},
    {"turretwake", 0, 0, 0},
    {"zombiespawn", 0, 0, 0},
    {"ovation", 0, 0, 0},
    {"spend", 0, 0, 0},
    {"timepickup", 0, 0, 0},
    {"xp", 0, 0, 0},
    {"weapons/machinegun/machinegun_", 1, 8, 2},
    {"weapons/shotgun_", 1, 2, 2},
    {"weapons/rocketimpact", 1, 2, 1},
    {"weapons/tankturretshoot", 0, 0, 0},
    {"weapons/rocketshoot", 0, 0, 0},
    {"weapons/tesla", 0, 0, 0},
};

/// The effective value of a node's property: its own, else its template's; null when neither has it.
const char* nodeProperty(const cNode_Actor& node, const cNodeTemplate_Actor& actorTemplate, const char* name)
{
    // The test is for null, not for empty text, so a node can override its template's value with
    // an empty string.
    if (const char* own = node.getPropertyValue(name, nullptr))
        return own;
    return actorTemplate.getPropertyValue(name, nullptr);
}

// Accepts either the template's full name or its short name. A null node, or one without a
// template, matches nothing, so callers may pass a link's end unchecked.
bool templateNamed(const cNode* node, const char* name)
{
    const cNodeTemplate* nodeTemplate = node ? node->getTemplate() : nullptr;
    return nodeTemplate &&
           (nodeTemplate->getFullName() == name || std::strcmp(nodeTemplate->getName(), name) == 0);
}

// Height is ignored. The result stays squared to spare a square root, so callers must compare it
// with a squared reach.
float horizontalDistanceSquared(float x0, float z0, float x1, float z1)
{
    const float dx = x1 - x0;
    const float dz = z1 - z0;
    return dx * dx + dz * dz;
}

cComponentVirtualization* virtualizationOf(Tovk::cActor* actor)
{
    return actor ? actor->getComponent<cComponentVirtualization>() : nullptr;
}
// Tells whether a start node is linked to a portal whose "MapId" is the given map.
// chooseStartPosition uses it to put the player beside the portal that leads back to where they
// came from.
bool startLeadsToMap(const cLevel& level, const cNode& start, int mapId)
{
    const auto* actorNode =
        start.getType() == eNodeType::Actor ? static_cast<const cNode_Actor*>(&start) : nullptr;
    if (!actorNode)
        return false;
    for (int index : actorNode->getLinks())
    {
        // A node's links are indices into the level's node list; an index that yields no script
        // link is skipped.
        const auto* link = dynamic_cast<const cNode_ScriptLink*>(level.getNodeByIndex(index));
        if (!link)
            continue;
        // The link may have been drawn in either direction, so the portal is whichever end is not
        // the start node.
        const cNode* other = link->getSource() == &start ? link->getTarget() : link->getSource();
        if (!other || other->getType() != eNodeType::Actor || !templateNamed(other, kPortalTemplate))
            continue;
        const auto* portal = static_cast<const cNode_Actor*>(other);
        const auto* portalTemplate = static_cast<const cNodeTemplate_Actor*>(portal->getTemplate());
        // The property lookup reads the template as an actor template, so its type is checked
        // before the pointer is used.
        if (portalTemplate->getType() != eNodeTemplateType::Actor)
            continue;
        // atoi turns text that is not a number into 0, so such a value would match map 0.
        if (const char* value = nodeProperty(*portal, *portalTemplate, "MapId"))
            if (std::atoi(value) == mapId)
                return true;
    }
    return false;
}

// Walks up the class chain, so classes derived from the collider class count too. A null actor
// gives false.
bool isCollider(Tovk::cActor* actor)
{
    const Tovk::cClassInfo* classInfo = actor ? actor->getClass() : nullptr;
    for (; classInfo; classInfo = classInfo->getParent())
        if (classInfo->getName() == "cActorCollider")
            return true;
    return false;
}

/// The length of a collider's box scale, its "ScaleMod" vector; 1 when it has none.
float colliderScaleLength(Tovk::cActor* actor)
{
    // The type must be checked before the cast below. The actor itself must not be null.
    Tovk::cProperty* property = actor->getProperty("ScaleMod");
    if (!property || property->getType() != Tovk::ePropertyType::Float3)
        return 1.0f;
    const Tovk::float3 scale =
        static_cast<Tovk::cProperty_float3*>(property)->get(static_cast<Tovk::cObject*>(actor));
    // The length is at least as large as the largest axis, so a radius multiplied by it does not
    // come out short along any one axis. For example, a scale of (1, 2, 2) gives 3.
    return std::sqrt(scale.x * scale.x + scale.y * scale.y + scale.z * scale.z);
}
} // namespace

// ---- level loading --------------------------------------------------------------------------------

void cGameWorldApocalypse::createLevel()
{
    // The level must exist before loadMap, which fills it with nodes and sets the editor flag that
    // chooseStartPosition reads later.
    mLevel = new cLevel(this, false);
    loadMap();
    // A drive needs its terrain: without it the map cannot be played, so the player goes back to the
    // menu instead of falling through an empty world.
    const auto* ground = mLevel->getComponent<cLevelComponent_Heightmap>();
    // A map file that failed to load is not reported by loadMap's return; it shows up here as
    // missing terrain.
    mLevelFailed = !ground || !ground->getHeightmap();
    if (mLevelFailed)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                   "Cannot start the drive: the level has no heightmap");
        if (mCallback)
            mCallback->exitToBase();
    }
    // A failed level does not return early: the remaining steps still run after the exit request,
    // which is why the terrain is looked up and tested again below.
    cacheResources();
    createLevelNodes(-1);

    if (auto* terrain = mLevel->getComponent<cLevelComponent_Heightmap>())
    {
        mWaterLevel = terrain->getWaterLevel();
        // The world owns this copy through a raw pointer, so the previous one is deleted before it
        // is replaced. Clearing the pointer at once matters when the new terrain has no heightmap,
        // because no clone is then assigned.
        delete mHeightmapCopy;
        mHeightmapCopy = nullptr;
        if (cHeightmap* heightmap = terrain->getHeightmap())
            mHeightmapCopy = heightmap->clone().release();
    }

    chooseStartPosition();
    initWalkableMap(mLevel);
}

// Picks the start that leads to the previously played map. In a normal drive the first matching
// start wins, and if none matches the last start in the list is used. Coming from map 7, for
// instance, the player begins at the start linked to a portal with MapId 7.
void cGameWorldApocalypse::chooseStartPosition()
{
    // Without user data the previous map is -1, which ordinarily matches no portal, so the last
    // start node is taken.
    const int previousMap = cUserData::mSingleton ? cUserData::mSingleton->getPreviousMap() : -1;
    const std::vector<Tovk::shared_ptr<cNode>>& nodes = mLevel->getNodes();
    bool found = false;
    bool matched = false;
    for (const Tovk::shared_ptr<cNode>& node : nodes)
    {
        if (!node || !templateNamed(node.get(), kStartTemplate))
            continue;
        found = true;
        // When played from the editor the search goes on after a match, so the last start node in
        // the list decides.
        if (matched && !mPlayedFromEditor)
            continue;
        // Stored before the match is tested, so an unmatched start still serves as a fallback.
        // With no start node at all, both fields keep their earlier values.
        mStartPosition = node->getPosition();
        mStartOrientation = node->getOrientation();
        if (startLeadsToMap(*mLevel, *node, previousMap))
            matched = true;
    }
    if (found && !matched)
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "No player startPos found for mapId:%d", previousMap);
}

// Finds the level file's name, from the editor's request if there is one and otherwise from the
// player's current map, then loads it and lets the resource helper cache for it. A failed load is
// logged but does not stop the method.
void cGameWorldApocalypse::loadMap()
{
    mPlayedFromEditor = false;
    std::string file;
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (config && config->getInt(kPlayFromEditorKey, 0) != 0)
    {
        const char* name = nullptr;
        if (config->getString(kPlayFromEditorFileKey, &name) && name)
            file = name;
        // The request is good for one load: clearing the key makes the next load use the player's
        // current map again.
        config->setInt(kPlayFromEditorKey, 0);
        mPlayedFromEditor = true;
    }
    else
    {
        const int mapId = cUserData::mSingleton ? cUserData::mSingleton->getCurrentMap() : kFallbackMapId;
        cGameData* data = cGameData::mSingleton;
        sMapData* map = data ? data->getMapByID(mapId) : nullptr;
        if (!map)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                       "Invalid survival map ID:%d", mapId);
            // An unknown map ID falls back to the default map instead of ending the load; the log
            // line above keeps the ID that was asked for.
            map = data ? data->getMapByID(kFallbackMapId) : nullptr;
        }
        if (map)
            file = map->mLevel;
    }
    if (!mLevel->loadFromFile(file.c_str()))
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Cannot load level file '%s'", file.c_str());
    if (cLevelResourceHelper* helper = cLevelResourceHelper::mSingleton)
        helper->cacheResources(file.c_str(), mLevel);
}

// Loads what the drive will need before it starts. The images, models, effect and texture are held
// in member lists, so they stay referenced after this method returns, while sounds are handed to
// the audio engine's buffers.
void cGameWorldApocalypse::cacheResources()
{
    for (const char* image : kCachedImages)
        if (Tovk::cGuiResource* resource =
                Tovk::GuiResourceTable::loadByName(Tovk::eGuiResourceType::Image, image))
            if (resource->getType() == Tovk::eGuiResourceType::Image)
                mGuiImages.push_back(static_cast<Tovk::cImage*>(resource));

    if (!mLevel)
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                   "Cannot load level resources");
    else
        cacheLevelTemplates();

    Tovk::cRenderWorld* renderWorld = getRenderWorld();
    for (const sWarmUpModel& entry : kWarmUpModels)
    {
        Tovk::cRenderResModel model(entry.mName, 0);
        model.loadWithGeometry();
        // The model is kept even without a render world; in that case just the hidden node is
        // skipped.
        mModels.push_back(model);
        if (!renderWorld)
            continue;
        auto node = std::make_unique<Tovk::cRenderNodeModel>(renderWorld, model);
        // A model whose file is missing makes no node to prepare; it is still kept for its two frames.
        if (node->getHandle() != 0)
        {
            node->setFlags(kWarmUpNodeFlags, true);
            if (entry.mDynamicBatching)
                node->setDynamicBatching(true);
        }
        mWarmUpNodes.push_back(std::move(node));
    }
    // Set once all the hidden nodes are in place, so the countdown covers the whole batch.
    mWarmUpCountdown = kWarmUpFrames;

    // Despite its name the list also holds an effect and a texture; it serves to keep render
    // resources of several kinds referenced.
    mModels.push_back(Tovk::cRenderPrimitives::prism());
    Tovk::cRenderResMote effect(kCarExplosionEffect, 0);
    effect.loadFromFile();
    mModels.push_back(effect);
    mModels.push_back(Tovk::cRenderResTexture(kWeaponTimerTexture, kTimerTextureFlags));

    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        for (const sSoundRange& range : kCachedSounds)
        {
            char name[128];
            if (range.mDigits == 0)
            {
                std::snprintf(name, sizeof(name), "sounds/%s.wav", range.mPrefix);
                audio->loadBuffer(name);
                continue;
            }
            for (int number = range.mFirst; number <= range.mLast; ++number)
            {
                // The star in the format takes the digit count as the minimum width and pads with
                // zeros: number 3 with two digits gives "03", with one digit "3".
                std::snprintf(name, sizeof(name), "sounds/%s%0*d.wav", range.mPrefix, range.mDigits, number);
                audio->loadBuffer(name);
            }
        }
}

// Preloads render models and physics meshes for the templates that the level's mesh and actor
// nodes use. It reads the templates' values, not the nodes' own overrides.
void cGameWorldApocalypse::cacheLevelTemplates()
{
    std::vector<const cNodeTemplate*> seen;
    for (const Tovk::shared_ptr<cNode>& node : mLevel->getNodes())
    {
        if (!node || (node->getType() != eNodeType::Mesh && node->getType() != eNodeType::Actor))
            continue;
        const cNodeTemplate* nodeTemplate = node->getTemplate();
        // Many nodes share a template, so each one is handled once: a hundred nodes made from the
        // same template cause a single load. Templates are compared by address.
        if (!nodeTemplate || std::find(seen.begin(), seen.end(), nodeTemplate) != seen.end())
            continue;
        seen.push_back(nodeTemplate);
        if (nodeTemplate->getType() == eNodeTemplateType::Actor)
        {
            const auto* actorTemplate = static_cast<const cNodeTemplate_Actor*>(nodeTemplate);
            // Both a missing and an empty property mean that there is no model to load.
            if (const char* model = actorTemplate->getPropertyValue("RenderModelFilename", nullptr);
                model && *model)
            {
                Tovk::cRenderResModel resource(model, 0);
                resource.loadWithGeometry();
                mModels.push_back(resource);
            }
            if (const char* physics = actorTemplate->getPropertyValue("PhysicsFilename", nullptr);
                physics && *physics)
                if (Tovk::cPhysicsMeshManager* meshes = Tovk::cPhysicsMeshManager::mSingleton)
                    meshes->loadMesh(physics, 1.0f, false);
        }
        else if (nodeTemplate->getType() == eNodeTemplateType::Mesh)
        {
            const auto* meshTemplate = static_cast<const cNodeTemplate_Mesh*>(nodeTemplate);
            if (!meshTemplate->mRenderModelFilename.empty())
            {
                Tovk::cRenderResModel resource(meshTemplate->mRenderModelFilename.c_str(), 0);
                resource.loadWithGeometry();
                mModels.push_back(resource);
            }
        }
    }
}

// Creates the actors of the level's nodes. A negative portalId builds the level itself and resets
// the totals; a value of 0 or more builds a challenge, adding the nodes of that portal's group.
// Nodes without a group are visited in both cases, and those with a living actor are reset.
void cGameWorldApocalypse::createLevelNodes(int portalId)
{
    if (!mLevel)
        return;
    // The detail mode is set before the components are created below, so the terrain has it when
    // its own create runs.
    if (auto* terrain = mLevel->getComponent<cLevelComponent_Heightmap>())
        terrain->setTerrainLODMode(kTerrainLodMode);
    for (cLevelComponent* component : mLevel->getComponents())
        component->create();
    // The counters are the level's totals: a rebuild of the level counts them afresh, and a
    // challenge's nodes do not add to them.
    const bool counting = portalId < 0;
    if (counting)
    {
        mExploreFlagCount = 0;
        mLootChestCount = 0;
        mGameModePortalCount = 0;
    }

    // By index: a node's actor may add nodes to the level while it is made.
    const std::vector<Tovk::shared_ptr<cNode>>& nodes = mLevel->getNodes();
    // The size is read again on each pass, so nodes appended during creation are visited as well.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        cNode* node = nodes[i].get();
        if (!node || node->getType() != eNodeType::Actor)
            continue;
        const cNodeTemplate* nodeTemplate = node->getTemplate();
        if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
            continue;
        createLevelNode(*static_cast<cNode_Actor*>(node),
                        *static_cast<const cNodeTemplate_Actor*>(nodeTemplate), portalId, counting);
    }

    mLevel->createEnvironment();
    if (Tovk::cRenderNodeLight* sun = mLevel->getSunRenderNode())
    {
        // One shadow split, so the array holds a single distance.
        const float splits[] = {64.0f};
        sun->setShadowParams(1, splits, 0.0f, true, 200.0f);
    }
}

// Decides whether one node gets an actor and how it enters the world: directly, as a virtual
// entry, or not at all. The order of the checks matters, because a node of another portal group
// must not be counted, while a node that loses its spawn roll still is.
void cGameWorldApocalypse::createLevelNode(cNode_Actor& node, const cNodeTemplate_Actor& actorTemplate,
                                           int portalId, bool counting)
{
    bool spawns = true;
    // The roll is 0 to 99, so a chance of 30 succeeds for the rolls 0 to 29, 100 always succeeds
    // and 0 never does. A node without the property always spawns.
    if (const char* chance = nodeProperty(node, actorTemplate, "SpawnChance"))
        spawns = static_cast<int>(lrand48() % 100) < std::atoi(chance);

    if (const char* group = nodeProperty(node, actorTemplate, "PortalID"))
    {
        const int nodePortal = std::atoi(group);
        // A negative group means no group. With portalId -1 a node of group 3 is left out; it is
        // let through when the method runs for portal 3.
        if (nodePortal >= 0 && nodePortal != portalId)
            return;
    }

    const std::string& className = actorTemplate.mClassName;
    if (counting)
    {
        if (className == "cActorExploreFlag")
            ++mExploreFlagCount;
        else if (className == "cActorLootChest")
            ++mLootChestCount;
        else if (className == "cActorGameModePortal")
            ++mGameModePortalCount;
    }

    // Ammo crates placed in the level get no actor here, whatever their spawn chance.
    if (!spawns || className == "cActorAmmoCrate")
        return;

    if (const char* mapId = nodeProperty(node, actorTemplate, "MapId"))
    {
        const int id = std::atoi(mapId);
        // Reached after the spawn test, so a node that lost its roll does not list its map.
        // Without user data nothing is listed as locked.
        if (cUserData::mSingleton && !cUserData::mSingleton->isFreeroamMapUnlocked(id))
            mLockedMapIds.push_back(id);
    }

    // A node whose actor still lives (in the world or as a virtual entry) is only reset by create:
    // it must not be entered, nor tuned for the difficulty, a second time.
    if (Tovk::cActor* living = node.getActor())
    {
        living->reset();
        return;
    }

    Tovk::cActor* actor = nullptr;
    // With virtualization off, the node puts its own actor into the world, and what is left to do
    // here is the difficulty tuning.
    if (!mVirtualizationOn)
    {
        node.create();
        actor = node.getActor();
        if (actor)
            tuneActorForDifficulty(actor);
    }
    else if (node.getLinks().empty() || templateNamed(&node, kGameModePortalTemplate))
    {
        // Here the actor is made but entered separately below, so that this method can choose
        // between the world and the virtual list.
        node.create(false);
        actor = node.getActor();
        if (actor)
        {
            float radius =
                cLevelResourceHelper::mSingleton
                    ? cLevelResourceHelper::mSingleton->getTemplateRadius(actorTemplate.getFullName().c_str())
                    : cLevelResourceHelper::kUnknownTemplateRadius;
            // The radius grows with each scale in turn: a template radius of 2, a collider scale
            // length of 3 and a node scale of 2 give 12. One that is too small would let an
            // actor's edge come into view before it is revived.
            if (isCollider(actor))
                radius *= colliderScaleLength(actor);
            radius *= node.getScale();
            // A game mode portal goes straight into the world and has no virtual entry at this
            // point.
            if (className == "cActorGameModePortal")
                addActor(actor);
            else
                addActorAsVirtual(actor, radius);
        }
    }
    else
    {
        // Linked nodes are not made virtual here. They enter the world at once, unless their links
        // tie them to a game mode portal.
        std::vector<cNode_ScriptLink*> visited;
        if (canSpawnObject(&node, &node, visited))
        {
            node.create();
            actor = node.getActor();
            if (actor)
                tuneActorForDifficulty(actor);
        }
    }

    // The zombie is told which template it was spawned from. The cast drops const because the
    // setter takes a pointer that is not const.
    if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
        zombie->setSpawnTemplate(const_cast<cNodeTemplate_Actor*>(&actorTemplate));
}

// Returns false when the node is linked to a game mode portal, either directly or through the
// chain of nodes that link to it. With links portal to A and A to B, asking about B moves up to A,
// finds the portal and refuses B.
bool cGameWorldApocalypse::canSpawnObject(cNode_Actor* node, cNode* from,
                                          std::vector<cNode_ScriptLink*>& visited)
{
    if (!node || !mLevel)
        return true;
    for (int index : node->getLinks())
    {
        auto* link = dynamic_cast<cNode_ScriptLink*>(mLevel->getNodeByIndex(index));
        // Links already followed are skipped, which ends the recursion when links form a loop. The
        // list is shared by the whole search, so the caller starts with an empty one.
        if (!link || std::find(visited.begin(), visited.end(), link) != visited.end())
            continue;
        visited.push_back(link);
        cNode* other = link->getSource() == from ? link->getTarget() : link->getSource();
        if (templateNamed(other, kGameModePortalTemplate))
            return false;
        // The search goes on upstream only, from a link's target to its source. A node that this
        // one points to is checked for being a portal, but its own links are not followed.
        if (link->getTarget() == node)
        {
            cNode* source = link->getSource();
            if (source && source->getType() == eNodeType::Actor &&
                !canSpawnObject(static_cast<cNode_Actor*>(source), source, visited))
                return false;
        }
    }
    return true;
}

// Makes an actor from a template alone, with no level node behind it, and adds it to the world
// directly. Returns null if the ID is unknown, the template is not for actors or the class is not
// an actor.
Tovk::cActor* cGameWorldApocalypse::createActorByTemplateID(unsigned templateId, Tovk::vec3 position,
                                                            Tovk::quat orientation)
{
    cNodeTemplate* nodeTemplate = cNodeTemplate::get(templateId);
    if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
        return nullptr;
    const auto* actorTemplate = static_cast<const cNodeTemplate_Actor*>(nodeTemplate);
    Tovk::cObject* object = Tovk::cClassManager::create(actorTemplate->mClassName.c_str());
    auto* actor = Tovk::dyn_cast<Tovk::cActor>(object);
    // A rejected object is handed to a short-lived shared pointer, which drops it at the end of
    // its scope instead of leaking it.
    if (!actor)
    {
        // Templates come from data: a registered class that is no actor is not placed.
        if (object)
            Tovk::shared_ptr<Tovk::cObject> drop(object);
        return nullptr;
    }
    actor->setPosition(position);
    actor->setOrientation(orientation);
    actor->setScale(1.0f);
    // The template's values are applied before addActor, so the actor enters the world already
    // configured. Names that the class does not have are ignored.
    for (const cNode_Actor_Property& value : actorTemplate->mProperties)
        if (Tovk::cProperty* property = actor->getProperty(value.name.c_str()))
            property->fromString(static_cast<Tovk::cObject*>(actor), value.value.c_str());
    addActor(actor);
    return actor;
}

// ---- virtual actors -------------------------------------------------------------------------------

void cGameWorldApocalypse::addActorAsVirtual(Tovk::cActor* actor, float radius)
{
    if (!actor)
        return;
    sVirtualActor entry;
    entry.mPosition = actor->getPosition();
    entry.mRadius = radius;
    entry.mActive = true;
    entry.mActor = actor;
    mVirtualActors.push_back(entry);
    tuneActorForDifficulty(actor);
}

// Moves a living actor out of the world and into the virtual list. An actor that is already
// released is refused, which keeps it from getting a second entry.
void cGameWorldApocalypse::virtualizeActor(Tovk::cActor* actor)
{
    if (!mVirtualizationOn || !actor || actor->getWorldState() == Tovk::eActorWorldState::Released)
        return;
    const cComponentVirtualization* component = virtualizationOf(actor);
    sVirtualActor* slot = nullptr;
    // A free slot is reused before the list grows, so actors that come and go repeatedly do not
    // lengthen it.
    for (sVirtualActor& entry : mVirtualActors)
        if (!entry.mActive)
        {
            slot = &entry;
            break;
        }
    if (!slot)
    {
        mVirtualActors.emplace_back();
        slot = &mVirtualActors.back();
    }
    slot->mPosition = actor->getPosition();
    slot->mRadius = component ? component->getRadius() : 0.0f;
    slot->mActive = true;
    // The entry takes its reference before the actor is released from the world, so something
    // still holds the actor afterwards.
    slot->mActor = actor;
    releaseActor(actor);
}

// Frees the entry and puts its actor into the world. An actor that was there before is in the
// released state and is revived; one that has been virtual since its creation is added for the
// first time.
void cGameWorldApocalypse::reviveVirtualEntry(sVirtualActor& entry)
{
    // The local copy keeps the actor alive once the entry lets go of it. The entry is cleared
    // before the actor enters the world, so the actor is not in both places.
    const Tovk::shared_ptr<Tovk::cActor> actor = entry.mActor;
    const float radius = entry.mRadius;
    entry.mActive = false;
    entry.mActor = nullptr;
    if (!actor)
        return;
    if (actor->getWorldState() == Tovk::eActorWorldState::Released)
        reviveActor(actor.get());
    else
        addActor(actor.get());
    // The entry's radius is passed on if the component has none, because virtualizeActor reads the
    // component. Without this the next entry would be stored with radius 0.
    if (cComponentVirtualization* component = virtualizationOf(actor.get());
        component && component->getRadius() <= 0.0f)
        component->setRadius(radius);
}

// Revives the virtual actors whose stored position has come into view. The position is the one
// saved with the entry, not read from the actor.
void cGameWorldApocalypse::updateVirtualActors(float)
{
    for (sVirtualActor& entry : mVirtualActors)
        if (entry.mActive && entry.mActor && isInsideView(entry.mPosition, entry.mRadius))
            reviveVirtualEntry(entry);
}

// Drops an actor's virtual entry without bringing the actor into the world; the slot becomes free
// for reuse.
void cGameWorldApocalypse::releaseVirtualActor(Tovk::cActor* actor)
{
    for (sVirtualActor& entry : mVirtualActors)
        if (entry.mActive && entry.mActor.get() == actor)
        {
            entry.mActive = false;
            entry.mActor = nullptr;
            return;
        }
}

// Looks in the world first, then among the virtual actors, so a UID can be resolved while its
// actor is out of the world. Freed entries hold no actor and are passed over.
Tovk::cActor* cGameWorldApocalypse::getActorByUID(int uid)
{
    if (Tovk::cActor* actor = cGameWorldHmap::getActorByUID(uid))
        return actor;
    for (const sVirtualActor& entry : mVirtualActors)
        if (entry.mActor && entry.mActor->getUID() == uid)
            return entry.mActor.get();
    return nullptr;
}

bool cGameWorldApocalypse::isInsideView(const Tovk::vec3& position, float radius)
{
    // The margin is 1 here and 2 in isOutsideView. An object of radius 3 counts as inside with a
    // padded radius of 4 but as outside only when it fails with 5; the gap keeps objects on the
    // border from flipping between the two.
    return isInCameraFrustum(position, radius, 1.0f);
}

bool cGameWorldApocalypse::isOutsideView(const Tovk::vec3& position, float radius)
{
    return !isInCameraFrustum(position, radius, 2.0f);
}

// Tests a sphere in three steps: near the view test position it is always in view, beyond a view
// plane it is not, and otherwise it must look large enough from the eye.
bool cGameWorldApocalypse::isInCameraFrustum(const Tovk::vec3& position, float radius, float extra)
{
    const float h = radius + extra;
    const Tovk::vec3 toVehicle = position - mViewTestPosition;
    // With radius 3 and a margin of 1, anything closer than 4 + 25 = 29 units passes, even behind
    // the camera.
    const float near = h + kViewDistancePadding;
    if (toVehicle.dot(toVehicle) < near * near)
        return true;
    // The planes face out of the view: a point inside lies on their negative side.
    for (const sViewPlane& plane : mViewPlanes)
        if (plane.mNormal.dot(position) + plane.mD > h)
            return false;
    const Tovk::vec3 toEye = position - mEyePosition;
    const float eyeDistanceSquared = toEye.dot(toEye);
    // Compares squared size over squared distance, so kMinViewSize is a squared ratio: a padded
    // radius of 4 at distance 100 gives 16 / 10000 = 0.0016. The first condition prevents a
    // division by zero at the eye itself.
    if (eyeDistanceSquared > 0.0f && h * h / eyeDistanceSquared < kMinViewSize)
        return false;
    return true;
}

// ---- non-virtual areas ----------------------------------------------------------------------------

void cGameWorldApocalypse::addNonVirtualArea(Tovk::cActor* owner, float x, float z, float radius)
{
    sNonVirtualArea area;
    area.mX = x;
    area.mZ = z;
    area.mRadius = radius;
    area.mOwner = owner;
    mNonVirtualAreas.push_back(area);
    for (sVirtualActor& entry : mVirtualActors)
    {
        if (!entry.mActive || !entry.mActor)
            continue;
        // The circles overlap when their centres are closer than the sum of the radii: an actor of
        // radius 2 and an area of radius 10 meet below 12 units. Circles that just touch do not
        // count.
        const float reach = entry.mRadius + radius;
        if (horizontalDistanceSquared(entry.mPosition.x, entry.mPosition.z, x, z) < reach * reach)
            reviveVirtualEntry(entry);
    }
}

// Removes the owner's first area; an owner with several needs one call for each. Returning right
// after the erase avoids using the iterator that it invalidated.
void cGameWorldApocalypse::removeNonVirtualArea(Tovk::cActor* owner)
{
    for (auto it = mNonVirtualAreas.begin(); it != mNonVirtualAreas.end(); ++it)
        if (it->mOwner.get() == owner)
        {
            mNonVirtualAreas.erase(it);
            return;
        }
}

// Uses the same overlap rule as addNonVirtualArea, so an actor revived by an area also tests as
// inside it while its position and radius are unchanged.
bool cGameWorldApocalypse::isInNonVirtualArea(const Tovk::vec3& position, float radius)
{
    for (const sNonVirtualArea& area : mNonVirtualAreas)
    {
        const float reach = area.mRadius + radius;
        if (horizontalDistanceSquared(position.x, position.z, area.mX, area.mZ) < reach * reach)
            return true;
    }
    return false;
}

// Removes areas whose owner reference has become null. At most one goes per call, so several
// orphaned areas take several calls to clear.
void cGameWorldApocalypse::updateNonVirtualAreas()
{
    for (auto it = mNonVirtualAreas.begin(); it != mNonVirtualAreas.end(); ++it)
        if (!it->mOwner.get())
        {
            mNonVirtualAreas.erase(it);
            return;
        }
}

// ---- the garage's vehicle change ------------------------------------------------------------------

void cGameWorldApocalypse::changePlayerVehicle(int vehicleId)
{
    // Must run before mCurrentVehicleId changes and before the old vehicle is released. If the
    // saved vehicle is left with 40 hit points, choosing it again later brings it back with 40.
    if (mCurrentVehicleId == mSavedVehicle.mVehicleId && mPlayerVehicle)
        mSavedVehicle.mHitPoints = mPlayerVehicle->getHealth();
    mCurrentVehicleId = vehicleId;

    Tovk::vec3 position = mStartPosition;
    Tovk::quat orientation = mStartOrientation;
    if (cActorVehicle* old = mPlayerVehicle)
    {
        // The pose is read before the release, while the old vehicle is still in the world.
        position = old->getPhysicsPosition();
        orientation = old->getOrientation();
        releaseActor(old);
    }
    mPlayerVehicles.clear();
    mPlayerVehicle = nullptr;

    cVehicleData* data = cGameData::mSingleton ? cGameData::mSingleton->getVehicleByID(vehicleId) : nullptr;
    auto* vehicle = new cActorVehicle();
    vehicle->setVehicleData(data);
    const float spawnHeight = data ? data->mSpawnHeight : 0.0f;
    // The height comes from the ground at that spot rather than from the old vehicle, since the
    // two may need different clearance: ground at 10 and a spawn height of 1.5 place it at 11.5.
    // Without vehicle data the clearance is 0.
    const Tovk::vec3 placed(position.x, getGroundHeight(position.x, position.y, position.z) + spawnHeight,
                            position.z);
    vehicle->setPosition(placed);
    vehicle->setOrientation(orientation);
    addActor(vehicle);
    // The pose is applied again now that the vehicle is in the world, before tuning and damping
    // are set.
    vehicle->setMatrix(placed, orientation);
    vehicle->applyTuning(data, true);
    vehicle->setDamping(kVehicleLinearDamping, kVehicleAngularDamping);
    vehicle->setWheelHeightSmoothing(false);
    vehicle->createSmokeParticles("particles/smoke.mote");
    vehicle->createDirtParticles("particles/dirtbrown.mote");
    // The list was cleared above, so it holds just this vehicle and agrees with mPlayerVehicle.
    mPlayerVehicles.push_back(vehicle);
    mPlayerVehicle = vehicle;
    vehicle->applyChassisTuning();

    if (cUserData::mSingleton)
        mVehicleLevel = cUserData::mSingleton->getVehicleLevel(vehicleId);
    if (mCarCamera)
        mCarCamera->setTarget(vehicle);
    refreshPowerupIcon();

    // Saved state belongs to one vehicle ID; any other vehicle keeps the health and weapon it was
    // created with.
    if (vehicleId == mSavedVehicle.mVehicleId)
    {
        // Negative hit points mean that none were saved, and a turret ID of -1 means no turret.
        // Zero is a valid saved health and is restored.
        if (mSavedVehicle.mHitPoints >= 0)
            vehicle->setCurrentHealth(mSavedVehicle.mHitPoints);
        if (mSavedVehicle.mTurretId != -1)
        {
            vehicle->createTurretById(mSavedVehicle.mTurretId);
            // Ammo is changed by a difference, taken after the turret exists so that whatever it
            // comes with is accounted for. With 50 rounds present and 20 saved, the call adds -30.
            vehicle->addAmmo(mSavedVehicle.mTurretValue - vehicle->getAmmo());
        }
    }
}
