#include "LoopbackHttpServer.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/net/HttpGet.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace Tovk;

namespace
{
constexpr auto kPatience = std::chrono::seconds(10);

/// What a completion delivered; it outlives the receiver that records into it.
struct sDelivery
{
    int calls = 0;
    std::string url;
    bool gotData = false;
    std::string bytes;
    std::thread::id thread;
};

class Receiver : public cWeakPtrBase
{
public:
    explicit Receiver(sDelivery& delivery) : mDelivery(delivery) {}
    HttpCallbackDelegate delegate() { return HttpCallbackDelegate(this, &Receiver::done); }

private:
    void done(const char* url, const void* data, unsigned size)
    {
        ++mDelivery.calls;
        mDelivery.url = url;
        mDelivery.gotData = data != nullptr;
        mDelivery.bytes.assign(static_cast<const char*>(data), data ? size : 0);
        mDelivery.thread = std::this_thread::get_id();
    }

    sDelivery& mDelivery;
};

void ignoreCompletion(const char*, const void*, unsigned) {}

// Not named as a threaded suite: the Java VM's own internals are not built for the thread checker,
// which reports races inside it. The completion's hand-off is the main-thread queue's.
class HttpGet : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::JavaVm::env(), nullptr);
        cTaskManager::setCurrentThreadAsMainThread();
    }

    /// Runs the main thread's posted calls, as each frame does, until `done` holds.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline)
        {
            cTaskManager::runMainThreadTasks();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    cLogger logger;
    nettest::LoopbackHttpServer server;
};
} // namespace

TEST_F(HttpGet, DownloadCompletesOnTheMainThread)
{
    server.respond("/news.json", nettest::LoopbackHttpServer::ok("{\"news\": 3}"));
    sDelivery delivery;
    Receiver receiver(delivery);
    const std::string url = server.url("/news.json");
    ASSERT_TRUE(httpGet(url.c_str(), receiver.delegate(), &receiver, nullptr, 0));
    ASSERT_TRUE(pumpUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_EQ(delivery.url, url);
    EXPECT_EQ(delivery.bytes, "{\"news\": 3}");
    EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /news.json ", 0), 0u) << "no post data makes a GET";
    EXPECT_EQ(testsupport::JavaVm::takeOutput().find("WARNING"), std::string::npos);
}

TEST_F(HttpGet, PostDataIsSentAsTheBody)
{
    server.respond("/submit", nettest::LoopbackHttpServer::ok("stored"));
    sDelivery delivery;
    Receiver receiver(delivery);
    const char post[] = "score=120&map=2";
    ASSERT_TRUE(
        httpGet(server.url("/submit").c_str(), receiver.delegate(), &receiver, post, sizeof(post) - 1));
    ASSERT_TRUE(pumpUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(delivery.bytes, "stored");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.rfind("POST /submit ", 0), 0u);
    EXPECT_EQ(request.substr(request.size() - (sizeof(post) - 1)), post);
}

TEST_F(HttpGet, FailedDownloadsArriveAsNullAndZero)
{
    struct Case
    {
        const char* what;
        std::string url;
    } cases[] = {{"404", server.url("/missing")},
                 {"refused", "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/news.json"},
                 {"not a URL", "::not a url::"}};
    for (const Case& c : cases)
    {
        sDelivery delivery;
        Receiver receiver(delivery);
        ASSERT_TRUE(httpGet(c.url.c_str(), receiver.delegate(), &receiver, nullptr, 0)) << c.what;
        ASSERT_TRUE(pumpUntil([&] { return delivery.calls > 0; })) << c.what;
        EXPECT_EQ(delivery.calls, 1) << c.what;
        EXPECT_FALSE(delivery.gotData) << c.what;
        EXPECT_EQ(delivery.bytes, "") << c.what;
        EXPECT_EQ(delivery.url, c.url) << c.what;
    }
}

TEST_F(HttpGet, DeadOwnerIsSkippedAndItsSlotFreed)
{
    server.respond("/news.json", nettest::LoopbackHttpServer::ok("late"));
    sDelivery delivery;
    auto receiver = std::make_unique<Receiver>(delivery);
    ASSERT_TRUE(httpGet(server.url("/news.json").c_str(), receiver->delegate(), receiver.get(), nullptr, 0));
    receiver.reset();
    // The request holds slot 0 until its completion has run; a probe that gets slot 0 proves it ran.
    const HttpCallbackDelegate probe(&ignoreCompletion);
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            const int slot = addHttpCallback("probe", probe, nullptr);
            callHttpCallback(slot, nullptr, 0);
            return slot == 0;
        }));
    EXPECT_EQ(delivery.calls, 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpGet, UrlReachesJavaAsItsUtf8Text)
{
    // U+1F600 lies beyond the first plane, where the VM's own string form differs from UTF-8; Java
    // sends a non-ASCII query as the percent-escaped UTF-8 bytes.
    server.respond("/news.json", nettest::LoopbackHttpServer::ok("x"));
    sDelivery delivery;
    Receiver receiver(delivery);
    const std::string url = server.url("/news.json") + "?m=\xF0\x9F\x98\x80";
    ASSERT_TRUE(httpGet(url.c_str(), receiver.delegate(), &receiver, nullptr, 0));
    ASSERT_TRUE(pumpUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(delivery.url, url);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /news.json?m=%F0%9F%98%80 ", 0), 0u) << server.requests()[0];
}
