package com.utils;

/** One row of a leaderboard as the library reads it. */
public final class GPLeaderboardEntry {
    public String mPlayerID;
    public String mPlayerName;
    public int mRank;
    public int mScore;
    public String mFormattedScore;

    public GPLeaderboardEntry(String playerId, String playerName, int rank, int score, String formattedScore) {
        mPlayerID = playerId;
        mPlayerName = playerName;
        mRank = rank;
        mScore = score;
        mFormattedScore = formattedScore;
    }
}
