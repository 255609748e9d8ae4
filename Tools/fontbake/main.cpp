// fontbake: rasterises a TrueType face into the game's bitmap and fixed fonts.
//
//   fontbake FACE.ttf FONTLIST.json OUTPUT
//
// The font list: {"fonts": [{"file": "fonts/font.fnt", "size": 28, "outline": 2, "pageWidth": 512,
// "chars": "latin"}, ...], "fixed": [{"file": "fonts/rpgfont.fixfnt", "size": 12, "outline": 1}]}.
// Files are written under OUTPUT by their "file" paths; every bitmap font gets its extra file
// ("file" + "x") with the gem and experience pictures as glyphs 1 and 2.

#include "cFontBaker.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

sFontRequest readRequest(json_node node, const char* defaultSet)
{
    sFontRequest request;
    request.file = node.child("file").text();
    request.size = node.child("size").value_int(request.size);
    request.outline = node.child("outline").value_int(request.outline);
    request.pageWidth = node.child("pageWidth").value_int(request.pageWidth);
    json_node set = node.child("chars");
    request.codePoints = cFontBaker::characterSet(set ? set.text() : defaultSet);
    return request;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: fontbake FACE.ttf FONTLIST.json OUTPUT\n";
        return kUsageError;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<char> text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text.push_back('\0');
    json_doc doc;
    json_node root = doc.parse_buffer_inplace(text.data(), unsigned(text.size() - 1));
    if (!root)
    {
        std::cerr << "fontbake: " << argv[2] << ": not a font list\n";
        return kFailure;
    }
    cFontBaker baker;
    std::string error;
    if (!baker.loadFace(argv[1], error))
    {
        std::cerr << "fontbake: " << error << "\n";
        return kFailure;
    }
    for (json_node font = root.child("fonts").first_child(); font; font = font.next_sibling())
        if (!baker.bakeBitmapFont(readRequest(font, "latin"), argv[3], error))
        {
            std::cerr << "fontbake: " << error << "\n";
            return kFailure;
        }
    for (json_node font = root.child("fixed").first_child(); font; font = font.next_sibling())
    {
        sFontRequest request = readRequest(font, "latin");
        request.codePoints.erase(std::remove_if(request.codePoints.begin(), request.codePoints.end(),
                                                [](unsigned c) { return c > 126; }),
                                 request.codePoints.end());
        if (!baker.bakeFixedFont(request, argv[3], error))
        {
            std::cerr << "fontbake: " << error << "\n";
            return kFailure;
        }
    }
    return 0;
}
