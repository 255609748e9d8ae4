#pragma once

#include "Core/object/cSingleton.h"
#include "Core/object/cSmartPtrBase.h"
#include "Platform/FastDelegate.h"

#include <jni.h>

#include <string>
#include <vector>

/// A named blob from or for the cloud; owns its bytes.
class cCloudSaveData : public Tovk::cSmartPtrBase
{
public:
    std::string mName;
    std::vector<unsigned char> mBuffer;
    int mSize = 0; ///< Bytes in mBuffer.
};

/// Sends and fetches named blobs through the game-services account of the Java side. Every blob
/// travels signed (payload, then the MD5 of key + payload + a constant), so that one altered
/// outside the game is not taken. Requests and their completions run on the main thread; the Java
/// answers arrive on any thread and are handed over through the main-thread queue.
class cCloudSave : public cSingleton<cCloudSave>
{
public:
    static constexpr unsigned kSignatureSize = 32; ///< Lower-case hexadecimal MD5 characters.

    using LoadCompletion =
        fastdelegate::Delegate<void, bool, cCloudSaveData*, Tovk::cSmartPtrBase*, int, std::string>;
    using SaveCompletion = fastdelegate::Delegate<void, bool, Tovk::cSmartPtrBase*>;

    /// Finds com/utils/GPlayService and registers the two answers; without the class no request
    /// reaches Java and no completion ever comes.
    explicit cCloudSave(const char* key);
    ~cCloudSave();

    void loadData(const char* name, LoadCompletion completion, Tovk::cSmartPtrBase* context);
    void saveData(const char* name, const char* description, const void* data, unsigned size,
                  SaveCompletion completion, Tovk::cSmartPtrBase* context);
    void getData(const char* name);

    /// Payload followed by its signature; the caller owns the result.
    cCloudSaveData* _encryptData(const char* name, const void* data, unsigned size) const;
    /// The payload of a signed blob, or null when it is not longer than the signature or the
    /// signature does not match; the caller owns the result.
    cCloudSaveData* _decryptData(const char* name, const void* blob, unsigned size) const;

    bool isAvailable() const;
    int getPendingLoadCount() const { return static_cast<int>(mPendingLoads.size()); }
    int getPendingSaveCount() const { return static_cast<int>(mPendingSaves.size()); }

    /// The answers, on the main thread: find the request, verify, complete, release, forget.
    void completeLoad(int requestId, bool success, const std::vector<unsigned char>* blob, int value,
                      const std::string& text);
    void completeSave(int requestId, bool success);

private:
    struct sLoadDataCallbackInfo
    {
        int mRequestId = 0;
        std::string mName;
        LoadCompletion mCompletion;
        Tovk::cSmartPtrBase* mContext = nullptr;
    };
    struct sSaveDataCallbackInfo
    {
        int mRequestId = 0;
        SaveCompletion mCompletion;
        Tovk::cSmartPtrBase* mContext = nullptr;
    };

    std::string signature(const void* data, unsigned size) const;

    std::string mKey;
    std::vector<sLoadDataCallbackInfo> mPendingLoads;
    std::vector<sSaveDataCallbackInfo> mPendingSaves;
};
