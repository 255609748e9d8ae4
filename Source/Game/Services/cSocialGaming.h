#pragma once

#include "Core/object/cSingleton.h"
#include "Core/object/cSmartPtrBase.h"
#include "Game/Services/cEvent0.h"
#include "Game/Services/cJavaSingleton.h"

#include <string>
#include <vector>

namespace eSGScreen
{
enum Enum
{
    Leaderboards = 0,
    Achievements = 1,
    SignIn = 2,
};
} // namespace eSGScreen

/// Only formats 0 and 1 are submitted.
namespace eSGLeaderboardScoreFormat
{
enum Enum
{
    Numeric = 0,
    Time = 1,
};
} // namespace eSGLeaderboardScoreFormat

struct sSGLeaderboardEntry
{
    std::string mPlayerID;
    std::string mPlayerName;
    int mRank = 0;
    int mScore = 0;
    std::string mFormattedScore;
};

struct sSGLeaderboardScores : public Tovk::cSmartPtrBase
{
    std::string mLeaderboardID;
    int mValue = 0;
    std::vector<sSGLeaderboardEntry> mEntries;
};

/// A turn-based match; the platform has none, so a match keeps only its id.
class cTurnBasedMatch
{
public:
    explicit cTurnBasedMatch(std::string id) : mID(std::move(id)) {}
    const std::string& getID() const { return mID; }
    int getPlayerCount() const { return 0; }
    int getStatus() const { return 0; }
    std::string getPlayerID(int) const { return std::string(); }
    std::string getPlayerName(int) const { return "Unknown"; }

private:
    std::string mID;
};

/// Sign-in, achievements and leaderboards through com/utils/GPlayService. The Java side answers
/// on its own threads; the events reach their handlers on the main thread.
class cSocialGaming : public cSingleton<cSocialGaming>
{
public:
    cSocialGaming();

    void showDashboard(eSGScreen::Enum screen);
    void unlockAchievement(const char* id, bool);
    void updateAchievement(const char* id, int counter, int target, bool);
    void submitScore(const char* board, int score, eSGLeaderboardScoreFormat::Enum format, bool);
    bool loadScores(const char* board, int a, int b);
    /// The last text the Java side gave; a null answer keeps it.
    const std::string& getLoggedInPlayerName();
    const std::string& getLoggedInPlayerID();
    const char* getPlatformID() const { return "GPL"; }
    void pollLocalPlayerChange(float dt);
    void showTurnBasedMatchUI() {}
    void loadTurnBasedMatchList() {}

    cEvent0 mSignedInEvent;
    cEventLeaderboardScores mScoresEvent;

private:
    cJavaSingleton mJava{"com/utils/GPlayService"};
    jmethodID mShowLeaderboards, mShowAchievements, mShowSignIn, mUnlock, mSetCounter, mSetHighScore;
    jmethodID mGetScores, mGetPlayerName, mGetPlayerID;
    std::string mPlayerName, mPlayerID;
};
