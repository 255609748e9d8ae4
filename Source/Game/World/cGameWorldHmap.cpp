/*
 * Answers ground, shadow and neighbour queries for a world on a heightmap level, from the level's
 * terrain, a list of walkable rectangles and two uniform grids. initWalkableMap must size the
 * grids once the terrain exists; before that, nothing can be filed in them. Each purge then
 * empties the grids and files the remaining destroyables again: zombies in one grid, obstacles in
 * the other or in the list of large areas. A grid cell is a chain of fixed-size buckets, which the
 * pools own and the grids only borrow. Lists and grids hold raw actor pointers, so what they give
 * out is good until the next purge.
 */
#include "Game/World/cGameWorldHmap.h"

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
// Absorbs float rounding in rotation matrices: the cosine of a quarter turn comes out near -4e-8
// rather than 0.
constexpr float kAxisEpsilon = 1e-5f;

cLevelComponent_Heightmap* terrainOf(cLevel* level)
{
    return level ? level->getComponent<cLevelComponent_Heightmap>() : nullptr;
}
} // namespace

cGameWorldHmap::cGameWorldHmap() : Tovk::cGameWorld(false, true, true) {}

cGameWorldHmap::~cGameWorldHmap()
{
    // The level goes before the base class destructor runs. With the pointer nulled, a ground
    // query made after this point finds no terrain and returns 0.
    delete mLevel;
    mLevel = nullptr;
    delete[] mZombieGrid;
    delete[] mObstacleGrid;
    // Buckets are deleted through the pools alone. Walking the chains as well would delete the
    // used ones twice, and would miss those that the last rebuild left idle.
    for (sZombieCell* bucket : mZombieBucketPool)
        delete bucket;
    for (sNonWalkableCell* bucket : mObstacleBucketPool)
        delete bucket;
}

void cGameWorldHmap::purgeActors()
{
    // The base purge comes first so that the rebuild sees only the actors that stay. Without the
    // rebuild, the lists and grids would keep pointers to released actors.
    Tovk::cGameWorld::purgeActors();
    collectDestroyables();
}

cHeightmap* cGameWorldHmap::getHeightmap() const
{
    cLevelComponent_Heightmap* terrain = terrainOf(mLevel);
    return terrain ? terrain->getHeightmap() : nullptr;
}

// ---- ground queries ------------------------------------------------------------------------------

float cGameWorldHmap::getGroundHeight(float x, float z) const
{
    const cHeightmap* heightmap = getHeightmap();
    if (!heightmap)
        return 0.0f;
    const float terrain = heightmap->getHeight(x, z);
    float walkMap = 0.0f;
    return findWalkMapHeight(x, z, walkMap) ? std::max(terrain, walkMap) : terrain;
}

// With terrain at 2 and a bridge at 10, a point at y = 9.6 stands on the bridge (9.6 >= 9.5) and
// gets 10, while one at y = 9.4 is under it and gets 2. Only the first rectangle holding (x, z) is
// tested, so where two overlap the list order decides.
float cGameWorldHmap::getGroundHeight(float x, float y, float z) const
{
    const cHeightmap* heightmap = getHeightmap();
    if (!heightmap)
        return 0.0f;
    const float terrain = heightmap->getHeight(x, z);
    float walkMap = 0.0f;
    if (findWalkMapHeight(x, z, walkMap) && walkMap > terrain && y >= walkMap - kWalkMapBelowTolerance)
        return walkMap;
    return terrain;
}

float cGameWorldHmap::getWalkMapHeight(float x, float z) const
{
    // The search writes its output only on a hit, so this preset value is what a miss returns.
    float height = kNoWalkMapHeight;
    findWalkMapHeight(x, z, height);
    return height;
}

// Example: corner (10, 5, 20) with edges (4, 2, 0) and (0, 0, 8) gives s = 0.25x - 2.5 and t =
// 0.125z - 2.5. At (12, 24) both are 0.5, so the height is 5 + 0.5 * 2 + 0.5 * 0 = 6. Borders
// count as inside, so adjoining rectangles leave no gap between them.
bool cGameWorldHmap::findWalkMapHeight(float x, float z, float& height) const
{
    for (const sWalkMapRect& rect : mWalkMapRects)
    {
        const float s = rect.mA1 * x + rect.mB1 * z + rect.mC1;
        const float t = rect.mA2 * x + rect.mB2 * z + rect.mC2;
        if (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)
        {
            height = rect.mY0 + s * rect.mDy1 + t * rect.mDy2;
            return true;
        }
    }
    return false;
}

// Both edges need some length on the ground, since their squared lengths are divisors. They are
// also expected to be perpendicular there: s and t are separate projections, and on skewed edges
// moving along one would change the other too.
int cGameWorldHmap::addWalkMapRect(const Tovk::vec3& corner, const Tovk::vec3& edge1, const Tovk::vec3& edge2)
{
    // Each edge divided by its squared length on the ground makes the projection onto it run from
    // 0 at the corner to 1 at the far side.
    sWalkMapRect rect;
    const float length1 = edge1.x * edge1.x + edge1.z * edge1.z;
    const float length2 = edge2.x * edge2.x + edge2.z * edge2.z;
    rect.mA1 = edge1.x / length1;
    rect.mB1 = edge1.z / length1;
    rect.mC1 = -(rect.mA1 * corner.x + rect.mB1 * corner.z);
    rect.mA2 = edge2.x / length2;
    rect.mB2 = edge2.z / length2;
    rect.mC2 = -(rect.mA2 * corner.x + rect.mB2 * corner.z);
    rect.mY0 = corner.y;
    rect.mDy1 = edge1.y;
    rect.mDy2 = edge2.y;
    // Ids are unique among the rectangles present, but not over time: after the one with the
    // highest id is removed, the next rectangle added gets that number again. Drop a stored id
    // once its rectangle is removed.
    int largest = 0;
    for (const sWalkMapRect& other : mWalkMapRects)
        largest = std::max(largest, other.mId);
    rect.mId = largest + 1;
    mWalkMapRects.push_back(rect);
    return rect.mId;
}

void cGameWorldHmap::removeWalkMapRect(int id)
{
    auto found = std::find_if(mWalkMapRects.begin(), mWalkMapRects.end(),
                              [id](const sWalkMapRect& rect) { return rect.mId == id; });
    if (found != mWalkMapRects.end())
        mWalkMapRects.erase(found);
}

float cGameWorldHmap::getSunShadowFactor(float x, float z) const
{
    const cLevelComponent_Heightmap* terrain = terrainOf(mLevel);
    return terrain ? terrain->getSunShadowFactor(x, z) : 1.0f;
}

float cGameWorldHmap::getSunShadowFactor(float x, float z, sSunShadowSample& sample) const
{
    const cLevelComponent_Heightmap* terrain = terrainOf(mLevel);
    if (!terrain)
        return 1.0f;
    // The sample is the same function of the same place: the place is compared bit for bit.
    const unsigned version = terrain->getSunMapsVersion();
    if (sample.version == version &&
        std::bit_cast<std::uint32_t>(sample.x) == std::bit_cast<std::uint32_t>(x) &&
        std::bit_cast<std::uint32_t>(sample.z) == std::bit_cast<std::uint32_t>(z))
        return sample.factor;
    sample = sSunShadowSample{version, x, z, terrain->getSunShadowFactor(x, z)};
    return sample.factor;
}

bool cGameWorldHmap::checkTerrainIntersection(const Tovk::vec3& from, const Tovk::vec3& segment,
                                              Tovk::vec3& hit) const
{
    const cHeightmap* heightmap = getHeightmap();
    return heightmap && heightmap->checkIntersection(from, segment, hit);
}

void cGameWorldHmap::getGroundGridCenterPos(int col, int row, Tovk::vec3& pos) const
{
    const cHeightmap* heightmap = getHeightmap();
    // Without a terrain the output is left untouched, so callers should set it beforehand.
    if (!heightmap)
        return;
    heightmap->getGridCenterPos(col, row, pos);
    // Replaces the height with the walk map's where that is higher, so a cell centre under a
    // bridge is placed on the bridge.
    pos.y = getGroundHeight(pos.x, pos.z);
}

void cGameWorldHmap::getGroundGridPos(const Tovk::vec3& pos, int& col, int& row) const
{
    // Column and row keep the caller's values when there is no terrain.
    if (const cHeightmap* heightmap = getHeightmap())
        heightmap->getGridCoords(pos.x, pos.z, col, row);
}

// ---- grids ---------------------------------------------------------------------------------------

void cGameWorldHmap::initWalkableMap(cLevel* level)
{
    const cLevelComponent_Heightmap* terrain = terrainOf(level);
    const cHeightmap* heightmap = terrain ? terrain->getHeightmap() : nullptr;
    if (!heightmap)
        return;
    // A row of n height samples spans n - 1 cells: 129 samples at a cell size of 2 cover 256
    // units, which makes 64 zombie columns and 16 obstacle columns.
    const float width = heightmap->getCellSize() * float(heightmap->getWidth() - 1);
    const float depth = heightmap->getCellSize() * float(heightmap->getLength() - 1);

    delete[] mZombieGrid;
    // The grid is centred on the world origin, so its first cell starts at minus half the extent.
    mZombieOriginX = -width / 2.0f;
    mZombieOriginZ = -depth / 2.0f;
    // Rounded up so that a partial cell at the far edge still gets a column.
    mZombieColumns = int(std::ceil(width / kZombieCellSize));
    mZombieRows = int(std::ceil(depth / kZombieCellSize));
    // The trailing parentheses set each chain head to null, which is how an empty cell is
    // recognised.
    mZombieGrid = new sZombieCell*[size_t(mZombieColumns) * size_t(mZombieRows)]();
    // These indices belong to the old grid. Kept, they would make clearGrids write past the end of
    // a smaller new one.
    mZombieCellsUsed.clear();

    delete[] mObstacleGrid;
    mObstacleOriginX = -width / 2.0f;
    mObstacleOriginZ = -depth / 2.0f;
    mObstacleColumns = int(std::ceil(width / kObstacleCellSize));
    mObstacleRows = int(std::ceil(depth / kObstacleCellSize));
    mObstacleGrid = new sNonWalkableCell*[size_t(mObstacleColumns) * size_t(mObstacleRows)]();
    mObstacleCellsUsed.clear();
}

// Needs a count of at least 1, which callers check first. For a value of 10, an origin of -128 and
// a cell size of 4, 138 / 4 = 34.5 gives cell 34.
int cGameWorldHmap::gridCell(float value, float origin, float cellSize, int count)
{
    // Clamped before the conversion, so that points far outside (or not a number) land on a border.
    float cell = std::floor((value - origin) / cellSize);
    // Written as a negated comparison because a NaN fails every comparison; a plain "cell < 0"
    // would let it through to the integer conversion, which is undefined for NaN.
    if (!(cell >= 0.0f))
        cell = 0.0f;
    // The float minimum keeps huge values within int range before the conversion. The integer
    // minimum then covers counts so large that count - 1 rounds up as a float.
    return std::min(int(std::min(cell, float(count - 1))), count - 1);
}

void cGameWorldHmap::clearGrids()
{
    mDestroyables.clear();
    mSide1Destroyables.clear();
    mOtherDestroyables.clear();
    mLargeNonWalkableAreas.clear();
    mZombieResult.clear();
    mAreaResult.clear();
    // Only the cells that got a chain: the terrain's grid is far larger than the ground its actors hold.
    for (size_t cell : mZombieCellsUsed)
        mZombieGrid[cell] = nullptr;
    mZombieCellsUsed.clear();
    for (size_t cell : mObstacleCellsUsed)
        mObstacleGrid[cell] = nullptr;
    mObstacleCellsUsed.clear();
    // Resetting the counters hands all buckets back to the pools without freeing them. That is
    // allowed only once the chain heads are null, or old chains would share buckets with new ones.
    mZombieBucketsUsed = 0;
    mObstacleBucketsUsed = 0;
}

cGameWorldHmap::sZombieCell* cGameWorldHmap::takeZombieBucket()
{
    if (mZombieBucketsUsed == mZombieBucketPool.size())
        mZombieBucketPool.push_back(new sZombieCell);
    sZombieCell* bucket = mZombieBucketPool[mZombieBucketsUsed++];
    // A reused bucket still holds its last count and link. Entries at or beyond mCount are stale
    // and must not be read.
    bucket->mCount = 0;
    bucket->mNext = nullptr;
    return bucket;
}

cGameWorldHmap::sNonWalkableCell* cGameWorldHmap::takeObstacleBucket()
{
    if (mObstacleBucketsUsed == mObstacleBucketPool.size())
        mObstacleBucketPool.push_back(new sNonWalkableCell);
    sNonWalkableCell* bucket = mObstacleBucketPool[mObstacleBucketsUsed++];
    bucket->mCount = 0;
    bucket->mNext = nullptr;
    return bucket;
}

void cGameWorldHmap::addZombieToGrid(Tovk::cActor* zombie, const Tovk::vec3& position)
{
    if (!mZombieGrid || mZombieColumns < 1 || mZombieRows < 1)
        return;
    const int col = gridCell(position.x, mZombieOriginX, kZombieCellSize, mZombieColumns);
    const int row = gridCell(position.z, mZombieOriginZ, kZombieCellSize, mZombieRows);
    const size_t cell = size_t(row) * size_t(mZombieColumns) + size_t(col);
    sZombieCell*& head = mZombieGrid[cell];
    // Recorded only when the cell gets its first bucket, so each used cell is listed once.
    if (!head)
        mZombieCellsUsed.push_back(cell);
    // New buckets go in front, so only the head can have room and adding never walks the chain.
    // The ninth zombie of a cell starts a second bucket, which a search then visits before the
    // first.
    if (!head || head->mCount == kCellCapacity)
    {
        sZombieCell* bucket = takeZombieBucket();
        bucket->mNext = head;
        head = bucket;
    }
    head->mActors[head->mCount++] = zombie;
}

// A half turn leaves xz and zx at 0, and a quarter turn leaves xx and zz at 0, so the box on the
// ground still fits and the result is false. At 45 degrees all four are about 0.7 in size and the
// result is true, as it is for any tilt that gives the x or z axis a vertical part.
bool cGameWorldHmap::isOrientedTransform(const Tovk::matrix4& world)
{
    const float xx = world(0, 0), xy = world(1, 0), xz = world(2, 0);
    const float zx = world(0, 2), zy = world(1, 2), zz = world(2, 2);
    auto zero = [](float v) { return std::fabs(v) < kAxisEpsilon; };
    const bool upright = zero(xy) && zero(zy);
    const bool quarterTurn = zero(xx) && zero(zz);
    const bool axisAligned = zero(xz) && zero(zx);
    return !(upright && (quarterTurn || axisAligned));
}

void cGameWorldHmap::addNonWalkableArea(cActorDestroyable* actor, const Tovk::vec3& boxMin,
                                        const Tovk::vec3& boxMax, const Tovk::matrix4& world)
{
    sNonWalkableArea area;
    area.mActor = actor;
    area.mMinX = boxMin.x;
    area.mMaxX = boxMax.x;
    area.mMinZ = boxMin.z;
    area.mMaxZ = boxMax.z;
    // Taken from the original box, so widening is even on both sides: a wall from 4.9 to 5.1
    // becomes 4.5 to 5.5.
    const float centreX = (boxMin.x + boxMax.x) / 2.0f;
    const float centreZ = (boxMin.z + boxMax.z) / 2.0f;
    if (area.mMaxX - area.mMinX < kMinAreaExtent)
    {
        area.mMinX = centreX - kMinAreaExtent / 2.0f;
        area.mMaxX = centreX + kMinAreaExtent / 2.0f;
    }
    if (area.mMaxZ - area.mMinZ < kMinAreaExtent)
    {
        area.mMinZ = centreZ - kMinAreaExtent / 2.0f;
        area.mMaxZ = centreZ + kMinAreaExtent / 2.0f;
    }
    area.mOriented = isOrientedTransform(world);

    // An area of at most 16 units reaches no more than 8 from its centre, so a 3 x 3 search from
    // any point inside it finds the cell it is filed under. A longer one could be missed, so
    // callers must go through the large list themselves.
    if (area.mMaxX - area.mMinX > kObstacleCellSize || area.mMaxZ - area.mMinZ > kObstacleCellSize)
    {
        mLargeNonWalkableAreas.push_back(area);
        return;
    }
    if (!mObstacleGrid || mObstacleColumns < 1 || mObstacleRows < 1)
        return;
    const int col = gridCell(centreX, mObstacleOriginX, kObstacleCellSize, mObstacleColumns);
    const int row = gridCell(centreZ, mObstacleOriginZ, kObstacleCellSize, mObstacleRows);
    const size_t cell = size_t(row) * size_t(mObstacleColumns) + size_t(col);
    sNonWalkableCell*& head = mObstacleGrid[cell];
    if (!head)
        mObstacleCellsUsed.push_back(cell);
    if (!head || head->mCount == kCellCapacity)
    {
        sNonWalkableCell* bucket = takeObstacleBucket();
        bucket->mNext = head;
        head = bucket;
    }
    head->mAreas[head->mCount++] = area;
}

const std::vector<cActorDestroyable*>& cGameWorldHmap::destroyableCasts()
{
    // The casts are reused while both the change counter and the list size match. They run
    // parallel to the actor list, and collectDestroyables indexes both with the same i.
    if (mDestroyableCastsChanges == mActorListChanges && mDestroyableCasts.size() == getActors().size())
        return mDestroyableCasts;
    mDestroyableCastsChanges = mActorListChanges;
    mDestroyableCasts.clear();
    // The actor list holds every kind of actor: only a checked cast may read a destroyable's fields.
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : getActors())
        mDestroyableCasts.push_back(Tovk::dyn_cast<cActorDestroyable>(actor.get()));
    return mDestroyableCasts;
}

void cGameWorldHmap::collectDestroyables()
{
    // Must come before any filing, since it also returns the buckets that the filing below takes
    // again.
    clearGrids();
    const std::vector<Tovk::shared_ptr<Tovk::cActor>>& actors = getActors();
    const std::vector<cActorDestroyable*>& casts = destroyableCasts();
    sDestroyableFacts facts;
    for (size_t i = 0; i < actors.size(); ++i)
    {
        Tovk::cActor* actor = actors[i].get();
        // Reset for each actor, because getDestroyableFacts may return before filling the box and
        // matrix, and the previous actor's values would remain.
        facts = sDestroyableFacts();
        if (!actor || !getDestroyableFacts(actor, casts[i], facts))
            continue;
        mDestroyables.push_back(facts.mDestroyable);
        (facts.mSide == 1 ? mSide1Destroyables : mOtherDestroyables).push_back(facts.mDestroyable);
        // This applies to zombies as well: one whose non-walkable property is off is in the lists
        // but not in the zombie grid.
        if (!facts.mNonWalkable)
            continue;
        if (facts.mSideCode == kSideCodeZombie)
            addZombieToGrid(actor, facts.mPosition);
        else if (facts.mHasRenderNode)
            addNonWalkableArea(facts.mDestroyable, facts.mBoxMin, facts.mBoxMax, facts.mWorld);
    }
}

// Derived worlds can override this to supply the facts differently. This version works from the
// cast alone and ignores the actor itself.
bool cGameWorldHmap::getDestroyableFacts(Tovk::cActor*, cActorDestroyable* destroyable,
                                         sDestroyableFacts& facts)
{
    if (!destroyable)
        return false;
    facts.mDestroyable = destroyable;
    facts.mSideCode = destroyable->getSideCode();
    facts.mSide = destroyable->getSide();
    facts.mNonWalkable = destroyable->getNonWalkableArea();
    facts.mPosition = destroyable->getPosition();
    // The node, its box and matrix serve an obstacle only. Reading the box brings every moved node's
    // transforms up to date, which for the crowd of walkers moving each frame is the scene graph's
    // work done twice; and a walker's node is one more miss in the cache for each of them.
    if (!facts.mNonWalkable || facts.mSideCode == kSideCodeZombie)
        return true;
    facts.mHasRenderNode = destroyable->hasModelNode();
    if (facts.mHasRenderNode)
    {
        Tovk::cRenderNodeModel* node = destroyable->getNode();
        node->getWorldAABB(&facts.mBoxMin.x, &facts.mBoxMin.y, &facts.mBoxMin.z, &facts.mBoxMax.x,
                           &facts.mBoxMax.y, &facts.mBoxMax.z);
        // The matrix is fetched after the box, whose reading has brought the node's transforms up
        // to date. If none is given, facts.mWorld keeps its default value.
        const float* absolute = nullptr;
        node->getTransformMatrices(nullptr, &absolute);
        if (absolute)
            facts.mWorld = Tovk::matrix4(absolute);
    }
    return true;
}

const std::vector<Tovk::cActor*>& cGameWorldHmap::getZombies(float x, float z)
{
    // Clearing keeps the vector's capacity, so repeated queries seldom allocate. Code that needs
    // two results at once must copy the first or use forEachZombieNear.
    mZombieResult.clear();
    forEachZombieNear(x, z, [this](Tovk::cActor* zombie) { mZombieResult.push_back(zombie); });
    return mZombieResult;
}

const std::vector<sNonWalkableArea>& cGameWorldHmap::getNonWalkableAreas(float x, float z)
{
    // The areas are copied into the result, but each still points to its actor, so a copy kept
    // past a purge may refer to one that is gone.
    mAreaResult.clear();
    forEachNonWalkableAreaNear(x, z, [this](const sNonWalkableArea& area) { mAreaResult.push_back(area); });
    return mAreaResult;
}
