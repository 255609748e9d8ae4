/*
 * Keeps shaders, programs and uniforms in handle slots and ties them together by name. A shader is
 * held as text until a program needs it: program creation first asks the callback's cache for a
 * linked binary, and compiles and links the text when that fails. Both routes end in the same
 * lookup of attribute and uniform locations. Shaders and uniforms are counted by reference, so a
 * slot is freed when its last holder lets go. Uniforms and programs may be created in either
 * order.
 */
#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace bgfx
{

namespace
{
constexpr const char* kLogTag = "bgfx";
constexpr uint32_t kVertexMagic = 0x04485356;   // 'V' 'S' 'H' 4
constexpr uint32_t kFragmentMagic = 0x04485346; // 'F' 'S' 'H' 4
constexpr uint32_t kCacheHeaderBytes = 4;       // the binary format precedes the binary

// Indexed by Attrib value, so the order must follow that enum: bindProgramInputs stores the
// location of name i in attribs[i].
constexpr const char* kAttribNames[Attrib::Count] = {
    "a_position",  "a_normal",    "a_tangent",   "a_bitangent", "a_color0",    "a_color1",
    "a_color2",    "a_color3",    "a_indices",   "a_weight",    "a_texcoord0", "a_texcoord1",
    "a_texcoord2", "a_texcoord3", "a_texcoord4", "a_texcoord5", "a_texcoord6", "a_texcoord7"};
constexpr const char* kInstanceNames[Context::kMaxInstanceAttribs] = {"i_data0", "i_data1", "i_data2",
                                                                      "i_data3", "i_data4"};

/// Reads little-endian values from the shader binary without running past its end.
class BinaryReader
{
public:
    BinaryReader(const uint8_t* data, uint32_t size) : mData(data), mSize(size) {}
    bool read(void* out, uint32_t bytes)
    {
        // The offset stays at or below the size, so this subtraction cannot wrap, while a sum
        // could. With size 100, offset 20 and a claimed length of 0xFFFFFFFF, offset plus length
        // wraps to 19 and would pass; the 80 bytes left refuse it.
        if (bytes > mSize - mOffset)
            return false;
        std::memcpy(out, mData + mOffset, bytes);
        mOffset += bytes;
        return true;
    }
    bool skip(uint32_t bytes)
    {
        if (bytes > mSize - mOffset)
            return false;
        mOffset += bytes;
        return true;
    }
    const uint8_t* cursor() const { return mData + mOffset; }

private:
    const uint8_t* mData;
    uint32_t mSize;
    uint32_t mOffset = 0;
};

void logShaderInfo(GLuint shader)
{
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
    __android_log_print(ANDROID_LOG_ERROR, kLogTag, "shader: %s", text);
}
} // namespace

// Checks the binary's layout and keeps a copy of its text; GL sees nothing of it until linkProgram
// calls compileShader. The memory is released on every path past the null test, so the caller must
// not use it afterwards.
uint16_t Context::createShader(const Memory* mem)
{
    if (!mem)
        return kInvalidHandle;
    BinaryReader reader(mem->data, mem->size);
    uint32_t magic = 0;
    uint32_t hash = 0;
    uint16_t count = 0;
    bool ok = reader.read(&magic, 4) && reader.read(&hash, 4) && reader.read(&count, 2);
    for (uint16_t i = 0; ok && i < count; ++i)
    {
        // A uniform record is a length byte, the name and six more bytes, which are passed over: a
        // name of 11 characters makes a record of 18 bytes.
        uint8_t nameLength = 0;
        ok = reader.read(&nameLength, 1) && reader.skip(nameLength + 1u + 1u + 2u + 2u);
    }
    uint32_t textSize = 0;
    ok = ok && reader.read(&textSize, 4);
    const uint8_t* text = reader.cursor();
    ok = ok && reader.skip(textSize) && (magic == kVertexMagic || magic == kFragmentMagic);
    if (!ok)
    {
        reportError("createShader: not a shader binary");
        Context::release(mem);
        return kInvalidHandle;
    }
    uint16_t idx = mShaderHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createShader: too many shaders");
        Context::release(mem);
        return kInvalidHandle;
    }
    Shader& shader = mShaders[idx];
    shader = Shader();
    shader.type = magic == kVertexMagic ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    // The text ends at its first zero byte or at textSize, whichever comes first, so padding after
    // a terminator does not change the hash.
    size_t length = strnlen(reinterpret_cast<const char*>(text), textSize);
    shader.text.assign(reinterpret_cast<const char*>(text), length);
    // Every binary carries the same header hash, so the text itself names the shader.
    shader.hash = bx::hashMurmur2A(shader.text.data(), uint32_t(shader.text.size()));
    shader.refs = 1;
    // The text points into this memory, so the release has to come after the copy.
    Context::release(mem);
    return idx;
}

// Drops one reference and frees the slot at zero. A shader used by one program goes from 1 to 2 in
// createProgram, back to 1 when its creator lets go, and to 0 with the program. A dead handle is
// passed over silently, unlike in destroyShader.
void Context::releaseShaderRef(uint16_t idx)
{
    if (!mShaderHandles.isAlive(idx))
        return;
    Shader& shader = mShaders[idx];
    if (--shader.refs > 0)
        return;
    if (shader.id && glIsShader(shader.id))
        glDeleteShader(shader.id);
    shader = Shader();
    mShaderHandles.free(idx);
}

void Context::destroyShader(uint16_t idx)
{
    if (!mShaderHandles.isAlive(idx))
    {
        reportError("destroyShader: stale handle");
        return;
    }
    releaseShaderRef(idx);
}

bool Context::compileShader(Shader& shader)
{
    // A non-zero id means the text compiled before, so programs that share a shader compile it
    // once.
    if (shader.id)
        return true;
    shader.id = glCreateShader(shader.type);
    const char* source = shader.text.c_str();
    glShaderSource(shader.id, 1, &source, nullptr);
    glCompileShader(shader.id);
    ++mProgramCompiles;
    GLint compiled = 0;
    glGetShaderiv(shader.id, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return true;
    logShaderInfo(shader.id);
    if (mCallback)
        mCallback->fatal(Fatal::InvalidShader, "Failed to compile shader.");
    glDeleteShader(shader.id);
    shader.id = 0;
    return false;
}

// Takes its own reference on both shaders, then gets a linked program from the cache or from the
// shader text. If neither works, the slot and those references are given back. With destroyShaders
// set the creator's references go too, except where a stale handle is refused at the start.
uint16_t Context::createProgram(uint16_t vsh, uint16_t fsh, bool destroyShaders)
{
    if (!mShaderHandles.isAlive(vsh) || !mShaderHandles.isAlive(fsh))
    {
        reportError("createProgram: stale shader handle");
        return kInvalidHandle;
    }
    // A program that takes its shaders over takes them whether or not it comes to be: the creator
    // keeps no reference to give back, and a failed link would otherwise hold two shader handles
    // for good.
    auto giveUpTheCreatorsShaders = [&]
    {
        if (destroyShaders)
        {
            releaseShaderRef(vsh);
            releaseShaderRef(fsh);
        }
    };
    uint16_t idx = mProgramHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createProgram: too many programs");
        giveUpTheCreatorsShaders();
        return kInvalidHandle;
    }
    Program& program = mPrograms[idx];
    program = Program();
    program.vsh = vsh;
    program.fsh = fsh;
    program.destroyShaders = destroyShaders;
    // The vertex hash fills the upper half and the fragment hash the lower: 0x11111111 and
    // 0x22222222 give 0x1111111122222222.
    program.programId = (uint64_t(mShaders[vsh].hash) << 32) | mShaders[fsh].hash;
    // Taken before linking, because releaseProgram gives these two back on failure. Without them
    // it would use up the creator's.
    ++mShaders[vsh].refs;
    ++mShaders[fsh].refs;

    uint64_t cacheId = program.programId ^ mSalt;
    if (!loadCachedProgram(program, cacheId))
    {
        if (!linkProgram(program))
        {
            releaseProgram(idx);
            giveUpTheCreatorsShaders();
            return kInvalidHandle;
        }
        storeCachedProgram(program, cacheId);
    }
    bindProgramInputs(program);
    giveUpTheCreatorsShaders();
    return idx;
}

// False means no more than that the caller has to compile: no cache, no entry, a failed read and a
// rejected binary end the same way. On success no shader is compiled.
bool Context::loadCachedProgram(Program& program, uint64_t cacheId)
{
    if (!mHasProgramBinary || !mCallback)
        return false;
    uint32_t size = mCallback->cacheReadSize(cacheId);
    // An entry of four bytes or fewer has a format at most and no binary behind it. The test also
    // keeps the subtraction below from wrapping.
    if (size <= kCacheHeaderBytes)
        return false;
    std::vector<uint8_t> bytes(size);
    if (!mCallback->cacheRead(cacheId, bytes.data(), size))
        return false;
    GLenum format = 0;
    std::memcpy(&format, bytes.data(), kCacheHeaderBytes);
    GLuint id = glCreateProgram();
    mProgramBinary(id, format, bytes.data() + kCacheHeaderBytes, GLint(size - kCacheHeaderBytes));
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    // The driver rejects a damaged or foreign binary; compiling the text then takes over.
    while (glGetError() != GL_NO_ERROR)
        linked = 0;
    if (!linked)
    {
        glDeleteProgram(id);
        __android_log_write(ANDROID_LOG_WARN, kLogTag, "cached program rejected; compiling");
        return false;
    }
    program.id = id;
    return true;
}

void Context::storeCachedProgram(const Program& program, uint64_t cacheId)
{
    if (!mHasProgramBinary || !mCallback)
        return;
    GLint length = 0;
    glGetProgramiv(program.id, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0)
        return;
    std::vector<uint8_t> bytes(size_t(length) + kCacheHeaderBytes);
    GLenum format = 0;
    GLsizei written = 0;
    mGetProgramBinary(program.id, length, &written, &format, bytes.data() + kCacheHeaderBytes);
    if (written <= 0)
        return;
    std::memcpy(bytes.data(), &format, kCacheHeaderBytes);
    // The driver may write less than it announced, so the size comes from written: 900 bytes of an
    // announced 1000 give an entry of 904.
    mCallback->cacheWrite(cacheId, bytes.data(), uint32_t(written) + kCacheHeaderBytes);
}

bool Context::linkProgram(Program& program)
{
    Shader& vertex = mShaders[program.vsh];
    Shader& fragment = mShaders[program.fsh];
    // The vertex shader comes first; if it fails, the fragment shader is not compiled. A failure
    // leaves program.id at zero, which releaseProgram takes as nothing to delete.
    if (!compileShader(vertex) || !compileShader(fragment))
        return false;
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex.id);
    glAttachShader(program.id, fragment.id);
    glLinkProgram(program.id);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char text[1024] = {};
        glGetProgramInfoLog(program.id, sizeof(text) - 1, nullptr, text);
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "link: %s", text);
        glDeleteProgram(program.id);
        program.id = 0;
        return false;
    }
    // Tegra drivers keep shader memory while the shaders stay attached.
    if (mCaps.tegra)
    {
        glDetachShader(program.id, vertex.id);
        glDetachShader(program.id, fragment.id);
    }
    return true;
}

// Must run after a link or a cached load, as the locations belong to the linked program.
void Context::bindProgramInputs(Program& program)
{
    for (int i = 0; i < Attrib::Count; ++i)
        program.attribs[i] = glGetAttribLocation(program.id, kAttribNames[i]);
    for (int i = 0; i < kMaxInstanceAttribs; ++i)
        program.instanceAttribs[i] = glGetAttribLocation(program.id, kInstanceNames[i]);

    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    program.uniforms.clear();
    for (GLint i = 0; i < count; ++i)
    {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, GLuint(i), sizeof(name) - 1, nullptr, &size, &type, name);
        // Arrays are reported as "name[0]".
        if (char* bracket = std::strchr(name, '['))
            *bracket = '\0';
        GLint location = glGetUniformLocation(program.id, name);
        if (location < 0)
            continue;
        uint16_t uniform = predefinedUniform(name);
        if (uniform == kInvalidHandle)
        {
            for (uint16_t u = 0; u < kMaxUniforms; ++u)
                if (mUniformHandles.isAlive(u) && mUniforms[u].name == name)
                {
                    uniform = u;
                    break;
                }
        }
        // A binding without a match is kept with its name, so that createUniform can fill it in
        // later.
        program.uniforms.push_back({location, uniform, uint16_t(size), type, std::string(name)});
    }
    program.uploadedVersion.assign(program.uniforms.size(), 0);
}

// Expects a live index, which its callers see to: destroyProgram tests it and createProgram has
// just allocated it.
void Context::releaseProgram(uint16_t idx)
{
    Program& program = mPrograms[idx];
    // After a lost context the names are the old context's; the new one knows none of them, and
    // deleting a program or shader it does not know is an error.
    if (program.id && glIsProgram(program.id))
        glDeleteProgram(program.id);
    releaseShaderRef(program.vsh);
    releaseShaderRef(program.fsh);
    program = Program();
    mProgramHandles.free(idx);
}

void Context::destroyProgram(uint16_t idx)
{
    if (!mProgramHandles.isAlive(idx))
    {
        reportError("destroyProgram: stale handle");
        return;
    }
    releaseProgram(idx);
}

uint16_t Context::predefinedUniform(const char* name)
{
    for (uint16_t i = 0; i < kPredefinedCount; ++i)
        if (std::strcmp(name, kPredefinedNames[i]) == 0)
            return uint16_t(kPredefinedBase + i);
    return kInvalidHandle;
}

uint64_t Context::programId(uint16_t idx) const
{
    return mProgramHandles.isAlive(idx) ? mPrograms[idx].programId : 0;
}

// The first creation sets the type. A later one with the same name leaves it as it is, whatever
// type is passed, and may enlarge the array.
uint16_t Context::createUniform(const char* name, UniformType::Enum type, uint16_t num)
{
    if (!name || type == UniformType::End || type >= UniformType::Count || num == 0)
    {
        reportError("createUniform: bad arguments");
        return kInvalidHandle;
    }
    // Uniforms are shared by name: a second creation takes one more reference.
    for (uint16_t u = 0; u < kMaxUniforms; ++u)
        if (mUniformHandles.isAlive(u) && mUniforms[u].name == name)
        {
            Uniform& uniform = mUniforms[u];
            ++uniform.refs;
            // Grows but does not shrink: 4 elements and then 8 take the store from 64 to 128
            // floats with the first 64 kept, and a later 2 changes nothing.
            if (num > uniform.num)
            {
                uniform.num = num;
                uniform.value.resize(size_t(num) * 16, 0.0f);
            }
            return u;
        }
    uint16_t idx = mUniformHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createUniform: too many uniforms");
        return kInvalidHandle;
    }
    Uniform& uniform = mUniforms[idx];
    uniform = Uniform();
    uniform.name = name;
    uniform.type = type;
    uniform.num = num;
    uniform.refs = 1;
    uniform.perView = std::strncmp(name, kViewUniformPrefix, std::strlen(kViewUniformPrefix)) == 0;
    uniform.value.assign(size_t(num) * 16, 0.0f);
    // Programs linked earlier learn of the uniform now.
    for (uint16_t p = 0; p < kMaxPrograms; ++p)
        if (mProgramHandles.isAlive(p))
            for (UniformBinding& binding : mPrograms[p].uniforms)
                if (binding.uniform == kInvalidHandle && binding.name == uniform.name)
                    binding.uniform = idx;
    return idx;
}

void Context::destroyUniform(uint16_t idx)
{
    if (!mUniformHandles.isAlive(idx))
    {
        reportError("destroyUniform: stale handle");
        return;
    }
    Uniform& uniform = mUniforms[idx];
    if (--uniform.refs > 0)
        return;
    // Bindings must let go before the slot is freed, or a new uniform in the same slot would be
    // taken for the old one by programs that use the old name. The names remain, so creating the
    // uniform again binds it again.
    for (uint16_t p = 0; p < kMaxPrograms; ++p)
        if (mProgramHandles.isAlive(p))
            for (UniformBinding& binding : mPrograms[p].uniforms)
                if (binding.uniform == idx)
                    binding.uniform = kInvalidHandle;
    uniform = Uniform();
    mUniformHandles.free(idx);
}

} // namespace bgfx
