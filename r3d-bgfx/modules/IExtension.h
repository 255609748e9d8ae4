#pragma once

namespace r3dBgfx
{

/// A part of the renderer installed after the core services, such as particle effects.
class IExtension
{
public:
    virtual ~IExtension() = default;

    virtual const char* getName() = 0;
    virtual bool init() = 0;
    virtual void release() = 0;
    /// Device loss (release true) and rebuild (false).
    virtual void reset(bool release) { (void)release; }
};

} // namespace r3dBgfx
