/*
 * Tests how programs are identified, cached and released, and how strings and options from the
 * device shape the layer's settings. A program id carries the hash of the vertex text in its high
 * word; XORed with a salt made from device strings it becomes the key in the fixture's cache. That
 * cache object is handed to bgfx::init() again after a shutdown, which is how a second start can
 * find the binaries of the first. The plain TEST cases do without the fixture, so the one that
 * needs the layer starts and stops it itself.
 */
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
    // Since the high words agree, the difference has to lie in the low word.
    EXPECT_NE(first, second);
    // Same vertex text: the high words agree.
    EXPECT_EQ(first >> 32, second >> 32);
    std::string vertex = kQuadVertex;
    EXPECT_EQ(first >> 32, bx::hashMurmur2A(vertex.data(), uint32_t(vertex.size())));
}

TEST_F(BgfxTest, AProgramThatFailsToLinkGivesUpTheShadersItWasGiven)
{
    // The fragment reads a varying that the vertex text does not write, which the linker refuses.
    const char* unlinkable = R"(precision mediump float;
varying vec4 v_colour;
void main() { gl_FragColor = v_colour; }
)";
    // Two shaders a try: a failed program that kept them would use up the shader handles halfway.
    for (int attempt = 0; attempt < bgfx::Context::kMaxShaders; ++attempt)
        ASSERT_FALSE(bgfx::isValid(makeProgram(kQuadVertex, unlinkable))) << "try " << attempt;
    // Needs two free shader handles after all the failed tries, so it also fails if the last ones
    // leaked.
    EXPECT_TRUE(bgfx::isValid(makeProgram(kQuadVertex, kOtherFragment)));
}

TEST(BgfxHash, MurmurHash2AMatchesKnownValues)
{
    // Reference values worked out separately from the published definition (seed 0), covering
    // whole words, a tail of one and of two bytes.
    EXPECT_EQ(bx::hashMurmur2A("Tegra", 5), 0xdde35718u);
    // 18 bytes are four whole words and a tail of two; the 5 bytes above are one word and a tail
    // of one.
    EXPECT_EQ(bx::hashMurmur2A("OpenGL ES 2.0 Mesa", 18), 0x372a0732u);
    // Shorter than a word: the three bytes are handled as tail alone.
    EXPECT_EQ(bx::hashMurmur2A("abc", 3), 0x11589f67u);
}

TEST_F(BgfxTest, ASecondStartCompilesNothingAndACorruptEntryIsCompiled)
{
    bgfx::ProgramHandle other = makeProgram(kQuadVertex, kOtherFragment);
    ASSERT_TRUE(bgfx::isValid(other));
    // The cache key, not the bare program id: a different salt leads to different keys for the
    // same texts.
    uint64_t cacheId = bgfx::getProgramId(other) ^ bgfx::getProgramCacheSalt();
    ASSERT_EQ(cache.entries.count(cacheId), 1u) << "the driver keeps program binaries";

    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::ProgramHandle again = makeProgram(kQuadVertex, kOtherFragment);
    ASSERT_TRUE(bgfx::isValid(again));
    // The fixture's own program is not made again after the restart, so the count covers this one
    // program, loaded from its binary.
    EXPECT_EQ(bgfx::Context::get()->programCompiles(), 0u);

    // A damaged entry is refused by the driver and the texts are compiled instead.
    for (auto& [id, bytes] : cache.entries)
        for (size_t i = 4; i < bytes.size(); ++i)
            bytes[i] = uint8_t(bytes[i] ^ 0x5A);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::ProgramHandle rebuilt = makeProgram(kQuadVertex, kOtherFragment);
    EXPECT_TRUE(bgfx::isValid(rebuilt));
    // One program was made since this start; the two compiles are its vertex text and its fragment
    // text.
    EXPECT_EQ(bgfx::Context::get()->programCompiles(), 2u);
    // A refused binary can leave GL errors behind; they are drained here so that they do not
    // outlast the test.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

#include "Platform/android/system_properties.h"

namespace
{
// Gives 0 for a null string, which leaves an XOR unchanged.
uint32_t hashOf(const char* text)
{
    return text ? bx::hashMurmur2A(text, uint32_t(std::strlen(text))) : 0;
}
} // namespace

TEST_F(BgfxTest, SaltComesFromTheDeviceStringsAndTheSdkLevel)
{
    // Zeroed first, so a property that is not set reads as an empty string.
    char sdk[PROP_VALUE_MAX] = {};
    __system_property_get("ro.build.version.sdk", sdk);
    auto text = [](GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); };
    uint32_t version = hashOf(text(GL_VERSION));
    // The version hash is split across both words: 0x12345678 puts 0x5678 in the upper half of the
    // low word and 0x1234 in the lower half of the high word.
    uint32_t low = hashOf(text(GL_RENDERER)) ^ (version << 16) ^ hashOf(sdk);
    uint32_t high = hashOf(text(GL_VENDOR)) ^ (version >> 16);
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(bgfx::getProgramCacheSalt(), (uint64_t(high) << 32) | low);

    // The same device after a system update: every cache id changes.
    const char* renderer = text(GL_RENDERER);
    const char* glVersion = text(GL_VERSION);
    const char* vendor = text(GL_VENDOR);
    EXPECT_NE(bgfx::Context::saltOf(renderer, glVersion, vendor, "33"),
              bgfx::Context::saltOf(renderer, glVersion, vendor, "34"));
    // Four missing strings hash to 0 each, so nothing sets a bit in the salt.
    EXPECT_EQ(bgfx::Context::saltOf(nullptr, nullptr, nullptr, nullptr), 0u);
}

TEST(BgfxAnisotropy, OptionsLimitTheDriversCeiling)
{
    // Asking for the context comes first: the glGetString and glGetFloatv calls below need one
    // that is current.
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_TRUE(extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic"))
        << "the driver filters anisotropically";
    GLfloat driverMax = 0.0f;
    glGetFloatv(0x84FF, &driverMax);
    bgfx::Options options;
    options.maxAnisotropy = 2.0f;
    ASSERT_TRUE(bgfx::init(&options));
    // The smaller of the two wins: a driver offering 16 is held to 2.
    EXPECT_EQ(bgfx::getCaps()->maxAnisotropy, std::min(driverMax, 2.0f));
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    // Without options the limit is 16, so a driver that offers 8 keeps its 8. The shutdown in
    // between is what lets the new limit take effect.
    EXPECT_EQ(bgfx::getCaps()->maxAnisotropy, std::min(driverMax, 16.0f));
    bgfx::shutdown();
}

// The match is a case-sensitive search at any position; null counts as not found.
TEST(BgfxDevice, TegraIsFoundAnywhereInTheRendererString)
{
    struct Case
    {
        const char* renderer;
        bool tegra;
    };
    const Case cases[] = {
        {"NVIDIA Tegra", true},
        {"NVIDIA Tegra X1 (nvgpu)/integrated", true},
        {"Tegra 3", true},
        {"Mali-G76 MC4", false},
        {"Adreno (TM) 640", false},
        {"tegra lower case", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bgfx::Context::isTegra(c.renderer), c.tegra) << (c.renderer ? c.renderer : "(null)");
}
