/*
 * Turns GLSL ES text into a binary in one pass through compileShader. It works on a padded copy of
 * the text, which the comment remover and the preprocessor edit in place, so the given length
 * stays valid to the end. The uniform scan then reads the edited text, so declarations in dead
 * conditional blocks yield no records. Last, the magic, the hash, the uniform records and the text
 * are written out in that order. The helpers keep no state between calls.
 */
#include "r3d-bgfx/shaders/ShaderCompiler.h"

#include "Platform/bgfx/Context.h"
#include "r3d-bgfx/text/Preprocessor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace r3dBgfx
{

namespace
{

constexpr uint32_t kShaderHash = 0xFFFFFFFFu; // every binary carries it; the text names the shader
constexpr uint8_t kBinaryVersion = 4;
// A record stores its name length in one byte, so 255 is the longest name it can describe.
constexpr size_t kMaxRecordName = 255;
constexpr const char* kPreprocessFailed = "Preprocess error. Fail back to original version";

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

/// Where processing starts: past a leading "//" line, which stays untouched.
size_t headerLineLength(const char* text)
{
    // The second character is read only when the first is a slash, so an empty text is never read
    // past its terminator.
    if (text[0] != '/' || text[1] != '/')
        return 0;
    size_t n = 0;
    while (text[n] != '\0' && !isLineBreak(text[n]))
        ++n;
    return n;
}

void reportFatal(const char* message)
{
    // Without a context or a callback the message is dropped and compilation goes on.
    if (bgfx::Context* context = bgfx::Context::get())
        if (bgfx::CallbackI* callback = context->callback())
            callback->fatal(bgfx::Fatal::InvalidShader, message);
}

/// The next word of the line from p, advancing p past it.
std::string takeWord(const char*& p, const char* end)
{
    // Stopping at ',' and ';' as well as blanks leaves the separators for the caller to see.
    while (p < end && isSpace(*p))
        ++p;
    const char* begin = p;
    while (p < end && !isSpace(*p) && *p != ',' && *p != ';')
        ++p;
    return std::string(begin, p);
}

/// Records the uniforms one "uniform" line declares; malformed declarations are left out.
void scanUniformLine(const char* p, const char* end, std::vector<Uniform>& records)
{
    // A precision word may stand before the type, so "highp vec4 color;" reads a second word and
    // gets vec4.
    std::string type = takeWord(p, end);
    if (type == "lowp" || type == "mediump" || type == "highp")
        type = takeWord(p, end);
    // Every sampler type is recorded as an int, whatever its dimension.
    if (type.compare(0, 7, "sampler") == 0)
        type = "int";
    int bgfxType = nameToUniformTypeEnum(type.c_str());

    // Each turn handles one name up to its ',' or ';'. "vec4 a, b[3];" gives a with num 1 and b
    // with num 3. A name with no separator before the line end is dropped, while those already
    // recorded stay.
    for (;;)
    {
        while (p < end && isSpace(*p))
            ++p;
        const char* separator = p;
        while (separator < end && *separator != ',' && *separator != ';')
            ++separator;
        if (separator == end)
            return;
        const char* bracket = std::find(p, separator, '[');
        uint8_t count = 1;
        if (bracket != separator)
            count = uint8_t(std::atoi(std::string(bracket + 1, separator).c_str()));
        // Types outside the table and empty names add no record, but the loop still moves on to
        // the next name.
        if (bgfxType != kSkippedUniformType && bracket != p)
        {
            Uniform record;
            record.name.assign(p, bracket);
            record.type = uint8_t(bgfxType);
            record.num = count;
            record.regIndex = 0;
            record.regCount = count;
            records.push_back(std::move(record));
        }
        if (*separator == ';')
            return;
        p = separator + 1;
    }
}

/// Scans the lines that end with '\n'; on Metal the uniform lines are blanked afterwards.
std::vector<Uniform> scanUniforms(char* text, bool blankUniformLines)
{
    std::vector<Uniform> records;
    char* line = text;
    // Lines are found by their '\n', so text after the last one is not scanned.
    for (char* newline = std::strchr(line, '\n'); newline; newline = std::strchr(line, '\n'))
    {
        char* p = line;
        while (p < newline && (isSpace(*p) || *p == '\r' || *p == '\v' || *p == '\f'))
            ++p;
        // The blank required after the word keeps identifiers such as "uniformScale" from
        // matching.
        if (std::strncmp(p, "uniform", 7) == 0 && p + 7 < newline && isSpace(p[7]))
        {
            scanUniformLine(p + 7, newline, records);
            // Blanking runs only after the records are taken and spares the '\n', so the text
            // keeps its length and line count.
            if (blankUniformLines)
                std::fill(line, newline, ' ');
        }
        line = newline + 1;
    }
    return records;
}

template <class T> void append(std::vector<uint8_t>& out, T value)
{
    // Values go out in the byte order of the machine, without padding.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

} // namespace

int nameToUniformTypeEnum(const char* typeName)
{
    struct Entry
    {
        const char* name;
        int type;
    };
    static constexpr Entry kTypes[] = {
        {"int", bgfx::UniformType::Int1},     {"vec4", bgfx::UniformType::Vec4},
        {"half4", bgfx::UniformType::Vec4},   {"float4", bgfx::UniformType::Vec4},
        {"mat3", bgfx::UniformType::Mat3},    {"mat4", bgfx::UniformType::Mat4},
        {"half4x4", bgfx::UniformType::Mat4}, {"float4x4", bgfx::UniformType::Mat4},
    };
    // The half4 and float4 spellings share the types of vec4 and mat4, so both families of names
    // give equal records.
    for (const Entry& entry : kTypes)
        if (std::strcmp(typeName, entry.name) == 0)
            return entry.type;
    return kSkippedUniformType;
}

const bgfx::Memory* compileShader(const void* text, unsigned int length, ShaderType::Enum type,
                                  std::vector<Uniform>* uniforms)
{
    const char* source = static_cast<const char*>(text);
    // The spare bytes keep the working copy terminated whatever the length says.
    std::vector<char> work(size_t(length) + 100, '\0');
    std::memcpy(work.data(), source, length);
    // The length is taken before any edit. Because body starts behind that line, neither the
    // comment remover nor the preprocessor touches it.
    size_t header = headerLineLength(work.data());
    char* body = work.data() + header;

    removeComments(body);
    const char* error = "";
    if (!preprocess(body, &error))
    {
        reportFatal(kPreprocessFailed);
        // A failed preprocess may leave the text half edited, so the copy is rebuilt from the
        // source before its comments are removed again.
        std::fill(work.begin(), work.end(), '\0');
        std::memcpy(work.data(), source, length);
        removeComments(body);
    }

    bool metal = bgfx::getRendererType() == bgfx::RendererType::Metal;
    std::vector<Uniform> records = scanUniforms(body, metal);

    // Sized to what it holds: a long uniform table never cuts off the text behind it.
    std::vector<uint8_t> binary;
    binary.reserve(size_t(length) + 4096);
    if (type == ShaderType::Vertex || type == ShaderType::Fragment)
    {
        binary.push_back(uint8_t(type == ShaderType::Vertex ? 'V' : 'F'));
        binary.push_back('S');
        binary.push_back('H');
        binary.push_back(kBinaryVersion);
    }
    append(binary, kShaderHash);
    // The record count is written as 16 bits, so the table is cut to what that field can express.
    if (records.size() > UINT16_MAX)
        records.resize(UINT16_MAX);
    append(binary, uint16_t(records.size()));
    for (Uniform& record : records)
    {
        if (record.name.size() > kMaxRecordName)
            record.name.resize(kMaxRecordName);
        // One record is the name length, the name, type, num, regIndex and regCount. A vec4 named
        // "color" takes 1 + 5 + 1 + 1 + 2 + 2 = 12 bytes.
        binary.push_back(uint8_t(record.name.size()));
        binary.insert(binary.end(), record.name.begin(), record.name.end());
        binary.push_back(record.type);
        binary.push_back(record.num);
        append(binary, record.regIndex);
        append(binary, record.regCount);
    }
    append(binary, uint32_t(length));
    // The length counts the terminator, so the stored text ends with a zero byte.
    binary.insert(binary.end(), work.begin(), work.begin() + length);

    if (uniforms)
        *uniforms = std::move(records);
    // bgfx::copy takes its own copy of the bytes, so the local vector may go out of scope here.
    return bgfx::copy(binary.data(), uint32_t(binary.size()));
}

} // namespace r3dBgfx
