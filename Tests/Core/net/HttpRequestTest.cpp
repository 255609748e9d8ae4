#include "LoopbackHttpServer.h"

#include "Core/engine/cLogger.h"
#include "Core/net/cHttpRequest.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/object/weak_ptr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace Tovk;

namespace
{
constexpr float kTimeoutSeconds = 5.0f;

std::string body(const cHttpRequest& request)
{
    return std::string(request.getResponseBody(), request.getResponseBodySize());
}
} // namespace

TEST(HttpRequest, SendsMethodQueryFieldsAndBodyAndReadsTheAnswer)
{
    cLogger logger;
    nettest::LoopbackHttpServer server;
    server.respond("/api/score", nettest::LoopbackHttpServer::ok("accepted"));
    cHttpRequest request;
    request.setURL("127.0.0.1", "/api/score", server.port(), eHttpRequestMethod::Post);
    EXPECT_TRUE(request.setField("X-Game", "dusktrail"));
    request.setBody("abc", 3);
    request.addParam("name", "a b");
    request.addParam("v", "1&x=2");
    ASSERT_TRUE(request.send(kTimeoutSeconds));
    EXPECT_EQ(request.getURI(), "/api/score?name=a%20b&v=1%26x%3D2") << "a value cannot add parameters";
    EXPECT_EQ(request.getState(), cHttpRequest::Done);
    EXPECT_EQ(request.getResponseStatus(), 200);
    EXPECT_EQ(body(request), "accepted");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string seen = server.requests()[0];
    EXPECT_EQ(seen.rfind("POST /api/score?name=a%20b&v=1%26x%3D2 HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(seen.find("\r\nX-Game: dusktrail\r\n"), std::string::npos);
    EXPECT_NE(seen.find("\r\nContent-Length: 3\r\n"), std::string::npos);
    EXPECT_EQ(seen.substr(seen.size() - 3), "abc");
}

TEST(HttpRequest, ReadsChunkedAndErrorAnswersAndReportsRefusal)
{
    cLogger logger;
    nettest::LoopbackHttpServer server;
    server.respond(
        "/chunked",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nDusk\r\n5\r\ntrail\r\n0\r\n\r\n");
    server.respond("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nonly this");
    struct Case
    {
        std::string path;
        int status;
        std::string body;
    } cases[] = {{"/chunked", 200, "Dusktrail"}, {"/nothing-here", 404, "not found"}, {"/cut", 0, ""}};
    for (const Case& c : cases)
    {
        cHttpRequest request;
        request.setURL("127.0.0.1", c.path.c_str(), server.port(), eHttpRequestMethod::Get);
        EXPECT_EQ(request.send(kTimeoutSeconds), c.status != 0) << c.path;
        EXPECT_EQ(request.getResponseStatus(), c.status) << c.path;
        EXPECT_EQ(body(request), c.body) << c.path;
    }
    cHttpRequest refused;
    refused.setURL("127.0.0.1", "/", nettest::closedPort(), eHttpRequestMethod::Get);
    EXPECT_FALSE(refused.send(kTimeoutSeconds));
    EXPECT_EQ(refused.getState(), cHttpRequest::Done);
    EXPECT_EQ(refused.getResponseStatus(), 0);
}

TEST(HttpRequest, SignsParameterValuesSecretAndBodyTail)
{
    // Digests from an independent MD5: of "12" "secret" "short", and of "12" "secret" and the
    // last 64 of the bytes 0 to 99.
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += static_cast<char>(i);
    struct Case
    {
        std::string body;
        std::string digest;
    } cases[] = {{"short", "4f86acd65480849127f526ed974730ad"},
                 {hundred, "1c25bad31d4d4382048f3b621739a37e"}};
    for (const Case& c : cases)
    {
        cHttpRequest request;
        request.setURL("example.invalid", "/s", 80, eHttpRequestMethod::Post);
        request.addParam("a", "1");
        request.addParam("b", "2");
        request.setBody(c.body.data(), static_cast<unsigned>(c.body.size()));
        request.addSignature("secret");
        ASSERT_NE(request.getParam("sgn"), nullptr);
        EXPECT_EQ(request.getParam("sgn"), c.digest);
        EXPECT_EQ(request.generateURI(), "/s?a=1&b=2&sgn=" + c.digest);
    }
}

TEST(HttpRequest, GetParamGivesTheFirstOfAName)
{
    cHttpRequest request;
    request.addParam("a", "1");
    request.addParam("a", "2");
    EXPECT_STREQ(request.getParam("a"), "1");
    EXPECT_EQ(request.getParam("b"), nullptr);
}

TEST(HttpRequest, RefusesHeaderFieldsWithLineBreaks)
{
    cLogger logger;
    cHttpRequest request;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(request.setField("X-Name", "a\r\nX-Injected: 1"));
    EXPECT_FALSE(request.setField("X-Bad\n", "v"));
    EXPECT_FALSE(request.setField("", "v"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(request.setField("X-Name", "plain value"));
}

TEST(HttpRequestThreaded, AsyncSendCallsTheDelegateFromTheMainQueueAndDeletesTheRequest)
{
    cLogger logger;
    nettest::LoopbackHttpServer server;
    server.respond("/news", nettest::LoopbackHttpServer::ok("fresh"));
    cEventQueue mainQueue;
    cEngineEventQueues::set(&mainQueue, nullptr);

    struct sResult
    {
        int calls = 0;
        int status = 0;
        std::string body;
        std::thread::id thread;
        void done(cHttpRequest* request)
        {
            ++calls;
            status = request->getResponseStatus();
            body.assign(request->getResponseBody(), request->getResponseBodySize());
            thread = std::this_thread::get_id();
        }
    } result;
    cHttpRequest* request = new cHttpRequest();
    weak_ptr<cHttpRequest> watch(request);
    request->setURL("127.0.0.1", "/news", server.port(), eHttpRequestMethod::Get);
    request->sendAsync(cHttpRequest::tDelegate(&result, &sResult::done), kTimeoutSeconds);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result.calls == 0 && std::chrono::steady_clock::now() < deadline)
    {
        mainQueue.process(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int frame = 0; frame < 3; ++frame)
        mainQueue.process(0.016f);
    cEngineEventQueues::set(nullptr, nullptr);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "fresh");
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    EXPECT_TRUE(watch.expired()) << "the request deletes itself after its delegate";
}
