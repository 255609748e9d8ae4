#pragma once
// The renderer as far as the resources and the option record need it; drawing comes later.

#include "Platform/bgfx/bgfx.h"

#include <cstdint>
#include <memory>

namespace r3dBgfx
{

class Renderer
{
public:
    Renderer();
    /// Releases the shadow frame buffer and frees the scratch buffer.
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts the frame timer and creates the shadow frame buffer at the option's size (a
    /// device that cannot make one is logged and drawn without shadows). False only when the
    /// graphics device is not running.
    bool init();
    /// Device loss (release true: the shadow frame buffer goes) and rebuild (false: init again).
    void reset(bool release);
    /// Ends the frame: the frame-time statistic becomes the duration of the frame just ended.
    void finalizeFrame();

    /// A 16-byte aligned buffer of at least size bytes, valid until the next call.
    unsigned char* useScratchBuf(uint32_t size);

    /// Replaces the shadow frame buffer by one of width x height; false when the device cannot
    /// compare depth in samplers or has no depth format to render to.
    bool createShadowFB(uint32_t width, uint32_t height);
    void releaseShadowFB();
    bgfx::FrameBufferHandle getShadowFrameBuffer() const { return _shadowFrameBuffer; }
    uint32_t getShadowMapWidth() const { return _shadowMapWidth; }
    uint32_t getShadowMapHeight() const { return _shadowMapHeight; }

    /// The first of D16, D24, D32 and D32F the device can render to, else Count (none).
    static bgfx::TextureFormat::Enum getPreferredDepthFormat();

private:
    std::unique_ptr<unsigned char[]> _scratchBuf;
    uint32_t _scratchBufSize = 0;

    bgfx::FrameBufferHandle _shadowFrameBuffer = {bgfx::kInvalidHandle};
    uint32_t _shadowMapWidth = 0;
    uint32_t _shadowMapHeight = 0;
};

} // namespace r3dBgfx
