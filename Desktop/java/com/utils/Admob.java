package com.utils;

/** The first ad provider: the desktop has no ad; tests script one through {@link #scriptAd}. */
public final class Admob {
    private static final Admob sInstance = new Admob();

    public static Admob getInstance() {
        return sInstance;
    }

    private final AdScript mInterstitial = new AdScript();
    private final AdScript mRewarded = new AdScript();

    private Admob() {}

    public static void scriptAd(boolean interstitial, boolean rewarded) {
        sInstance.mInterstitial.script(interstitial, false);
        sInstance.mRewarded.script(rewarded, true);
    }

    public boolean ShowInterstitial() {
        return mInterstitial.show(() -> {}, Admob::adFinishedCallback);
    }

    public void CacheInterstitial() {}

    public void ShowRewarded() {
        mRewarded.show(Admob::rewardEarnedCallback, Admob::adFinishedCallback);
    }

    public boolean HasCachedRewarded() {
        return mRewarded.isCached();
    }

    public void CacheRewarded() {}

    public void SetBannerPosition(int position) {}

    public void SetBannerVisible(boolean visible) {}

    private static native void adFinishedCallback();

    private static native void rewardEarnedCallback();
}
