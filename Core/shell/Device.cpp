/*
 * Keeps the screen density from Java, asking again only while it holds -1.
 */
#include "Core/shell/Device.h"

#include "Core/shell/JniWrappers.h"

namespace shell
{

namespace
{
constexpr int kNotAsked = -1;
int gDPI = kNotAsked;
} // namespace

int Device::getDPI()
{
    if (gDPI == kNotAsked)
        gDPI = getDPIJNI();
    return gDPI;
}

} // namespace shell
