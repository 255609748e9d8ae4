#pragma once

#include <functional>
#include <string>

/// What the achievements ask of the platform's game services: the signed-in player, unlocks,
/// progress reports and the sign-in event. The social-gaming bridge answers them; without one the
/// achievements count in memory only.
class cAchievementServices
{
public:
    virtual ~cAchievementServices() = default;

    /// The signed-in player's id; "" when nobody is signed in.
    virtual std::string getLoggedInPlayerID() = 0;
    virtual void unlockAchievement(const char* id) = 0;
    virtual void updateAchievement(const char* id, int counter, int target, bool showProgress) = 0;
    /// Runs the handler on the main thread after every sign-in.
    virtual void addSignedInHandler(std::function<void()> handler) = 0;
};
