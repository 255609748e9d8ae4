/*
 * Sets and reads engine options by number and checks the stored values, the error flag and the
 * effect on the log and the shadow map. The fixture starts and releases the engine around each
 * test, which is why the defaults can be expected untouched. An unknown id raises the error flag,
 * whereas a refused shadow map size only returns false.
 */
#include "ModulesFixture.h"

#include <cmath>

using namespace modtest;
using namespace r3dBgfx;

TEST_F(ModulesTest, OptionDefaults)
{
    const struct
    {
        int id;
        float value;
    } defaults[] = {{1, 4},  {2, 512}, {4, 1},  {6, 1},  {7, 1},  {8, 1024}, {9, 0},
                    {12, 0}, {13, 1},  {14, 0}, {15, 0}, {16, 0}, {17, 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(r3dGetOption(d.id), d.value) << "option " << d.id;
    EXPECT_FALSE(r3dGetError());
}

TEST_F(ModulesTest, OptionIdsOutsideTheTableAreRejected)
{
    // Not just the ends: 3, 5, 10 and 11 are gaps between ids in use.
    for (int id : {0, 3, 5, 10, 11, 18, -1, 1000})
    {
        EXPECT_TRUE(std::isnan(r3dGetOption(id))) << id;
        EXPECT_TRUE(r3dGetError()) << id;
        // The first read clears the flag, so the second finds nothing.
        EXPECT_FALSE(r3dGetError()) << id;
        EXPECT_FALSE(r3dSetOption(id, 1.0f)) << id;
        EXPECT_TRUE(r3dGetError()) << id;
    }
    const auto messages = drainMessages();
    // Eight ids with two failing calls each.
    ASSERT_EQ(messages.size(), 16u);
    EXPECT_EQ(messages[0].text, "Invalid param for r3dGetOption");
    EXPECT_EQ(messages[1].text, "Invalid param for r3dSetOption");
    EXPECT_EQ(messages[0].level, LogLevel::Error);
}

TEST_F(ModulesTest, IntegerOptionsRoundTiesToEvenAndBooleansAreNonZero)
{
    // Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. A boolean
    // option stores 1 for whatever is not zero, so 0.0001 and -1 both end as 1.
    const struct
    {
        int id;
        float given, stored;
    } cases[] = {
        {1, 1.6f, 2}, {1, 2.5f, 2}, {1, 3.5f, 4},    {9, 0.5f, 0}, {9, 1.5f, 2}, {14, -2.5f, -2},
        {4, 8.4f, 8}, {2, 2.5f, 2}, {6, 0.0001f, 1}, {6, 0.0f, 0}, {13, -1, 1},  {7, 0, 0},
        {12, 3, 1},   {15, 1, 1},   {16, 0.5f, 1},   {17, 1, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(r3dSetOption(c.id, c.given)) << c.id << " " << c.given;
        EXPECT_EQ(r3dGetOption(c.id), c.stored) << c.id << " " << c.given;
    }
    // The members other parts read directly.
    const EngineConfig& config = Modules::config();
    // The last case of an option is what remains: option 9 took 0.5 and then 1.5, which rounds to
    // 2.
    EXPECT_EQ(config.MaxSamples, 2);
    EXPECT_EQ(config.MipSkip, -2);
    EXPECT_FALSE(config.LoadTextures);
    EXPECT_TRUE(config.ShaderCompilationMessages);
}

TEST_F(ModulesTest, LevelLimitOptionReachesTheLog)
{
    // Errors have level 1, so a limit of 0 drops their text. The error flag is raised all the
    // same.
    ASSERT_TRUE(r3dSetOption(1, 0));
    EXPECT_EQ(Modules::log().getLevelLimit(), 0);
    Modules::setError("not kept");
    EXPECT_TRUE(r3dGetError());
    EXPECT_TRUE(drainMessages().empty());

    ASSERT_TRUE(r3dSetOption(1, 1));
    Modules::setError("kept");
    EXPECT_EQ(drainMessages().size(), 1u);
}

TEST_F(ModulesTest, ShadowMapSizeMustBeAPowerOfTwoAbove127)
{
    Renderer& renderer = Modules::renderer();
    ASSERT_EQ(renderer.getShadowMapWidth(), 1024u);
    // 64 is a power of two but too small; 1000 and 96 are large or small but no powers of two.
    for (float size : {1000.0f, 64.0f, 127.0f, 0.0f, -1024.0f, 96.0f})
    {
        EXPECT_FALSE(r3dSetOption(8, size)) << size;
        EXPECT_EQ(r3dGetOption(8), 1024.0f) << size;
    }
    EXPECT_FALSE(r3dGetError());

    const bgfx::FrameBufferHandle before = renderer.getShadowFrameBuffer();
    EXPECT_TRUE(r3dSetOption(8, 1024));
    // Setting the present size again succeeds without rebuilding the frame buffer.
    EXPECT_EQ(renderer.getShadowFrameBuffer().idx, before.idx);

    const bool canShadow = r3dGetCaps(6) != 0;
    EXPECT_EQ(r3dSetOption(8, 2048), canShadow);
    // Without depth comparison the size is kept for later but no frame buffer is made.
    EXPECT_EQ(r3dGetOption(8), 2048.0f);
    EXPECT_EQ(renderer.getShadowMapWidth(), canShadow ? 2048u : 1024u);
    EXPECT_EQ(bgfx::isValid(renderer.getShadowFrameBuffer()), canShadow);
}

TEST_F(ModulesTest, PointSampledShadowsRebuildTheMapWithoutAComparingSampler)
{
    // Our graphics layer offers no comparing sampler, so only point sampling makes a map here.
    ASSERT_EQ(r3dGetCaps(6), 0);
    Renderer& renderer = Modules::renderer();
    // Has to come before the new size, since it is the change of size that rebuilds the map.
    ASSERT_TRUE(r3dSetOption(15, 1.0f));

    EXPECT_TRUE(r3dSetOption(8, 2048));
    EXPECT_EQ(r3dGetOption(8), 2048.0f);
    EXPECT_EQ(renderer.getShadowMapWidth(), 2048u);
    EXPECT_EQ(renderer.getShadowMapHeight(), 2048u);
    EXPECT_TRUE(bgfx::isValid(renderer.getShadowFrameBuffer()));

    // Back to comparing samplers: the size is kept for a device that has them, the map stays.
    ASSERT_TRUE(r3dSetOption(15, 0.0f));
    EXPECT_FALSE(r3dSetOption(8, 512));
    EXPECT_EQ(r3dGetOption(8), 512.0f);
    EXPECT_EQ(renderer.getShadowMapWidth(), 2048u);
    EXPECT_FALSE(r3dGetError());
}
