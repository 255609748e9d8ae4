#pragma once

#include "Game/Actors/Base/cActorVirtualObject.h"

/// What a special point marks for its challenge.
namespace eSpecialPointType
{
enum Enum
{
    CarPos = 0,
    TurretPos = 1,
    CameraPos = 2,
};
} // namespace eSpecialPointType

/// A typed point of a challenge, found by the game modes through PortalID and Type.
class cActorSpecialPoint : public cActorVirtualObject
{
    TOVK_OBJECT(cActorSpecialPoint, cActorVirtualObject)
public:
    static void registerClass();

    cActorSpecialPoint();

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;

    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }

protected:
    int mType = eSpecialPointType::CarPos;
    int mPortalID = -1;
};
