#pragma once

#include "Core/net/eHttpRequestMethod.h"
#include "Core/object/cWeakPtrBase.h"
#include "Platform/FastDelegate.h"

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tovk
{

/// A plain HTTP/1.1 request over a TCP connection of its own: query parameters that can be signed,
/// header fields and a body, sent and answered on the calling thread or on a thread of its own.
class cHttpRequest : public cWeakPtrBase
{
public:
    using tDelegate = fastdelegate::FastDelegate1<cHttpRequest*>;

    /// Where the request stands; Done also after a failure, which leaves status 0.
    enum eState
    {
        Idle = 0,
        Sending = 1,
        Done = 2,
    };

    cHttpRequest() = default;
    ~cHttpRequest() override;
    cHttpRequest(const cHttpRequest&) = delete;
    cHttpRequest& operator=(const cHttpRequest&) = delete;

    void setURL(const char* host, const char* path, int port, eHttpRequestMethod::Enum method);
    /// Refuses a name or value holding a line break, which would end the header early.
    bool setField(const char* name, const char* value);
    void setBody(const void* data, unsigned size);
    void addParam(const char* name, const char* value);
    /// The value of the first parameter of that name, or null.
    const char* getParam(const char* name) const;

    /// Adds "sgn": the MD5 of every parameter value in order, the secret, and the body's last 64 bytes.
    void addSignature(const char* secret);
    /// The path and the parameters, which becomes the request's URI.
    std::string generateURI();

    /// Sends and waits up to `timeoutSeconds` for the whole response; true when one arrived.
    bool send(float timeoutSeconds);
    /// Sends from a new thread. With a delegate, a per-frame check on the engine's main event queue
    /// calls it once the response is in, then deletes the request; without one the caller keeps it.
    void sendAsync(tDelegate delegate, float timeoutSeconds);

    eState getState() const { return static_cast<eState>(mState.load()); }
    int getResponseStatus() const { return mStatus; }
    const char* getResponseBody() const { return mResponseBody.data(); }
    unsigned getResponseBodySize() const { return static_cast<unsigned>(mResponseBody.size()); }
    const std::string& getURI() const { return mURI; }

private:
    void perform(float timeoutSeconds);
    std::string buildRequest() const;
    bool parseResponse(const std::string& raw);
    void checkAsync(float dt);

    std::string mHost;
    int mPort = 80;
    std::string mPath;
    std::string mMethod = "GET";
    std::string mURI;
    std::vector<std::pair<std::string, std::string>> mFields;
    std::vector<char> mBody;
    std::vector<std::pair<std::string, std::string>> mParams; ///< In the order added.

    std::atomic<int> mState{Idle};
    int mStatus = 0;
    std::vector<char> mResponseBody;
    std::thread mWorker;
    tDelegate mDelegate;
};

} // namespace Tovk
