#include "Core/engine/cLogger.h"
#include "Core/net/HttpGet.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tovk;

namespace
{

class Counter : public cWeakPtrBase
{
public:
    void done(const char*, const void*, unsigned) { ++calls; }
    int calls = 0;
};
} // namespace

TEST(HttpTable, ThirtyThirdRequestFailsAndTheLowestFreeSlotIsReused)
{
    cLogger logger;
    Counter counter;
    const HttpCallbackDelegate delegate(&counter, &Counter::done);
    for (int i = 0; i < kMaxHttpRequests; ++i)
        ASSERT_EQ(addHttpCallback("http://127.0.0.1/", delegate, &counter), i);
    EXPECT_EQ(addHttpCallback("http://127.0.0.1/", delegate, &counter), -1);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(httpGet("http://127.0.0.1/", delegate, &counter, nullptr, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I/ravlo: Too many concurrent http get\n");

    callHttpCallback(7, nullptr, 0);
    callHttpCallback(3, nullptr, 0);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(addHttpCallback("again", delegate, &counter), 3);
    EXPECT_EQ(addHttpCallback("again", delegate, &counter), 7);

    callHttpCallback(-1, nullptr, 0);
    callHttpCallback(kMaxHttpRequests, nullptr, 0);
    EXPECT_EQ(counter.calls, 2) << "ids outside the table do nothing";
    for (int i = 0; i < kMaxHttpRequests; ++i)
        callHttpCallback(i, nullptr, 0);
    EXPECT_EQ(counter.calls, 2 + kMaxHttpRequests);
    callHttpCallback(0, nullptr, 0);
    EXPECT_EQ(counter.calls, 2 + kMaxHttpRequests) << "a freed slot calls nothing";
}
