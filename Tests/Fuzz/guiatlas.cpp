// Atlas descriptions and the pictures they list come with the game data: any description over any
// pictures must pack them or fail, never write outside the atlas. The input is two bytes choosing
// the atlas size, the description, a zero byte, then pictures, each a 16-bit length and its bytes;
// "p0", "p1", ... in the description name them.
#include "Core/files/cFileManager.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImageAtlas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kMaxPictures = 8;

std::string folder()
{
    static const std::string path = "/tmp/guiatlas-fuzz-" + std::to_string(getpid());
    static bool made = (std::remove(path.c_str()), mkdir(path.c_str(), 0700), true);
    (void)made;
    return path;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tovk::cGuiManager* manager = new Tovk::cGuiManager();
    static Tovk::cFileManager* files = new Tovk::cFileManager();
    (void)manager;
    (void)files;
    if (size < 2)
        return 0;
    // Small atlases keep each run fast; 0 keeps the description's own size or the default.
    const int width = data[0] % 65 * 4;
    const int height = data[1] % 65 * 4;
    data += 2;
    size -= 2;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split ? size_t(split - data) : size;
    std::string description(reinterpret_cast<const char*>(data), textSize);
    data += split ? textSize + 1 : textSize;
    size -= split ? textSize + 1 : textSize;

    for (int i = 0; i < kMaxPictures && size >= 2; ++i)
    {
        size_t length = std::min<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
        std::string path = folder() + "/p" + std::to_string(i);
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(data + 2, 1, length, file);
            std::fclose(file);
        }
        data += 2 + length;
        size -= 2 + length;
    }
    replaceAll(description, "\"p", "\"" + folder() + "/p");
    if (width && height)
        description = "{\"atlas\": {\"width\": " + std::to_string(width) +
                      ", \"height\": " + std::to_string(height) + "}, \"images\": " + description + "}";
    Tovk::shared_ptr<Tovk::cImageAtlas> atlas = new Tovk::cImageAtlas("fuzz.json");
    atlas->load(description.data(), unsigned(description.size()));
    atlas->unload();
    return 0;
}
