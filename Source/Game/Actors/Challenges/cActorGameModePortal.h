#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Actors/Triggers/cActorTrigger.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/sChallengeData.h"

#include <string>

namespace Tovk
{
class cButton;
class cRenderNodeModel;
class cWidget;
} // namespace Tovk

class cTutorialLayer;

/// The blue circle where a challenge starts. A spot lies on the ground with a marker spinning high
/// above it, and a cup on the HUD leads the player to it until the challenge has a result. When the
/// player stops inside while driving, a panel shows the mode's picture, name, difficulty and reward
/// with a START! button, which hands the challenge to the free-roam world. The first panel comes with
/// a hint in slow motion. Main thread only, apart from the trigger's contact record.
class cActorGameModePortal : public cActorTrigger
{
    TOVK_OBJECT(cActorGameModePortal, cActorTrigger)
public:
    static void registerClass();

    /// What a finished challenge pays next time.
    enum eRewardType : int
    {
        RewardXp = 0,
        RewardFirstGems = 1, ///< The first completion pays GemReward gems.
        RewardGems = 2,      ///< Gems worth the experience, instead of it.
    };

    static constexpr float kBoxSize = 10.0f;
    static constexpr float kMarkerHeight = 20.0f;
    static constexpr float kMarkerScale = 2.0f;
    static constexpr float kSpinRate = 1.5f;               ///< rad/s.
    static constexpr float kCupDistanceSquared = 40000.0f; ///< The cup shows within 200 units.
    static constexpr float kCupHeight = 4.5f;
    static constexpr float kCloseSeconds = 1.0f;
    static constexpr int kPanelZ = 1004;
    static constexpr long long kTagPanel = 888;
    static constexpr int kTutorialFlag = 1 << 6; ///< The challenge hint was seen.
    static constexpr int kGemChance = 51;        ///< In 100: a repeated challenge pays gems.
    static constexpr int kMinXpForGems = 35;     ///< Experience worth one gem.

    // Tags in the panel's dialog box, for whoever reads the panel.
    static constexpr long long kTagPicture = 10;
    static constexpr long long kTagDifficulty = 11;
    static constexpr long long kTagName = 12;
    static constexpr long long kTagReward = 13;
    static constexpr long long kTagBox = 14; ///< In the panel root.
    // The START! button keeps tag 0, which onButtonPressed asks for.

    cActorGameModePortal();
    ~cActorGameModePortal() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void updateUI(float dt) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// Opens the panel; also the level action.
    void activate(int parameterType, const void* parameter) override;
    /// Closes the panel a second later; also the level action.
    void deactivate(int parameterType, const void* parameter) override;
    using cActorTrigger::activate;
    using cActorTrigger::deactivate;

    /// Shows or hides the spot and the marker while a challenge runs elsewhere.
    void setEnablePortal(bool enabled);
    /// A repeated challenge pays gems instead of experience about half of the time.
    void setRandomRewardType();
    /// Hands the challenge to the free-roam world.
    void play();
    void onButtonPressed(Tovk::cButton* button);
    /// The record play hands over.
    sChallengeData challengeData() const;

    int getXpReward() const { return mXpReward; }
    void setXpReward(int xp) { mXpReward = xp; }
    int getGemReward() const { return mGemReward; }
    void setGemReward(int gems) { mGemReward = gems; }
    float getGameModeParam() const { return mGameModeParam; }
    void setGameModeParam(float value) { mGameModeParam = value; }
    int getGameMode() const { return mGameMode; }
    void setGameMode(int mode) { mGameMode = mode; }
    int getDifficulty() const { return mDifficulty; }
    void setDifficulty(int difficulty) { mDifficulty = difficulty; }
    float getSecondGMParam() const { return mSecondGMParam; }
    void setSecondGMParam(float value) { mSecondGMParam = value; }
    int getRewardType() const { return mRewardType; }
    bool isCompletedBefore() const { return mCompletedBefore; }
    Tovk::cWidget* getPanel() const { return mPanel.get(); }
    cTutorialLayer* getTutorialLayer() const { return mTutorialLayer.get(); }
    float getPanelCloseTimer() const { return mPanelCloseTimer; }
    Tovk::cRenderNodeModel* getSpotNode() const { return mSpotNode; }
    Tovk::cRenderNodeModel* getMarkerNode() const { return mMarkerNode; }
    const std::string& getSpotModel() const { return mSpotModel; }
    float getMarkerAngle() const { return mMarkerAngle; }
    const cComponent3dOverlay& getOverlay() const { return mOverlay; }
    bool isOverlayShown() const { return mOverlayShown; }

private:
    /// Enter opens the panel only while driving; Leave closes it in any play state.
    void portalTriggerStep();
    void placeNodes(float dt);
    void removePanel();
    void removeTutorial();
    /// Whether the player has a result for this challenge on the current map.
    bool hasResult() const;
    void replaceMarker(const char* model);
    bool challengeRunning() const;

    int mGameMode = 5;
    int mXpReward = 100;
    int mGemReward = 10;
    int mRewardType = RewardXp;
    float mGameModeParam = -1.0f;
    float mSecondGMParam = -1.0f;
    int mDifficulty = 0;
    Tovk::cRenderNodeModel* mSpotNode = nullptr; ///< Owned.
    std::string mSpotModel;
    Tovk::cRenderNodeModel* mMarkerNode = nullptr; ///< Owned.
    Tovk::cRenderNodeModel* mThirdNode = nullptr;  ///< Owned; nothing makes one yet.
    Tovk::weak_ptr<Tovk::cWidget> mPanel;          ///< Held by the HUD.
    float mPanelCloseTimer = 0.0f;                 ///< s until the panel goes; 0 while it stays.
    Tovk::weak_ptr<cTutorialLayer> mTutorialLayer;
    float mMarkerAngle = 0.0f; ///< rad.
    bool mCompletedBefore = false;
    cComponent3dOverlay mOverlay;
    bool mOverlayShown = false;
    bool mRewardChosen = false;
    bool mPortalShown = true; ///< Cleared by setEnablePortal while a challenge runs.
};
