/*
 * Forwards dashboards, achievements and scores to Java through method ids cached at construction,
 * and takes two answers back through registered native callbacks. A callback copies what it needs
 * out of the JNI objects on the calling thread, then posts a lambda to the main thread, which
 * looks the singleton up and raises its event. The player's name and ID are fetched on demand
 * instead, and the last non-null answer is kept in the object.
 */
#include "Game/Services/cSocialGaming.h"

#include "Core/engine/cTaskManager.h"

#include "Core/shell/JniHelper.h"

#include <string>

namespace
{

constexpr const char* kText = "()Ljava/lang/String;";

void JNICALL onSignedInCallback(JNIEnv*, jobject)
{
    // The handler list belongs to the main thread: it is read there, never on the Java thread.
    Tovk::cTaskManager::runOnMainThread(
        []()
        {
            // Looked up when the task runs, not when it is queued, so a singleton that is null by
            // then simply drops the event.
            if (cSocialGaming* social = cSocialGaming::mSingleton)
                raiseNow(social->mSignedInEvent);
        });
}

// Reads a String field by name; a missing field or a null value gives an empty string. GetFieldID
// leaves an exception pending when the field is missing, so check runs before any further JNI
// call.
std::string stringField(JNIEnv* env, jobject object, jclass type, const char* name)
{
    jfieldID field = env->GetFieldID(type, name, "Ljava/lang/String;");
    if (cJavaSingleton::check(env) || !field)
        return std::string();
    auto text = static_cast<jstring>(env->GetObjectField(object, field));
    if (!text)
        return std::string();
    std::string result = shell::JniHelper::jstring2string(env, text);
    // Freed here because this runs three times per leaderboard entry, and local references
    // otherwise pile up until the native method returns.
    env->DeleteLocalRef(text);
    return result;
}

// A missing field gives 0, which the caller cannot tell from a stored 0.
int intField(JNIEnv* env, jobject object, jclass type, const char* name)
{
    jfieldID field = env->GetFieldID(type, name, "I");
    if (cJavaSingleton::check(env) || !field)
        return 0;
    return env->GetIntField(object, field);
}

// The JNI arguments are local references, valid only on this thread and during this call, so
// everything is copied into C++ data before the main thread is involved.
void JNICALL onGetLeaderboardScoresFinished(JNIEnv* env, jobject, jstring board, jint /*unused*/,
                                            jobjectArray entries)
{
    auto* scores = new sSGLeaderboardScores;
    scores->mLeaderboardID = board ? shell::JniHelper::jstring2string(env, board) : std::string();
    const jsize count = entries ? env->GetArrayLength(entries) : 0;
    for (jsize i = 0; i < count; ++i)
    {
        jobject element = env->GetObjectArrayElement(entries, i);
        // Null elements are skipped, so mEntries can be shorter than the Java array: three
        // elements with a null second one give two entries.
        if (!element)
            continue;
        jclass type = env->GetObjectClass(element);
        sSGLeaderboardEntry entry;
        entry.mPlayerID = stringField(env, element, type, "mPlayerID");
        entry.mPlayerName = stringField(env, element, type, "mPlayerName");
        entry.mRank = intField(env, element, type, "mRank");
        entry.mScore = intField(env, element, type, "mScore");
        entry.mFormattedScore = stringField(env, element, type, "mFormattedScore");
        scores->mEntries.push_back(std::move(entry));
        env->DeleteLocalRef(type);
        env->DeleteLocalRef(element);
    }
    // This reference belongs to the queued task. It keeps the scores alive until the lambda
    // releases them, which it does even when the singleton is null.
    scores->addRef();
    Tovk::cTaskManager::runOnMainThread(
        [scores]()
        {
            if (cSocialGaming* social = cSocialGaming::mSingleton)
                raiseNow(social->mScoresEvent, scores);
            scores->release(); // raiseNow holds its own reference until the handlers ran
        });
}

} // namespace

cSocialGaming::cSocialGaming()
    : mShowLeaderboards(mJava.method("showLeaderboards", "()V")),
      mShowAchievements(mJava.method("showAchievements", "()V")),
      mShowSignIn(mJava.method("showSignIn", "()V")),
      mUnlock(mJava.method("unlockAchievement", "(Ljava/lang/String;)V")),
      mSetCounter(mJava.method("setAchievementCounter", "(Ljava/lang/String;I)V")),
      mSetHighScore(mJava.method("setHighScore", "(Ljava/lang/String;I)V")),
      mGetScores(mJava.method("getLeaderboardScores", "(Ljava/lang/String;II)Z")),
      mGetPlayerName(mJava.method("getLoggedInPlayerName", kText)),
      mGetPlayerID(mJava.method("getLoggedInPlayerID", kText))
{
    const JNINativeMethod natives[] = {
        {const_cast<char*>("onSignedInCallback"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&onSignedInCallback)},
        {const_cast<char*>("onGetLeaderboardScoresFinished"),
         const_cast<char*>("(Ljava/lang/String;I[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&onGetLeaderboardScoresFinished)},
    };
    // The count must match the rows of natives. setNativeInit goes out only once both callbacks
    // are bound.
    if (mJava.registerNatives(natives, 2))
        mJava.callVoid(mJava.method("setNativeInit", "()V"));
}

void cSocialGaming::showDashboard(eSGScreen::Enum screen)
{
    switch (screen)
    {
    case eSGScreen::Leaderboards:
        mJava.callVoid(mShowLeaderboards);
        break;
    case eSGScreen::Achievements:
        mJava.callVoid(mShowAchievements);
        break;
    case eSGScreen::SignIn:
        mJava.callVoid(mShowSignIn);
        break;
    default:
        break;
    }
}

void cSocialGaming::unlockAchievement(const char* id, bool)
{
    cJavaText text(mJava.env(), id);
    mJava.callVoid(mUnlock, static_cast<jstring>(text));
}

void cSocialGaming::updateAchievement(const char* id, int counter, int /*target*/, bool)
{
    cJavaText text(mJava.env(), id);
    mJava.callVoid(mSetCounter, static_cast<jstring>(text), static_cast<jint>(counter));
}

void cSocialGaming::submitScore(const char* board, int score, eSGLeaderboardScoreFormat::Enum format, bool)
{
    // Any other format is dropped silently. The format itself is not passed on, so Java gets a
    // time and a plain number alike as an int.
    if (format != eSGLeaderboardScoreFormat::Numeric && format != eSGLeaderboardScoreFormat::Time)
        return;
    cJavaText text(mJava.env(), board);
    mJava.callVoid(mSetHighScore, static_cast<jstring>(text), static_cast<jint>(score));
}

// The bool is only Java's immediate answer; the scores come separately, through
// onGetLeaderboardScoresFinished and mScoresEvent.
bool cSocialGaming::loadScores(const char* board, int a, int b)
{
    cJavaText text(mJava.env(), board);
    return mJava.callBool(mGetScores, static_cast<jstring>(text), static_cast<jint>(a), static_cast<jint>(b));
}

// Asks Java on each call and returns a reference to the member, so a later call can change the
// text behind a reference that a caller still holds.
const std::string& cSocialGaming::getLoggedInPlayerName()
{
    bool wasNull = true;
    std::string name = mJava.callString(mGetPlayerName, &wasNull);
    if (!wasNull)
        mPlayerName = std::move(name);
    return mPlayerName;
}

const std::string& cSocialGaming::getLoggedInPlayerID()
{
    bool wasNull = true;
    std::string id = mJava.callString(mGetPlayerID, &wasNull);
    if (!wasNull)
        mPlayerID = std::move(id);
    return mPlayerID;
}

// Called for the getter's side effect of refreshing mPlayerName; mPlayerID is not refreshed here.
void cSocialGaming::pollLocalPlayerChange(float /*dt*/)
{
    getLoggedInPlayerName();
}
