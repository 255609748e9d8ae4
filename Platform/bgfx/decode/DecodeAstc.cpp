/*
 * Turns a block-compressed ASTC image into BGRA bytes through the codec library. The request is
 * checked first, then a context is built for the block size of the format, and one call decodes
 * the whole image straight into the caller's buffer. A unique_ptr owns the context, so each return
 * path frees it.
 */
#include "Platform/bgfx/decode/DecodeAstc.h"

#include "Platform/android/log.h"
#include "Platform/bgfx/decode/DecodeBlocks.h"

// The shared codec library exports C names, which its header declares only when told so.
#define ASTCENC_DYNAMIC_LIBRARY
#include <astcenc.h>

#include <memory>

namespace bgfx::decode
{
namespace
{

// The header declares astcenc_get_error_string without C linkage (it is not reachable in the shared
// library), so errors are logged by number.
constexpr const char* kLogTag = "bgfx";
constexpr unsigned kThreads = 1;
// Must stay below kThreads, the count the context is allocated for.
constexpr unsigned kThreadIndex = 0;

struct ContextFree
{
    void operator()(astcenc_context* context) const { astcenc_context_free(context); }
};
using ContextPtr = std::unique_ptr<astcenc_context, ContextFree>;

// A range test on the enum, so it depends on the ASTC formats standing together between these two
// enumerators.
bool isAstc(TextureFormat::Enum format)
{
    return format >= TextureFormat::ASTC4x4 && format <= TextureFormat::ASTC6x6;
}

ContextPtr makeContext(TextureFormat::Enum format)
{
    const TextureFormatInfo& info = getTextureFormatInfo(format);
    astcenc_config config{};
    astcenc_error error = astcenc_config_init(ASTCENC_PRF_LDR, info.blockWidth, info.blockHeight, 1,
                                              ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    // One error variable carries both steps: a failed configuration skips the allocation, and
    // either failure reaches the same log line.
    if (error == ASTCENC_SUCCESS)
        error = astcenc_context_alloc(&config, kThreads, &context);
    if (error != ASTCENC_SUCCESS)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "ASTC decoder configuration failed: error %d",
                            int(error));
        return nullptr;
    }
    return ContextPtr(context);
}

} // namespace

bool decodeAstc(TextureFormat::Enum format, uint32_t width, uint32_t height, const uint8_t* blocks,
                size_t size, uint8_t* bgra)
{
    if (!isAstc(format) || !hasWholeImage(format, width, height, size))
        return false;
    ContextPtr context = makeContext(format);
    if (!context)
        return false;
    void* slices[] = {bgra};
    astcenc_image image{width, height, 1, ASTCENC_TYPE_U8, slices};
    // Entry n names the decoded channel written to output byte n: opaque red, RGBA 255, 0, 0, 255,
    // is stored as 0, 0, 255, 255.
    const astcenc_swizzle bgraOrder{ASTCENC_SWZ_B, ASTCENC_SWZ_G, ASTCENC_SWZ_R, ASTCENC_SWZ_A};
    // Hands over the computed image size, not the size argument, so surplus bytes at the end of a
    // longer input stay out of the decode.
    const astcenc_error error = astcenc_decompress_image(
        context.get(), blocks, getImageSize(format, width, height), &image, &bgraOrder, kThreadIndex);
    if (error != ASTCENC_SUCCESS)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "ASTC decoding failed: error %d", int(error));
        return false;
    }
    return true;
}

} // namespace bgfx::decode
