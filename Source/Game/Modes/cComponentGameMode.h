#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/object/cObject.h"
#include "Core/object/weak_ptr.h"
#include "Game/Data/cGameData.h"
#include "Game/World/sChallengeData.h"

#include <string>

namespace Tovk
{
class cButton;
class cLabel;
class cWidget;
} // namespace Tovk

class cActorZombie;
class cComponent3dArrow;
class cGameWorldFreeRoam;

/// One challenge of a free-roam portal while it runs. The free-roam world makes the mode for the
/// portal's record, calls `setup` once, `update` every frame and `destroy` before deleting it. The base
/// counts down "3", "2", "1", "GO" with the car held, runs `checkEndGame` every frame, finishes after a
/// delay, shows the results panel with its CLAIM button on success and reports scores and times to the
/// player's progress. Every operation does nothing once the world is gone. Main thread only.
class cComponentGameMode : public Tovk::cObject
{
    TOVK_OBJECT(cComponentGameMode, Tovk::cObject)
public:
    static void registerClass();

    /// The state machine's values.
    enum eState : int
    {
        StateCountdown = 0,
        StateRunning = 1,
        StateDone = 2,
        StateFinishing = 5,
    };
    /// The outcome.
    enum eResult : int
    {
        ResultUndecided = 0,
        ResultFailed = 1,
        ResultSuccess = 2,
    };
    /// The HUD elements the modes fill.
    enum eGuiElement : int
    {
        ElementText0 = 0,
        ElementText1 = 1,
        ElementWarning = 2,
        ElementPicture = 3,
        ElementResults = 4,
        kElementCount = 5,
    };

    static constexpr float kCountdownSeconds = 4.0f;
    static constexpr int kFirstObjectId = 99999;
    static constexpr float kSuccessFinishDelay = 4.0f; ///< s from success to the hand-back.
    static constexpr float kResultsDelay = 1.0f;       ///< s from success to the results panel.
    static constexpr float kWarningBlinkSeconds = 0.3f;
    static constexpr float kResultsBulletTime = 9999.0f;

    // Tags in the HUD dock.
    static constexpr int kTagResultsDialog = 26;
    static constexpr int kTagResultsCover = 27;
    static constexpr int kTagResultsHeader = 28;
    static constexpr int kTagClaimButton = 31;
    static constexpr int kTagRewardLabel = 32;

    static constexpr const char* kFailedText = "CHALLENGE FAILED!";
    static constexpr const char* kBigFont = "fonts/font_luckiest_big.fnt";
    static constexpr const char* kArrowModel = "models/gameobjects/Arrow.r3d";

    /// For the class registry: challenge id -1, reward 100, countdown -1, the rest zero.
    cComponentGameMode();
    cComponentGameMode(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGameMode() override;

    /// Takes the HUD away, lets the car go when the countdown had not, and arms its weapons again.
    virtual void destroy();
    /// Holds the car and places it.
    virtual void setup();
    virtual void update(float dt);
    /// A text element at its standard place: 0 and 1 at the top, 2 (the warning) at the bottom.
    virtual void createGUIElement(int kind, const Tovk::cLocalizedString& text);
    virtual void createGUIElement(int kind, const Tovk::cLocalizedString& text, Tovk::sGuiVec2 position);
    /// A picture element; only kind 3.
    virtual void createGUIElement(int kind, const char* image, Tovk::sGuiVec2 position);
    /// Blinks the warning text while the warning time runs.
    virtual void updateGUI(float dt);
    /// Replaces the text of element 0 or 1.
    virtual void updateGUIElement(int kind, const Tovk::cLocalizedString& text);
    /// Removes elements 0 to 4 and the countdown label.
    virtual void hideGUI();
    /// Decides the outcome; every frame while running.
    virtual void checkEndGame(float /*dt*/) {}
    virtual void start();
    /// Ends play; a delay of exactly 0 fails.
    virtual void finish(float delay);
    /// Gives the portal its next reward and tells the world the challenge succeeded.
    virtual void completed();
    virtual void onMovingObjCollision() {}
    virtual void onTriggerEntered(int /*kind*/) {}
    virtual void onTriggerExit(int /*kind*/) {}
    virtual void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll);
    /// A checkpoint was reached; -1 after the last one.
    virtual void setNextCP(int /*uid*/) {}
    virtual void setGameModeParam(float /*value*/) {}
    virtual void onZombieTriggerEnter() {}
    virtual bool canDropResources() { return true; }
    /// What the portal's panel and the intro say about the challenge.
    virtual std::string getDescription();
    /// The sight the mode gives its zombies; negative keeps theirs.
    virtual float getZombieSeeRadius(int /*portalId*/) { return -1.0f; }
    /// Clears the progress panel, hands the reward to the world and starts the results.
    virtual void createResults();
    virtual void updateObjIndicator(float /*dt*/) {}
    /// Puts the car on the challenge's car position.
    virtual void rotateCar();

    /// The countdown's "3", "2", "1" or "GO"; a sound only when the value changes.
    void show321GO(int value);
    void destroy321GO();
    /// Lets the held car move.
    void enabledControl();
    /// Records a failed attempt for this map and challenge.
    void failed();
    void gameOver(float delay);
    void createObjIndicator();
    void destroyObjIndicator();
    /// A red note at the bottom that fades away.
    void showInfo(const char* text);
    /// Shows or hides elements 0 to 3: all of them, or only those the mode created.
    void setIngameGUIVis(bool visible, bool all);
    void hideIngameGUI();
    /// 0 shows at once; otherwise after that many seconds.
    void showIngameGUI(float delay);
    void createResultsGUI();
    void destroyResults();
    void sendResultsScore(int score);
    void sendResultsTime(float time);
    int getNextObjectID();
    /// The CLAIM button goes to the world's handler, not here.
    void onButtonPressed(Tovk::cButton* /*button*/) {}

    /// Whether the mode has a class of its own (all but 4 of the ids 1 to 9).
    static bool isPlayableMode(int mode);
    /// Whether the world runs a challenge that still counts down; its zombies and spawners wait for it.
    static bool isCountingDown(const cGameWorldFreeRoam* world);
    /// Set by the world when it ends the challenge; the world deletes the mode on its next frame.
    void setFinished() { mFinished = true; }
    bool isFinished() const { return mFinished; }

    cGameWorldFreeRoam* getWorld() const { return mWorld.get(); }
    int getState() const { return mState; }
    int getResult() const { return mResult; }
    void setResult(int result) { mResult = result; }
    int getLastState() const { return mLastState; }
    int getLastResult() const { return mLastResult; }
    float getCountdown() const { return mCountdown; }
    float getFinishingDelay() const { return mFinishingDelay; }
    float getResultsDelay() const { return mResultsDelay; }
    bool isControlEnabled() const { return mControlsEnabled; }
    int getChallengeId() const { return mChallengeId; }
    int getReward() const { return mReward; }
    bool isRewardInGems() const { return mRewardInGems; }
    int getFirstCompletion() const { return mFirstCompletion; }
    int getDifficulty() const { return mDifficulty; }
    int getGameMode() const { return mGameMode; }
    cComponent3dArrow* getObjIndicator() const { return mObjIndicator; }
    Tovk::cWidget* getGUIElement(int kind) const;
    Tovk::cLabel* getCountdownLabel() const { return mCountdownLabel.get(); }
    /// The text that the results panel shows for the reward.
    std::string rewardText() const;

    /// The value the countdown showed last, kept across modes for the whole process.
    static inline int mShown321Value = -100;

protected:
    /// On the frame play ends: the failure note, or the results after a success.
    void announceOutcome();
    /// The world's HUD dock; null when the world or its HUD is gone.
    Tovk::cWidget* hudDock() const;
    void setElement(int kind, Tovk::cWidget* widget);

    Tovk::weak_ptr<cGameWorldFreeRoam> mWorld;
    int mNextObjectId = kFirstObjectId;
    float mCountdown = kCountdownSeconds; ///< s to the start.
    float mFinishingDelay = 0.0f;         ///< s from the end of play to the hand-back.
    int mState = StateCountdown;
    int mLastState = StateCountdown;
    int mLastResult = ResultUndecided;
    int mResult = ResultUndecided;
    float mWarningTime = 0.0f; ///< s; the warning text blinks while positive.
    float mBlinkAccumulator = 0.0f;
    bool mControlsEnabled = false; ///< The countdown let the car go.
    int mChallengeId = -1;
    int mReward = 0;
    bool mRewardInGems = false;
    int mFirstCompletion = -1; ///< 1 when the player had no earlier result; -1 until reported.
    bool mElementCreated[4] = {};
    float mGuiShowDelay = -1.0f;                ///< s to showing the HUD elements while positive.
    int mDifficulty = 0;                        ///< 0 to 3.
    int mGameMode = 0;                          ///< eMapGameMode.
    cComponent3dArrow* mObjIndicator = nullptr; ///< Owned.
    Tovk::weak_ptr<Tovk::cWidget> mElements[kElementCount];
    Tovk::weak_ptr<Tovk::cLabel> mCountdownLabel;
    float mResultsDelay = -1.0f; ///< s to the results panel while positive.
    bool mFinished = false;
};
