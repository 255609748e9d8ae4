/*
 * Feeds shader texts to compileShader and checks the binary it returns, a uniform table in front
 * of the preprocessed text. compile() hands the text over with its terminator, has parse() copy
 * the fields out and frees the block, so the tests compare plain values. The last two tests need
 * the fixture, one for the callback that records fatal errors and one for a device to draw on.
 */
#include "ShaderFixture.h"

#include "r3d-bgfx/shaders/ShaderCompiler.h"

#include <cstring>

using r3dBgfx::compileShader;
using r3dBgfx::ShaderType;
using shadertest::ShaderTest;

namespace
{
struct Record
{
    std::string name;
    int type, num, regIndex, regCount;
    bool operator==(const Record&) const = default;
};

/// The binary read back field by field, as the layout table gives it.
struct Binary
{
    std::string magic;
    uint32_t hash = 0;
    std::vector<Record> records;
    uint32_t textSize = 0;
    std::string text; ///< textSize bytes, terminator included
    size_t totalSize = 0;
};

// Fields behind a name of arbitrary length can sit at unaligned addresses, so the value is copied
// out bytewise. The offset moves past it, which makes the order of the calls the order of the
// layout.
template <class T> T readAt(const uint8_t* data, size_t& at)
{
    T value;
    std::memcpy(&value, data + at, sizeof(T));
    at += sizeof(T);
    return value;
}

// Fits vertex and fragment binaries, which open with four magic bytes; another type has none and
// would be read four bytes off. The fields are copied, so the result outlives the block.
Binary parse(const bgfx::Memory* mem)
{
    Binary b;
    const uint8_t* d = mem->data;
    size_t at = 0;
    b.magic.assign(reinterpret_cast<const char*>(d), 4);
    at = 4;
    b.hash = readAt<uint32_t>(d, at);
    uint16_t count = readAt<uint16_t>(d, at);
    for (uint16_t i = 0; i < count; ++i)
    {
        uint8_t length = d[at++];
        Record r;
        r.name.assign(reinterpret_cast<const char*>(d + at), length);
        at += length;
        r.type = d[at++];
        r.num = d[at++];
        r.regIndex = readAt<uint16_t>(d, at);
        r.regCount = readAt<uint16_t>(d, at);
        b.records.push_back(r);
    }
    b.textSize = readAt<uint32_t>(d, at);
    b.text.assign(reinterpret_cast<const char*>(d + at), b.textSize);
    b.totalSize = mem->size;
    EXPECT_EQ(at + b.textSize, size_t(mem->size)) << "bytes after the text";
    return b;
}

Binary compile(const std::string& text, ShaderType::Enum type = ShaderType::Vertex)
{
    const bgfx::Memory* mem = compileShader(text.c_str(), unsigned(text.size() + 1), type);
    Binary b = parse(mem);
    // The header and its data are freed as one byte array, so parse() must be done with both by
    // now.
    delete[] reinterpret_cast<const uint8_t*>(mem); // what the graphics layer does with what it takes
    return b;
}
} // namespace

TEST(ShaderCompiler, UniformTableHoldsTheDeclarationsOfTheTypesItKnows)
{
    using R = std::vector<Record>;
    struct Case
    {
        const char* text;
        R records;
    };
    // Type 0 is a sampler, 2 a four-part vector, 3 a mat3 and 4 a mat4; vec3, float, bool and Vec4
    // get no record. A declaration counts when its line ends in a break, so lastLine is dropped,
    // and of "a, b" without a semicolon just a is kept. The array size goes into num and regCount
    // cut to 8 bits: 300 becomes 44.
    const Case cases[] = {
        {"uniform mat4 u_model[2];\n", R{{"u_model", 4, 2, 0, 2}}},
        {"  uniform lowp sampler2D s_tex;\n", R{{"s_tex", 0, 1, 0, 1}}},
        {"uniform highp samplerCube s_env;\n", R{{"s_env", 0, 1, 0, 1}}},
        {"uniform vec4 a, b;\n", R{{"a", 2, 1, 0, 1}, {"b", 2, 1, 0, 1}}},
        {"uniform mediump mat3 n;\nuniform float4x4 m;\nuniform half4 h;\n",
         R{{"n", 3, 1, 0, 1}, {"m", 4, 1, 0, 1}, {"h", 2, 1, 0, 1}}},
        {"uniform vec3 v;\nuniform float f;\nuniform bool b;\nuniform Vec4 c;\n", R{}},
        {"#ifdef MISSING\nuniform vec4 hidden;\n#endif\nuniform vec4 shown;\n", R{{"shown", 2, 1, 0, 1}}},
        {"#define HAVE\n#ifdef HAVE\nuniform vec4 kept;\n#endif\n", R{{"kept", 2, 1, 0, 1}}},
        {"// uniform vec4 commented;\n/* uniform vec4 block; */\n", R{}},
        {"uniform vec4 lastLine;", R{}},
        {"uniform vec4 first;\nuniform vec4 unbroken;", R{{"first", 2, 1, 0, 1}}},
        {"uniform vec4 a, b\n", R{{"a", 2, 1, 0, 1}}},
        {"uniform vec4 spaced ;\n", R{{"spaced ", 2, 1, 0, 1}}},
        {"attribute vec4 a_position;\nvarying vec4 v_colour;\n", R{}},
        {"uniform mat4 big[300];\n", R{{"big", 4, 300 & 0xFF, 0, 300 & 0xFF}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compile(c.text).records, c.records) << c.text;
}

TEST(ShaderCompiler, BinaryCarriesMagicSharedHashSizeAndTheWholeText)
{
    std::string text(1000, 'x');
    Binary fragment = compile(text, ShaderType::Fragment);
    EXPECT_EQ(fragment.totalSize, 4u + 4u + 2u + 4u + 1001u);
    EXPECT_EQ(fragment.magic, std::string("FSH\x04", 4));
    EXPECT_EQ(fragment.hash, 0xFFFFFFFFu);
    EXPECT_EQ(fragment.textSize, 1001u);
    EXPECT_EQ(fragment.text, text + '\0');
    EXPECT_EQ(compile("void main() {}\n").magic, std::string("VSH\x04", 4));

    // A type that is neither vertex nor fragment starts straight with the hash.
    const bgfx::Memory* other = compileShader("x", 2, ShaderType::Enum(2));
    // Hash 4, uniform count 2, text size 4 and the two bytes of the text make 12. parse() would
    // take the hash for the magic, so the bytes are compared directly, low byte first.
    ASSERT_EQ(other->size, 4u + 2u + 4u + 2u);
    const uint8_t expected[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0, 0, 0, 'x', 0};
    EXPECT_EQ(std::memcmp(other->data, expected, sizeof(expected)), 0);
    delete[] reinterpret_cast<const uint8_t*>(other);
}

TEST(ShaderCompiler, FirstCommentLineStaysAndTheRestIsPreprocessed)
{
    Binary b = compile("//shader  vs  8000\n#ifdef X\nno\n#endif\nyes // note\n");
    // Removed text is blanked, not deleted, so lines and columns stay put: the #ifdef line leaves
    // 8 spaces, "no" leaves 2, #endif leaves 6, and the comment with the space before it leaves 8.
    EXPECT_EQ(b.text, std::string("//shader  vs  8000\n") + std::string(8, ' ') + "\n  \n      \nyes" +
                          std::string(8, ' ') + "\n" + '\0');
}

TEST(ShaderCompiler, LongUniformTableDoesNotCutTheTextBehindIt)
{
    // 400 records of 4 + 20 + 6 bytes: about 12,000 bytes of table, past any fixed reserve.
    std::string text;
    for (int i = 0; i < 400; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "uniform vec4 u_parameterNumber%04d;\n", i);
        text += line;
    }
    text += "void main() { gl_Position = vec4(0.0); }\n";
    Binary b = compile(text);
    ASSERT_EQ(b.records.size(), 400u);
    EXPECT_EQ(b.records.back().name, "u_parameterNumber0399");
    // A record here takes a length byte, 21 name characters and 6 bytes of type, num, index and
    // count: 28 bytes, or 11,200 for the 400.
    EXPECT_EQ(b.totalSize, 4u + 4u + 2u + 400u * (1u + 21u + 6u) + 4u + text.size() + 1u);
    EXPECT_EQ(b.text, text + '\0');
}

TEST(ShaderCompiler, TypeNamesMapExactlyAndCaseSensitively)
{
    struct Case
    {
        const char* name;
        int type;
    };
    // 5 is the answer for names the map lacks, the empty one included. sampler2D is such a name,
    // so the 0 that samplers have in the uniform table does not come from looking up that word.
    const Case cases[] = {{"int", 0},  {"vec4", 2},      {"half4", 2},    {"float4", 2}, {"mat3", 3},
                          {"mat4", 4}, {"half4x4", 4},   {"float4x4", 4}, {"float", 5},  {"vec3", 5},
                          {"MAT4", 5}, {"sampler2D", 5}, {"", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(r3dBgfx::nameToUniformTypeEnum(c.name), c.type) << c.name;
}

TEST_F(ShaderTest, PreprocessFailureIsReportedAndTheTextGoesOnUnpreprocessed)
{
    // Nothing defines A, and the preprocessor fails on it. The directives then stay in the text,
    // but the comment is still blanked and u_a is still found.
    Binary b = compile("//header\n#if A\nuniform vec4 u_a; /* gone */\n#endif\n");
    ASSERT_EQ(callback.fatals.size(), 1u);
    EXPECT_EQ(callback.fatals[0].code, bgfx::Fatal::InvalidShader);
    EXPECT_EQ(callback.fatals[0].text, "Preprocess error. Fail back to original version");
    EXPECT_EQ(b.text, std::string("//header\n#if A\nuniform vec4 u_a; ") + std::string(10, ' ') +
                          "\n#endif\n" + '\0');
    EXPECT_EQ(b.records, (std::vector<Record>{{"u_a", 2, 1, 0, 1}}));
}

TEST_F(ShaderTest, CompiledTextsDrawOnTheDevice)
{
    const std::string vertex = "//quad  vs  0\nattribute vec3 a_position;\n"
                               "#ifndef FLAT\nvoid main() { gl_Position = vec4(a_position, 1.0); }\n#endif\n";
    const std::string fragment = "precision mediump float;\nuniform vec4 u_tint; // from the test\n"
                                 "void main() { gl_FragColor = u_tint; }\n";
    bgfx::ShaderHandle vsh =
        bgfx::createShader(compileShader(vertex.c_str(), unsigned(vertex.size() + 1), ShaderType::Vertex));
    bgfx::ShaderHandle fsh = bgfx::createShader(
        compileShader(fragment.c_str(), unsigned(fragment.size() + 1), ShaderType::Fragment));
    // The last argument hands both shaders to the program, so they are not destroyed here by hand.
    bgfx::ProgramHandle program = bgfx::createProgram(vsh, fsh, true);
    ASSERT_TRUE(bgfx::isValid(program));
    bgfx::UniformHandle tint = bgfx::createUniform("u_tint", bgfx::UniformType::Vec4);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    bgfx::setUniform(tint, green);
    std::array<unsigned char, 4> pixel = drawQuad(program);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_TRUE(callback.fatals.empty());
}
