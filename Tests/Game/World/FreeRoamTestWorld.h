/*
 * Lets tests arrange and inspect a free-roam world without playing up to the situation they need.
 * The setters write the world's protected state directly and run no game logic, so a test sets
 * values first and then steps the world or calls the method under test. The getters mostly hand
 * out the live values or raw pointers, which are to be read again after a step. The text search
 * works on any widget tree, walking it from a given root and comparing whole strings.
 */
#pragma once
// The free-roam world as its tests see it: the real world, with its state opened for reading and
// setting, and a look through the GUI for labels by text.

#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cWidget.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <string>
#include <vector>

namespace freeroamtest
{

class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    // A mutable reference, so a test can assign the list as well as read which ids are left after
    // unlocks.
    std::vector<int>& lockedMaps() { return mLockedMapIds; }
    void setTotals(int chests, int flags, int challenges)
    {
        // The progress is measured against the sum of the three: 2, 1 and 0 make 3 things to find,
        // and a sum of 0 gives a progress of 0.
        mLootChestCount = chests;
        mExploreFlagCount = flags;
        mGameModePortalCount = challenges;
    }
    void setFromEditor(bool on) { mPlayedFromEditor = on; }
    int mapProgress() const { return mMapProgress; }
    bool mapUnlockPending() const { return mAnnounceMapUnlock; }
    int announcedMap() const { return mAnnouncedMap; }
    void setPendingAnnouncements(bool challenge, bool chest, bool flag, int unlockedMap)
    {
        mAnnounceChallenge = challenge;
        mAnnounceChest = chest;
        mAnnounceFlag = flag;
        // Any id from 0 up is announced, so 11 sets the flag, while -1 clears it.
        mAnnounceMapUnlock = unlockedMap >= 0;
        mAnnouncedMap = unlockedMap;
    }
    void addEcho(Tovk::vec3 position, float timer, cNodeTemplate* nodeTemplate, eZombieType::Enum type)
    {
        auto* echo = new sZombieEcho();
        echo->mPosition = position;
        echo->mTimer = timer;
        echo->mTemplate = nodeTemplate;
        echo->mZombieType = type;
        // The list holds raw pointers, so an echo made here lives until something deletes it, as
        // clearEchoes does.
        mZombieEchoes.push_back(echo);
    }
    void clearEchoes()
    {
        for (sZombieEcho* echo : mZombieEchoes)
            delete echo;
        mZombieEchoes.clear();
    }
    bool rescueRunning() const { return mRescueRunning; }
    float rescueCountdown() const { return mRescueCountdown; }
    float resultsDelay() const { return mResultsDelay; }
    const std::vector<Tovk::vec3>& respawnPositions() const { return mRespawnPositions; }
    void setStations(const std::vector<Tovk::vec3>& positions, const std::vector<Tovk::quat>& orientations)
    {
        // The two lists are matched by index and need equal lengths. Empty lists make a respawn
        // fall back to the start position.
        mRespawnPositions = positions;
        mRespawnOrientations = orientations;
    }
    float stuckCooldown() const { return mStuckCooldown; }
    bool tutorialPaused() const { return mTutorialPause; }
    int nearestChest() const { return mNearestChest; }
    size_t lootChestCount() const { return mLootChests.size(); }
    /// The map's own chests count as found, so the chest finder leaves them out.
    void forgetLootChests()
    {
        // The ids are read through the list, so this must run before it is cleared; chests that no
        // longer exist are skipped.
        for (const Tovk::weak_ptr<cActorLootChest>& chest : mLootChests)
            if (chest.get())
                cUserData::mSingleton->addActorToSet(cUserData::mSingleton->getCurrentMap(), chest->getUID());
        mLootChests.clear();
    }
    Tovk::cRenderNodeModel* chestArrow() const { return mChestArrowNode.get(); }
    Tovk::cLabel* chestFinderLabel() const { return mChestFinderLabel; }
    Tovk::BulletRigidBody* sideBarrier(int i) const { return mSideBarrierBodies[i].get(); }
    Tovk::BulletShapePlane* sideBarrierShape(int i) const { return mSideBarrierShapes[i].get(); }
    Tovk::cWidget* chestContainer() const { return mChestContainer; }
    Tovk::cWidget* chestButton() const { return mChestButton; }
    int shownChestCount() const { return mShownChestCount; }
    Tovk::cWidget* adOfferPanel() const { return mAdOfferPanel; }
    const int* adOfferReward() const { return mAdOfferReward; }
    float xpRemainder() const { return mXpBonusRemainder; }
};

/// The text of a label or multi-line label; empty for other widgets.
inline std::string textOf(const Tovk::cWidget* widget)
{
    // A null widget fails both casts and gives the empty string.
    if (auto* label = dynamic_cast<const Tovk::cLabel*>(widget))
        return label->getText();
    if (auto* multi = dynamic_cast<const Tovk::cMultiLabel*>(widget))
        return multi->getLocalizedText();
    return "";
}

/// Every widget under `root` (itself included) whose text is `text`.
inline void findByText(Tovk::cWidget* root, const std::string& text, std::vector<Tovk::cWidget*>& found)
{
    if (!root)
        return;
    // Matches the whole text exactly. An empty `text` would also match every widget that is no
    // label.
    if (textOf(root) == text)
        found.push_back(root);
    // Matches are appended parent first, and `found` is not cleared beforehand.
    for (const auto& child : root->getChildren())
        findByText(child.widget.get(), text, found);
}

inline int countText(Tovk::cWidget* root, const std::string& text)
{
    std::vector<Tovk::cWidget*> found;
    findByText(root, text, found);
    return static_cast<int>(found.size());
}

} // namespace freeroamtest
