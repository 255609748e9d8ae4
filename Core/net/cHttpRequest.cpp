/*
 * Sends one HTTP request over a TCP socket and keeps the status and body of the reply. Both send
 * and sendAsync build the URI first, then run perform, on the calling thread or on a worker; it
 * connects, sends and reads until the peer closes, against one shared deadline. With a delegate,
 * checkAsync polls from the main event queue, calls the delegate once the state is Done and then
 * deletes the request, so such a request must be allocated with new. Parameters, fields and body
 * must be set before sending.
 */
#include "Core/net/cHttpRequest.h"

#include "Core/engine/cLogger.h"
#include "Core/files/MD5.h"
#include "Core/object/cEngineEventQueues.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Http";
constexpr size_t kSignedBodyTail = 64;
constexpr size_t kReceiveChunk = 4096;

using Clock = std::chrono::steady_clock;

/// Milliseconds left before the deadline, at least 0, for poll().
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll() wait without limit, so a passed deadline becomes 0; the
    // upper cap keeps the value within an int.
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

/// One TCP connection, closed when it goes out of scope.
class cSocket
{
public:
    ~cSocket()
    {
        if (mFd >= 0)
            ::close(mFd);
    }

    bool connect(const std::string& host, int port, Clock::time_point deadline)
    {
        addrinfo hints = {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
            return false;
        // Tries the resolved addresses in order and stops at the first that connects, since mFd is
        // then no longer negative.
        for (addrinfo* address = found; address && mFd < 0; address = address->ai_next)
            tryAddress(*address, deadline);
        freeaddrinfo(found);
        return mFd >= 0;
    }

    bool sendAll(const std::string& bytes, Clock::time_point deadline)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            if (!wait(POLLOUT, deadline))
                return false;
            // One call may take only part of the bytes, hence the running offset. MSG_NOSIGNAL
            // turns a connection closed by the peer into an error return instead of a SIGPIPE that
            // could end the process.
            const ssize_t n = ::send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            sent += n > 0 ? static_cast<size_t>(n) : 0;
        }
        return true;
    }

    /// Reads until the peer closes the connection; false on a time-out or an error.
    bool receiveAll(std::string& out, Clock::time_point deadline)
    {
        char chunk[kReceiveChunk];
        for (;;)
        {
            if (!wait(POLLIN, deadline))
                return false;
            const ssize_t n = ::recv(mFd, chunk, sizeof(chunk), 0);
            // Zero bytes is the peer's orderly close, which is the normal end here because the
            // request asks for "Connection: close".
            if (n == 0)
                return true;
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n > 0)
                out.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    void tryAddress(const addrinfo& address, Clock::time_point deadline)
    {
        const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
        if (fd < 0)
            return;
        // Non-blocking mode lets connect return at once with EINPROGRESS, so that poll can hold it
        // to the deadline.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        // Set before the outcome is known because wait() polls mFd; a failure below puts it back
        // to -1, so the next address can be tried and the destructor does not close the descriptor
        // twice.
        mFd = fd;
        if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
            return;
        int error = errno;
        if (error == EINPROGRESS && wait(POLLOUT, deadline))
        {
            // A socket also becomes writable when its connect fails, so the real outcome has to be
            // read from SO_ERROR.
            socklen_t length = sizeof(error);
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        else if (error == EINPROGRESS)
        {
            error = ETIMEDOUT;
        }
        if (error != 0)
        {
            ::close(fd);
            mFd = -1;
        }
    }

    bool wait(short events, Clock::time_point deadline)
    {
        // An interrupted poll starts again with the time then left. Error and hang-up events also
        // count as ready, leaving the following socket call to report them.
        pollfd entry = {mFd, events, 0};
        int ready = 0;
        do
            ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    }

    int mFd = -1;
};

/// Query text: unreserved characters stay, a space becomes %20, everything else is escaped so that
/// no value can add parameters or end the request line.
std::string escapeQuery(const std::string& text)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give table indices 8 to 15 rather than negative ones: 0xC3
    // becomes %C3.
    for (unsigned char c : text)
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved)
        {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

bool hasLineBreak(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

/// The body of a "chunked" transfer; false when the chunks are malformed or cut short.
bool dechunk(const std::string& raw, size_t start, std::vector<char>& body)
{
    size_t at = start;
    for (;;)
    {
        const size_t lineEnd = raw.find("\r\n", at);
        if (lineEnd == std::string::npos)
            return false;
        char* end = nullptr;
        const std::string sizeText = raw.substr(at, lineEnd - at);
        // Parsing stops at the first non-hex character, so a chunk extension after ';' is ignored.
        const unsigned long long size = std::strtoull(sizeText.c_str(), &end, 16);
        if (end == sizeText.c_str())
            return false;
        at = lineEnd + 2;
        if (size == 0)
            return true;
        // Compared by subtraction because at + size could overflow for a huge size; at never
        // exceeds raw.size() here.
        if (size > raw.size() - at)
            return false;
        body.insert(body.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        // Skips the data and its closing CRLF. In "4\r\nWiki\r\n0\r\n\r\n" the data starts at 3,
        // so the next size line starts at 3 + 4 + 2 = 9.
        at += size + 2;
        if (at > raw.size())
            return false;
    }
}
} // namespace

cHttpRequest::~cHttpRequest()
{
    // The worker uses this object through its captured pointer, so destruction waits for it;
    // destroying a joinable std::thread would also terminate the process.
    if (mWorker.joinable())
        mWorker.join();
}

void cHttpRequest::setURL(const char* host, const char* path, int port, eHttpRequestMethod::Enum method)
{
    mHost = host ? host : "";
    mPath = path ? path : "";
    mPort = port;
    // Any method other than Get is sent as POST.
    mMethod = method == eHttpRequestMethod::Get ? "GET" : "POST";
}

bool cHttpRequest::setField(const char* name, const char* value)
{
    // A line break would end the field early and start another header line, so such a field is
    // refused and not stored.
    if (!name || !name[0] || hasLineBreak(name) || hasLineBreak(value))
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Refused header field %s",
                             name ? name : "");
        return false;
    }
    mFields.emplace_back(name, value ? value : "");
    return true;
}

void cHttpRequest::setBody(const void* data, unsigned size)
{
    const char* bytes = static_cast<const char*>(data);
    // Copies the bytes, so the caller's buffer may go afterwards; null data empties the body
    // whatever the size.
    mBody.assign(bytes, bytes ? bytes + size : bytes);
}

void cHttpRequest::addParam(const char* name, const char* value)
{
    mParams.emplace_back(name ? name : "", value ? value : "");
}

const char* cHttpRequest::getParam(const char* name) const
{
    // The first of several equal names wins. The pointer refers to the stored value, not to a
    // copy.
    for (const auto& param : mParams)
        if (name && param.first == name)
            return param.second.c_str();
    return nullptr;
}

void cHttpRequest::addSignature(const char* secret)
{
    MD5 digest;
    // Hashes the parameter values in the order they were added, without their names, then the
    // secret, then the last 64 bytes of the body. Of a 100-byte body that is bytes 36 to 99.
    // Parameters added or a body changed later are not covered, so this call belongs after them.
    for (const auto& param : mParams)
        digest.update(param.second.data(), static_cast<unsigned>(param.second.size()));
    if (secret)
        digest.update(secret, static_cast<unsigned>(std::strlen(secret)));
    const size_t tail = std::min(mBody.size(), kSignedBodyTail);
    digest.update(mBody.data() + (mBody.size() - tail), static_cast<unsigned>(tail));
    digest.finalize();
    addParam("sgn", digest.hexdigest().c_str());
}

std::string cHttpRequest::generateURI()
{
    mURI = mPath;
    for (size_t i = 0; i < mParams.size(); ++i)
    {
        mURI += i == 0 ? "?" : "&";
        mURI += escapeQuery(mParams[i].first) + "=" + escapeQuery(mParams[i].second);
    }
    // The path is sent as given but for spaces, which would split the request line.
    for (size_t at = mURI.find(' '); at != std::string::npos; at = mURI.find(' ', at))
        mURI.replace(at, 1, "%20");
    return mURI;
}

bool cHttpRequest::send(float timeoutSeconds)
{
    generateURI();
    perform(timeoutSeconds);
    // True for any parsed reply, so a 404 counts as sent; the caller has to look at the status.
    return mStatus != 0;
}

void cHttpRequest::sendAsync(tDelegate delegate, float timeoutSeconds)
{
    generateURI();
    // Assigning to a joinable std::thread terminates the process, so an earlier worker is joined
    // first, even one that has finished.
    if (mWorker.joinable())
        mWorker.join();
    // Set before polling is scheduled, so that checkAsync cannot take the Done of an earlier send
    // for this one.
    mState = Sending;
    mDelegate = delegate;
    mWorker = std::thread([this, timeoutSeconds]() { perform(timeoutSeconds); });
    // Without a delegate nothing polls or deletes the request; it stays with the caller.
    if (mDelegate.empty())
        return;
    cEventQueue* queue = cEngineEventQueues::getMain();
    if (queue)
        queue->schedule(this, &cHttpRequest::checkAsync, 0.0f, false);
    else
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "No event queue for %s", mURI.c_str());
}

void cHttpRequest::checkAsync(float)
{
    if (getState() != Done)
        return;
    // Unscheduled before the delete below, as the queue would otherwise call into a destroyed
    // object.
    if (cEventQueue* queue = cEngineEventQueues::getMain())
        queue->unSchedule(cEventQueue::tCall(this, &cHttpRequest::checkAsync));
    tDelegate delegate = mDelegate;
    // The request is alive only until the delegate returns, so the delegate must copy what it
    // needs and must not delete the request.
    delegate(this);
    delete this;
}

std::string cHttpRequest::buildRequest() const
{
    std::string request = mMethod + " " + mURI + " HTTP/1.1\r\n";
    request += "Host: " + mHost + (mPort == 80 ? std::string() : ":" + std::to_string(mPort)) + "\r\n";
    request += "Connection: close\r\n";
    bool haveLength = false;
    for (const auto& field : mFields)
    {
        request += field.first + ": " + field.second + "\r\n";
        // A caller's own Content-Length, in any letter case, suppresses the generated one. A POST
        // with an empty body still announces length 0.
        haveLength = haveLength || lowerCase(field.first) == "content-length";
    }
    if (!haveLength && (!mBody.empty() || mMethod == "POST"))
        request += "Content-Length: " + std::to_string(mBody.size()) + "\r\n";
    request += "\r\n";
    request.append(mBody.data(), mBody.size());
    return request;
}

void cHttpRequest::perform(float timeoutSeconds)
{
    mState = Sending;
    mStatus = 0;
    mResponseBody.clear();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<float>(timeoutSeconds));
    cSocket connection;
    std::string raw;
    const bool received = connection.connect(mHost, mPort, deadline) &&
                          connection.sendAll(buildRequest(), deadline) &&
                          connection.receiveAll(raw, deadline);
    if (!received || !parseResponse(raw))
    {
        mStatus = 0;
        mResponseBody.clear();
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Http request failed: %s:%d%s",
                             mHost.c_str(), mPort, mURI.c_str());
    }
    // Last, because Done tells checkAsync that status and body are final.
    mState = Done;
}

bool cHttpRequest::parseResponse(const std::string& raw)
{
    const size_t headerEnd = raw.find("\r\n\r\n");
    int status = 0;
    // The two version numbers are read but not stored, so a match yields a count of 1.
    if (headerEnd == std::string::npos || std::sscanf(raw.c_str(), "HTTP/%*d.%*d %d", &status) != 1 ||
        status <= 0)
        return false;
    const size_t bodyStart = headerEnd + 4;
    bool chunked = false;
    long long length = -1;
    // With no header fields the start already lies past headerEnd and the loop is skipped:
    // "HTTP/1.1 200 OK\r\n\r\n" has headerEnd 15 and starts at 17.
    for (size_t line = raw.find("\r\n") + 2; line < headerEnd;)
    {
        const size_t lineEnd = raw.find("\r\n", line);
        const std::string header = lowerCase(raw.substr(line, lineEnd - line));
        if (header.rfind("transfer-encoding:", 0) == 0 && header.find("chunked") != std::string::npos)
            chunked = true;
        else if (header.rfind("content-length:", 0) == 0)
            length = std::strtoll(header.c_str() + std::strlen("content-length:"), nullptr, 10);
        line = lineEnd + 2;
    }
    mResponseBody.clear();
    // Chunked framing takes precedence over a Content-Length.
    if (chunked)
    {
        if (!dechunk(raw, bodyStart, mResponseBody))
            return false;
    }
    else
    {
        const size_t available = raw.size() - bodyStart;
        if (length >= 0 && static_cast<unsigned long long>(length) > available)
            return false;
        // Bytes beyond the announced length are dropped; without a length the body runs to the end
        // of the connection.
        const size_t size = length >= 0 ? static_cast<size_t>(length) : available;
        mResponseBody.assign(raw.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                             raw.begin() + static_cast<std::ptrdiff_t>(bodyStart + size));
    }
    // Stored only once the body is complete, so a truncated reply leaves no status behind.
    mStatus = status;
    return true;
}

} // namespace Tovk
