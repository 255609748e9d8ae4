/*
 * Passes achievement calls on to the social-gaming singleton and fans its sign-in event out to a
 * list of handlers, hooking a single method of its own to the event.
 */
#include "Game/Data/cAchievementBridge.h"

#include "Game/Services/cSocialGaming.h"

std::string cAchievementBridge::getLoggedInPlayerID()
{
    cSocialGaming* social = cSocialGaming::mSingleton;
    return social ? social->getLoggedInPlayerID() : std::string();
}

void cAchievementBridge::unlockAchievement(const char* id)
{
    if (cSocialGaming* social = cSocialGaming::mSingleton)
        social->unlockAchievement(id, false);
}

void cAchievementBridge::updateAchievement(const char* id, int counter, int target, bool showProgress)
{
    if (cSocialGaming* social = cSocialGaming::mSingleton)
        social->updateAchievement(id, counter, target, showProgress);
}

void cAchievementBridge::addSignedInHandler(std::function<void()> handler)
{
    // The handler is kept even while no singleton exists; the first add after one appears
    // subscribes on behalf of all those stored.
    mHandlers.push_back(std::move(handler));
    cSocialGaming* social = cSocialGaming::mSingleton;
    if (mListening || !social)
        return;
    social->mSignedInEvent.addHandler(fastdelegate::MakeDelegate(this, &cAchievementBridge::onSignedIn),
                                      this);
    mListening = true;
}

void cAchievementBridge::onSignedIn()
{
    // A handler must not add another from here, since growing the vector would invalidate this
    // loop.
    for (const std::function<void()>& handler : mHandlers)
        handler();
}
