#pragma once

#include "Core/object/cWeakPtrBase.h"
#include "Game/Data/cAchievementServices.h"

#include <vector>

/// The achievements' services over the social-gaming bridge; with no bridge it reports nothing and
/// nobody is signed in. Its sign-in handlers stop with it.
class cAchievementBridge : public cAchievementServices, public Tovk::cWeakPtrBase
{
public:
    std::string getLoggedInPlayerID() override;
    void unlockAchievement(const char* id) override;
    void updateAchievement(const char* id, int counter, int target, bool showProgress) override;
    void addSignedInHandler(std::function<void()> handler) override;

private:
    void onSignedIn();

    std::vector<std::function<void()>> mHandlers;
    bool mListening = false; ///< Added to the bridge's sign-in event once.
};
