#pragma once

#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

/// Shader code: a text resource (type 5) that other code pulls in with #include "name". Code
/// sections of a shader file are code resources too, owned by the shader and never registered.
class CodeResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);

    CodeResource(const std::string& name, int flags);
    ~CodeResource() override;

    Resource* clone() override;
    void initDefault() override;
    void release() override;
    /// Drops the #include lines (remembering where they were) and cuts flag names to "_Fnn_".
    bool load(const char* data, int size) override;

    /// Whether this code is code or includes it, directly or through other code.
    bool hasDependency(const CodeResource* code) const;
    /// ORs the flags of this code and all it includes into mask; false while any of it has not
    /// loaded.
    bool tryLinking(uint64_t* mask) const;
    /// The code with every include expanded in place, recursively; empty while not loaded.
    std::string assembleCode() const;
    /// Sends the shaders whose programs use this code back to compiling them.
    void updateShaders();

    uint64_t getFlagMask() const { return _flagMask; }
    const std::string& getCode() const { return _code; }

private:
    struct Include
    {
        SmartResPtr<CodeResource> code;
        unsigned offset = 0; ///< where in _code the included text goes
    };

    bool raiseError(const std::string& message);

    uint64_t _flagMask = 0; ///< bit n - 1 for each flag number n the code names outside comments
    std::string _code;
    std::vector<Include> _includes;
};

} // namespace r3dBgfx
