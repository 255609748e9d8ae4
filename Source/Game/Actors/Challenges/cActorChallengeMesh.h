#pragma once

#include "Core/world/cActorMesh.h"

/// A mesh that belongs to one challenge, found by the game modes through PortalID: the survival area,
/// the pusher's target circle, the ring of the jump. Its model is stretched per axis by ScaleMod on top
/// of the actor's own scale. Main thread only.
class cActorChallengeMesh : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorChallengeMesh, Tovk::cActorMesh)
public:
    static void registerClass();

    void create(Tovk::cGameWorld* world) override;
    /// Position, orientation and the scale times ScaleMod.
    void setRenderNodeTransform() override;

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    Tovk::vec3 getScaleMod() const { return mScaleMod; }
    /// Re-applies the node's transform at once.
    void setScaleMod(const Tovk::vec3& scale);

private:
    Tovk::vec3 mScaleMod{1.0f, 1.0f, 1.0f};
    int mPortalID = -1;
};
