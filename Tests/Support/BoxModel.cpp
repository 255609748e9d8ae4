/*
 * Builds a box as 8 shared corners and 12 triangles, with no normals or texture coordinates.
 */
#include "Support/BoxModel.h"

#include <string>

namespace testsupport
{

Tovk::cRenderResModel boxModel(const char* name, const float (&corner0)[3], const float (&corner1)[3])
{
    const float* a = corner0;
    const float* b = corner1;
    // Corners 0 to 3 go round the face at corner0's z, and 4 to 7 repeat them at corner1's z.
    float vertices[] = {a[0], a[1], a[2], b[0], a[1], a[2], b[0], b[1], a[2], a[0], b[1], a[2],
                        a[0], a[1], b[2], b[0], a[1], b[2], b[0], b[1], b[2], a[0], b[1], b[2]};
    unsigned indices[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                          3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    const std::string geometryName = std::string(name) + ".geo";
    Tovk::cRenderResGeometry geometry(geometryName.c_str(), 0);
    geometry.load(8, 36, vertices, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Indices are given as start and count, 0 and 36, but vertices as first and last, 0 and 7.
    Tovk::sRenderResModelMeshDesc mesh("body", "", 0, 36, 0, 7, Tovk::eRenderPrimitiveType::Triangles);
    Tovk::cRenderResModel model(name, 0);
    model.load(geometryName.c_str(), &mesh, 1);
    return model;
}

} // namespace testsupport
