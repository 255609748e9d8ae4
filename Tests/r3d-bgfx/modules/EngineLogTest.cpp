/*
 * Checks the engine's two message queues: the bounded one for log texts, which a callback can
 * replace, and the one for shader compilation messages, whose entries hold references to a shader
 * and perhaps a material. Messages go in through Modules::setError or the log itself and come out
 * through the flat functions or the fixture's drainMessages, oldest first. Times can be compared
 * closely because the fixture's clock moves only when a test advances it.
 */
#include "ModulesFixture.h"

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <string>

using namespace modtest;
using namespace r3dBgfx;

namespace
{

// Filled by collect. The callback gets only a level and a text, so it needs a place outside the
// test to write to.
std::vector<std::pair<int, std::string>> received;

void collect(int level, const char* message)
{
    received.emplace_back(level, message);
}

} // namespace

TEST_F(ModulesTest, FullQueueEndsWithOneNotice)
{
    // With room for three, the last place goes to the notice: errors 1 and 2 are kept, 3 to 5 are
    // lost and the notice, a message of level 2, appears once.
    ASSERT_TRUE(r3dSetOption(2, 3));
    for (const char* name : {"1", "2", "3", "4", "5"})
        Modules::setError("error ", name);

    int level = 0;
    float time = -1;
    EXPECT_STREQ(r3dGetMessage(&level, &time), "error 1");
    EXPECT_EQ(level, 1);
    EXPECT_GE(time, 0.0f);
    EXPECT_STREQ(r3dGetMessage(&level, nullptr), "error 2");
    EXPECT_STREQ(r3dGetMessage(&level, nullptr), "Message queue is full");
    EXPECT_EQ(level, 2);

    // Empty: an empty text and the outputs left alone.
    level = 99;
    time = -5;
    EXPECT_STREQ(r3dGetMessage(&level, &time), "");
    EXPECT_EQ(level, 99);
    EXPECT_EQ(time, -5);

    // Room again once read.
    Modules::setError("error ", "6");
    EXPECT_STREQ(r3dGetMessage(nullptr, nullptr), "error 6");
}

TEST_F(ModulesTest, MessageTimesAreSecondsSinceTheLogStarted)
{
    // The clock counts nanoseconds. The log started no later than this step, so the first message
    // is at least 1.5 seconds old and the second a quarter of a second later.
    platform::PlatformClock::advance(1500 * kMillisecond);
    Modules::setError("a");
    platform::PlatformClock::advance(250 * kMillisecond);
    Modules::setError("b");
    const auto messages = drainMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NEAR(messages[1].time - messages[0].time, 0.25f, 1e-3f);
    EXPECT_GE(messages[0].time, 1.5f);
}

TEST_F(ModulesTest, CallbackTakesMessagesInsteadOfTheQueue)
{
    received.clear();
    r3dSetMessageCallback(collect);
    Modules::setError("Invalid resource handle in ", "r3dGetResType");
    // A null first part is left out, and the text consists of the second alone.
    Modules::setError(nullptr, "name only");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(1, std::string("Invalid resource handle in r3dGetResType")));
    EXPECT_EQ(received[1].second, "name only");
    EXPECT_STREQ(r3dGetMessage(nullptr, nullptr), "");

    // Removing the callback brings the queue back into use.
    r3dSetMessageCallback(nullptr);
    Modules::setError("queued");
    EXPECT_EQ(received.size(), 2u);
    EXPECT_STREQ(r3dGetMessage(nullptr, nullptr), "queued");
}

TEST_F(ModulesTest, OnlyErrorsWithinTheLimitAreWrittenAndLongTextIsCut)
{
    // Option 1 still has its default of 4 here, so it is not the limit that holds the warning
    // back.
    Modules::log().write(LogLevel::Warning, "a warning is never written");
    ASSERT_TRUE(r3dSetOption(1, 1));
    Modules::log().write(LogLevel::Error, "%s %d", "formatted", 7);
    const std::string longText(3000, 'x');
    Modules::setError(longText.c_str());

    const auto messages = drainMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "formatted 7");
    // The text has to be longer than the limit for this to show a cut; one character less than
    // kMaxMessageLength is what remains.
    EXPECT_EQ(messages[1].text, std::string(EngineLog::kMaxMessageLength - 1, 'x'));
}

TEST_F(ModulesTest, ShaderCompilationMessagesAreKeptOnlyWhenAskedFor)
{
    ResourceManager& resMan = Modules::resMan();
    auto* shader = static_cast<ShaderResource*>(
        resMan.resolveResHandle(resMan.addResource(ResourceTypes::Shader, "shaders/a.shader", 0, true)));
    auto* material = static_cast<MaterialResource*>(
        resMan.resolveResHandle(resMan.addResource(ResourceTypes::Material, "materials/a.mat", 0, true)));
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(material, nullptr);

    // Option 17 is off by default, so this message is dropped.
    Modules::log().pushMessage(shader, 0x5, material);
    EXPECT_FALSE(r3dGetShaderCompilationMessage(nullptr, nullptr, nullptr));

    ASSERT_TRUE(r3dSetOption(17, 1));
    Modules::log().pushMessage(shader, 0x5, material);
    Modules::log().pushMessage(shader, 0x8000000000000000ull, nullptr);
    // Two queued messages name the shader and one the material. The message dropped earlier took
    // no reference, or the shader would have 3.
    EXPECT_EQ(shader->getRefCount(), 2);
    EXPECT_EQ(material->getRefCount(), 1);

    int shaderHandle = 0, materialHandle = -1;
    unsigned long long flags = 0;
    ASSERT_TRUE(r3dGetShaderCompilationMessage(&shaderHandle, &flags, &materialHandle));
    EXPECT_EQ(shaderHandle, shader->getHandle());
    EXPECT_EQ(flags, 0x5u);
    EXPECT_EQ(materialHandle, material->getHandle());
    // The popped message holds nothing once it is read.
    EXPECT_EQ(material->getRefCount(), 0);
    EXPECT_EQ(shader->getRefCount(), 1);

    ASSERT_TRUE(r3dGetShaderCompilationMessage(&shaderHandle, &flags, &materialHandle));
    EXPECT_EQ(flags, 0x8000000000000000ull);
    // A message pushed without a material reports handle 0.
    EXPECT_EQ(materialHandle, 0);
    EXPECT_EQ(shader->getRefCount(), 0);
    EXPECT_FALSE(r3dGetShaderCompilationMessage(&shaderHandle, &flags, &materialHandle));
}

namespace
{

// Starts at -1 so that a destructor that did not run cannot be mistaken for a count of 0.
int probeRefsAtDeletion = -1;

/// A shader that records how many internal references were left when it was deleted.
class ProbeShader : public ShaderResource
{
public:
    using ShaderResource::ShaderResource;
    // The count can still be read here because the base class is destroyed only after this body.
    ~ProbeShader() override { probeRefsAtDeletion = getRefCount(); }
    static Resource* factory(const std::string& name, int flags) { return new ProbeShader(name, flags); }
};

} // namespace

TEST_F(ModulesTest, UnreadCompilationMessagesLetGoBeforeTheResourcesAreDeleted)
{
    ResourceManager& resMan = Modules::resMan();
    // Puts ProbeShader behind the Shader type, so the addResource call below builds one.
    resMan.registerResType(ResourceTypes::Shader, "Shader", nullptr, nullptr, ProbeShader::factory);
    auto* shader = static_cast<ShaderResource*>(
        resMan.resolveResHandle(resMan.addResource(ResourceTypes::Shader, "probe", 0, true)));
    ASSERT_TRUE(r3dSetOption(17, 1));
    Modules::log().pushMessage(shader, 1, nullptr);
    ASSERT_EQ(shader->getRefCount(), 1);

    probeRefsAtDeletion = -1;
    // The message is still unread. The log has to drop its reference before the manager deletes
    // the shader; in the other order the probe would record 1 and the log would be left with a
    // pointer to a deleted resource.
    r3dRelease();
    EXPECT_EQ(probeRefsAtDeletion, 0);
}
