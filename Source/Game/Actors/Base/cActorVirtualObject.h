#pragma once

#include "Core/world/cActor.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
}

/// A point in the level that carries logic and has no body or model in play (timers, transmitters,
/// missions, portals and the like derive from it). A world that shows editor models draws a marker.
class cActorVirtualObject : public Tovk::cActor
{
    TOVK_OBJECT(cActorVirtualObject, Tovk::cActor)
public:
    static void registerClass();

    ~cActorVirtualObject() override;

    void setPosition(const Tovk::vec3& position) override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;

    std::string getRenderFileName() const { return mRenderFileName; }
    void setRenderFileName(const char* name) { mRenderFileName = name ? name : ""; }
    Tovk::cRenderNodeModel* getMarkerNode() const { return mMarkerNode; }

protected:
    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned; only where editor models are shown.
    std::string mRenderFileName;                   ///< Model of the editor marker.
};
