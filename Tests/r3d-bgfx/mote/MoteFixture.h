#pragma once
// The particle bridge over the test program's GL context: the game's effects, particle shader and
// material, the forward pipeline, and a camera drawing into a texture that is read back.

#include "../renderer/RendererFixture.h"
#include "Support/ScratchFolder.h"

#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleLayer.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/IMoteParticleLibrary.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"
#include "r3d-bgfx/mote/ExtMote.h"
#include "r3d-bgfx/mote/MoteNode.h"
#include "r3d-bgfx/mote/MoteResource.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace motetest
{

constexpr int kEffectType = 101;
constexpr int kParticleNodeType = 101;

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One of the game's effect files, as the build makes it from its description.
inline std::string effectBytes(const std::string& file)
{
    return readFile(std::filesystem::path(DT_BINARY_DIR) / "content" / "particles" / file);
}

/// An effect file written by the effect writer from a description.
inline std::string writtenEffect(const std::string& name, const std::string& description)
{
    const std::filesystem::path dir = testsupport::scratchFolder("mote-bridge-test");
    const std::filesystem::path text = dir / (name + ".txt");
    const std::filesystem::path out = dir / (name + ".mote");
    std::ofstream(text, std::ios::binary) << description;
    const std::string command =
        std::string(DT_BINARY_DIR) + "/Tools/motewrite " + text.string() + " " + out.string();
    if (std::system(command.c_str()) != 0)
        return {};
    return readFile(out);
}

class MoteTest : public rendertest::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        particleShader =
            loadContent(r3dBgfx::ResourceTypes::Shader, "particle.shader", "shaders/particle.shader");
        material =
            loadContent(r3dBgfx::ResourceTypes::Material, "particle.material", "materials/particle.material");
        ASSERT_NE(particleShader, 0) << testing::PrintToString(messages());
        ASSERT_NE(material, 0);
    }

    /// An effect resource loaded from bytes; its handle (0 when it could not be added).
    static int effect(const std::string& name, const std::string& bytes)
    {
        const int handle = r3dAddResource(kEffectType, name.c_str(), 0);
        if (handle != 0)
            r3dLoadResource(handle, bytes.data(), int(bytes.size()));
        return handle;
    }

    static r3dMote::MoteNode* node(int handle)
    {
        return static_cast<r3dMote::MoteNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(handle));
    }

    static MoteParticles::CMoteParticleEmitter* emitter(int handle)
    {
        r3dMote::MoteNode* n = node(handle);
        return n ? static_cast<MoteParticles::CMoteParticleEmitter*>(n->getEmitter()) : nullptr;
    }

    static MoteParticles::CGraphics_R3D& device() { return *r3dMote::ExtMote::device(); }

    /// A particle node of the effect at (x, y, z), advanced by steps frames of 1/50 s.
    int place(int effectRes, float x, float y, float z, int steps, const char* emitterName = "")
    {
        const int handle = r3dextAddMoteNode(1, "fx", effectRes, emitterName, material);
        r3dSetNodeTransform(handle, x, y, z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < steps; ++i)
            r3dextUpdateMote(handle, 0.02f);
        return handle;
    }

    int particleShader = 0;
    int material = 0;
};

} // namespace motetest
