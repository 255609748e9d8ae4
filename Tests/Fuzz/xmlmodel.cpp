// Model files found on disk go through the render root on their way to the model loader: path
// macros, the embedded material block (each material loaded as its own resource) and the XML tree
// walk. Any bytes must come out as one NUL-terminated text without reading or writing past a buffer.
#include "RendererHarness.h"

#include "Core/render/cRenderRoot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;

    unsigned length = unsigned(size) + 1;
    char* text = new char[length];
    std::memcpy(text, data, size);
    text[size] = '\0';

    char* expanded = nullptr;
    unsigned expandedLength = 0;
    Tovk::cRenderRoot::processPathMacro("models/fuzz/fuzz.xml", text, length, expanded, expandedLength);
    delete[] text;
    if (expanded[expandedLength] != '\0')
        __builtin_trap();

    Tovk::cRenderRoot::processEmbeddedMaterials("models/fuzz/fuzz", expanded, expandedLength);
    if (expandedLength == 0 || expandedLength > size + 1 + 64 * size)
        __builtin_trap();
    const std::string converted = Tovk::cRenderRoot::convertXmlModel(expanded, expandedLength);
    delete[] expanded;

    auto* model = harness.add<r3dBgfx::Resource>(r3dBgfx::ResourceTypes::Model, "models/fuzz/fuzz.xml");
    model->load(converted.c_str(), int(converted.size()) + 1);
    harness.drop(*model);
    return 0;
}
