// Font files come with the game data: any bitmap-font XML, with any extra-glyph file and page beside
// it, and any fixed-font character list over any strip, must load or fail without harm, and lay out
// any text. The input is the font file, a zero byte, the extra file, a zero byte, then the text.
#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/fonts/cFixFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/cGuiResourceLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

/// Serves the fuzzer's extra file under the extra name and nothing else.
class cFuzzLoader : public Tovk::cGuiResourceLoader
{
public:
    Tovk::shared_ptr<Tovk::cFile> loadResource(Tovk::eGuiResourceType::Enum, const char* name) override
    {
        if (std::strcmp(name, "fonts/fuzz.fntx") != 0 || extra.empty())
            return nullptr;
        Tovk::shared_ptr<Tovk::cFile> file = new Tovk::cFile();
        file->copyData(extra.data(), unsigned(extra.size()));
        file->setState(Tovk::eFileState::Loaded);
        return file;
    }
    std::string extra;
};

std::string take(const uint8_t*& data, size_t& size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t length = split ? size_t(split - data) : size;
    std::string part(reinterpret_cast<const char*>(data), length);
    size_t used = split ? length + 1 : length;
    data += used;
    size -= used;
    return part;
}

void layOut(Tovk::cFont& font, const std::string& text)
{
    std::vector<Tovk::sGuiRenderQuad> quads(text.size() + 1);
    font.processString(text.c_str(), quads.data(), unsigned(quads.size()));
    font.getWidth(text.c_str(), unsigned(text.size()));
    font.getStringIndexAt(text.c_str(), int(text.size()) * 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tovk::cGuiManager* manager = new Tovk::cGuiManager();
    static cFuzzLoader* loader = nullptr;
    if (!loader)
    {
        loader = new cFuzzLoader();
        manager->setResourceLoader(loader);
    }
    std::string fontText = take(data, size);
    loader->extra = take(data, size);
    std::string text(reinterpret_cast<const char*>(data), size);

    {
        Tovk::shared_ptr<Tovk::cBMFont> font = new Tovk::cBMFont("fonts/fuzz.fnt");
        font->load(fontText.data(), unsigned(fontText.size()));
        layOut(*font, text);
        font->unload();
    }
    {
        // Without a renderer the strip has no pixels to scan: the fixed font must refuse cleanly.
        Tovk::shared_ptr<Tovk::cFixFont> font = new Tovk::cFixFont("fonts/fuzz.fixfnt");
        font->load(fontText.data(), unsigned(fontText.size()));
        layOut(*font, text);
    }
    manager->releaseUnusedResources();
    return 0;
}
