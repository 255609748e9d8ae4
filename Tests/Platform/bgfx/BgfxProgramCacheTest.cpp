#include "BgfxFixture.h"

#include "Platform/bgfx/Context.h"

using namespace bgfxtest;

namespace
{
const char* kOtherFragment = R"(precision mediump float;
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
)";
}

TEST_F(BgfxTest, ProgramsOfDifferentTextsGetDifferentIds)
{
    bgfx::ProgramHandle other = makeProgram(kQuadVertex, kOtherFragment);
    ASSERT_TRUE(bgfx::isValid(other));
    uint64_t first = bgfx::getProgramId(program);
    uint64_t second = bgfx::getProgramId(other);
    EXPECT_NE(first, second);
    // Same vertex text: the high words agree.
    EXPECT_EQ(first >> 32, second >> 32);
    std::string vertex = kQuadVertex;
    EXPECT_EQ(first >> 32, bx::hashMurmur2A(vertex.data(), uint32_t(vertex.size())));
}

TEST(BgfxHash, MurmurHash2AMatchesKnownValues)
{
    // Reference values worked out separately from the published definition (seed 0), covering
    // whole words, a tail of one and of two bytes.
    EXPECT_EQ(bx::hashMurmur2A("Tegra", 5), 0xdde35718u);
    EXPECT_EQ(bx::hashMurmur2A("OpenGL ES 2.0 Mesa", 18), 0x372a0732u);
    EXPECT_EQ(bx::hashMurmur2A("abc", 3), 0x11589f67u);
}

TEST_F(BgfxTest, ASecondStartCompilesNothingAndACorruptEntryIsCompiled)
{
    bgfx::ProgramHandle other = makeProgram(kQuadVertex, kOtherFragment);
    ASSERT_TRUE(bgfx::isValid(other));
    uint64_t cacheId = bgfx::getProgramId(other) ^ bgfx::getProgramCacheSalt();
    if (cache.entries.count(cacheId) == 0)
        GTEST_SKIP() << "this driver keeps no program binaries";

    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::ProgramHandle again = makeProgram(kQuadVertex, kOtherFragment);
    ASSERT_TRUE(bgfx::isValid(again));
    EXPECT_EQ(bgfx::Context::get()->programCompiles(), 0u);

    // A damaged entry is refused by the driver and the texts are compiled instead.
    for (auto& [id, bytes] : cache.entries)
        for (size_t i = 4; i < bytes.size(); ++i)
            bytes[i] = uint8_t(bytes[i] ^ 0x5A);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::ProgramHandle rebuilt = makeProgram(kQuadVertex, kOtherFragment);
    EXPECT_TRUE(bgfx::isValid(rebuilt));
    EXPECT_EQ(bgfx::Context::get()->programCompiles(), 2u);
    while (glGetError() != GL_NO_ERROR)
    {
    }
}
