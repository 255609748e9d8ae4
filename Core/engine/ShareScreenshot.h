#pragma once

#include "Platform/FastDelegate.h"

namespace Tovk
{

struct sScreenshotData;

/// Receives a shared screenshot: tightly packed rows from the top, 4 bytes a pixel in the order the
/// graphics layer reads them back (blue, green, red, alpha), width, height in pixels. The pixels are
/// valid only during the call.
using tShareScreenshotDelegate = fastdelegate::FastDelegate3<const void*, unsigned, unsigned>;

/// The name the share screenshot travels under through the graphics layer and the engine's event.
constexpr const char* kShareScreenshotName = "share_screenshot";

/// Asks for a screenshot of the back buffer after this frame and hands it to `onPixels` once.
void takeShareScreenshot(const tShareScreenshotDelegate& onPixels);
/// The engine's screenshot handler: takes the share screenshot, leaves screenshots of other names. A
/// picture whose rows run past the end of its buffer is taken but not handed on.
bool processShareScreenshot(sScreenshotData* screenshot);

} // namespace Tovk
