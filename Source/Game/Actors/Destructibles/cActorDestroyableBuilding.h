#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <string>
#include <vector>

class cMeshParticleSystem;

/// A building that takes damage and, when its health runs out, swaps its model and body for ruined
/// ones after PartSpawnDelay, throws its loose parts outward and takes back the walk-map rectangles it
/// laid on the height-map world. The player's progress keeps, per map, the buildings that were
/// destroyed (outside levels started from the editor), so that a map loaded again shows them in ruins.
///
/// A part list (PartDescriptor) is JSON: "explosionForce" (the parts' speed) and repeated "part"
/// objects with "render", "physics" and "offset" [x, y, z] from the building. A walk map
/// (WalkMapFilename) is a physics-style XML "Body" of box "Shape"s whose top faces become walkable.
class cActorDestroyableBuilding : public cActorDestroyable
{
    TOVK_OBJECT(cActorDestroyableBuilding, cActorDestroyable)
public:
    static void registerClass();

    static constexpr float kPartLife = 5.0f; ///< s.
    static constexpr const char* kHealthBarImage = "images/health_bar.png";
    static constexpr int kHealthBarZ = 0;

    cActorDestroyableBuilding();
    ~cActorDestroyableBuilding() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    /// The destroyable's damage, then healthChanged.
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    /// The blast's damage at its centre, from no one.
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;
    /// Raises "Destroyed" and starts the delay to the ruin; the building stays in the world.
    void imDestroyed() override;
    void createHpSlider() override;
    /// A building brought down by damage is remembered as destroyed on this map.
    virtual void healthChanged();

    bool getNeedsHpSlider() const { return mNeedsHpSlider; }
    void setNeedsHpSlider(bool on) { mNeedsHpSlider = on; }
    bool getDestroyed() const { return mDestroyed; }
    void setDestroyed(bool on) { mDestroyed = on; }
    std::string getDestroyedRenderModelFilename() const { return mDestroyedRenderModelFilename; }
    void setDestroyedRenderModelFilename(const char* name)
    {
        mDestroyedRenderModelFilename = name ? name : "";
    }
    std::string getDestroyedPhysicsFilename() const { return mDestroyedPhysicsFilename; }
    void setDestroyedPhysicsFilename(const char* name) { mDestroyedPhysicsFilename = name ? name : ""; }
    std::string getWalkMapFilename() const { return mWalkMapFilename; }
    void setWalkMapFilename(const char* name) { mWalkMapFilename = name ? name : ""; }
    std::string getPartDescriptor() const { return mPartDescriptor; }
    void setPartDescriptor(const char* name) { mPartDescriptor = name ? name : ""; }
    float getPartSpawnDelay() const { return mPartSpawnDelay; }
    void setPartSpawnDelay(float seconds) { mPartSpawnDelay = seconds; }

    const std::vector<int>& getWalkRects() const { return mWalkRects; }
    bool isDestroyedAtLoad() const { return mDestroyedAtLoad; }
    bool isDestroyPending() const { return mDestroyPending; }
    int getPartCount() const { return mPartCount; }
    const std::vector<Tovk::vec3>& getPartOffsets() const { return mPartOffsets; }
    float getExplosionForce() const { return mExplosionForce; }
    cMeshParticleSystem* getParts() const { return mParts; }

private:
    void loadParts(const std::string& file);
    void addWalkmap();
    void removeWalkmap();
    void createDestroyedRenderNode();
    void createDestroyedPhysics();
    void spawnParts();

    bool mNeedsHpSlider = false;
    bool mDestroyed = false; ///< Stored for the level; nothing reads it.
    std::string mDestroyedRenderModelFilename;
    std::string mDestroyedPhysicsFilename;
    std::string mWalkMapFilename;
    std::string mPartDescriptor;
    float mPartSpawnDelay = 0.0f; ///< s from the death to the ruin.
    std::vector<int> mWalkRects;  ///< Rectangles it added to the height-map world.
    bool mDestroyedAtLoad = false;
    int mPartCount = 0;
    std::vector<Tovk::vec3> mPartOffsets; ///< From the building's position, in part order.
    float mExplosionForce = 0.0f;
    cMeshParticleSystem* mParts = nullptr; ///< Owned.
    bool mDestroyPending = false;
    float mDestroyTimer = 0.0f;
    bool mCreatedOnce = false; ///< The part list is read at the first create only.
};
