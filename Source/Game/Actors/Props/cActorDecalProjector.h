#pragma once

#include "Core/world/cActorMesh.h"

#include <string>

/// A ground decal of the lightmapper held under the actor; its marker model is never drawn in play.
class cActorDecalProjector : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorDecalProjector, Tovk::cActorMesh)
public:
    static void registerClass();

    static constexpr const char* kMarkerModel = "editor/models/group.r3d";
    static constexpr unsigned kWhite = 0xffffffffu;

    cActorDecalProjector();
    ~cActorDecalProjector() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    /// Places the marker and the decal at the actor's own height; the next update puts it on the ground.
    void setRenderNodeTransform() override;

    std::string getDecalTemplate() const { return mDecalTemplate; }
    void setDecalTemplate(const char* name) { mDecalTemplate = name ? name : ""; }
    int getDecalId() const { return mDecalId; }

protected:
    std::string mDecalTemplate;
    int mDecalId = -1; ///< -1 when the lightmapper gave none.
};
