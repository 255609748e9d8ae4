#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Actors/Base/cActorVirtualObject.h"
#include "Game/World/Effects/cComponent3dOverlay.h"

namespace Tovk
{
class cButton;
class cWidget;
} // namespace Tovk

class cTutorialLayer;
struct sMapData;

/// The way to another open map. It keeps a HUD icon with the target map's name, and a level link
/// (the Enter of the trigger round its green circle) opens a TRAVEL panel that describes the map:
/// an unlocked map is entered with the panel's button, a locked one may be bought with gems.
/// Main thread only.
class cActorPortal : public cActorVirtualObject
{
    TOVK_OBJECT(cActorPortal, cActorVirtualObject)
public:
    static void registerClass();

    static constexpr const char* kEditorModel = "editor/models/mission.r3d";
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr int kPanelZ = 1003;
    static constexpr long long kTagPanel = 888;
    static constexpr long long kTagBox = 1;          ///< In the panel root.
    static constexpr long long kTagButton = 3;       ///< In the box.
    static constexpr long long kTagPriceLabel = 2;   ///< In the button.
    static constexpr long long kTagProgress = 678;   ///< In the box.
    static constexpr long long kTagUnlockRule = 679; ///< In the box: UNLOCKED or how to unlock.
    static constexpr long long kTagBonus = 680;
    static constexpr long long kTagDifficulty = 681;
    static constexpr int kTutorialFlag = 1 << 5; ///< The travel hint was seen.

    cActorPortal();
    ~cActorPortal() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    /// The HUD icon follows the portal.
    void updateUI(float dt) override;

    // Level actions.
    /// Opens the TRAVEL panel.
    void activate(int parameterType, const void* parameter);
    /// Closes it a tenth of a second later.
    void deactivate(int parameterType, const void* parameter);
    /// TRAVEL, or the purchase of a locked map.
    void onButtonPressed(Tovk::cButton* button);

    int getMapId() const { return mMapId; }
    void setMapId(int id) { mMapId = id; }
    bool isTargetUnlocked() const { return mTargetUnlocked; }
    Tovk::cWidget* getPanel() const { return mPanel.get(); }
    float getPanelCloseTimer() const { return mPanelCloseTimer; }
    cTutorialLayer* getTutorialLayer() const { return mTutorialLayer.get(); }
    const cComponent3dOverlay& getOverlay() const { return mOverlay; }

private:
    sMapData* targetMap() const;
    /// The HUD icon of the target map, once there is a HUD to show it on.
    void makeOverlay();
    void removePanel();
    void removeTutorial();
    /// The target's name over the HUD icon, marked as new.
    void addOverlayName(const sMapData& map, bool isNew);
    void buildLockedPart(const sMapData& map, Tovk::cWidget* box, Tovk::cButton* button);

    Tovk::weak_ptr<Tovk::cWidget> mPanel; ///< Held by the HUD.
    float mPanelCloseTimer = 0.0f;        ///< s until the panel goes; 0 while it stays.
    Tovk::weak_ptr<cTutorialLayer> mTutorialLayer;
    int mMapId = -1;
    bool mTargetUnlocked = false;
    cComponent3dOverlay mOverlay;
};
