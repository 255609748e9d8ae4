#pragma once
// The renderer's services on the graphics layer over an offscreen OpenGL ES 2.0 context, for fuzz
// targets that feed resource texts to the real loaders. The log keeps nothing: every input logs.

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <stdlib.h>

namespace fuzzsupport
{

class RendererHarness
{
public:
    RendererHarness()
    {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        if (!makeContext() || !bgfx::init())
            __builtin_trap();
        bgfx::reset(kWidth, kHeight);
        if (!r3dBgfx::Modules::init(nullptr))
            __builtin_trap();
        r3dSetMessageCallback([](int, const char*) {});
    }

    static r3dBgfx::ResourceManager& manager() { return r3dBgfx::Modules::resMan(); }

    /// A resource of that type and name with one user reference, as the flat interface adds it.
    template <class T> static T* add(int type, const char* name)
    {
        return static_cast<T*>(manager().resolveResHandle(manager().addResource(type, name, 0, true)));
    }

    /// Drops the user reference and frees everything nobody holds any more.
    static void drop(r3dBgfx::Resource& res)
    {
        manager().removeResource(res, true);
        manager().releaseUnusedResources();
    }

private:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    bool makeContext()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return false;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_ES_API))
            return false;
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
            return false;
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        return context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE &&
               eglMakeCurrent(display, surface, surface, context);
    }
};

} // namespace fuzzsupport
