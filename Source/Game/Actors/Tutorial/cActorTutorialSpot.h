#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActorMesh.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
class cWidget;
} // namespace Tovk

/// A spinning marker floating above a point of the map. Its "activate" action (a level link, usually
/// from a trigger around it) opens a small panel with a picture and a text; "deactivate" closes it a
/// tenth of a second later. Only in the free-roam world while no challenge runs.
class cActorTutorialSpot : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorTutorialSpot, Tovk::cActorMesh)
public:
    static void registerClass();

    static constexpr const char* kMarkerModel = "models/gameobjects/poi_mission_marker.r3d";
    static constexpr const char* kDialogImage = "images/dialog_box.png";
    static constexpr float kMarkerHeight = 20.0f;
    static constexpr float kMarkerScale = 2.0f;
    static constexpr float kSpinRate = 1.5f;   ///< rad per second.
    static constexpr float kCloseDelay = 0.1f; ///< s.
    static constexpr long long kTagPanel = 888;

    cActorTutorialSpot();
    ~cActorTutorialSpot() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    void activate(int parameterType, const void* parameter);
    void deactivate(int parameterType, const void* parameter);

    std::string getText() const { return mText; }
    void setText(const char* text) { mText = text ? text : ""; }
    std::string getIcon() const { return mIcon; }
    void setIcon(const char* path) { mIcon = path ? path : ""; }

    Tovk::cWidget* getPanel() const { return mPanel.get(); }
    float getCloseTimer() const { return mCloseTimer; }
    float getSpin() const { return mSpin; }
    Tovk::cRenderNodeModel* getMarkerNode() const { return mMarkerNode; }

private:
    void closePanel();

    std::string mText = "Tutorial text";
    std::string mIcon = "images/play_button.png";
    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned.
    Tovk::weak_ptr<Tovk::cWidget> mPanel;
    float mCloseTimer = 0.0f; ///< s until an open panel closes; 0 while it stays.
    float mSpin = 0.0f;       ///< rad.
};
