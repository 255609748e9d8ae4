// Shader texts arrive from the game's archives: shader files with their sections, code with its
// includes and flags, and the GLSL handed to the run-time compiler. Every pass over them must keep
// the text's length and line breaks, every token must fit its buffer, and every binary the
// compiler writes must read back to exactly its own size.
//
// The input is one text. It runs through the comment and preprocessor passes, the tokenizer with
// both delimiter sets, the compiler, and the shader-file reader with a few flag masks, whose
// combinations compile on the device.
#include "RendererHarness.h"

#include "r3d-bgfx/shaders/ShaderCompiler.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

/// A pass may only turn characters into spaces, and never a line break.
void checkBlanking(const std::string& before, const std::string& after)
{
    if (before.size() != after.size())
        __builtin_trap();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && (after[i] != ' ' || isLineBreak(before[i])))
            __builtin_trap();
}

void tokenize(const std::string& text, const char* delimiters)
{
    r3dBgfx::Tokenizer tok(text.c_str(), delimiters);
    const char* last = tok.cursor();
    for (int values = 0; !tok.atEnd(); ++values)
    {
        if (std::strlen(tok.currentToken()) > size_t(r3dBgfx::Tokenizer::kTokenSize - 1))
            __builtin_trap();
        switch (values % 4)
        {
        case 0:
            tok.getInt(0);
            break;
        case 1:
            tok.getFloat(0.0f);
            break;
        case 2:
            tok.getBool(false);
            break;
        default:
            tok.getIdentifier("");
            break;
        }
        tok.getNextToken();
        if (tok.cursor() < last || tok.cursor() > text.c_str() + text.size())
            __builtin_trap();
        last = tok.cursor();
    }
}

template <class T> bool read(const uint8_t* data, uint32_t size, size_t& at, T& value)
{
    if (size - at < sizeof(T))
        return false;
    std::memcpy(&value, data + at, sizeof(T));
    at += sizeof(T);
    return true;
}

/// The binary's records and text must end exactly where the binary does.
void checkBinary(const bgfx::Memory* mem, uint32_t length)
{
    if (!mem)
        __builtin_trap();
    size_t at = 8;
    uint16_t count = 0;
    if (!read(mem->data, mem->size, at, count))
        __builtin_trap();
    for (uint16_t i = 0; i < count; ++i)
    {
        uint8_t nameLength = 0;
        if (!read(mem->data, mem->size, at, nameLength) || mem->size - at < nameLength + 6u)
            __builtin_trap();
        at += nameLength + 6u;
    }
    uint32_t textSize = 0;
    if (!read(mem->data, mem->size, at, textSize) || textSize != length || mem->size - at != textSize)
        __builtin_trap();
    delete[] reinterpret_cast<const uint8_t*>(mem);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shader reader compiles what it reads, so the renderer runs on a real device.
    static fuzzsupport::RendererHarness harness;
    if (size > (1u << 20))
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str())); // the readers see a zero-terminated text

    std::string blanked = text;
    r3dBgfx::removeComments(blanked.data());
    checkBlanking(text, blanked);
    std::string preprocessed = blanked;
    const char* error = nullptr;
    bool ok = r3dBgfx::preprocess(preprocessed.data(), &error);
    if (!error || (ok && error[0] != '\0') || (!ok && error[0] == '\0'))
        __builtin_trap();
    checkBlanking(blanked, preprocessed);

    tokenize(text, r3dBgfx::kFormatDelimiters);
    tokenize(preprocessed, r3dBgfx::kDirectiveDelimiters);

    uint32_t length = uint32_t(text.size() + 1);
    checkBinary(r3dBgfx::compileShader(text.c_str(), length, r3dBgfx::ShaderType::Vertex), length);

    auto* shader = harness.add<r3dBgfx::ShaderResource>(r3dBgfx::ResourceTypes::Shader, "fuzzed");
    if (!shader)
        __builtin_trap();
    shader->load(text.c_str(), int(text.size()));
    for (uint64_t mask : {uint64_t(0), uint64_t(1), ~uint64_t(0)})
        if (r3dBgfx::ShaderContextList* list = shader->getContextList(mask))
            for (const r3dBgfx::ShaderContext& context : list->contexts)
                shader->getCombination(context, mask);
    harness.drop(*shader);
    return 0;
}
