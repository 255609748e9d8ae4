#include "Core/engine/ShareScreenshot.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/sScreenshotData.h"
#include "Platform/bgfx/bgfx.h"

#include <cstring>
#include <vector>

namespace Tovk
{

namespace
{

constexpr unsigned kBytesPerPixel = 4;

tShareScreenshotDelegate gOnPixels;

/// The rows the picture's size and pitch promise lie within its buffer; anything less would be read
/// past its end.
bool holdsEveryRow(const sScreenshotData& screenshot)
{
    const unsigned long long row = static_cast<unsigned long long>(screenshot.width) * kBytesPerPixel;
    if (!screenshot.data || screenshot.pitch < row)
        return false;
    if (screenshot.height == 0)
        return true;
    return static_cast<unsigned long long>(screenshot.pitch) * (screenshot.height - 1) + row <=
           screenshot.size;
}

/// Tightly packed rows from the top.
std::vector<unsigned char> packRows(const sScreenshotData& screenshot)
{
    const std::size_t row = static_cast<std::size_t>(screenshot.width) * kBytesPerPixel;
    std::vector<unsigned char> packed(row * screenshot.height);
    const unsigned char* source = static_cast<const unsigned char*>(screenshot.data);
    for (unsigned y = 0; y < screenshot.height; ++y)
    {
        const unsigned from = screenshot.yflip ? screenshot.height - 1 - y : y;
        std::memcpy(&packed[y * row], source + static_cast<std::size_t>(from) * screenshot.pitch, row);
    }
    return packed;
}

void onScreenshot(sScreenshotData* screenshot)
{
    processShareScreenshot(screenshot);
}

} // namespace

void takeShareScreenshot(const tShareScreenshotDelegate& onPixels)
{
    // The handler goes on the engine of this moment, once: an engine made after an earlier one has
    // not got it yet, and one that has keeps a single copy.
    if (cGameEngine* engine = cGameEngine::mSingleton)
    {
        const cEvent<sScreenshotData*>::tDelegate handler(&onScreenshot);
        engine->mScreenshotEvent.removeHandler(handler);
        engine->mScreenshotEvent.addNonManagedHandler(handler);
    }
    gOnPixels = onPixels;
    bgfx::requestScreenShot(kShareScreenshotName);
}

bool processShareScreenshot(sScreenshotData* screenshot)
{
    if (!screenshot || !screenshot->name || std::strcmp(screenshot->name, kShareScreenshotName) != 0)
        return false;
    if (gOnPixels)
    {
        const tShareScreenshotDelegate onPixels = gOnPixels;
        gOnPixels.clear();
        if (holdsEveryRow(*screenshot))
        {
            const unsigned row = screenshot->width * kBytesPerPixel;
            if (screenshot->pitch == row && !screenshot->yflip)
                onPixels(screenshot->data, screenshot->width, screenshot->height);
            else
                onPixels(packRows(*screenshot).data(), screenshot->width, screenshot->height);
        }
    }
    screenshot->handled = true;
    return true;
}

} // namespace Tovk
