/*
 * Declares a singleton that forwards sharing, mailing and an availability query to one Java
 * object.
 */
#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Services/cJavaSingleton.h"

/// The platform's share sheet and mail composer through com/utils/ShareInterface.
class cShare : public cSingleton<cShare>
{
public:
    cShare();

    void send(const char* a, const char* b, const char* c);
    void sendEmail(const char* a, const char* b, const char* c, const void* data, unsigned size);
    bool isAvailable();

private:
    cJavaSingleton mJava{"com/utils/ShareInterface"};
    // Looked up through mJava, which must stay declared above them, as members initialise in
    // declaration order.
    jmethodID mSend, mSendEmail, mIsAvailable;
};
