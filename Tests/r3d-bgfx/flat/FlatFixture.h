#pragma once
// The flat interface over the renderer's services, with a square geometry and models over it built
// through the interface itself.

#include "../modules/ModulesFixture.h"

#include <cstdint>
#include <string>

namespace flattest
{

class FlatTest : public modtest::ModulesTest
{
protected:
    /// "quads.geo": one square spanning x and y from -1 to 1 in the z = 0 plane.
    static int quadGeometry()
    {
        const int geometry = r3dAddResource(2, "quads.geo", 0);
        if (!r3dLoadGeometry(geometry, 4, 6))
            return 0;
        auto* xyz = static_cast<float*>(r3dMapResStream(geometry, 200, 0, 205, false, true));
        const float corners[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        std::copy(corners, corners + 12, xyz);
        r3dUnmapResStream(geometry);
        auto* indices = static_cast<uint16_t*>(r3dMapResStream(geometry, 200, 0, 204, false, true));
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        std::copy(triangles, triangles + 6, indices);
        r3dUnmapResStream(geometry);
        return geometry;
    }

    /// A loaded model resource of one square mesh with a joint below it.
    static int quadModel(const char* name = "quad.r3d")
    {
        if (!r3dFindResource(2, "quads.geo"))
            quadGeometry();
        const int model = r3dAddResource(1, name, 0);
        const std::string text = "Model m { geometry = quads.geo Mesh square { batchStart = 0 batchCount = 6 "
                                 "vertRStart = 0 vertREnd = 3 Joint tip { jointIndex = 0 } } }";
        r3dLoadResource(model, text.c_str(), int(text.size()) + 1);
        return model;
    }

    /// The texts of the messages logged since the last call.
    static std::vector<std::string> messageTexts()
    {
        std::vector<std::string> texts;
        for (const r3dBgfx::LogMessage& msg : drainMessages())
            texts.push_back(msg.text);
        return texts;
    }
};

} // namespace flattest
