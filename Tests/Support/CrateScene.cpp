/*
 * Sets up a small lit scene: a crate with sides 2 long, a directional light and a camera looking
 * down at it. The geometry is generated face by face, registered by name and tied to a material
 * through the model. Resources are loaded once all of them are named and before the nodes that use
 * them are created.
 */
#include "Support/CrateScene.h"

#include "Core/math/matrix4.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderRoot.h"
#include "Support/LightmapCommands.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/LightNode.h"

#include <vector>

namespace testsupport
{

using namespace Tovk;

void CrateScene::build()
{
    registerLightmapCommands();
    pipeline = cRenderResPipeline("forward.pipeline", 0);
    // 24 corners: each face has its own normal.
    const float faces[6][3] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<float> positions;
    std::vector<short> normals;
    std::vector<float> uvs;
    std::vector<unsigned> indices;
    for (const auto& n : faces)
    {
        // Two axes across the face, so that (a x b) points along n.
        const float a[3] = {n[1] + n[2] != 0 ? 1.0f : 0.0f, 0.0f, n[0] != 0 ? 1.0f : 0.0f};
        // This is n x a. For the top face n = (0, 1, 0) and a = (1, 0, 0), giving b = (0, 0, -1),
        // and a x b is n again.
        const float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
        // Vertices stored so far: 0 for the first face, 4 for the second, so each face indexes its
        // own four corners.
        const unsigned base = unsigned(positions.size() / 3);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            for (int k = 0; k < 3; ++k)
            {
                // The face centre lies at n, one unit from the origin. The top face's corner (-1,
                // -1) becomes (-1, 1, 1).
                positions.push_back(n[k] + c[0] * a[k] + c[1] * b[k]);
                // Normals are signed 16-bit values, with 32767 standing for 1.
                normals.push_back(short(n[k] * 32767.0f));
            }
            uvs.push_back(0.5f + 0.5f * c[0]);
            uvs.push_back(0.5f + 0.5f * c[1]);
        }
        // Both triangles follow the corner order, so they wind counter-clockwise seen from outside
        // the crate.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    cRenderResGeometry geometry("crate.geo", 0);
    geometry.load(24, 36, positions.data(), indices.data(), normals.data(), nullptr, nullptr, uvs.data(),
                  nullptr);
    // 6 faces of 6 indices make 36, and 23 is the last of the 24 vertices, not their count.
    sRenderResModelMeshDesc mesh("crate", "crate.material", 0, 36, 0, 23, eRenderPrimitiveType::Triangles);
    crate = cRenderResModel("crate.r3d", 0);
    crate.load("crate.geo", &mesh, 1);
    cRenderRoot::mSingleton->loadResources(-1.0f);

    world = new cRenderWorld();
    auto* box = new cRenderNodeModel(world.get(), crate);
    // The turn of 0.6 keeps the crate from facing the camera squarely.
    box->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.0f, 1.0f, 1.0f, 1.0f);
    auto* sun = new cRenderNodeLight(world.get(), cRenderResMaterial());
    r3dSetNodeParamI(sun->getHandle(), r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Directional);
    r3dSetNodeParamF(sun->getHandle(), r3dBgfx::LightNodeParams::RadiusF, 0, 1000.0f);
    sun->setColor(0.9f, 0.9f, 0.85f);
    sun->setTransform(0.0f, 20.0f, 0.0f, -1.0f, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f);
    camera =
        new cRenderNodeCamera(world.get(), pipeline,
                              cRenderNodeCamera::RelativeViewport | cRenderNodeCamera::AspectFollowsViewport);
    matrix4 eye;
    // The eye is at height 2.5, above the crate's top at 1, so the top face is in view too.
    matrix4SetLookAtTransform(eye, 0.0f, 2.5f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    camera->setTransformMatrix(eye.m);
    camera->setAov(45.0f);
}

} // namespace testsupport
