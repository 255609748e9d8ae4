#include "Core/net/HttpGet.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/shell/JniHelper.h"
#include "Platform/android/log.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Http";
constexpr const char* kLogTag = "ravlo";
constexpr const char* kJavaClass = "com/utils/HttpGet";

/// Stands in for callers that give no owner, so that their callbacks always run.
cWeakPtrBase gAlwaysAliveOwner;

sHttpCallback gCallbacks[kMaxHttpRequests];

/// The Java side, set up by the first request that reaches it and kept for the life of the process.
struct sJavaHttp
{
    jobject instance = nullptr; ///< Global reference.
    jmethodID download = nullptr;
};
sJavaHttp gJava;

bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

/// Java calls this on its own thread: copy the bytes and leave the rest to the main thread.
void JNICALL onFileDownloadFinished(JNIEnv* env, jobject, jint id, jbyteArray bytes)
{
    std::shared_ptr<std::vector<unsigned char>> data;
    if (bytes)
    {
        const jsize length = env->GetArrayLength(bytes);
        data = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(length));
        if (length > 0)
            env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(data->data()));
        env->DeleteLocalRef(bytes);
    }
    runOnMainThread(
        [id, data]()
        {
            // An empty body that did arrive still counts as a download, so it gets a non-null pointer.
            static const unsigned char kNoBytes = 0;
            const void* pointer = data ? (data->empty() ? &kNoBytes : data->data()) : nullptr;
            callHttpCallback(id, pointer, data ? static_cast<unsigned>(data->size()) : 0);
        });
}

bool setUpJava(JNIEnv* env)
{
    jclass type = env->FindClass(kJavaClass);
    if (clearException(env) || !type)
    {
        __android_log_write(ANDROID_LOG_INFO, kLogTag, "HttpGet class  not found");
        return false;
    }
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/HttpGet;");
    jmethodID download =
        clearException(env) ? nullptr : env->GetMethodID(type, "download", "(ILjava/lang/String;[B)V");
    jobject instance = (clearException(env) || !getInstance || !download)
                           ? nullptr
                           : env->CallStaticObjectMethod(type, getInstance);
    const JNINativeMethod natives[] = {{const_cast<char*>("onFileDownloadFinished"),
                                        const_cast<char*>("(I[B)V"),
                                        reinterpret_cast<void*>(&onFileDownloadFinished)}};
    const bool ready = !clearException(env) && instance && env->RegisterNatives(type, natives, 1) == JNI_OK &&
                       !clearException(env);
    if (ready)
    {
        gJava.instance = env->NewGlobalRef(instance);
        gJava.download = download;
    }
    else
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "HttpGet methods not found");
    }
    if (instance)
        env->DeleteLocalRef(instance);
    env->DeleteLocalRef(type);
    return ready;
}
} // namespace

bool httpGet(const char* url, HttpCallbackDelegate callback, cWeakPtrBase* owner, const void* postData,
             int postSize)
{
    const int index = addHttpCallback(url, callback, owner);
    if (index < 0)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Too many concurrent http get");
        return false;
    }
    // A request that never reached Java would hold its slot for ever, so it is given back at once.
    if (!httpGetAndroid(url, static_cast<unsigned>(index), postData, postSize))
    {
        gCallbacks[index] = sHttpCallback();
        return false;
    }
    return true;
}

int addHttpCallback(const char* url, HttpCallbackDelegate callback, cWeakPtrBase* owner)
{
    for (int i = 0; i < kMaxHttpRequests; ++i)
    {
        sHttpCallback& slot = gCallbacks[i];
        if (!slot.callback.empty())
            continue;
        slot.callback = callback;
        slot.owner = owner ? owner : &gAlwaysAliveOwner;
        slot.url = url ? url : "";
        return i;
    }
    return -1;
}

void callHttpCallback(int index, const void* data, unsigned size)
{
    if (index < 0 || index >= kMaxHttpRequests)
        return;
    // Taken out of the table first, so that the callback may start a new request in this slot.
    sHttpCallback slot = gCallbacks[index];
    gCallbacks[index] = sHttpCallback();
    if (slot.owner.get() && !slot.callback.empty())
        slot.callback(slot.url.c_str(), data, size);
}

bool httpGetAndroid(const char* url, unsigned index, const void* postData, int postSize)
{
    JNIEnv* env = shell::JniHelper::getJNIEnv();
    if (!env)
        return false;
    if (!gJava.instance && !setUpJava(env))
        return false;
    const jsize length = (postData && postSize > 0) ? static_cast<jsize>(postSize) : 0;
    // The VM's own string form differs from UTF-8, so a URL of any bytes goes through the helper.
    jstring text = shell::JniHelper::string2jstring(env, url ? url : "");
    jbyteArray post = env->NewByteArray(length);
    if (clearException(env) || !text || !post)
    {
        if (text)
            env->DeleteLocalRef(text);
        if (post)
            env->DeleteLocalRef(post);
        return false;
    }
    if (length > 0)
        env->SetByteArrayRegion(post, 0, length, static_cast<const jbyte*>(postData));
    env->CallVoidMethod(gJava.instance, gJava.download, static_cast<jint>(index), text, post);
    const bool sent = !clearException(env);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(post);
    return sent;
}

} // namespace Tovk
