/*
 * Draws a map picture with icons for the level's challenges, portals, flags and healing places,
 * plus movable markers for the player and the vehicle. The constructor sets the window's size and
 * the world's extent, which mapPosition needs to turn world x and z into window points. The fixed
 * icons are gathered by refresh into one vertex list that draw submits in a single call, while the
 * markers and the "NEW" labels are child widgets. Changes to the icon scale or the finished-task
 * filter rebuild that list.
 */
#include "Game/Gui/cMiniMapWindow.h"

#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassRegistration.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace Tovk;

namespace
{
constexpr const char* kChallengeTemplate = "GameModePortal";
constexpr const char* kPortalTemplate = "portal";
constexpr const char* kFlagTemplate = "ExploreFlag";
constexpr const char* kHealingTemplate = "HealingTrigger";
constexpr const char* kTargetMapProperty = "MapId";
const sGuiVec2 kIconTileSize{cMiniMapWindow::kIconSize, cMiniMapWindow::kIconSize};

// Opacity starts at 0.5, peaks at 1 a quarter of the way, and reaches 0 at three quarters. It ends
// where it began, so repeats join without a jump.
void blinkNewLabel(cWidget* label, float progress)
{
    if (label)
        label->setOpacity(0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * progress));
}
} // namespace

cMiniMapWindow::cMiniMapWindow() = default;

cMiniMapWindow::cMiniMapWindow(int mapId, cLevel* level) : mLevel(level), mMapId(mapId)
{
    const cGameData* data = cGameData::mSingleton;
    const sMapData* map = data ? data->getMapByID(mapId) : nullptr;
    cGuiManager* gui = cGuiManager::mSingleton;
    if (map)
    {
        cImage* picture = gui ? gui->loadResource<cImage>(map->mMinimap.c_str(), false) : nullptr;
        if (picture)
            picture->setFilter(eImageFilter::Linear, eImageFilter::Linear);
        // The sprite is made even if the picture fails to load, so a null mMapPicture means that
        // the map is unknown. The window then has zero size.
        mMapPicture = new cSprite(picture);
        mMapPicture->setAnchorPoint({0.0f, 0.0f});
        mMapPicture->setPosition({0.0f, 0.0f});
        const float width = picture ? float(picture->getWidth()) : 0.0f;
        const float height = picture ? float(picture->getHeight()) : 0.0f;
        // Pictures are drawn at 1024 across and shown at half that size.
        const float scale = width > 0.0f ? kPictureWidth / width : 1.0f;
        mMapPicture->setScale(scale);
        addChild(mMapPicture, -1);
        // Must be set before refresh, since icon positions are fractions of this size.
        setContentSize({width * scale, height * scale});

        const auto* terrain = level ? level->getComponent<cLevelComponent_Heightmap>() : nullptr;
        if (const cHeightmap* heightmap = terrain ? terrain->getHeightmap() : nullptr)
        {
            // Heights sit on the cell corners, so there is one cell fewer than points: 257 points
            // with cells of 2 span 512.
            mWorldWidth = float(heightmap->getWidth() - 1) * heightmap->getCellSize();
            mWorldDepth = float(heightmap->getLength() - 1) * heightmap->getCellSize();
        }
    }

    mIconSheet = gui ? gui->loadResource<cImage>(kIconSheet, false) : nullptr;
    mVehicleIcon = new cAnimSprite(mIconSheet.get(), kIconTileSize);
    mVehicleIcon->setTileIndexInt(IconVehicle);
    // Stays hidden until setVehicleVisible; setVehicle only moves and scales it.
    mVehicleIcon->setVisible(false);
    addChild(mVehicleIcon, 0);
    refresh();
}

cMiniMapWindow::~cMiniMapWindow() = default;

void cMiniMapWindow::registerClass()
{
    Reflect::begin();
}

// The world's origin lies at the map's centre, and growing z runs down the map. In a 1000 x 1000
// world on a 512 x 512 window, x = 250 and z = 250 give (384, 128).
sGuiVec2 cMiniMapWindow::mapPosition(float x, float z) const
{
    // Without the terrain's extent every point lies at the map's centre.
    const float across = mWorldWidth > 0.0f ? x / mWorldWidth : 0.0f;
    const float down = mWorldDepth > 0.0f ? z / mWorldDepth : 0.0f;
    const sGuiVec2 size = getContentSize();
    return {size.x * (across + 0.5f), size.y * (0.5f - down)};
}

// Rebuilds all fixed icons from the level's nodes. Positions and unlock states are copied at this
// moment, so later changes show only after another refresh. The old labels are children and must
// leave the tree first, or they would pile up.
void cMiniMapWindow::refresh()
{
    for (cWidget* label : mNewLabels)
        label->removeFromParent();
    mNewLabels.clear();
    mIconVertices.clear();
    // A map the game data does not know has no picture to put icons on.
    if (!mLevel || !mMapPicture)
        return;

    // Nodes are matched by template pointer. A lookup that gave null would match nothing, because
    // nodes without a template are skipped.
    const cNodeTemplate* challenge = cNodeTemplate::get(kChallengeTemplate);
    const cNodeTemplate* portal = cNodeTemplate::get(kPortalTemplate);
    const cNodeTemplate* flag = cNodeTemplate::get(kFlagTemplate);
    const cNodeTemplate* healing = cNodeTemplate::get(kHealingTemplate);
    const cUserData* progress = cUserData::mSingleton;

    for (int i = 0; i < mLevel->getNodeCount(); ++i)
    {
        const cNode* node = mLevel->getNodeByIndex(i);
        const cNodeTemplate* kind = node ? node->getTemplate() : nullptr;
        if (!kind)
            continue;
        const int id = int(node->getUid());
        const float x = node->getPosition().x;
        const float z = node->getPosition().z;
        if (kind == challenge)
        {
            // Without user data nothing counts as finished, so the challenge stays on the map;
            // flags follow the same rule.
            if (!mShowFinishedTasks && progress && progress->hasChallengeResult(mMapId, id))
                continue;
            addIcon(x, z, IconChallenge);
        }
        else if (kind == portal)
        {
            const auto* actorNode = dynamic_cast<const cNode_Actor*>(node);
            const char* value =
                actorNode ? actorNode->getPropertyValue(kTargetMapProperty, nullptr) : nullptr;
            // A portal without a target map gets no icon. Text that is not a number becomes map 0
            // through atoi.
            if (!value)
                continue;
            const int target = std::atoi(value);
            const bool unlocked = progress && progress->isFreeroamMapUnlocked(target);
            addIcon(x, z, unlocked ? IconPortalUnlocked : IconPortalLocked);
            if (progress && progress->isNewFreeroamMap(target))
                addNewLabel(x, z);
        }
        else if (kind == flag)
        {
            if (!mShowFinishedTasks && progress && progress->isActorInSet(mMapId, id))
                continue;
            addIcon(x, z, IconExploreFlag);
        }
        else if (kind == healing)
            addIcon(x, z, IconHealing);
    }
}

void cMiniMapWindow::addIcon(float x, float z, int tile)
{
    const sGuiVec2 centre = mapPosition(x, z);
    // The scale is baked into the vertices, which is why setIconScale has to refresh.
    const float half = 0.5f * kIconSize * mIconScale;
    // The sheet is one row of equal tiles: if it held 8, tile 2 would span u from 0.25 to 0.375.
    const float u0 = float(tile) / float(kIconTiles);
    const float u1 = float(tile + 1) / float(kIconTiles);
    const float x0 = centre.x - half, x1 = centre.x + half;
    const float y0 = centre.y - half, y1 = centre.y + half;
    // The quad's corners in the renderer's order; image rows count down while y grows up.
    mIconVertices.push_back({x0, y0, u0, 1.0f});
    mIconVertices.push_back({x1, y0, u1, 1.0f});
    mIconVertices.push_back({x0, y1, u0, 0.0f});
    mIconVertices.push_back({x1, y1, u1, 0.0f});
}

void cMiniMapWindow::addNewLabel(float x, float z)
{
    // The cast picks the font-pointer constructor, as a bare nullptr would also fit the one taking
    // a font name.
    auto* label = new cLabel(cLocalizedString("NEW", FromFLOC), static_cast<cFont*>(nullptr));
    label->setPosition(mapPosition(x, z));
    label->setScale(kNewLabelScale * mIconScale);
    addChild(label, 0);
    label->runAction(new cGuiRepeatForever(new cGuiActionCallback("", &blinkNewLabel, kNewBlinkSeconds)));
    mNewLabels.push_back(label);
}

void cMiniMapWindow::setMapOpacity(float opacity)
{
    if (mMapPicture)
        mMapPicture->setOpacity(opacity);
}

void cMiniMapWindow::setMapColor(const sGuiColor3f& color)
{
    if (mMapPicture)
        mMapPicture->setColor(color);
}

void cMiniMapWindow::setIconScale(float scale)
{
    mIconScale = scale;
    refresh();
}

void cMiniMapWindow::setShowFinishedTasks(bool show)
{
    mShowFinishedTasks = show;
    refresh();
}

void cMiniMapWindow::setPlayer(float x, float z, float yaw, float scale)
{
    if (!mMapPicture)
        return;
    // The arrow is made on the first call, so a map that never gets a player shows none. Layer 1
    // puts it above the vehicle icon and the labels.
    if (!mPlayerArrow)
    {
        mPlayerArrow = new cAnimSprite(mIconSheet.get(), kIconTileSize);
        mPlayerArrow->setTileIndexInt(IconPlayer);
        mPlayerArrow->setAnchorPoint({0.5f, 0.5f});
        addChild(mPlayerArrow, 1);
    }
    mPlayerArrow->setPosition(mapPosition(x, z));
    // The angle runs against the yaw: yaw 0 gives half a turn, and yaw pi leaves the tile
    // unrotated.
    mPlayerArrow->setRotation(std::numbers::pi_v<float> - yaw);
    mPlayerArrow->setScale(scale);
}

void cMiniMapWindow::setVehicleVisible(bool visible)
{
    if (mVehicleIcon)
        mVehicleIcon->setVisible(visible);
}

void cMiniMapWindow::setVehicle(float x, float z, float scale)
{
    if (!mVehicleIcon)
        return;
    mVehicleIcon->setPosition(mapPosition(x, z));
    mVehicleIcon->setScale(scale);
}

void cMiniMapWindow::draw(cGuiRenderer* renderer)
{
    if (!mIconSheet || mIconVertices.empty())
        return;
    // Icons take the window's own colour and opacity, so setMapColor and setMapOpacity change the
    // picture alone.
    const sGuiColor3f colour = getColor();
    renderer->setMaterial(_getMaterialToUse(), false);
    renderer->setLayerImage(0, mIconSheet.get());
    renderer->setColor(colour.r, colour.g, colour.b, getOpacity());
    renderer->draw(eGuiPrimitive::Quads, mIconVertices.data(), unsigned(mIconVertices.size()),
                   eGuiVertexFormat::Position | eGuiVertexFormat::TexCoord0);
}
