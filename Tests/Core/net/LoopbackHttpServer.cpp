#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace nettest
{

namespace
{
constexpr int kPollMilliseconds = 20;
constexpr auto kConnectionBudget = std::chrono::seconds(5);

int bindLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    port = ntohs(address.sin_port);
    return fd;
}

/// Whether the bytes hold a whole request: the header and as many body bytes as it announces.
bool complete(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    size_t length = 0;
    const size_t field = request.find("Content-Length:");
    const size_t fieldLower = request.find("content-length:");
    const size_t at = field != std::string::npos ? field : fieldLower;
    if (at != std::string::npos && at < end)
        length = std::strtoul(request.c_str() + at + 15, nullptr, 10);
    return request.size() >= end + 4 + length;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    mListener = bindLoopback(mPort);
    ::listen(mListener, 16);
    mThread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    mRunning = false;
    mThread.join();
    ::close(mListener);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackHttpServer::respond(const std::string& path, const std::string& rawResponse)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResponses[path] = rawResponse;
}

std::string LoopbackHttpServer::ok(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::vector<std::string> LoopbackHttpServer::requests()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

void LoopbackHttpServer::serve()
{
    while (mRunning)
    {
        pollfd entry = {mListener, POLLIN, 0};
        if (::poll(&entry, 1, kPollMilliseconds) <= 0)
            continue;
        const int client = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
        {
            answer(client);
            ::close(client);
        }
    }
}

void LoopbackHttpServer::answer(int client)
{
    const auto deadline = std::chrono::steady_clock::now() + kConnectionBudget;
    std::string request;
    char chunk[4096];
    while (mRunning && !complete(request) && std::chrono::steady_clock::now() < deadline)
    {
        pollfd entry = {client, POLLIN, 0};
        if (::poll(&entry, 1, kPollMilliseconds) <= 0)
            continue;
        const ssize_t n = ::recv(client, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        request.append(chunk, static_cast<size_t>(n));
    }
    const size_t pathStart = request.find(' ') + 1;
    const size_t pathEnd = request.find_first_of(" ?", pathStart);
    const std::string path = pathStart > 0 && pathEnd != std::string::npos
                                 ? request.substr(pathStart, pathEnd - pathStart)
                                 : std::string();
    std::string response =
        "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(request);
        auto found = mResponses.find(path);
        if (found != mResponses.end())
            response = found->second;
    }
    size_t sent = 0;
    while (sent < response.size())
    {
        const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
}

int closedPort()
{
    int port = 0;
    const int fd = bindLoopback(port);
    ::close(fd);
    return port;
}

} // namespace nettest
