/*
 * Declares the analytics bridge, which reaches Java through its own cJavaSingleton.
 */
#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Services/cJavaSingleton.h"

/// Usage events through com/utils/GAnalytics.
class cGoogleAnalytics : public cSingleton<cGoogleAnalytics>
{
public:
    explicit cGoogleAnalytics(const char* trackingId);

    void sendEvent(const char* category, const char* action, const char* label, int value);
    void setDimension(int index, const char* value, bool flag);

private:
    // Must stay declared before the ids, which the constructor looks up through it.
    cJavaSingleton mJava{"com/utils/GAnalytics"};
    jmethodID mSendEvent, mSetDimension;
};
