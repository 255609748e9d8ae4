/*
 * Debug shapes are static geometry, built once and drawn with a transform and a colour.
 * createPrimitives fills the vertex and index buffers, and the draw methods place a shape by
 * matrix and hand it to submitDebugPrimitive. The box, sphere and cone use whatever shader
 * combination is bound in _combination and draw nothing when there is none; they set no render
 * state, so the caller does that first. The plane brings its own state and combination and puts
 * the bound one back afterwards.
 */
#include "r3d-bgfx/renderer/Renderer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace r3dBgfx
{

namespace
{
/// Colour, alpha and depth writes, depth test less, line primitives, multisampling.
constexpr uint64_t kDebugPlaneState = UINT64_C(0x1002000000000017);
// Twelve segments give 13 vertices and 22 triangles: 12 on the side and 10 closing the base.
constexpr unsigned kConeSegments = 12;
constexpr unsigned kPlaneSquares = 10;
constexpr float kPlaneNormalLength = 50.0f;

// bgfx::copy duplicates the data at once, so the vectors passed in may be locals that die before
// the renderer reads the buffer.
const bgfx::Memory* copyOf(const std::vector<Vec3f>& vertices)
{
    return bgfx::copy(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vec3f)));
}
const bgfx::Memory* copyOf(const std::vector<uint16_t>& indices)
{
    return bgfx::copy(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint16_t)));
}

/// An octahedron's faces, each split into four twice; every face makes its own midpoints.
void buildSphere(std::vector<Vec3f>& vertices, std::vector<uint16_t>& indices)
{
    // Six corners and eight faces grow to 30 vertices and 32 faces after the first level, then to
    // 126 vertices and 128 faces (384 indices), well inside 16-bit indices.
    vertices = {Vec3f(1, 0, 0),  Vec3f(-1, 0, 0), Vec3f(0, 1, 0),
                Vec3f(0, -1, 0), Vec3f(0, 0, 1),  Vec3f(0, 0, -1)};
    indices = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    for (int level = 0; level < 2; ++level)
    {
        std::vector<uint16_t> split;
        for (size_t f = 0; f < indices.size(); f += 3)
        {
            const uint16_t a = indices[f], b = indices[f + 1], c = indices[f + 2];
            const uint16_t ab = uint16_t(vertices.size());
            // Normalizing pushes the midpoint out onto the unit sphere. The sum is never zero,
            // since no edge joins opposite points. It is a finished temporary before push_back can
            // move the storage.
            vertices.push_back((vertices[a] + vertices[b]).normalized());
            const uint16_t bc = uint16_t(vertices.size());
            vertices.push_back((vertices[b] + vertices[c]).normalized());
            const uint16_t ca = uint16_t(vertices.size());
            vertices.push_back((vertices[c] + vertices[a]).normalized());
            // Three corner triangles and the middle one, wound the same way as the face they
            // replace.
            const uint16_t faces[12] = {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca};
            split.insert(split.end(), faces, faces + 12);
        }
        indices.swap(split);
    }
}

} // namespace

void Renderer::createPrimitives()
{
    // The cube spans 0 to 1 rather than being centred, which lets drawAABB map it with a scale by
    // the box's size and a move to its minimum.
    const std::vector<Vec3f> cube = {Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(1, 1, 0), Vec3f(0, 1, 0),
                                     Vec3f(0, 0, 1), Vec3f(1, 0, 1), Vec3f(1, 1, 1), Vec3f(0, 1, 1)};
    const std::vector<uint16_t> cubeIndices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                               1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    _cubeVertices = bgfx::createVertexBuffer(copyOf(cube), _positionLayout);
    _cubeIndices = bgfx::createIndexBuffer(copyOf(cubeIndices));

    std::vector<Vec3f> sphere;
    std::vector<uint16_t> sphereIndices;
    buildSphere(sphere, sphereIndices);
    _sphereVertices = bgfx::createVertexBuffer(copyOf(sphere), _positionLayout);
    _sphereIndices = bgfx::createIndexBuffer(copyOf(sphereIndices));

    // Apex at the origin, a unit base circle at z = -1: scaled by radius and height when drawn.
    std::vector<Vec3f> cone = {Vec3f(0, 0, 0)};
    std::vector<uint16_t> coneIndices;
    for (unsigned i = 0; i < kConeSegments; ++i)
    {
        const float angle = 2.0f * 3.14159265f * float(i) / float(kConeSegments);
        cone.push_back(Vec3f(std::cos(angle), std::sin(angle), -1.0f));
    }
    for (unsigned i = 0; i < kConeSegments; ++i)
    {
        // The modulo closes the ring: the last segment, i = 11, joins vertex 12 back to vertex 1.
        const uint16_t a = uint16_t(1 + i), b = uint16_t(1 + (i + 1) % kConeSegments);
        coneIndices.insert(coneIndices.end(), {0, a, b});
    }
    // The base is a fan around vertex 1, from (1, 3, 2) to (1, 12, 11). Its order runs against the
    // side triangles' so that the base faces away from the apex.
    for (unsigned i = 1; i + 1 < kConeSegments; ++i)
        coneIndices.insert(coneIndices.end(), {1, uint16_t(1 + i + 1), uint16_t(1 + i)});
    _coneVertices = bgfx::createVertexBuffer(copyOf(cone), _positionLayout);
    _coneIndices = bgfx::createIndexBuffer(copyOf(coneIndices));

    // One triangle with legs of length 2 covers the whole unit square; the corner (1, 1) falls
    // exactly on its long edge.
    const std::vector<Vec3f> triangle = {Vec3f(0, 0, 0.5f), Vec3f(2, 0, 1), Vec3f(0, 2, 0.5f)};
    _fsTriangleVertices = bgfx::createVertexBuffer(copyOf(triangle), _positionLayout);

    std::vector<Vec3f> lines;
    for (unsigned n = 0; n < kPlaneSquares; ++n)
    {
        // Half sizes grow with the cube of n + 3, from 27 for the first square to 1728 for the
        // tenth, so the plane is readable both close up and far away.
        const float h = float((n + 3) * (n + 3) * (n + 3));
        const Vec3f corners[4] = {Vec3f(-h, -h, 0), Vec3f(h, -h, 0), Vec3f(h, h, 0), Vec3f(-h, h, 0)};
        for (unsigned c = 0; c < 4; ++c)
        {
            lines.push_back(corners[c]);
            lines.push_back(corners[(c + 1) % 4]);
        }
    }
    // The marker runs along local -z, which drawDebugPlane turns into the plane's normal. These
    // two vertices end a list of 82.
    lines.push_back(Vec3f(0, 0, 0));
    lines.push_back(Vec3f(0, 0, -kPlaneNormalLength));
    _planeLineVertices = bgfx::createVertexBuffer(copyOf(lines), _positionLayout);
}

// Expects _combination to be non-null, which each caller ensures, and the render state to be set
// already.
void Renderer::submitDebugPrimitive(const Matrix4f& transform, const Vec4f& color,
                                    bgfx::VertexBufferHandle vertices, bgfx::IndexBufferHandle indices)
{
    bgfx::setTransform(transform.x, 1);
    bgfx::setUniform(_colorUniform, &color, 1);
    bgfx::setVertexBuffer(vertices);
    // The plane's lines have no index buffer and pass an invalid handle; their vertices are then
    // drawn in stored order.
    if (bgfx::isValid(indices))
        bgfx::setIndexBuffer(indices);
    bgfx::setProgram(_combination->program);
    bgfx::submit(_view, 0);
}

void Renderer::drawAABB(const Vec3f& min, const Vec3f& max, const Vec4f& color)
{
    if (!_combination)
        return;
    // Scaling comes first, then the move: with min.x = 2 and max.x = 5, the cube's x = 1 becomes 1
    // * 3 + 2 = 5.
    const Matrix4f transform = Matrix4f::TransMat(min.x, min.y, min.z) *
                               Matrix4f::ScaleMat(max.x - min.x, max.y - min.y, max.z - min.z);
    submitDebugPrimitive(transform, color, _cubeVertices, _cubeIndices);
}

void Renderer::drawSphere(const Vec3f& centre, float radius, const Vec4f& color)
{
    if (!_combination)
        return;
    const Matrix4f transform =
        Matrix4f::TransMat(centre.x, centre.y, centre.z) * Matrix4f::ScaleMat(radius, radius, radius);
    submitDebugPrimitive(transform, color, _sphereVertices, _sphereIndices);
}

// The apex sits at the transform's origin and the cone opens along its -z axis, the base lying at
// -height.
void Renderer::drawCone(float height, float radius, const Matrix4f& transform, const Vec4f& color)
{
    if (!_combination)
        return;
    submitDebugPrimitive(transform * Matrix4f::ScaleMat(radius, radius, height), color, _coneVertices,
                         _coneIndices);
}

void Renderer::drawDebugPlane(const Vec3f& point, const Plane& plane, const Vec4f& color)
{
    // The squares lie across the normal and the marker line runs along it; the frame is any
    // right-handed one whose -z is the normal.
    const Vec3f back = -plane.normal.normalized();
    // A helper axis almost parallel to the normal would make the cross product vanish, so x
    // replaces y once the normal is nearly vertical.
    const Vec3f across = std::fabs(back.y) < 0.99f ? Vec3f(0, 1, 0) : Vec3f(1, 0, 0);
    const Vec3f xAxis = across.cross(back).normalized();
    // Both factors are unit length and perpendicular, so this needs no normalizing.
    const Vec3f yAxis = back.cross(xAxis);
    Matrix4f transform;
    const Vec3f axes[3] = {xAxis, yAxis, back};
    // Matrices are stored by column: axis c fills elements c * 4 to c * 4 + 2, and the translation
    // goes into 12 to 14. The fourth row is left as the constructor sets it.
    for (unsigned c = 0; c < 3; ++c)
    {
        transform.x[c * 4 + 0] = axes[c].x;
        transform.x[c * 4 + 1] = axes[c].y;
        transform.x[c * 4 + 2] = axes[c].z;
    }
    transform.x[12] = point.x;
    transform.x[13] = point.y;
    transform.x[14] = point.z;
    // The plane can be drawn with no material bound; whatever was bound, null included, is
    // restored for the draws that follow.
    ShaderCombination* bound = _combination;
    _combination = &_debugCombination;
    bgfx::setState(kDebugPlaneState);
    submitDebugPrimitive(transform, color, _planeLineVertices, {bgfx::kInvalidHandle});
    _combination = bound;
}

} // namespace r3dBgfx
