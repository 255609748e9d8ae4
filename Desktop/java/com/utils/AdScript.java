package com.utils;

/**
 * The ad of a desktop ad class: none, unless a test scripted one. A scripted ad is cached, and
 * showing it answers from another thread: the reward first when it was scripted as rewarded,
 * then the ad's end. Without a scripted ad, showing one answers nothing: no ad ran.
 */
final class AdScript {
    private volatile boolean mCached;
    private volatile boolean mRewarded;

    void script(boolean cached, boolean rewarded) {
        mCached = cached;
        mRewarded = rewarded;
    }

    boolean isCached() {
        return mCached;
    }

    /** False when there was no ad to show. */
    boolean show(Runnable reward, Runnable finished) {
        if (!mCached) {
            return false;
        }
        final boolean rewarded = mRewarded;
        mCached = false;
        Thread thread = new Thread(() -> {
            if (rewarded) {
                reward.run();
            }
            finished.run();
        }, "ad answer");
        thread.setDaemon(true);
        thread.start();
        return true;
    }
}
