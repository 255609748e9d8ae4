/*
 * Builds models in memory: a wire cube, a six-sided prism and a triangle mesh made from the
 * caller's vertices. The three builders follow one path: ask for the model by name, return it if
 * it is already loaded, otherwise fill arrays, load a geometry resource from them and load a model
 * whose text names that geometry. The name is therefore the cache key, and the geometry is loaded
 * before the model that refers to it. transformPrism supplies the matrix that stretches the prism
 * between two points.
 */
#include "Core/render/cRenderWorld.h"

#include "Core/render/cRenderResource.h"
#include "r3d-bgfx/r3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Tovk
{

namespace
{

constexpr float kTwoPi = 6.283185f;

/// Models built here are never released: the one extra reference is never dropped.
void keepForever(const cRenderResModel& model)
{
    r3dAddResourceRef(model.getHandle());
}

} // namespace

cRenderResModel cRenderPrimitives::cube()
{
    cRenderResModel model("wire_cube_model", 0);
    if (model.isLoaded())
        return model;

    float positions[8 * 3];
    // Bits 0, 1 and 2 of k choose the sign of x, y and z, a set bit giving -0.5: corner 5 (binary
    // 101) is (-0.5, 0.5, -0.5).
    for (int k = 0; k < 8; ++k)
    {
        positions[3 * k + 0] = (k & 1) ? -0.5f : 0.5f;
        positions[3 * k + 1] = (k & 2) ? -0.5f : 0.5f;
        positions[3 * k + 2] = (k & 4) ? -0.5f : 0.5f;
    }
    // Twelve edges as index pairs, each joining corners that differ in one bit: four among corners
    // 0 to 3, four among 4 to 7, then four linking k to k + 4.
    unsigned indices[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    // All zeros, but passed on so that the geometry gets a texture coordinate stream; a null
    // pointer would leave the stream out.
    float texCoords[8 * 2] = {};
    cRenderResGeometry geometry("wire_cube_geom", 0);
    geometry.load(8, 24, positions, indices, nullptr, nullptr, nullptr, texCoords, nullptr);

    // The batch counts indices (24 from 0), while the vertex range names its last vertex, hence 7
    // for eight corners.
    sRenderResModelMeshDesc mesh("wire_cube", "editor/materials/wire.material", 0, 24, 0, 7,
                                 eRenderPrimitiveType::Lines);
    model.load("wire_cube_geom", &mesh, 1);
    keepForever(model);
    return model;
}

cRenderResModel cRenderPrimitives::prism()
{
    cRenderResModel model("flat_prism", 0);
    if (model.isLoaded())
        return model;

    float positions[12 * 3];
    // Vertices k and k + 6 share x and y on a circle of radius 0.5, one at z = 0 and the other at
    // z = 1. For k = 0 that is (0.5, 0, 0) and (0.5, 0, 1).
    for (int k = 0; k < 6; ++k)
    {
        const float angle = float(k) / 6.0f * kTwoPi;
        const float x = 0.5f * std::cos(angle), y = 0.5f * std::sin(angle);
        positions[3 * k + 0] = positions[3 * (k + 6) + 0] = x;
        positions[3 * k + 1] = positions[3 * (k + 6) + 1] = y;
        positions[3 * k + 2] = 0.0f;
        positions[3 * (k + 6) + 2] = 1.0f;
    }
    unsigned indices[60] = {0,  3, 1, 0, 4, 3, 0, 5,  4, 1,  3, 2, 6,  9,  7, 6,  10, 9, 6,  11,
                            10, 7, 9, 8, 0, 6, 1, 1,  6, 7,  1, 7, 2,  2,  7, 8,  2,  8, 3,  3,
                            8,  9, 3, 9, 4, 4, 9, 10, 4, 10, 5, 5, 10, 11, 5, 11, 6,  6, 11, 0};
    float texCoords[12 * 2] = {};
    cRenderResGeometry geometry("flat_prism_geom", 0);
    geometry.load(12, 60, positions, indices, nullptr, nullptr, nullptr, texCoords, nullptr);

    sRenderResModelMeshDesc mesh("flat_prism_cube", "flat_color.material", 0, 60, 0, 11,
                                 eRenderPrimitiveType::Triangles);
    model.load("flat_prism_geom", &mesh, 1);
    keepForever(model);
    return model;
}

// Maps the prism's z from 0 to 1 onto the segment between the points and its unit diameter onto
// width. From (0, 0, 0) to (0, 4, 0) with width 2, the axes become (0, 0, 2), (2, 0, 0) and (0, 4,
// 0). Equal points skip both divisions and leave three zero axes, which collapses the prism onto
// from.
void cRenderPrimitives::transformPrism(const vec3& from, const vec3& to, float width, float* m)
{
    vec3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = d.length();
    if (length > 0.0f)
        d = vec3(d.x / length, d.y / length, d.z / length);
    // The helper axis must not be parallel to d, or the cross product would vanish. A direction
    // along y has x = 0 and so gets the x axis.
    const vec3 u = std::fabs(d.x) < 0.05f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    vec3 s = u.cross(d);
    const float sLength = s.length();
    if (sLength > 0.0f)
        s = vec3(s.x / sLength, s.y / sLength, s.z / sLength);
    const vec3 t = d.cross(s);
    const float columns[4][4] = {{width * s.x, width * s.y, width * s.z, 0.0f},
                                 {width * t.x, width * t.y, width * t.z, 0.0f},
                                 {length * d.x, length * d.y, length * d.z, 0.0f},
                                 {from.x, from.y, from.z, 1.0f}};
    // m must have room for 16 floats; the translation ends up in the last four.
    std::memcpy(m, columns, sizeof(columns));
}

// The position must be the first three floats of every stride bytes. A name that is already loaded
// returns the existing model whatever the new arrays hold, so different meshes need different
// names. No lasting extra reference is taken, unlike for the cube and the prism.
cRenderResModel cRenderPrimitives::physicsMesh(const char* name, const void* vertices, unsigned stride,
                                               unsigned vertexCount, const unsigned* indices,
                                               unsigned indexCount)
{
    cRenderResModel model(name, 0);
    if (model.isLoaded() || !vertices || !indices || vertexCount == 0)
        return model;

    std::vector<float> positions(size_t(vertexCount) * 3);
    for (unsigned v = 0; v < vertexCount; ++v)
        std::memcpy(&positions[3 * size_t(v)], static_cast<const char*>(vertices) + size_t(v) * stride,
                    3 * sizeof(float));

    std::vector<vec3> sums(vertexCount);
    const auto at = [&positions](unsigned i)
    { return vec3(positions[3 * size_t(i)], positions[3 * size_t(i) + 1], positions[3 * size_t(i) + 2]); };
    // Comparing whole triangles keeps t + 2 inside the array: with 7 indices the loop runs for t =
    // 0 and 3 and ignores the last index.
    for (unsigned t = 0; t / 3 < indexCount / 3; t += 3)
    {
        const unsigned ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        // An index past the vertices would read and write outside both arrays.
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
            continue;
        const vec3 a = at(ia), b = at(ib), c = at(ic);
        vec3 n = (a - b).cross(a - c);
        const float length = n.length();
        // Scaling to unit length before summing lets every triangle count equally, whatever its
        // area; a degenerate one adds nothing.
        if (length > 0.0f)
            n = vec3(n.x / length, n.y / length, n.z / length);
        for (unsigned i : {ia, ib, ic})
            sums[i] += n;
    }
    std::vector<short> normals(size_t(vertexCount) * 3);
    for (unsigned v = 0; v < vertexCount; ++v)
    {
        vec3 n = sums[v];
        const float length = n.length();
        // A vertex that no accepted triangle uses keeps a zero normal instead of dividing by zero.
        if (length > 0.0f)
            n = vec3(n.x / length, n.y / length, n.z / length);
        normals[3 * size_t(v) + 0] = short(n.x * 32767.0f);
        normals[3 * size_t(v) + 1] = short(n.y * 32767.0f);
        normals[3 * size_t(v) + 2] = short(n.z * 32767.0f);
    }

    char geometryName[1024];
    std::snprintf(geometryName, sizeof(geometryName), "%s_geom", name ? name : "");
    cRenderResGeometry geometry(geometryName, 0);
    // The cast is only for the parameter type: load copies from the indices and does not write to
    // them.
    geometry.load(int(vertexCount), int(indexCount), positions.data(), const_cast<unsigned*>(indices),
                  normals.data(), nullptr, nullptr, nullptr, nullptr);
    sRenderResModelMeshDesc mesh("mesh", "debug_physics.material", 0, int(indexCount), 0,
                                 int(vertexCount) - 1, eRenderPrimitiveType::Triangles);
    model.load(geometryName, &mesh, 1);
    return model;
}

} // namespace Tovk
