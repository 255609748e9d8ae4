// skydome OUTPUT_FOLDER: writes the sky dome model of the environments, models/sky/skydome.r3d with
// its geometry models/sky/skydome.geo, under the folder. The dome is a half sphere with a skirt to
// 30 degrees below the horizon, so that the sky still closes under a camera on a hill. The sky
// material draws it at the far plane's depth, so its size only has to enclose the level. Its colours
// come from the sky material, so it carries positions only.

#include "Core/render/cRenderResource.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kRings = 24;    ///< From the zenith to the skirt's edge.
constexpr int kSegments = 64; ///< Around the horizon.
constexpr float kSkirtDegrees = 30.0f;
constexpr float kRadius = 800.0f; ///< World units at scale 1.
constexpr float kPi = 3.14159265f;
constexpr const char* kGeometryName = "models/sky/skydome.geo";
constexpr const char* kModelName = "models/sky/skydome.r3d";
constexpr const char* kMaterialName = "skydome.material";

bool writeFile(const std::filesystem::path& path, const char* data, size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(data, std::streamsize(size));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: skydome OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    const int vertexCount = (kRings + 1) * (kSegments + 1);
    const int indexCount = kRings * kSegments * 6;
    float* positions = nullptr;
    unsigned* indices = nullptr;
    Tovk::cRenderResGeometryData geometry(vertexCount, indexCount, &positions, &indices, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
    const float span = kPi * 0.5f + kSkirtDegrees * kPi / 180.0f;
    for (int ring = 0; ring <= kRings; ++ring)
    {
        const float pitch = kPi * 0.5f - float(ring) / float(kRings) * span;
        for (int s = 0; s <= kSegments; ++s)
        {
            const float yaw = float(s) / float(kSegments) * 2.0f * kPi;
            *positions++ = kRadius * std::cos(pitch) * std::sin(yaw);
            *positions++ = kRadius * std::sin(pitch);
            *positions++ = kRadius * std::cos(pitch) * std::cos(yaw);
        }
    }
    for (int ring = 0; ring < kRings; ++ring)
        for (int s = 0; s < kSegments; ++s)
        {
            const unsigned a = unsigned(ring * (kSegments + 1) + s);
            const unsigned b = a + unsigned(kSegments + 1);
            const unsigned quad[6] = {a, b, a + 1, a + 1, b, b + 1};
            for (unsigned i : quad)
                *indices++ = i;
        }

    Tovk::sRenderResModelMeshDesc mesh("dome", kMaterialName, 0, indexCount, 0, vertexCount - 1,
                                       Tovk::eRenderPrimitiveType::Triangles);
    std::vector<char> text(4096);
    const int length =
        Tovk::sRenderResModelMeshDesc::print(text.data(), int(text.size()), kGeometryName, &mesh, 1);
    if (!writeFile(folder / kGeometryName, geometry.getData(), geometry.getSize()) ||
        !writeFile(folder / kModelName, text.data(), size_t(length)))
    {
        std::fprintf(stderr, "skydome: cannot write under %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
