#pragma once

#include "Core/object/cSmartPtrBase.h"

namespace Tovk
{

/// A screenshot the graphics layer took, handed to the engine's screenshot event.
struct sScreenshotData : public cSmartPtrBase
{
    const char* name = nullptr;
    unsigned width = 0;  ///< Pixels.
    unsigned height = 0; ///< Pixels.
    unsigned pitch = 0;  ///< Bytes per row.
    const void* data = nullptr;
    unsigned size = 0; ///< Bytes.
    bool yflip = false;
    bool handled = false; ///< A handler sets it once it took the picture.
};

} // namespace Tovk
