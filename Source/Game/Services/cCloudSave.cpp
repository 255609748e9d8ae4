/*
 * Signs payloads and hands them to Java under a request number, then matches the answers to the
 * pending requests by that number. A request goes out through gJava, which all bridge objects
 * share, and leaves a record with its completion and a counted context. The native callbacks copy
 * the Java arguments and queue completeLoad or completeSave, which take the record out, run the
 * completion and release the context. Loaded bytes pass the signature check before a completion
 * sees them.
 */
#include "Game/Services/cCloudSave.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/files/MD5.h"
#include "Core/shell/JniHelper.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

constexpr const char* kJavaClass = "com/utils/GPlayService";
constexpr const char* kLogCategory = "CloudSave";
// The build passes the integrity constant (CMake cache variable DT_CLOUD_CONSTANT) as 16 hexadecimal
// digits; every device checks every other's blob, so a release keeps the constant of the one before it.
#ifndef DT_CLOUD_CONSTANT
#error "DT_CLOUD_CONSTANT comes from the build"
#endif

// Maps one lower-case hexadecimal digit to its value: '7' gives 7 and 'c' gives 12. Letters are
// counted from 'a', so an upper-case one would give a wrong value.
constexpr unsigned char hexDigit(char c)
{
    return static_cast<unsigned char>(c <= '9' ? c - '0' : c - 'a' + 10);
}

struct sIntegrityConstant
{
    unsigned char bytes[8] = {};

    constexpr explicit sIntegrityConstant(const char* hex)
    {
        // Two digits make one byte, the high half first: "3f" becomes 3 << 4 | 15, which is 63.
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1]));
    }
};

// The size counts the terminating zero, hence 17 for 16 digits.
static_assert(sizeof(DT_CLOUD_CONSTANT) == 17, "DT_CLOUD_CONSTANT holds 8 bytes as 16 hexadecimal digits");
/// Signed after the payload.
constexpr sIntegrityConstant kIntegrityConstant{DT_CLOUD_CONSTANT};

/// The Java side is one process-wide object; the natives reach the bridge through the singleton.
struct sJavaCloud
{
    jobject instance = nullptr;
    jmethodID saveData = nullptr;
    jmethodID loadData = nullptr;
    // The counters live here and not in cCloudSave, so the numbers go on when a bridge is created
    // anew and a late answer to an old request can't match a new one.
    int loadCounter = 0;
    int saveCounter = 0;
};
sJavaCloud gJava;

void releaseContext(Tovk::cSmartPtrBase* context)
{
    if (context)
        context->release();
}

void JNICALL onCloudDataLoadedCallback(JNIEnv* env, jobject, jint requestId, jboolean success,
                                       jbyteArray blob, jint value, jstring text)
{
    // The Java references end with this call, so the bytes and the text are copied before the task
    // is queued. A null blob leaves the pointer null, while an empty one gives an empty vector.
    std::shared_ptr<std::vector<unsigned char>> bytes;
    if (blob)
    {
        const jsize length = env->GetArrayLength(blob);
        bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(length));
        if (length > 0)
            env->GetByteArrayRegion(blob, 0, length, reinterpret_cast<jbyte*>(bytes->data()));
    }
    std::string copy = text ? shell::JniHelper::jstring2string(env, text) : std::string();
    const bool ok = success == JNI_TRUE;
    Tovk::cTaskManager::runOnMainThread(
        [requestId, ok, bytes, value, copy]()
        {
            if (cCloudSave* cloud = cCloudSave::mSingleton)
                cloud->completeLoad(requestId, ok, bytes.get(), value, copy);
        });
}

void JNICALL onCloudDataSavedCallback(JNIEnv*, jobject, jint requestId, jboolean success)
{
    const bool ok = success == JNI_TRUE;
    Tovk::cTaskManager::runOnMainThread(
        [requestId, ok]()
        {
            if (cCloudSave* cloud = cCloudSave::mSingleton)
                cloud->completeSave(requestId, ok);
        });
}

// After one success the stored instance makes this return at once; after a failure gJava stays
// empty and the next bridge object tries again.
bool setUpJava(JNIEnv* env)
{
    if (gJava.instance)
        return true;
    jclass type = shell::JniHelper::getClassID(kJavaClass, env);
    if (!type)
        return false;
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/GPlayService;");
    // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed until it
    // is cleared, so each step clears its own.
    shell::JniHelper::clearException(env, kLogCategory);
    jmethodID save = env->GetMethodID(type, "cloudSaveData", "(Ljava/lang/String;Ljava/lang/String;I[B)V");
    shell::JniHelper::clearException(env, kLogCategory);
    jmethodID load = env->GetMethodID(type, "cloudLoadData", "(Ljava/lang/String;I)V");
    shell::JniHelper::clearException(env, kLogCategory);
    jobject instance = getInstance ? env->CallStaticObjectMethod(type, getInstance) : nullptr;
    shell::JniHelper::clearException(env, kLogCategory);
    const JNINativeMethod natives[] = {
        {const_cast<char*>("onCloudDataLoadedCallback"), const_cast<char*>("(IZ[BILjava/lang/String;)V"),
         reinterpret_cast<void*>(&onCloudDataLoadedCallback)},
        {const_cast<char*>("onCloudDataSavedCallback"), const_cast<char*>("(IZ)V"),
         reinterpret_cast<void*>(&onCloudDataSavedCallback)},
    };
    bool ready = instance && save && load;
    if (ready)
    {
        ready = env->RegisterNatives(type, natives, 2) == JNI_OK;
        shell::JniHelper::clearException(env, kLogCategory);
    }
    if (ready)
    {
        // The instance must outlast this call, so it is kept as a global reference. It is stored
        // only after the natives are registered, since a set instance is what marks Java as
        // usable.
        gJava.instance = env->NewGlobalRef(instance);
        gJava.saveData = save;
        gJava.loadData = load;
    }
    if (instance)
        env->DeleteLocalRef(instance);
    env->DeleteLocalRef(type);
    return ready;
}

} // namespace

cCloudSave::cCloudSave(const char* key) : mKey(key ? key : "")
{
    if (JNIEnv* env = shell::JniHelper::getJNIEnv())
        setUpJava(env);
}

cCloudSave::~cCloudSave()
{
    // Each record still waiting may hold a reference on its context, which is given back here; the
    // completions are not run.
    for (sLoadDataCallbackInfo& load : mPendingLoads)
        releaseContext(load.mContext);
    for (sSaveDataCallbackInfo& save : mPendingSaves)
        releaseContext(save.mContext);
}

bool cCloudSave::isAvailable() const
{
    return gJava.instance != nullptr;
}

void cCloudSave::loadData(const char* name, LoadCompletion completion, Tovk::cSmartPtrBase* context)
{
    const int requestId = ++gJava.loadCounter;
    if (JNIEnv* env = gJava.instance ? shell::JniHelper::getJNIEnv() : nullptr)
    {
        jstring jname = shell::JniHelper::string2jstring(env, name ? name : "");
        env->CallVoidMethod(gJava.instance, gJava.loadData, jname, static_cast<jint>(requestId));
        shell::JniHelper::clearException(env, kLogCategory);
        env->DeleteLocalRef(jname);
    }
    // Without a completion there is nothing to call back: the request has been sent, but no record
    // or reference is kept and completeLoad ignores the answer.
    if (completion.empty())
        return;
    if (context)
        context->addRef();
    mPendingLoads.push_back({requestId, name ? name : "", completion, context});
}

void cCloudSave::saveData(const char* name, const char* description, const void* data, unsigned size,
                          SaveCompletion completion, Tovk::cSmartPtrBase* context)
{
    const int requestId = ++gJava.saveCounter;
    if (context)
        context->addRef();
    std::unique_ptr<cCloudSaveData> blob(_encryptData(name, data, size));
    if (JNIEnv* env = gJava.instance ? shell::JniHelper::getJNIEnv() : nullptr)
    {
        jstring jname = shell::JniHelper::string2jstring(env, name ? name : "");
        jstring jdescription = shell::JniHelper::string2jstring(env, description ? description : "");
        jbyteArray bytes = env->NewByteArray(blob->mSize);
        env->SetByteArrayRegion(bytes, 0, blob->mSize, reinterpret_cast<const jbyte*>(blob->mBuffer.data()));
        env->CallVoidMethod(gJava.instance, gJava.saveData, jname, jdescription, static_cast<jint>(requestId),
                            bytes);
        shell::JniHelper::clearException(env, kLogCategory);
        env->DeleteLocalRef(bytes);
        env->DeleteLocalRef(jdescription);
        env->DeleteLocalRef(jname);
    }
    // Recorded even with an empty completion, since completeSave must find the record to release
    // the context.
    mPendingSaves.push_back({requestId, completion, context});
}

void cCloudSave::getData(const char* /*name*/)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "cCloudSave::getData");
}

std::string cCloudSave::signature(const void* data, unsigned size) const
{
    MD5 digest;
    // The order of key, payload and constant is part of the blob format; changing it makes blobs
    // saved earlier fail the check.
    digest.update(mKey.data(), static_cast<unsigned>(mKey.size()));
    if (size > 0)
        digest.update(static_cast<const unsigned char*>(data), size);
    digest.update(kIntegrityConstant.bytes, sizeof(kIntegrityConstant.bytes));
    return digest.finalize().hexdigest();
}

cCloudSaveData* cCloudSave::_encryptData(const char* name, const void* data, unsigned size) const
{
    auto* blob = new cCloudSaveData;
    blob->mName = name ? name : "";
    const std::string sign = signature(data, size);
    // A payload of 100 bytes gives a buffer of 132, with the signature at offset 100.
    blob->mBuffer.resize(size + kSignatureSize);
    if (size > 0)
        std::memcpy(blob->mBuffer.data(), data, size);
    std::memcpy(blob->mBuffer.data() + size, sign.data(), kSignatureSize);
    blob->mSize = static_cast<int>(blob->mBuffer.size());
    return blob;
}

cCloudSaveData* cCloudSave::_decryptData(const char* name, const void* blob, unsigned size) const
{
    // This also keeps the subtraction below from wrapping. A blob of 32 bytes is refused, while
    // one of 33 leaves a payload of 1.
    if (!blob || size <= kSignatureSize)
        return nullptr;
    const unsigned payload = size - kSignatureSize;
    const char* stored = static_cast<const char*>(blob) + payload;
    if (signature(blob, payload).compare(0, kSignatureSize, stored, kSignatureSize) != 0)
        return nullptr;
    auto* data = new cCloudSaveData;
    data->mName = name ? name : "";
    data->mBuffer.assign(static_cast<const unsigned char*>(blob),
                         static_cast<const unsigned char*>(blob) + payload);
    data->mSize = static_cast<int>(payload);
    return data;
}

void cCloudSave::completeLoad(int requestId, bool success, const std::vector<unsigned char>* blob, int value,
                              const std::string& text)
{
    auto it =
        std::find_if(mPendingLoads.begin(), mPendingLoads.end(),
                     [requestId](const sLoadDataCallbackInfo& load) { return load.mRequestId == requestId; });
    if (it == mPendingLoads.end())
        return;
    // The record leaves the list first: the completion may start another request.
    sLoadDataCallbackInfo record = std::move(*it);
    mPendingLoads.erase(it);
    std::unique_ptr<cCloudSaveData> data;
    if (blob)
        data.reset(_decryptData(record.mName.c_str(), blob->data(), static_cast<unsigned>(blob->size())));
    // The success flag is the one Java sent and a failed signature check does not change it, so a
    // completion must test the data pointer as well. The data is deleted when this method ends; a
    // completion copies what it wants to keep.
    record.mCompletion(success, data.get(), record.mContext, value, text);
    releaseContext(record.mContext);
}

void cCloudSave::completeSave(int requestId, bool success)
{
    auto it =
        std::find_if(mPendingSaves.begin(), mPendingSaves.end(),
                     [requestId](const sSaveDataCallbackInfo& save) { return save.mRequestId == requestId; });
    if (it == mPendingSaves.end())
        return;
    sSaveDataCallbackInfo record = std::move(*it);
    mPendingSaves.erase(it);
    if (!record.mCompletion.empty())
        record.mCompletion(success, record.mContext);
    // Balances the addRef in saveData, whether or not a completion was run.
    releaseContext(record.mContext);
}
