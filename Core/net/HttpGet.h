#pragma once

#include "Core/net/sHttpCallback.h"

namespace Tovk
{

/// Pending downloads at once; a slot's index is the request id passed through Java.
constexpr int kMaxHttpRequests = 32;

/// Fetches a URL through the Java side (com/utils/HttpGet) and calls `callback` on the main thread
/// with the bytes. False, with nothing sent, when every slot is busy or the Java side is missing.
/// Without an owner the callback is always called.
bool httpGet(const char* url, HttpCallbackDelegate callback, cWeakPtrBase* owner,
             const void* postData = nullptr, int postSize = 0);

/// Takes the lowest free slot; its index, or -1 when all are busy.
int addHttpCallback(const char* url, HttpCallbackDelegate callback, cWeakPtrBase* owner);
/// Completes a slot on the main thread: calls its delegate when the owner lives, then frees it.
void callHttpCallback(int index, const void* data, unsigned size);
/// Hands the request to Java; false when the Java class or its methods cannot be reached.
bool httpGetAndroid(const char* url, unsigned index, const void* postData, int postSize);

} // namespace Tovk
