#include "Core/gui/render/GuiShaderText.h"

#include "Platform/bgfx/bgfx.h"

#include <cstring>
#include <vector>

namespace Tovk
{

// The binary the layer reads: magic, the shared hash, the uniform records (none: the GL back end
// asks the driver for the program's uniforms), the text size and the text with its terminator.
const bgfx::Memory* compileGuiShader(const char* text, unsigned length, bool fragment)
{
    const uint8_t header[] = {uint8_t(fragment ? 'F' : 'V'), 'S', 'H', 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    std::vector<uint8_t> bytes(header, header + sizeof(header));
    const uint8_t* size = reinterpret_cast<const uint8_t*>(&length);
    bytes.insert(bytes.end(), size, size + 4);
    size_t textBytes = std::strlen(text);
    bytes.insert(bytes.end(), text, text + textBytes);
    bytes.resize(bytes.size() + (length > textBytes ? length - textBytes : 0), 0);
    return bgfx::copy(bytes.data(), uint32_t(bytes.size()));
}

} // namespace Tovk
