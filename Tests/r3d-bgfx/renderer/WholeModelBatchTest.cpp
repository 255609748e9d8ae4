// Dynamic batching of models whose meshes all stand where the model does: each copy of the model is one
// batched copy of all its meshes, unless one of them is hidden or moved on its own.

#include "RendererFixture.h"

#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using rendertest::Mesh;
using rendertest::Picture;

class WholeModelBatchTest : public rendertest::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(loadText(r3dBgfx::ResourceTypes::Material, "plain.material",
                           "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                           "float4 matDiffuseCol = [ 0.8, 0.8, 0.8, 1 ]"),
                  0);
    }

    /// A camera over a pipeline given as text instead of the game's.
    int cameraOver(const std::string& pipelineText, float x, float y, float z, float pitch)
    {
        pipeline = loadText(r3dBgfx::ResourceTypes::Pipeline, "whole.pipeline", pipelineText);
        return camera(x, y, z, pitch);
    }
};

TEST_F(WholeModelBatchTest, BatchedModelsWhoseMeshesAllStandTogetherAreDrawnOneCopyEach)
{
    // Two boxes side by side, each a mesh of its own over adjoining indices.
    Mesh pair;
    pair.box({-0.4f, 0.0f, -0.4f}, {-0.05f, 0.8f, 0.4f});
    pair.box({0.05f, 0.0f, -0.4f}, {0.4f, 0.8f, 0.4f});
    ASSERT_NE(geometry("pair.geo", pair), 0);
    const int pairRes = loadText(r3dBgfx::ResourceTypes::Model, "pair.r3d",
                                 "Model m { geometry = pair.geo "
                                 "Mesh left { material = plain.material batchStart = 0 batchCount = 36 "
                                 "vertRStart = 0 vertREnd = 23 } "
                                 "Mesh right { material = plain.material batchStart = 36 batchCount = 36 "
                                 "vertRStart = 24 vertREnd = 47 } }");
    std::vector<int> nodes;
    for (int i = 0; i < 16; ++i)
    {
        const int node = r3dAddModel(1, pairRes);
        r3dSetNodeParamI(node, r3dBgfx::ModelNodeParams::DynamicBatchingI, 1);
        r3dSetNodeTransform(node, -4.5f + 3.0f * float(i % 4), 0.0f, -4.5f + 3.0f * float(i / 4), 0, 0, 0, 1,
                            1, 1);
        nodes.push_back(node);
    }
    const int cam = cameraOver("View v { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } "
                               "SetUniform { uniform = u_ambientColor value = { 1, 1, 1, 0 } } "
                               "DrawRenderable { context = AMBIENT } }",
                               0.0f, 14.0f, 8.0f, -60.0f);
    const auto topOf = [&](int copy, float x) {
        return project(cam, {-4.5f + 3.0f * float(copy % 4) + x, 0.8f, -4.5f + 3.0f * float(copy / 4)});
    };

    struct Case
    {
        const char* name;
        int hiddenCopy;  ///< whose right box is hidden; -1 for none
        float draws;     ///< 15 whole copies in one draw, then what is left
        float triangles; ///< 12 a box
    };
    const Case cases[] = {
        {"all alike", -1, 2.0f, 16.0f * 24.0f},
        // The copy with a hidden box is drawn mesh by mesh, in a batch of its own.
        {"one box hidden", 3, 2.0f, 15.0f * 24.0f + 12.0f},
    };
    for (const Case& c : cases)
    {
        if (c.hiddenCopy >= 0)
        {
            auto* m = static_cast<r3dBgfx::ModelNode*>(
                r3dBgfx::Modules::sceneMan().resolveNodeHandle(nodes[size_t(c.hiddenCopy)]));
            for (r3dBgfx::MeshNode& mesh : m->getMeshes())
                if (mesh.getBatchStart() == 36) // the right box
                    mesh.setFlags(r3dBgfx::SceneNodeFlags::Drawn, false, false);
        }
        r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
        r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true);
        const Picture picture = draw(cam);
        EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), c.draws) << c.name;
        EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true), c.triangles) << c.name;
        EXPECT_TRUE(messages().empty()) << c.name;
        for (int i = 0; i < 16; ++i)
        {
            const std::array<int, 2> left = topOf(i, -0.22f);
            const std::array<int, 2> right = topOf(i, 0.22f);
            EXPECT_GT(picture.at(left[0], left[1])[1], 150) << c.name << ": left box of copy " << i;
            if (i == c.hiddenCopy)
                EXPECT_LT(picture.at(right[0], right[1])[1], 40) << c.name << ": hidden box of copy " << i;
            else
                EXPECT_GT(picture.at(right[0], right[1])[1], 150) << c.name << ": right box of copy " << i;
        }
    }
}

} // namespace
