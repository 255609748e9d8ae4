#pragma once

/// The start record of a portal challenge: filled by the portal actor, passed by value to the
/// free-roam world and on to the mode component. Seven 32-bit fields in this order.
struct sChallengeData
{
    int mGameMode = 0;  ///< eMapGameMode, 1 to 9; 0 while none is pending.
    int mPortalId = -1; ///< The portal node's uid: the challenge's node group and its key in the progress.
    int mXpReward = 0;
    int mGemReward = 0;
    int mDifficulty = 0;      ///< 0 to 3.
    float mModeParam = 0.0f;  ///< Each mode reads it its own way; -1 often means its default.
    float mModeParam2 = 0.0f; ///< Second mode parameter.
};
