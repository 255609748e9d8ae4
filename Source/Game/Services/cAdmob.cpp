/*
 * Passes ad requests to the Java object behind mJava and turns its two native callbacks into
 * events. The constructor resolves the method ids and registers the callbacks; afterwards each
 * request is one call through a stored id. Answers come back through the main-thread queue to
 * mAdFinishedEvent or mRewardEvent.
 */
#include "Game/Services/cAdmob.h"

#include "Core/engine/cTaskManager.h"

namespace
{

void JNICALL adFinishedCallback(JNIEnv*, jobject)
{
    Tovk::cTaskManager::runOnMainThread(
        []()
        {
            // The singleton is read when the queued task runs, not when Java calls; if it is null
            // by then, the answer is dropped.
            if (cAdmob* ads = cAdmob::mSingleton)
                raiseNow(ads->mAdFinishedEvent);
        });
}

void JNICALL rewardEarnedCallback(JNIEnv*, jobject)
{
    Tovk::cTaskManager::runOnMainThread(
        []()
        {
            if (cAdmob* ads = cAdmob::mSingleton)
                raiseNow(ads->mRewardEvent);
        });
}

} // namespace

cAdmob::cAdmob(const char* /*appId*/)
    : mShowInterstitial(mJava.method("ShowInterstitial", "()Z")),
      mCacheInterstitial(mJava.method("CacheInterstitial", "()V")),
      mShowRewarded(mJava.method("ShowRewarded", "()V")),
      mHasCachedRewarded(mJava.method("HasCachedRewarded", "()Z")),
      mCacheRewarded(mJava.method("CacheRewarded", "()V")),
      mSetBannerPosition(mJava.method("SetBannerPosition", "(I)V")),
      mSetBannerVisible(mJava.method("SetBannerVisible", "(Z)V"))
{
    // Names and signatures must match the native methods of the Java class; "()V" means no
    // arguments and no result.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("adFinishedCallback"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&adFinishedCallback)},
        {const_cast<char*>("rewardEarnedCallback"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&rewardEarnedCallback)},
    };
    mJava.registerNatives(natives, 2);
}

bool cAdmob::showInterstitial()
{
    return mJava.callBool(mShowInterstitial);
}

void cAdmob::cacheInterstitial()
{
    mJava.callVoid(mCacheInterstitial);
}

void cAdmob::showRewardedAd()
{
    mJava.callVoid(mShowRewarded);
}

bool cAdmob::hasCachedRewardedAd()
{
    return mJava.callBool(mHasCachedRewarded);
}

void cAdmob::cacheRewardedAd()
{
    mJava.callVoid(mCacheRewarded);
}

void cAdmob::setBannerKey(const char* /*key*/, eAdPosition::Enum position)
{
    // The enum value crosses as a plain int, Bottom as 1, so Java depends on this numbering.
    mJava.callVoid(mSetBannerPosition, static_cast<jint>(position));
}

void cAdmob::setBannerVisible(bool visible)
{
    // Kept because isBannerVisible answers from this copy without asking Java.
    mBannerVisible = visible;
    mJava.callVoid(mSetBannerVisible, static_cast<jboolean>(visible));
}
