#pragma once
// The scene on the renderer's services over the test program's GL context, with geometry built in
// code and models instanced from model text.

#include "../materials/ResourceFixture.h"

#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <string>
#include <vector>

namespace scenetest
{

class SceneTest : public restest::ResourceTest
{
protected:
    static r3dBgfx::SceneManager& scene() { return r3dBgfx::Modules::sceneMan(); }
    static r3dBgfx::Scene& visScene() { return r3dBgfx::Modules::visScene(); }

    /// A geometry of quadCount unit squares in the z = 0 plane, square i spanning x and y from
    /// -1 to 1 and made of vertices 4i to 4i + 3 and indices 6i to 6i + 5.
    static r3dBgfx::GeometryResource* quads(const std::string& name, int quadCount)
    {
        auto* geometry = add<r3dBgfx::GeometryResource>(r3dBgfx::ResourceTypes::Geometry, name);
        if (!geometry || !geometry->load(4 * quadCount, 6 * quadCount))
            return nullptr;
        auto* xyz = static_cast<r3dBgfx::Vec3f*>(geometry->mapStream(205, 0, false, true));
        auto* indices = static_cast<uint16_t*>(geometry->mapStream(204, 0, false, true));
        for (int q = 0; q < quadCount; ++q)
        {
            xyz[4 * q + 0] = {-1, -1, 0};
            xyz[4 * q + 1] = {1, -1, 0};
            xyz[4 * q + 2] = {1, 1, 0};
            xyz[4 * q + 3] = {-1, 1, 0};
            const uint16_t base = uint16_t(4 * q);
            const uint16_t tri[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                     base, uint16_t(base + 2), uint16_t(base + 3)};
            std::copy(tri, tri + 6, indices + 6 * q);
        }
        geometry->unmapStream();
        return geometry;
    }

    /// A model resource over quads.geo: one mesh per square, each placed by its own attributes.
    static r3dBgfx::ModelResource* quadModel(const std::string& name,
                                             const std::vector<std::string>& meshAttributes)
    {
        auto* model = add<r3dBgfx::ModelResource>(r3dBgfx::ResourceTypes::Model, name);
        std::string text = "Model m { geometry = quads.geo ";
        for (size_t i = 0; i < meshAttributes.size(); ++i)
        {
            const std::string n = std::to_string(i);
            text += "Mesh mesh" + n + " { batchStart = " + std::to_string(6 * i) +
                    " batchCount = 6 vertRStart = " + std::to_string(4 * i) +
                    " vertREnd = " + std::to_string(4 * i + 3) + " " + meshAttributes[i] + " } ";
        }
        text += "}";
        if (!model || !loadText(*model, text))
            return nullptr;
        return model;
    }

    /// Instances a model of one square per entry and brings it up to date.
    r3dBgfx::ModelNode* instance(const std::vector<std::string>& meshAttributes,
                                 const std::string& name = "m.r3d")
    {
        if (!find(r3dBgfx::ResourceTypes::Geometry, "quads.geo"))
            quads("quads.geo", 4);
        r3dBgfx::ModelResource* res = quadModel(name, meshAttributes);
        if (!res)
            return nullptr;
        const int handle = r3dBgfx::ModelNode::addNodes(*res);
        scene().updateNodes();
        return static_cast<r3dBgfx::ModelNode*>(scene().resolveNodeHandle(handle));
    }
};

} // namespace scenetest
