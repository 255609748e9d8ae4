// Geometry files come from the archive and the asset folder: the reader must take only what lies
// inside the bytes, refuse counts and indices the bytes do not back, and leave every later
// operation of the geometry inside the arrays it made.
//
// The graphics layer runs on a surfaceless GL ES 2.0 context, so the buffers are made for real.
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/modules/Modules.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int kNoVertexBuffer = 0x400;
constexpr int kFreeCpuCopies = 0x800;

void ignoreMessage(int, const char*) {}

bool startRenderer()
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return false;
    if (!bgfx::init() || !r3dBgfx::Modules::init(nullptr))
        return false;
    r3dBgfx::Modules::log().setMessageCallback(ignoreMessage);
    r3dBgfx::GeometryResource::initializationFunc();
    return true;
}

void exercise(r3dBgfx::GeometryResource& geometry)
{
    const int vertices = geometry.getVertexCount();
    const int indices = geometry.getIndexCount();
    const r3dBgfx::MeshInfo meshes[] = {
        {0, indices, 0}, {indices / 3, indices - indices / 3, uint16_t(vertices / 2)}, {indices, 3, 0}};
    geometry.enablePerMeshRender(meshes, 3);
    geometry.enableDynamicBatching(15, meshes, 3);
    geometry.getDynamicBatchStart(0, uint32_t(indices));
    geometry.hasSkinningInfo(0, uint32_t(vertices));
    geometry.hasSkinningInfo(uint32_t(vertices / 2), uint32_t(vertices) + 5);
    geometry.getBoundingBox(0, uint32_t(vertices > 0 ? vertices - 1 : 0));
    geometry.getBoundingBox(uint32_t(vertices / 2), uint32_t(vertices));
    std::unique_ptr<r3dBgfx::Resource> copy(geometry.clone());
    // A lost device takes the buffers with it; the rebuild that follows must not find them again.
    geometry.reset(true);
    for (bgfx::IndexBufferHandle buffer :
         {geometry.getIndexBuffer(), geometry.getBatchIndexBuffer(), geometry.getMeshIndexBuffer()})
        if (bgfx::isValid(buffer))
            bgfx::destroyIndexBuffer(buffer);
    if (bgfx::isValid(geometry.getVertexBuffer()))
        bgfx::destroyVertexBuffer(geometry.getVertexBuffer());
    geometry.reset(false);
    if (geometry.mapStream(207, 0, false, true))
        geometry.unmapStream();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool running = startRenderer();
    if (!running)
        std::abort();
    // A copy of exactly the input's length, so that any read past it is caught.
    std::vector<char> bytes(data, data + size);
    for (int flags : {0, kNoVertexBuffer | kFreeCpuCopies})
    {
        r3dBgfx::GeometryResource geometry("fuzz", flags);
        if (geometry.load(bytes.data(), int(bytes.size())))
            exercise(geometry);
    }
    return 0;
}
