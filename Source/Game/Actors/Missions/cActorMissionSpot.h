#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActorMesh.h"

namespace Tovk
{
class cButton;
class cRenderNodeModel;
class cWidget;
} // namespace Tovk

/// A place on the open map where the player takes a mission: the level's mesh under a spinning
/// marker and a beam of light. A level link opens a small panel with GET MISSION, which asks the
/// free-roam world for a mission; once one is taken the spot goes dark for the rest of the drive.
class cActorMissionSpot : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorMissionSpot, Tovk::cActorMesh)
public:
    static void registerClass();

    static constexpr const char* kMarkerModel = "models/gameobjects/poi_mission_marker.r3d";
    static constexpr float kMarkerHeight = 20.0f;
    static constexpr float kMarkerScale = 2.0f;
    static constexpr float kSpinRate = 1.5f; ///< rad/s.
    static constexpr float kBeamWidth = 0.15f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr int kPanelZ = 1001;
    static constexpr long long kTagPanel = 888;
    static constexpr long long kTagButton = 1; ///< In the panel root.

    cActorMissionSpot();
    ~cActorMissionSpot() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    // Level actions.
    /// Opens the panel.
    void activate(int parameterType, const void* parameter);
    /// Closes the panel a tenth of a second later.
    void deactivate(int parameterType, const void* parameter);
    void onButtonPressed(Tovk::cButton* button);

    bool isEnabled() const { return mEnabled; }
    Tovk::cWidget* getPanel() const { return mPanel.get(); }
    float getPanelCloseTimer() const { return mPanelCloseTimer; }
    Tovk::cRenderNodeModel* getMarkerNode() const { return mMarkerNode; }
    Tovk::cRenderNodeModel* getBeamNode() const { return mBeamNode; }
    float getMarkerAngle() const { return mMarkerAngle; }

private:
    void removePanel();
    void deleteBeacon();

    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned.
    Tovk::cRenderNodeModel* mBeamNode = nullptr;   ///< Owned.
    Tovk::cRenderResMaterial mBeamMaterial;        ///< The beam's own colour.
    bool mEnabled = true;
    float mMarkerAngle = 0.0f;            ///< rad.
    Tovk::weak_ptr<Tovk::cWidget> mPanel; ///< Held by the HUD.
    float mPanelCloseTimer = 0.0f;        ///< s until the panel goes; 0 while it stays.
};
