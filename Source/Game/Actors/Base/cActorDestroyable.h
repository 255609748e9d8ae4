#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorCubicMesh.h"
#include "Game/Actors/Base/cAnimationQueue.h"
#include "Game/World/cComponentVirtualization.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Tovk
{
class cWidget;
}
class cMeshParticleSystem;

/// The side code: the role an actor plays, set by each class's constructor and never reflected. Not
/// the Side property, which is a team number.
namespace eSideCode
{
enum Enum
{
    Default = 0,
    AiVehicle = 1,
    Mine = 5,
    EnemySoldier = 7,
    PlayerVehicle = 9,
    Container = 10,
    ExplodingObject = 11,
    Building = 12,
    Zombie = 13,
    NoiseMaker = 15,
    Human = 16, ///< The commando and NPCs.
    Collider = 17,
    Tree = 18,
    PlayerOnFoot = 19,
};
} // namespace eSideCode

/// The last lethal blast that reached an actor, kept for the flight of its remains.
struct sExplosionRecord
{
    Tovk::vec3 mCentre;
    float mDistance = 0.0f;
    float mForce = 0.0f;
    float mRadius = 0.0f;
    bool mFlag = false;
};

/// The base of everything that can be damaged, targeted or killed: health and armour, the side code
/// and team, damage and a single death, the health bar, debris, an animation queue, carrying and
/// throwing, virtualization of far still actors, and the level events "Hit" and "Destroyed".
///
/// A destroyable dies once, in its own update, when its health is exactly 0: it sets the health to
/// -1000, tells the gameplay world, which releases it, and raises "Destroyed".
///
/// Main thread only, with one exception: the world's contact pass may call handleHit on the physics
/// worker. handleHit therefore only records that a hard contact happened (an atomic flag); update,
/// on the main thread, raises "Hit". Subclasses keep to the same rule: a handleHit records, and the
/// sounds, widgets, damage and counts that follow from it are applied in update.
class cActorDestroyable : public cActorCubicMesh
{
    TOVK_OBJECT(cActorDestroyable, cActorCubicMesh)
public:
    static void registerClass();

    static constexpr int kDefaultHealth = 100000000;
    static constexpr int kDeathHandled = -1000;         ///< Health once the death has been handled.
    static constexpr float kHardContactForce = 8500.0f; ///< A contact above it raises "Hit".
    static constexpr float kBonusFactor = 1.2f;
    static constexpr float kBarShowSeconds = 1.5f; ///< The bar stays this long after a hit.
    static constexpr float kBarFadeSeconds = 0.5f;
    static constexpr short kGroup = 16;
    static constexpr short kMask = 223;
    static constexpr short kBulletStopperGroup = 4112;
    static constexpr short kBulletStopperMask = 2271;
    static constexpr float kDebrisFadeSeconds = 2.0f;
    static constexpr float kScriptBlastRadius = 10.0f;
    static constexpr float kScriptBlastForce = 300.0f;
    static constexpr int kScriptBlastDamage = 300;

    cActorDestroyable();
    ~cActorDestroyable() override;

    void update(float dt) override;
    /// May run on the physics worker: records a hard contact with another actor for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// The virtualization component for its class; null for every other class.
    Tovk::cObject* getComponent_(Tovk::cClassInfo* classInfo) override;
    using Tovk::cActorMesh::getComponent_;

    /// Returns the damage dealt: at least 1 to a living actor, 0 to one whose health is below 1.
    virtual int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus);
    virtual float getVirtualRadiusExtra() { return 0.0f; }
    /// Makes the body again after removePhysics; nothing while there is one or outside a world.
    virtual void recreatePhysics();
    virtual void getVelocityVector(Tovk::vec3& velocity) { velocity = Tovk::vec3(0.0f, 0.0f, 0.0f); }
    /// A blast reached the actor; nothing here.
    virtual void inExplosionArea(Tovk::vec3 /*centre*/, float /*radius*/, float /*distance*/, float /*force*/,
                                 int /*damage*/, bool /*flag*/)
    {
    }
    /// Each frame while the actor is on the world's health-bar list.
    virtual void updateHpSlider(float dt);
    /// Shows the bar at full opacity and fades it out after the delay.
    virtual void showHpSlider(float delay);
    virtual void hideHpSlider();
    virtual bool needsTuneForDifficulty() { return true; }
    /// The death; subclasses override it and call this.
    virtual void imDestroyed();
    /// The death of an actor that is virtual.
    virtual void imDestroyedVirtual() {}
    virtual void setCollisionFiltering();
    virtual void checkVirtuality();
    /// Resolves references to other actors; runs every update until actorRefsChecked is set.
    virtual void checkActorRefs() {}
    virtual void createHpSlider() {}

    /// Deletes the body; recreatePhysics makes it again.
    void removePhysics();
    void createMeshParticles();
    void destroyMeshParticles();
    /// Empties the actor's collision cells.
    void cleanCollisionCells();

    /// The level action "remove": the death follows at the next update.
    void remove(int parameterType, const void* parameter);

    int getHealth() const { return mHealth; }
    /// Also the maximum, so that the bar starts full.
    void setHealth(int health)
    {
        mHealth = health;
        mMaxHealth = health;
    }
    int getSide() const { return mSide; }
    void setSide(int side) { mSide = side; }
    bool getTargetable() const { return mTargetable; }
    void setTargetable(bool on) { mTargetable = on; }
    bool getNonWalkableArea() const { return mNonWalkableArea; }
    void setNonWalkableArea(bool on) { mNonWalkableArea = on; }
    bool getCanBeCarried() const { return mCanBeCarried; }
    void setCanBeCarried(bool on) { mCanBeCarried = on; }
    bool getExplodeOnScriptRemove() const { return mExplodeOnScriptRemove; }
    void setExplodeOnScriptRemove(bool on) { mExplodeOnScriptRemove = on; }
    std::string getAnimFile() const { return mAnimFile; }
    void setAnimFile(const char* file)
    {
        mAnimFile = file ? file : "";
        mAnimFileChanged = true;
    }
    int getSpawnChance() const { return mSpawnChance; }
    void setSpawnChance(int percent) { mSpawnChance = percent; }
    float getHpBarYOffset() const { return mHpBarYOffset; }
    void setHpBarYOffset(float offset) { mHpBarYOffset = offset; }
    bool getBulletStopper() const { return mBulletStopper; }
    void setBulletStopper(bool on) { mBulletStopper = on; }
    bool getVirtualizationEnabled() const { return mVirtualizationEnabled; }
    void setVirtualizationEnabled(bool on) { mVirtualizationEnabled = on; }

    int getMaxHealth() const { return mMaxHealth; }
    /// The current health alone; the maximum stays (a heal, or hit points carried over).
    void setCurrentHealth(int health) { mHealth = health; }
    /// health / maxHealth as a float; 0 for a maximum of 0 or less.
    float getHealthFraction() const;
    int getArmour() const { return mArmour; }
    void setArmour(int armour) { mArmour = armour; }
    int getSideCode() const { return mSideCode; }
    Tovk::vec3 getBoxSize() const { return mBoxSize; }
    Tovk::vec3 getBoxCenter() const { return mBoxCenter; }
    float getRadius() const { return mRadius; }
    float getVirtualRadius() const { return mVirtualization.getRadius(); }
    cComponentVirtualization& getVirtualization() { return mVirtualization; }
    bool isThrown() const { return mThrown; }
    void setThrown(bool on) { mThrown = on; }
    bool isCarried() const { return mCarried; }
    void setCarried(bool on) { mCarried = on; }
    int getImpactDamage() const { return mImpactDamage; }
    void setImpactDamage(int damage) { mImpactDamage = damage; }
    bool isHitPending() const { return mHitPending.load(std::memory_order_relaxed); }
    cAnimationQueue& getAnimQueue() { return mAnimQueue; }
    sExplosionRecord* getExplosionRecord() const { return mExplosionRecord.get(); }
    Tovk::cWidget* getHpSlider() const { return mHpSlider; }
    cMeshParticleSystem* getMeshParticles() const { return mMeshParticles; }
    Tovk::cActorEvent& getHitEvent() { return mHitEvent; }
    Tovk::cActorEvent& getDestroyedEvent() { return mDestroyedEvent; }

protected:
    cComponentVirtualization
        mVirtualization; ///< Its radius: radius plus getVirtualRadiusExtra, set at create.
    bool mVirtualizationEnabled = true;
    int mHealth = kDefaultHealth;
    int mMaxHealth = kDefaultHealth;
    int mArmour = 0; ///< Taken from every hit.
    int mSideCode = eSideCode::Default;
    int mSide = 0; ///< Team: actors of the same Side are friends.
    bool mTargetable = false;
    cMeshParticleSystem* mMeshParticles = nullptr; ///< Owned debris.
    bool mNonWalkableArea = false;
    bool mAnimFileChanged = true; ///< mAnimFile is loaded at the next create.
    bool mActorRefsChecked = false;
    std::string mAnimFile;
    cAnimationQueue mAnimQueue;
    std::unique_ptr<sExplosionRecord> mExplosionRecord;
    bool mCanBeCarried = false;
    Tovk::vec3 mBoxSize{1.0f, 1.0f, 1.0f}; ///< Scaled local box, set at create.
    Tovk::vec3 mBoxCenter{0.0f, 0.0f, 0.0f};
    float mRadius = 1.0f;                 ///< Around the origin, set at create.
    int mSpawnChance = 100;               ///< Percent.
    std::atomic<bool> mHitPending{false}; ///< Written by handleHit, possibly on the physics worker.
    Tovk::cActorEvent mHitEvent;
    Tovk::cActorEvent mDestroyedEvent;
    Tovk::cWidget* mHpSlider = nullptr; ///< A slider held by its parent widget; made by createHpSlider.
    bool mDamagedSinceBarUpdate = false;
    float mHpBarYOffset = 0.0f; ///< Extra height of the bar above the model.
    bool mThrown = false;       ///< Flying after a throw until its speed drops below 1.
    bool mCarried = false;      ///< Held by a throwing zombie; never virtual meanwhile.
    int mImpactDamage = 1;      ///< Dealt to the vehicle a thrown actor hits.
    bool mExplodeOnScriptRemove = false;
    bool mBulletStopper = false;
    std::vector<int> mCollisionCells; ///< Nothing fills it yet; cleanCollisionCells empties it.
};
