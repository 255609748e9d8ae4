// The shader the start-up warms before the first drive compiles for every combination it is warmed
// with, on the test program's GL ES 2.0 context.
#include "RendererFixture.h"

#include "r3d-bgfx/shaders/ShaderResource.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

class StartupShaders : public rendertest::RendererTest
{
protected:
    /// Each compiled combination of the shader's programs, by its reduced mask: whether bgfx has it.
    static std::map<uint64_t, bool> combinations(int handle)
    {
        auto* shader =
            static_cast<r3dBgfx::ShaderResource*>(r3dBgfx::Modules::resMan().resolveResHandle(handle));
        std::map<uint64_t, bool> out;
        for (const r3dBgfx::ShaderProgram& program : shader->getPrograms())
            for (const r3dBgfx::ShaderCombination& combination : program.combinations)
                out[combination.combMask] = bgfx::isValid(combination.program);
        return out;
    }

    static void warm(int handle)
    {
        for (unsigned long long flags : {0x800ull, 0x80000800ull, 0x80000000ull})
            EXPECT_TRUE(r3dShaderPreLoadCombination(handle, flags)) << std::hex << flags;
    }
};

TEST_F(StartupShaders, VertexMovingShaderCompilesForEachWarmedCombinationAndABrokenOneIsSeen)
{
    const int vdyn = loadContent(r3dBgfx::ResourceTypes::Shader, "vdyn.shader", "shaders/vdyn.shader");
    ASSERT_NE(vdyn, 0);
    warm(vdyn);
    // _F12_ is named by no code of the shader, so the three masks reduce to two programs: without
    // skinning (bit 31 clear) and with it.
    EXPECT_EQ(combinations(vdyn), (std::map<uint64_t, bool>{{0x0ull, true}, {0x80000000ull, true}}));
    EXPECT_EQ(messages(), std::vector<std::string>());

    // A fault in the skinned path alone leaves that program without a compiled variant.
    std::string broken = readContent("shaders/vdyn.shader");
    const std::string blend = "mat4 blend = ";
    ASSERT_NE(broken.find(blend), std::string::npos);
    broken.replace(broken.find(blend), blend.size(), "mat4 blend = undefinedJoint + ");
    const int faulty = loadText(r3dBgfx::ResourceTypes::Shader, "faulty.shader", broken);
    ASSERT_NE(faulty, 0);
    warm(faulty);
    EXPECT_EQ(combinations(faulty), (std::map<uint64_t, bool>{{0x0ull, true}, {0x80000000ull, false}}));
    messages();
}

} // namespace
