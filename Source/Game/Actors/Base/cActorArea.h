#pragma once

#include "Core/world/cActor.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
}

/// A rectangle on the ground, centred on the actor: ScaleMod.x and ScaleMod.z times the actor's scale
/// wide along x and z, never turned by the orientation. Spawner areas, zombie triggers and time
/// bubbles derive from it. A world that shows editor models draws the box and a marker.
class cActorArea : public Tovk::cActor
{
    TOVK_OBJECT(cActorArea, Tovk::cActor)
public:
    static void registerClass();

    ~cActorArea() override;

    void setPosition(const Tovk::vec3& position) override;
    /// Areas keep the orientation they have: the rectangle is always axis-aligned.
    void setOrientation(const Tovk::quat&) override {}
    void setScale(float scale) override;
    /// The marker only; the area box does not count.
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    virtual void setRenderNodeTransform();

    /// The rectangle's corners, both at the actor's height.
    void getArea(Tovk::vec3& min, Tovk::vec3& max) const;

    Tovk::vec3 getScaleMod() const { return mScaleMod; }
    void setScaleMod(const Tovk::vec3& scale) { mScaleMod = scale; }

protected:
    static constexpr float kMarkerScale = 2.0f;

    Tovk::cRenderNodeModel* mAreaNode = nullptr;   ///< Owned; only where editor models are shown.
    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned; only where editor models are shown.
    Tovk::vec3 mScaleMod{1.0f, 1.0f, 1.0f};        ///< Size factors on x and z; y is not used.
    std::string mAreaModelFile = "editor/models/area_cube.r3d";
    std::string mMarkerModelFile = "editor/models/spawner.r3d";
};
