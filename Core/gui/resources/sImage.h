#pragma once

#include "Core/files/cFile.h"
#include "Core/object/shared_ptr.h"

#include <string>

namespace Tovk
{

/// The atlas's working record of one listed picture.
struct sImage
{
    std::string name; ///< Empty once the picture has been dropped.
    shared_ptr<cFile> file;
    int width = 0;
    int height = 0;
    int x = 0; ///< Where the picture lands in the atlas, pixels, y from the top.
    int y = 0;
    bool extra = false; ///< A font's extra page, copied into the preceding picture's area.
};

} // namespace Tovk
