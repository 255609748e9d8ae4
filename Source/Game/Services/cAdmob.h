#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Services/cEvent0.h"
#include "Game/Services/cJavaSingleton.h"

namespace eAdPosition
{
enum Enum
{
    Top = 0,
    Bottom = 1,
};
} // namespace eAdPosition

/// Interstitial, rewarded and banner ads of the first provider, through com/utils/Admob. The ad
/// keys live on the Java side.
class cAdmob : public cSingleton<cAdmob>
{
public:
    explicit cAdmob(const char* appId);

    bool showInterstitial();
    void cacheInterstitial();
    void showRewardedAd();
    bool hasCachedRewardedAd();
    void cacheRewardedAd();
    void setBannerKey(const char* key, eAdPosition::Enum position);
    void setBannerVisible(bool visible);
    bool isBannerVisible() const { return mBannerVisible; }
    void setInterstitialKey(const char*) {}
    void setRewardedAdKey(const char*) {}

    cEvent0 mAdFinishedEvent;
    cEvent0 mRewardEvent;

private:
    cJavaSingleton mJava{"com/utils/Admob"};
    jmethodID mShowInterstitial, mCacheInterstitial, mShowRewarded, mHasCachedRewarded, mCacheRewarded;
    jmethodID mSetBannerPosition, mSetBannerVisible;
    bool mBannerVisible = false;
};
