/*
 * Creates, starts and tears down the single OpenGL ES context object held in sInstance. init
 * allocates it and hands over to start, which sizes the resource pools, probes the driver, derives
 * the cache salt and creates the transient GL buffers; shutdown runs stop and then frees the
 * object. What the probe finds ends up in mCaps and in the flags and entry points stored on the
 * instance. An EGL context must be current on the calling thread both for init and for shutdown,
 * because both issue GL calls.
 */
#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"
#include "Platform/android/system_properties.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bgfx
{

Context* Context::sInstance = nullptr;

namespace
{
constexpr const char* kLogTag = "bgfx";
constexpr const char* kEngineTag = "ravlo";
constexpr float kDefaultMaxAnisotropy = 16.0f;
constexpr GLint kMaxCompressedFormats = 256;
constexpr GLenum kMaxAnisotropyQuery = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT

// Null hashes to 0, so a string the driver fails to return still gives a usable input to the salt.
uint32_t hashString(const char* text)
{
    return text ? bx::hashMurmur2A(text, uint32_t(std::strlen(text))) : 0;
}

const char* glString(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

// Matches whole space-separated names only. Looking for GL_OES_depth_texture in a list that holds
// just GL_OES_depth_texture_cube_map finds the prefix, sees '_' instead of a space or terminator,
// and moves on.
bool hasExtension(const char* extensions, const char* name)
{
    if (!extensions)
        return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
    {
        // The first test must stay first: at the start of the list, at[-1] would read before the
        // string.
        bool starts = at == extensions || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// eglGetProcAddress may return a non-null pointer for a function the driver does not support, so
// callers check the extension string before loading and the pointer afterwards.
template <typename Function> Function loadFunction(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}
} // namespace

bool Context::init(const Options* options, CallbackI* callback)
{
    // A second init fails without touching the running instance; shutdown has to come first.
    if (sInstance)
    {
        __android_log_write(ANDROID_LOG_ERROR, kLogTag, "init called while running");
        return false;
    }
    sInstance = new Context();
    // The failure path deletes without calling stop, which works because start can fail only
    // before it has created any GL object. A later failure point in start would need its own
    // cleanup.
    if (!sInstance->start(options, callback))
    {
        delete sInstance;
        sInstance = nullptr;
        return false;
    }
    return true;
}

void Context::shutdown()
{
    if (!sInstance)
        return;
    sInstance->stop();
    delete sInstance;
    sInstance = nullptr;
}

void Context::reportError(const char* message) const
{
    __android_log_write(ANDROID_LOG_ERROR, kLogTag, message);
}

bool Context::start(const Options* options, CallbackI* callback)
{
    mCallback = callback;
    // Only the presence of the variable counts, so setting it to 0 also turns the checks on.
    mCheckEachStep = std::getenv("DUSKTRAIL_GL_CHECK") != nullptr;
    // glGetString returns null when no context is current, which makes it a cheap test ahead of
    // all allocation.
    if (!glGetString(GL_VERSION))
    {
        reportError("no current OpenGL ES context");
        if (callback)
            callback->fatal(Fatal::UnableToInitialize, "No OpenGL ES context.");
        return false;
    }
    // These tables are resized rather than reserved because slots are addressed directly by handle
    // index. The lists reserved further down start empty and grow during recording.
    mBuffers.resize(kMaxBuffers);
    mShaders.resize(kMaxShaders);
    mPrograms.resize(kMaxPrograms);
    mUniforms.resize(kMaxUniforms);
    mTextures.resize(kMaxTextures);
    mFrameBuffers.resize(kMaxFrameBuffers);
    mViews.resize(kMaxViews);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so each view starts with identity
    // view and projection.
    for (View& view : mViews)
        for (int i = 0; i < 16; ++i)
            view.view[i] = view.proj[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    mDraws.reserve(kMaxDraws);
    mSortItems.reserve(kMaxDraws);
    mMatrices.reserve(kMaxMatrices * 16);
    mUniformFloats.reserve(kMaxUniformFloats);
    mCommits.reserve(kMaxDraws);
    mPendingViewCommits.reserve(kMaxViewCommits);
    mViewCommits.reserve(kMaxViewCommits);
    mScissors.reserve(kMaxScissors);
    mTransientVertices.resize(kTransientVertexBytes);
    mTransientIndices.resize(kTransientIndexBytes);
    mInstanceBuffers.reserve(kMaxDraws / 16);
    mTransientDecls.reserve(256);
    mReadBacks.reserve(64);
    mScreenShots.reserve(8);

    detectDevice(options);
    computeSalt();
    detectFormats();
    glGenBuffers(1, &mTransientVertexBuffer);
    glGenBuffers(1, &mTransientIndexBuffer);
    mStateCache.invalidate();
    resetRecording();
    return true;
}

void Context::stop()
{
    // Frame buffers go before the textures and programs before the shaders, so users are released
    // ahead of what they use. Each slot's liveness is read when its loop reaches it, not collected
    // beforehand.
    for (uint16_t i = 0; i < kMaxFrameBuffers; ++i)
        if (mFrameBufferHandles.isAlive(i))
            destroyFrameBuffer(i);
    for (uint16_t i = 0; i < kMaxPrograms; ++i)
        if (mProgramHandles.isAlive(i))
            releaseProgram(i);
    // Shaders are found by GL name instead of handle liveness, and glIsShader skips names that GL
    // has already dropped.
    for (uint16_t i = 0; i < kMaxShaders; ++i)
        if (mShaders[i].id && glIsShader(mShaders[i].id))
            glDeleteShader(mShaders[i].id);
    for (uint16_t i = 0; i < kMaxTextures; ++i)
        if (mTextureHandles.isAlive(i))
            destroyTexture(i);
    for (uint16_t i = 0; i < kMaxBuffers; ++i)
        if (mBufferHandles.isAlive(i))
            destroyBuffer(i);
    glDeleteBuffers(1, &mTransientVertexBuffer);
    glDeleteBuffers(1, &mTransientIndexBuffer);
    mStateCache.invalidate();
}

bool Context::isTegra(const char* renderer)
{
    return renderer && std::strstr(renderer, "Tegra") != nullptr;
}

void Context::detectDevice(const Options* options)
{
    const char* renderer = glString(GL_RENDERER);
    const char* extensions = glString(GL_EXTENSIONS);
    mCaps.rendererType = RendererType::OpenGLES;
    mCaps.tegra = isTegra(renderer);
    mCaps.maxViews = kMaxViews;
    mCaps.maxDrawCalls = kMaxDraws;
    mCaps.maxFBAttachments = 1;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Clamped before narrowing: a driver limit of 65536 would otherwise wrap to 0 in 16 bits.
    mCaps.maxTextureSize = uint16_t(std::min<GLint>(maxSize, UINT16_MAX));

    mHasAnisotropy = hasExtension(extensions, "GL_EXT_texture_filter_anisotropic");
    float wanted = options ? options->maxAnisotropy : kDefaultMaxAnisotropy;
    mCaps.maxAnisotropy = 1.0f;
    if (mHasAnisotropy)
    {
        // Starts at 1 so a failed query leaves filtering isotropic. With a driver limit of 8 and a
        // wanted 16, the result is 8.
        GLfloat driverMax = 1.0f;
        glGetFloatv(kMaxAnisotropyQuery, &driverMax);
        mCaps.maxAnisotropy = std::min(driverMax, wanted);
    }

    mHasDepthTexture = hasExtension(extensions, "GL_OES_depth_texture") ||
                       hasExtension(extensions, "GL_ANGLE_depth_texture");
    mDepthInternal =
        hasExtension(extensions, "GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    // ES 2.0 has no depth-compare sampling of its own; the shadow-sampler extension adds it for
    // depth textures.
    mHasShadowSamplers = mHasDepthTexture && hasExtension(extensions, "GL_EXT_shadow_samplers");
    if (mHasShadowSamplers)
        mCaps.supported |= BGFX_CAPS_TEXTURE_COMPARE_ALL;
    mCaps.supported |= BGFX_CAPS_TEXTURE_CUBE;
    if (hasExtension(extensions, "GL_OES_texture_3D"))
    {
        mTexImage3D = loadFunction<decltype(mTexImage3D)>("glTexImage3DOES");
        mTexSubImage3D = loadFunction<decltype(mTexSubImage3D)>("glTexSubImage3DOES");
        mCompressedTexImage3D = loadFunction<decltype(mCompressedTexImage3D)>("glCompressedTexImage3DOES");
        // 3D textures are advertised only if all three entry points resolved, not on the extension
        // name alone.
        if (mTexImage3D && mTexSubImage3D && mCompressedTexImage3D)
            mCaps.supported |= BGFX_CAPS_TEXTURE_3D;
    }
    if (hasExtension(extensions, "GL_EXT_discard_framebuffer"))
        mDiscardFramebuffer = loadFunction<decltype(mDiscardFramebuffer)>("glDiscardFramebufferEXT");
    // Follows the pointer, so an extension that is listed but whose function does not resolve
    // counts as absent.
    mHasDiscard = mDiscardFramebuffer != nullptr;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &mTextureUnits);
    mCaps.supported |= BGFX_CAPS_TEXTURE_READ_BACK;

    if (hasExtension(extensions, "GL_EXT_instanced_arrays"))
    {
        mVertexAttribDivisor = loadFunction<decltype(mVertexAttribDivisor)>("glVertexAttribDivisorEXT");
        mDrawArraysInstanced = loadFunction<decltype(mDrawArraysInstanced)>("glDrawArraysInstancedEXT");
        mDrawElementsInstanced = loadFunction<decltype(mDrawElementsInstanced)>("glDrawElementsInstancedEXT");
    }
    else if (hasExtension(extensions, "GL_ANGLE_instanced_arrays"))
    {
        mVertexAttribDivisor = loadFunction<decltype(mVertexAttribDivisor)>("glVertexAttribDivisorANGLE");
        mDrawArraysInstanced = loadFunction<decltype(mDrawArraysInstanced)>("glDrawArraysInstancedANGLE");
        mDrawElementsInstanced =
            loadFunction<decltype(mDrawElementsInstanced)>("glDrawElementsInstancedANGLE");
    }
    mHasInstancing = mVertexAttribDivisor && mDrawArraysInstanced && mDrawElementsInstanced;
    // Without the extension instances are drawn one by one, so callers may rely on them anyway.
    mCaps.supported |= BGFX_CAPS_INSTANCING;

    if (hasExtension(extensions, "GL_OES_get_program_binary"))
    {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
        mGetProgramBinary = loadFunction<decltype(mGetProgramBinary)>("glGetProgramBinaryOES");
        mProgramBinary = loadFunction<decltype(mProgramBinary)>("glProgramBinaryOES");
        // A driver may list the extension yet offer zero binary formats, in which case no program
        // could be stored.
        mHasProgramBinary = formats > 0 && mGetProgramBinary && mProgramBinary;
    }
}

// The version hash is split across both words. For 0x12345678, 0x56780000 is mixed into the low
// word and 0x00001234 into the high word, so a driver update affects both halves.
uint64_t Context::saltOf(const char* renderer, const char* version, const char* vendor, const char* sdk)
{
    uint32_t versionHash = hashString(version);
    uint32_t low = hashString(renderer) ^ (versionHash << 16) ^ hashString(sdk);
    uint32_t high = hashString(vendor) ^ (versionHash >> 16);
    return (uint64_t(high) << 32) | low;
}

void Context::computeSalt()
{
    // A system update changes the SDK level, and with it every cache id.
    char sdk[PROP_VALUE_MAX] = {};
    __system_property_get("ro.build.version.sdk", sdk);
    __android_log_print(ANDROID_LOG_INFO, kEngineTag, "GL os version:%s", sdk);
    mSalt = saltOf(glString(GL_RENDERER), glString(GL_VERSION), glString(GL_VENDOR), sdk);
}

// Only records the values; no GL call is made here.
void Context::reset(uint32_t width, uint32_t height, uint32_t flags)
{
    mWidth = width;
    mHeight = height;
    mResetFlags = flags;
}

} // namespace bgfx
