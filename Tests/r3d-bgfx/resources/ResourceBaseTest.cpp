/*
 * Checks what a resource type gets from the base class when it overrides nothing: a misused
 * operation returns a fixed neutral value, raises the error flag and logs one error that names the
 * flat r3d function. SlotResource overrides only the element count and the string parameter, so
 * its other calls reach the base. The second test uses those two overrides to give findElem
 * something to search.
 */
#include "../modules/ModulesFixture.h"

#include "r3d-bgfx/resources/Resource.h"

#include <climits>
#include <cmath>
#include <functional>

using namespace modtest;
using namespace r3dBgfx;

namespace
{

constexpr int kSlotElem = 1;
constexpr int kSlotNameParam = 10;

/// Three named slots, as a material lists its samplers; everything else is the base's.
class SlotResource : public Resource
{
public:
    SlotResource() : Resource(53, "slots", 0) {}

    // Kinds other than 1 go to the base, which returns 0 and raises the error that the last check
    // on findElem expects.
    int getElemCount(int elem) override { return elem == kSlotElem ? 3 : Resource::getElemCount(elem); }
    const char* getParamStr(int param, int elemIdx) override
    {
        // Two names differ only in case, so a search that ignored case would stop at index 1 when
        // asked for "normal".
        static const char* const names[] = {"albedo", "Normal", "normal"};
        if (param == kSlotNameParam && elemIdx >= 0 && elemIdx < 3)
            return names[elemIdx];
        return Resource::getParamStr(param, elemIdx);
    }
};

} // namespace

TEST_F(ModulesTest, BaseResourceOperationsNameTheFlatFunctionThatFailed)
{
    SlotResource res;
    float out[4] = {};
    const struct
    {
        // Each call checks its own result, since the return types differ.
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { EXPECT_EQ(res.getElemCount(7), 0); }, "Invalid elem in r3dGetResElemCount"},
        {[&] { EXPECT_EQ(res.getParamI(1, 0), INT_MIN); }, "Invalid elem or param in r3dGetResParamI"},
        {[&] { res.setParamI(1, 0, 5); }, "Invalid elem or param in r3dSetResParamI"},
        {[&] { EXPECT_TRUE(std::isnan(res.getParamF(1, 0, 0))); },
         "Invalid elem, param or component in r3dGetResParamF"},
        {[&] { res.setParamF(1, 0, 0, 1.0f); }, "Invalid elem, param or component in r3dSetResParamF"},
        {[&] { EXPECT_STREQ(res.getParamStr(1, 0), ""); }, "Invalid elem or param in r3dGetResParamStr"},
        {[&] { res.setParamStr(1, 0, "x"); }, "Invalid elem or param in r3dSetResParamStr"},
        {[&] { EXPECT_EQ(res.mapStream(1, 0, true, true), nullptr); },
         "Invalid operation in r3dMapResStream"},
        {[&] { res.unmapStream(); }, "Invalid operation by r3dUnmapResStream"},
    };
    for (const auto& c : cases)
    {
        c.call();
        // Reading the flag clears it, so no case passes on the error of the one before.
        EXPECT_TRUE(r3dGetError()) << c.message;
        const auto messages = drainMessages();
        ASSERT_EQ(messages.size(), 1u) << c.message;
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].level, LogLevel::Error);
    }

    // Reading a float vector the type does not have is no misuse.
    EXPECT_FALSE(res.getParamFV(1, 0, out, 4));
    EXPECT_FALSE(r3dGetError());
    EXPECT_TRUE(drainMessages().empty());
}

TEST_F(ModulesTest, FindElemTakesTheFirstExactMatch)
{
    SlotResource res;
    const struct
    {
        const char* value;
        int index;
    } cases[] = {{"albedo", 0}, {"Normal", 1}, {"normal", 2}, {"NORMAL", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(res.findElem(kSlotElem, kSlotNameParam, c.value), c.index) << (c.value ? c.value : "null");
    // A value that is not found, even null, gives -1 without an error.
    EXPECT_FALSE(r3dGetError());

    // An element kind the type does not have has no elements, and says so.
    EXPECT_EQ(res.findElem(2, kSlotNameParam, "albedo"), -1);
    EXPECT_TRUE(r3dGetError());
}
