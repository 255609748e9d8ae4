#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Services/cEvent0.h"
#include "Game/Services/cJavaSingleton.h"

/// Interstitial and rewarded ads of the second provider, through com/utils/UnityAds.
class cUnityAds : public cSingleton<cUnityAds>
{
public:
    /// The game id means nothing on this platform; the placements go to the Java side.
    cUnityAds(const char* gameId, const char* rewardedPlacement, const char* interstitialPlacement);

    bool showInterstitial();
    void showRewardedAd();
    bool hasCachedRewardedAd();

    cEvent0 mAdFinishedEvent;
    cEvent0 mRewardEvent;

private:
    cJavaSingleton mJava{"com/utils/UnityAds"};
    jmethodID mShowInterstitial, mShowRewarded, mHasCachedRewarded;
};
