#pragma once
// Turns the primitives of a description into flat-shaded triangles: every face gets vertices of its
// own with the face's normal, and every vertex of a part samples the part's palette cell.

#include "cModelDescription.h"

#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Vec3f.h"

#include <array>
#include <cstdint>
#include <vector>

struct sBuiltVertex
{
    r3dBgfx::Vec3f position;
    r3dBgfx::Vec3f normal;
    std::array<float, 2> uv = {0.0f, 0.0f};
    uint8_t joint = 0; ///< Skeleton joint the vertex follows with its whole weight; 0 for none.
};

/// The triangles of one mesh, indices counting from the mesh's first vertex.
struct sBuiltMesh
{
    std::vector<sBuiltVertex> vertices;
    std::vector<uint32_t> indices;
};

class cShapeBuilder
{
public:
    /// Palette cell centres in texture coordinates (v upwards, as the texture lies after loading).
    static std::array<float, 2> paletteUv(int colour);

    /// Appends the part's faces, its local points taken through toMesh.
    static void addPart(const sPartDescription& part, const r3dBgfx::Matrix4f& toMesh, uint8_t joint,
                        sBuiltMesh& out);

private:
    struct sFace
    {
        std::vector<r3dBgfx::Vec3f> points;
        std::vector<std::array<int, 3>> triangles; ///< Empty: a fan over the convex points.
        r3dBgfx::Vec3f outward;                    ///< Any direction out of the shape, local.
        std::vector<std::array<float, 2>> uvs{};   ///< One per point; empty: the part's palette cell.
    };

    static void box(const sPartDescription& part, std::vector<sFace>& faces);
    static void bevelBox(const sPartDescription& part, std::vector<sFace>& faces);
    static void wedge(const sPartDescription& part, std::vector<sFace>& faces);
    static void cone(float radius, float topRadius, float height, int sides, std::vector<sFace>& faces);
    static void sphere(const sPartDescription& part, std::vector<sFace>& faces);
    static void extrusion(const sPartDescription& part, std::vector<sFace>& faces);
};
