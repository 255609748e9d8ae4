/*
 * Turns shader source into code with its quoted includes lifted out, and joins the pieces again on
 * demand. Loading scans the text once, copying comments untouched, recording each include as a
 * resource plus an offset, and letting rewriteFlagAt replace flags while it gathers their mask. A
 * successful load then has the shader resources recompile programs that use this code. tryLinking
 * and assembleCode walk the include tree recursively, which ends only because load refuses cycles.
 */
#include "r3d-bgfx/shaders/CodeResource.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/ShaderFlags.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <cstring>

namespace r3dBgfx
{

namespace
{
constexpr const char* kIncludeDirective = "#include";
// Must match the directive's length without its terminator, since both the comparison and the
// search for the name use it.
constexpr size_t kIncludeDirectiveLength = 8;

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

Resource* CodeResource::factoryFunc(const std::string& name, int flags)
{
    return new CodeResource(name, flags);
}

CodeResource::CodeResource(const std::string& name, int flags) : Resource(ResourceTypes::Code, name, flags)
{
    initDefault();
}

CodeResource::~CodeResource()
{
    release();
}

Resource* CodeResource::clone()
{
    return new CodeResource(*this);
}

void CodeResource::initDefault()
{
    _flagMask = 0;
    _code.clear();
}

void CodeResource::release()
{
    _includes.clear();
}

bool CodeResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;

    std::string text(data, size_t(size));
    const char* p = text.c_str();
    // The scan stops at the first NUL, even if size reaches further.
    const char* end = p + std::strlen(p);
    std::string out;
    out.reserve(text.size());
    uint64_t mask = 0;
    bool inBlockComment = false;
    bool inLineComment = false;

    while (p < end)
    {
        if (inBlockComment)
        {
            if (p[0] == '*' && p[1] == '/')
            {
                out.append(p, 2);
                p += 2;
                inBlockComment = false;
            }
            else
            {
                out += *p++;
            }
            continue;
        }
        if (inLineComment)
        {
            inLineComment = !isLineBreak(*p);
            out += *p++;
            continue;
        }
        if (p[0] == '/' && (p[1] == '*' || p[1] == '/'))
        {
            inBlockComment = p[1] == '*';
            inLineComment = p[1] == '/';
            out.append(p, 2);
            p += 2;
            continue;
        }
        if (size_t(end - p) >= kIncludeDirectiveLength &&
            std::strncmp(p, kIncludeDirective, kIncludeDirectiveLength) == 0)
        {
            const char* lineEnd = p;
            while (lineEnd < end && !isLineBreak(*lineEnd))
                ++lineEnd;
            const char* open = p + kIncludeDirectiveLength;
            while (open < lineEnd && *open != '"' && *open != '<')
                ++open;
            // An opening quote is stepped over so that it isn't taken for the closing one.
            const char* close = open < lineEnd && *open == '"' ? open + 1 : open;
            while (close < lineEnd && *close != '"' && *close != '<')
                ++close;
            if ((open < lineEnd && *open == '<') || (close < lineEnd && *close == '<'))
            {
                // A system include is not ours to resolve: the line goes to the compiler as it is.
                out.append(p, lineEnd);
                p = lineEnd;
                continue;
            }
            if (open == lineEnd || close == lineEnd)
                return raiseError("Invalid #include syntax");
            std::string name(open + 1, close);
            ResourceManager& resources = Modules::resMan();
            int handle = resources.addResource(ResourceTypes::Code, name, 0, false);
            Resource* included = resources.resolveResHandle(handle);
            // The offset counts in the rewritten output, not the source, because dropped
            // directives and replaced flags shift positions. The line break stays: a directive
            // between "a\n" and "\nc" leaves "a\n\nc" with offset 2.
            if (included && included->getType() == ResourceTypes::Code)
                _includes.push_back({static_cast<CodeResource*>(included), unsigned(out.size())});
            p = lineEnd;
            continue;
        }
        // A nonzero result is the number of source characters consumed; zero means the character
        // is copied as it is.
        if (size_t used = rewriteFlagAt(p, out, mask))
        {
            p += used;
            continue;
        }
        out += *p++;
    }

    // Including code that includes this one would expand without end.
    for (const Include& include : _includes)
        if (include.code->hasDependency(this))
            return raiseError("#include cycle through '" + include.code->getName() + "'");

    _flagMask = mask;
    _code = std::move(out);
    // Runs after the new mask and code are stored, so that recompiling sees them.
    updateShaders();
    return true;
}

bool CodeResource::raiseError(const std::string& message)
{
    // Includes gathered before the error are dropped too, leaving no half-parsed state.
    release();
    initDefault();
    Modules::log().write(LogLevel::Error, "Code resource '%s': %s", getName().c_str(), message.c_str());
    return false;
}

bool CodeResource::hasDependency(const CodeResource* code) const
{
    if (this == code)
        return true;
    for (const Include& include : _includes)
        if (include.code->hasDependency(code))
            return true;
    return false;
}

bool CodeResource::tryLinking(uint64_t* mask) const
{
    // One unloaded piece anywhere in the tree fails the whole check. The mask may already hold
    // some bits by then, so it is complete only when the result is true.
    if (!isLoaded())
        return false;
    if (mask)
        *mask |= _flagMask;
    for (const Include& include : _includes)
        if (!include.code->tryLinking(mask))
            return false;
    return true;
}

std::string CodeResource::assembleCode() const
{
    if (!isLoaded())
        return std::string();
    std::string code = _code;
    size_t inserted = 0;
    for (const Include& include : _includes)
    {
        std::string text = include.code->assembleCode();
        // Offsets refer to the code before any insertion, so text already inserted is added on.
        // With offsets 2 and 3 and a first include of 10 characters, the second goes in at 13.
        // This relies on includes staying in source order.
        size_t at = std::min(size_t(include.offset) + inserted, code.size());
        code.insert(at, text);
        inserted += text.size();
    }
    return code;
}

void CodeResource::updateShaders()
{
    ResourceManager& resources = Modules::resMan();
    for (Resource* res = resources.getNextResource(ResourceTypes::Shader, 0); res;
         res = resources.getNextResource(ResourceTypes::Shader, res->getHandle()))
        static_cast<ShaderResource*>(res)->recompileProgramsUsing(*this);
}

} // namespace r3dBgfx
