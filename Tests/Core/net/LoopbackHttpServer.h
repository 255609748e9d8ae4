#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{

/// A tiny HTTP server on 127.0.0.1 (a free port) for the life of the object. It answers each
/// connection with the raw response set for the request's path (404 otherwise) and keeps every
/// request it read. Each connection is served within a bounded time.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    int port() const { return mPort; }
    std::string url(const std::string& path) const;
    /// The whole response sent for requests of that path (query not counted).
    void respond(const std::string& path, const std::string& rawResponse);
    /// A 200 response with that body and its Content-Length.
    static std::string ok(const std::string& body);
    std::vector<std::string> requests();

private:
    void serve();
    void answer(int client);

    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mRunning{true};
    std::mutex mMutex;
    std::map<std::string, std::string> mResponses;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

/// A port on 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace nettest
