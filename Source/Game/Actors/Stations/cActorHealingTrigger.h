#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActorRef.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

namespace Tovk
{
class cButton;
class cRenderNodeModel;
class cWidget;
} // namespace Tovk
class cTutorialLayer;

/// The garage station of a free-roam map: a spot on the ground with a spinning repair marker above it.
/// When the player's vehicle comes in during play, a small GARAGE STATION panel with an ENTER button
/// opens; ENTER opens the world's garage panel (repair and upgrades) and respawns the vehicle. While
/// the garage panel is open, the protector turret linked by NextWaypoint guards the place.
class cActorHealingTrigger : public cActorTrigger
{
    TOVK_OBJECT(cActorHealingTrigger, cActorTrigger)
public:
    static void registerClass();

    static constexpr const char* kMarkerModel = "models/gameobjects/poi_repair_marker.r3d";
    static constexpr const char* kSpotModel = "models/gameobjects/repair_spot.r3d";
    static constexpr float kMarkerHeight = 20.0f;
    static constexpr float kMarkerScale = 2.0f;
    static constexpr float kMarkerSpinRate = 1.5f; ///< rad per second.
    static constexpr long long kTagPanel = 888;
    static constexpr long long kTagEnter = 1;
    static constexpr int kPanelZ = 1002;
    static constexpr int kTutorialFlag = 1 << 4; ///< The garage-station hint has been shown.

    cActorHealingTrigger();
    ~cActorHealingTrigger() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    using cActorTrigger::activate;
    using cActorTrigger::deactivate;
    /// Opens the station's panel, in the free-roam world while no challenge runs.
    void activate();
    /// Closes the panel and its hint.
    void deactivate();
    void onButtonPressed(Tovk::cButton* button);
    void addNextWaypoint(const Tovk::cActorRef& target) { mNextWaypoint = target; }

    Tovk::cWidget* getPanel() const { return mPanel.get(); }
    cTutorialLayer* getTutorialLayer() const { return mTutorialLayer.get(); }
    bool isPlayerInside() const { return mPlayerInside; }
    bool isTurretActive() const { return mTurretActive; }
    float getSpotAlpha() const { return mSpotAlpha; }
    Tovk::cRenderNodeModel* getSpotNode() const { return mSpotNode; }
    Tovk::cRenderNodeModel* getMarkerNode() const { return mMarkerNode; }

private:
    /// The trigger's presence logic with the panel and the turret instead of the plain events.
    void updateTrigger();
    void showTutorial();
    void removeTutorial();
    void placeNodes(float dt);

    Tovk::cActorRef mNextWaypoint; ///< The protector turret.
    Tovk::weak_ptr<Tovk::cWidget> mPanel;
    Tovk::weak_ptr<cTutorialLayer> mTutorialLayer;
    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned.
    Tovk::cRenderNodeModel* mBeamNode = nullptr;   ///< Nothing makes it.
    Tovk::cRenderNodeModel* mSpotNode = nullptr;   ///< Owned.
    Tovk::cRenderResMaterial mSpotMaterial;        ///< The spot's own, for its fading.
    float mMarkerAngle = 0.0f;                     ///< rad.
    bool mPlayerInside = false;
    bool mTurretActive = false;
    float mSpotAlpha = 1.0f;
};
