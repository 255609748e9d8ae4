#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>

/// The sizes of ammunition and health crates.
namespace eCrateType
{
enum Enum
{
    Small = 1,
    Large = 2,
};
} // namespace eCrateType

/// A crate that refills the vehicle's ammunition when driven into below full ammunition.
class cActorAmmoCrate : public cActorDestroyable
{
    TOVK_OBJECT(cActorAmmoCrate, cActorDestroyable)
public:
    static void registerClass();

    cActorAmmoCrate();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    int getAmmoCrateType() const { return mAmmoCrateType; }
    void setAmmoCrateType(int type) { mAmmoCrateType = type; }

protected:
    int mAmmoCrateType = eCrateType::Small;
    std::atomic<bool> mRammed{false}; ///< Set by handleHit, possibly on the physics worker; update breaks it.
};

/// A crate that repairs the vehicle when driven into.
class cActorHpCrate : public cActorDestroyable
{
    TOVK_OBJECT(cActorHpCrate, cActorDestroyable)
public:
    static void registerClass();

    cActorHpCrate();

    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void imDestroyed() override;

    int getHpCrateType() const { return mHpCrateType; }
    void setHpCrateType(int type) { mHpCrateType = type; }

protected:
    int mHpCrateType = eCrateType::Small;
    std::atomic<bool> mRammed{false}; ///< Set by handleHit, possibly on the physics worker; update breaks it.
};
