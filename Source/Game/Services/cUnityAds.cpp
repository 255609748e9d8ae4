/*
 * Shows interstitial and rewarded ads through Java and raises two events when Java reports back.
 * The constructor binds the native callbacks and then hands over the placements. Each callback
 * posts to the main thread, where the singleton is looked up and its event raised, so the handlers
 * run there.
 */
#include "Game/Services/cUnityAds.h"

#include "Core/engine/cTaskManager.h"

namespace
{

void JNICALL onAdFinished(JNIEnv*, jobject)
{
    Tovk::cTaskManager::runOnMainThread(
        []()
        {
            if (cUnityAds* ads = cUnityAds::mSingleton)
                raiseNow(ads->mAdFinishedEvent);
        });
}

// The reward has its own event, so mAdFinishedEvent alone does not say that one was earned.
void JNICALL onRewardEarned(JNIEnv*, jobject)
{
    Tovk::cTaskManager::runOnMainThread(
        []()
        {
            if (cUnityAds* ads = cUnityAds::mSingleton)
                raiseNow(ads->mRewardEvent);
        });
}

} // namespace

cUnityAds::cUnityAds(const char* /*gameId*/, const char* rewardedPlacement, const char* interstitialPlacement)
    : mShowInterstitial(mJava.method("showInterstitial", "()Z")),
      mShowRewarded(mJava.method("showRewardedAd", "()V")),
      mHasCachedRewarded(mJava.method("hasCachedRewardedAd", "()Z"))
{
    const JNINativeMethod natives[] = {
        {const_cast<char*>("onAdFinished"), const_cast<char*>("()V"), reinterpret_cast<void*>(&onAdFinished)},
        {const_cast<char*>("onRewardEarned"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&onRewardEarned)},
    };
    // nativeInit goes out only after both callbacks are bound; if that fails, Java is not given
    // the placements.
    if (!mJava.registerNatives(natives, 2))
        return;
    JNIEnv* env = mJava.env();
    cJavaText rewarded(env, rewardedPlacement);
    cJavaText interstitial(env, interstitialPlacement);
    mJava.callVoid(mJava.method("nativeInit", "(Ljava/lang/String;Ljava/lang/String;)V"),
                   static_cast<jstring>(rewarded), static_cast<jstring>(interstitial));
}

bool cUnityAds::showInterstitial()
{
    return mJava.callBool(mShowInterstitial);
}

void cUnityAds::showRewardedAd()
{
    mJava.callVoid(mShowRewarded);
}

bool cUnityAds::hasCachedRewardedAd()
{
    return mJava.callBool(mHasCachedRewarded);
}
