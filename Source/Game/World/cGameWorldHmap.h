#pragma once

#include "Core/math/matrix4.h"
#include "Core/math/vec3.h"
#include "Core/world/cGameWorld.h"
#include "Game/Terrain/sSunShadowSample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class cLevel;
class cHeightmap;
class cActorDestroyable;
class cActorVehicle;

/// A non-walkable obstacle as its box on the ground plane.
struct sNonWalkableArea
{
    cActorDestroyable* mActor = nullptr;
    float mMinX = 0.0f;
    float mMaxX = 0.0f;
    float mMinZ = 0.0f;
    float mMaxZ = 0.0f;
    /// The model is tilted, or turned about the vertical by an angle that is not a multiple of 90
    /// degrees, so the box alone does not bound it: callers need an oriented-box test.
    bool mOriented = false;
};

/// A walkable rectangle above the terrain (a bridge, a ramp, a roof), spanned by two edges from a
/// corner. Each edge is kept as a plane across the ground: s = a1 x + b1 z + c1 and t = a2 x + b2 z + c2
/// run from 0 to 1 inside the rectangle.
struct sWalkMapRect
{
    float mA1 = 0.0f;
    float mB1 = 0.0f;
    float mC1 = 0.0f;
    float mA2 = 0.0f;
    float mB2 = 0.0f;
    float mC2 = 0.0f;
    float mY0 = 0.0f;  ///< Height at the corner.
    float mDy1 = 0.0f; ///< Height change along the first edge.
    float mDy2 = 0.0f; ///< Height change along the second edge.
    int mId = 0;
};

/// The world of every scene that stands on a heightmap level. It owns the level and adds ground
/// queries that combine the terrain with walkable rectangles, the sun shadow lookup, a terrain ray test
/// and two grids that the actors' movement code searches around a point: zombies by 4-unit cell and
/// non-walkable obstacles by 16-unit cell, rebuilt after every purge of released actors.
///
/// Main thread only: the rebuild runs in the world's scheduled purge, the readers in its update.
class cGameWorldHmap : public Tovk::cGameWorld
{
public:
    static constexpr float kZombieCellSize = 4.0f;        ///< World units.
    static constexpr float kObstacleCellSize = 16.0f;     ///< World units; larger areas go to the large list.
    static constexpr int kCellCapacity = 8;               ///< Entries of one bucket of a chain.
    static constexpr int kSideCodeZombie = 13;            ///< The destroyable side code of a zombie.
    static constexpr float kNoWalkMapHeight = -100.0f;    ///< getWalkMapHeight where no rectangle lies.
    static constexpr float kWalkMapBelowTolerance = 0.5f; ///< How far a point may sink below a rectangle.
    static constexpr float kMinAreaExtent = 1.0f;         ///< An obstacle is at least this wide on x and z.

    /// A bucket of the zombie grid: up to eight zombies and the next bucket of the same cell.
    struct sZombieCell
    {
        Tovk::cActor* mActors[kCellCapacity] = {};
        int mCount = 0;
        sZombieCell* mNext = nullptr;
    };

    /// A bucket of the obstacle grid: up to eight areas and the next bucket of the same cell.
    struct sNonWalkableCell
    {
        sNonWalkableArea mAreas[kCellCapacity] = {};
        int mCount = 0;
        sNonWalkableCell* mNext = nullptr;
    };

    cGameWorldHmap();
    ~cGameWorldHmap() override;

    /// Released actors go, then the lists and grids are rebuilt from the actors that stay.
    void purgeActors() override;

    /// The vehicle that the player drives; none here.
    virtual cActorVehicle* getPlayerVehicle() { return nullptr; }
    /// Builds the loaded level into the world; the derived worlds decide what that takes.
    virtual void createLevel() {}

    cLevel* getLevel() const { return mLevel; }

    /// The higher of the terrain and the walk map; 0 without a level or a terrain.
    float getGroundHeight(float x, float z) const;
    /// The ground under a point at height y: a walk-map rectangle above the terrain when the point is
    /// no more than 0.5 below it, otherwise the terrain; 0 without a level or a terrain.
    float getGroundHeight(float x, float y, float z) const;
    /// The first rectangle that holds (x, z) in list order; -100 where none does.
    float getWalkMapHeight(float x, float z) const;
    /// Returns the new rectangle's id, one more than the largest in the list.
    int addWalkMapRect(const Tovk::vec3& corner, const Tovk::vec3& edge1, const Tovk::vec3& edge2);
    void removeWalkMapRect(int id);
    const std::vector<sWalkMapRect>& getWalkMapRects() const { return mWalkMapRects; }

    /// 1.0 without a level or a terrain.
    float getSunShadowFactor(float x, float z) const;
    /// The same factor, taken from `sample` when it was sampled at exactly (x, z) of the present sun
    /// maps, and sampled afresh into it otherwise.
    float getSunShadowFactor(float x, float z, sSunShadowSample& sample) const;
    /// The segment from `from` to `from + segment` against the terrain; false without one.
    bool checkTerrainIntersection(const Tovk::vec3& from, const Tovk::vec3& segment, Tovk::vec3& hit) const;
    void getGroundGridCenterPos(int col, int row, Tovk::vec3& pos) const;
    void getGroundGridPos(const Tovk::vec3& pos, int& col, int& row) const;

    /// Sizes both grids to the level's terrain; nothing without a terrain.
    void initWalkableMap(cLevel* level);
    /// Rebuilds the destroyable lists and both grids from the world's actors.
    void collectDestroyables();

    /// The zombies of the 3 x 3 cells around the cell of (x, z). The list is reused by the next call.
    const std::vector<Tovk::cActor*>& getZombies(float x, float z);
    /// The obstacle areas of the 3 x 3 cells around the cell of (x, z); large areas are not among them.
    const std::vector<sNonWalkableArea>& getNonWalkableAreas(float x, float z);
    /// Calls `visit` for each zombie that getZombies would list, in the same order, without a list:
    /// the grid only changes at a purge, so a visitor may move zombies and query the grid again.
    template <class Visit> void forEachZombieNear(float x, float z, Visit&& visit) const;
    /// The same for the areas of getNonWalkableAreas.
    template <class Visit> void forEachNonWalkableAreaNear(float x, float z, Visit&& visit) const;

    /// Puts a zombie into the zombie grid at the cell of `position`.
    void addZombieToGrid(Tovk::cActor* zombie, const Tovk::vec3& position);
    /// Files an obstacle from its world box (min and max corners) and its model's world matrix:
    /// into the obstacle grid at the cell of the box centre, or to the large areas when it is longer
    /// than a cell.
    void addNonWalkableArea(cActorDestroyable* actor, const Tovk::vec3& boxMin, const Tovk::vec3& boxMax,
                            const Tovk::matrix4& world);
    /// Whether a model with this world matrix needs an oriented-box test (see sNonWalkableArea).
    static bool isOrientedTransform(const Tovk::matrix4& world);

    int getZombieGridColumns() const { return mZombieColumns; }
    int getZombieGridRows() const { return mZombieRows; }
    int getObstacleGridColumns() const { return mObstacleColumns; }
    int getObstacleGridRows() const { return mObstacleRows; }

    std::vector<cActorDestroyable*> mDestroyables;        ///< Every destroyable of the world.
    std::vector<cActorDestroyable*> mSide1Destroyables;   ///< Those whose Side property is 1.
    std::vector<cActorDestroyable*> mOtherDestroyables;   ///< All others.
    std::vector<sNonWalkableArea> mLargeNonWalkableAreas; ///< Longer than an obstacle cell on x or z.

protected:
    /// What the rebuild reads of a destroyable actor.
    struct sDestroyableFacts
    {
        cActorDestroyable* mDestroyable = nullptr;
        int mSideCode = 0;           ///< 13 a zombie.
        int mSide = 0;               ///< The Side property.
        bool mNonWalkable = false;   ///< The NonWalkableArea property.
        bool mHasRenderNode = false; ///< Read for a non-walkable non-zombie only, as the box.
        Tovk::vec3 mPosition;
        Tovk::vec3 mBoxMin; ///< World box of the model; read for a non-walkable non-zombie only.
        Tovk::vec3 mBoxMax;
        Tovk::matrix4 mWorld; ///< World matrix of the model; as the box.
    };

    /// Fills `facts` and returns true when the actor is a destroyable. `destroyable` is the actor seen
    /// as one, or null when it is none.
    virtual bool getDestroyableFacts(Tovk::cActor* actor, cActorDestroyable* destroyable,
                                     sDestroyableFacts& facts);

    cLevel* mLevel = nullptr; ///< Owned; made by the derived world.

private:
    cHeightmap* getHeightmap() const;
    /// The height of the first rectangle that holds (x, z); false when none does.
    bool findWalkMapHeight(float x, float z, float& height) const;
    void clearGrids();
    sZombieCell* takeZombieBucket();
    sNonWalkableCell* takeObstacleBucket();
    static int gridCell(float value, float origin, float cellSize, int count);
    /// Each actor of the list seen as a destroyable, or null, in list order; cast again only after the
    /// list changed.
    const std::vector<cActorDestroyable*>& destroyableCasts();

    // The rebuild runs every frame over every actor, and many are trees, markers and props that it would
    // otherwise read each time only to learn that they are no destroyables.
    std::vector<cActorDestroyable*> mDestroyableCasts;
    std::uint64_t mDestroyableCastsChanges = ~std::uint64_t(0); ///< mActorListChanges when cast.

    std::vector<Tovk::cActor*> mZombieResult;
    std::vector<sNonWalkableArea> mAreaResult;

    float mZombieOriginX = 0.0f;
    float mZombieOriginZ = 0.0f;
    int mZombieColumns = 0;
    int mZombieRows = 0;
    sZombieCell** mZombieGrid = nullptr;         ///< Columns x rows chain heads.
    std::vector<sZombieCell*> mZombieBucketPool; ///< Every bucket ever made; reused by each rebuild.
    size_t mZombieBucketsUsed = 0;
    std::vector<size_t> mZombieCellsUsed; ///< Grid indices whose chain head is set.

    float mObstacleOriginX = 0.0f;
    float mObstacleOriginZ = 0.0f;
    int mObstacleColumns = 0;
    int mObstacleRows = 0;
    sNonWalkableCell** mObstacleGrid = nullptr;
    std::vector<sNonWalkableCell*> mObstacleBucketPool;
    size_t mObstacleBucketsUsed = 0;
    std::vector<size_t> mObstacleCellsUsed;

    std::vector<sWalkMapRect> mWalkMapRects;
};

template <class Visit> void cGameWorldHmap::forEachZombieNear(float x, float z, Visit&& visit) const
{
    if (!mZombieGrid || mZombieColumns < 1 || mZombieRows < 1)
        return;
    const int col = gridCell(x, mZombieOriginX, kZombieCellSize, mZombieColumns);
    const int row = gridCell(z, mZombieOriginZ, kZombieCellSize, mZombieRows);
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, mZombieRows - 1); ++r)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, mZombieColumns - 1); ++c)
            for (const sZombieCell* bucket = mZombieGrid[size_t(r) * size_t(mZombieColumns) + size_t(c)];
                 bucket; bucket = bucket->mNext)
                for (int i = 0; i < bucket->mCount; ++i)
                    visit(bucket->mActors[i]);
}

template <class Visit> void cGameWorldHmap::forEachNonWalkableAreaNear(float x, float z, Visit&& visit) const
{
    if (!mObstacleGrid || mObstacleColumns < 1 || mObstacleRows < 1)
        return;
    const int col = gridCell(x, mObstacleOriginX, kObstacleCellSize, mObstacleColumns);
    const int row = gridCell(z, mObstacleOriginZ, kObstacleCellSize, mObstacleRows);
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, mObstacleRows - 1); ++r)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, mObstacleColumns - 1); ++c)
            for (const sNonWalkableCell* bucket =
                     mObstacleGrid[size_t(r) * size_t(mObstacleColumns) + size_t(c)];
                 bucket; bucket = bucket->mNext)
                for (int i = 0; i < bucket->mCount; ++i)
                    visit(bucket->mAreas[i]);
}
