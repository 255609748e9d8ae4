package com.utils;

/** The second ad provider: the desktop has no ad; tests script one through {@link #scriptAd}. */
public final class UnityAds {
    private static final UnityAds sInstance = new UnityAds();

    public static UnityAds getInstance() {
        return sInstance;
    }

    private final AdScript mInterstitial = new AdScript();
    private final AdScript mRewarded = new AdScript();
    private volatile String mRewardedPlacement = "";
    private volatile String mInterstitialPlacement = "";

    private UnityAds() {}

    public static void scriptAd(boolean interstitial, boolean rewarded) {
        sInstance.mInterstitial.script(interstitial, false);
        sInstance.mRewarded.script(rewarded, true);
    }

    public void nativeInit(String rewardedPlacement, String interstitialPlacement) {
        mRewardedPlacement = rewardedPlacement;
        mInterstitialPlacement = interstitialPlacement;
    }

    public String getPlacements() {
        return mRewardedPlacement + "," + mInterstitialPlacement;
    }

    public boolean showInterstitial() {
        return mInterstitial.show(() -> {}, UnityAds::onAdFinished);
    }

    public void showRewardedAd() {
        mRewarded.show(UnityAds::onRewardEarned, UnityAds::onAdFinished);
    }

    public boolean hasCachedRewardedAd() {
        return mRewarded.isCached();
    }

    private static native void onAdFinished();

    private static native void onRewardEarned();
}
