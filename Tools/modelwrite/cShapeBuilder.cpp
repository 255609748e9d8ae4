/*
 * Turns one primitive into flat-shaded triangles. A function for each kind of shape lists faces
 * around the part's own origin; addPart brings them into the mesh's frame, works out one normal
 * per face and appends vertices and indices to the mesh under construction. A face carries a rough
 * outward direction, and addPart reverses the winding where it disagrees, so the shape functions
 * need not keep to one winding. A face without triangles of its own is filled as a fan from its
 * first point and must therefore be convex.
 */
#include "cShapeBuilder.h"

#include <algorithm>
#include <cmath>

using r3dBgfx::Matrix4f;
using r3dBgfx::Vec3f;

namespace
{

constexpr float kPi = 3.14159265f;
constexpr int kPaletteColumns = 8;

// For two edges of a triangle the result is perpendicular to it, with a length of twice its area.
Vec3f cross(const Vec3f& a, const Vec3f& b)
{
    return Vec3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float dot(const Vec3f& a, const Vec3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3f sub(const Vec3f& a, const Vec3f& b)
{
    return Vec3f(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The mean of the points. There must be at least one, since the sum is divided by their count.
Vec3f centroid(const std::vector<Vec3f>& points)
{
    Vec3f c(0.0f, 0.0f, 0.0f);
    for (const Vec3f& p : points)
        c = Vec3f(c.x + p.x, c.y + p.y, c.z + p.z);
    const float n = float(points.size());
    return Vec3f(c.x / n, c.y / n, c.z / n);
}

/// Twice the signed area of a polygon in the plane, positive when it runs counter-clockwise.
float signedArea(const std::vector<std::array<float, 2>>& p)
{
    float sum = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const auto& a = p[i];
        // The modulo closes the outline from the last point to the first. The square (0,0), (1,0),
        // (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, twice its area.
        const auto& b = p[(i + 1) % p.size()];
        sum += a[0] * b[1] - b[0] * a[1];
    }
    return sum;
}

/// Triangles of a simple counter-clockwise polygon by cutting off ears.
std::vector<std::array<int, 3>> earClip(const std::vector<std::array<float, 2>>& p)
{
    // The corners still to be covered, as indices into p, so the triangles keep referring to the
    // original points. At least three are needed.
    std::vector<int> left(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        left[i] = int(i);
    std::vector<std::array<int, 3>> triangles;
    // Positive when c lies to the left of the line from a to b, zero when the three are in line.
    auto crossAt = [&](int a, int b, int c)
    {
        return (p[size_t(b)][0] - p[size_t(a)][0]) * (p[size_t(c)][1] - p[size_t(a)][1]) -
               (p[size_t(b)][1] - p[size_t(a)][1]) * (p[size_t(c)][0] - p[size_t(a)][0]);
    };
    // A pass cuts off one corner, so n points end up as n - 2 triangles.
    while (left.size() > 3)
    {
        bool cut = false;
        for (size_t i = 0; i < left.size() && !cut; ++i)
        {
            const int a = left[(i + left.size() - 1) % left.size()], b = left[i],
                      c = left[(i + 1) % left.size()];
            // A corner that bends inwards or runs straight on cannot be an ear.
            if (crossAt(a, b, c) <= 0.0f)
                continue;
            bool empty = true;
            // Points on the border count as inside. In the L of (0,0), (2,0), (2,1), (1,1), (1,2),
            // (0,2) the corner at (0,0) is refused, because (1,1) lies on the line from (2,0) to
            // (0,2); the corner at (2,0) is cut first.
            for (int q : left)
                if (q != a && q != b && q != c && crossAt(a, b, q) >= 0.0f && crossAt(b, c, q) >= 0.0f &&
                    crossAt(c, a, q) >= 0.0f)
                    empty = false;
            if (!empty)
                continue;
            triangles.push_back({a, b, c});
            left.erase(left.begin() + long(i));
            cut = true;
        }
        // A polygon that crosses itself has no ear left; fan what remains rather than lose it.
        if (!cut)
        {
            for (size_t i = 1; i + 1 < left.size(); ++i)
                triangles.push_back({left[0], left[i], left[i + 1]});
            return triangles;
        }
    }
    triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

} // namespace

std::array<float, 2> cShapeBuilder::paletteUv(int colour)
{
    // The picture's first row of cells lands at the top of the texture, which loads bottom row first.
    const int column = colour % kPaletteColumns, row = colour / kPaletteColumns;
    // The half aims at the middle of the cell, away from neighbouring colours. Colour 10, in
    // column 2 and row 1, gives u = 2.5 / 8 = 0.3125 and v = 1 - 1.5 / 8 = 0.8125.
    return {(float(column) + 0.5f) / float(kPaletteColumns),
            1.0f - (float(row) + 0.5f) / float(kPaletteColumns)};
}

// The sides share no points, since each needs its own normal at the corners: a box comes to 24
// vertices and 36 indices.
void cShapeBuilder::box(const sPartDescription& part, std::vector<sFace>& faces)
{
    const float x = part.size[0] * 0.5f, y = part.size[1] * 0.5f, z = part.size[2] * 0.5f;
    faces.push_back({{{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}, {}, {0, 1, 0}});
    faces.push_back({{{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {}, {0, -1, 0}});
    faces.push_back({{{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}, {}, {0, 0, 1}});
    // The front face of a picture box maps the whole texture upright (v upwards, as it lies loaded).
    if (part.picture)
        faces.back().uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    faces.push_back({{{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}, {}, {0, 0, -1}});
    faces.push_back({{{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}, {}, {1, 0, 0}});
    faces.push_back({{{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}, {}, {-1, 0, 0}});
}

void cShapeBuilder::bevelBox(const sPartDescription& part, std::vector<sFace>& faces)
{
    // Every corner of the inner box moves out by the bevel along each axis; the face towards
    // direction d gathers those moved points whose signs agree with d, turned in order about d.
    const float b = part.bevel;
    // Half the size of the inner box. Size 1 with bevel 0.1 gives 0.4, and a point moved out by
    // the bevel is back at 0.5, so the outer size is kept.
    const float inner[3] = {part.size[0] * 0.5f - b, part.size[1] * 0.5f - b, part.size[2] * 0.5f - b};
    // The 26 directions other than zero are the 6 sides, the 12 cut edges and the 8 cut corners.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
            {
                const int d[3] = {dx, dy, dz};
                if (dx == 0 && dy == 0 && dz == 0)
                    continue;
                sFace face;
                face.outward = Vec3f(float(dx), float(dy), float(dz));
                for (int corner = 0; corner < 8; ++corner)
                {
                    int s[3];
                    bool agrees = true;
                    for (int a = 0; a < 3; ++a)
                    {
                        // Bit a of the corner number is its sign along axis a: corner 5, binary
                        // 101, is (1, -1, 1).
                        s[a] = (corner >> a) & 1 ? 1 : -1;
                        agrees = agrees && (d[a] == 0 || d[a] == s[a]);
                    }
                    if (!agrees)
                        continue;
                    // A side collects one point from each of four corners, an edge two from each
                    // of two, and a corner piece three from one, which makes it a triangle.
                    for (int a = 0; a < 3; ++a)
                    {
                        if (d[a] == 0)
                            continue;
                        float p[3] = {s[0] * inner[0], s[1] * inner[1], s[2] * inner[2]};
                        p[a] += float(s[a]) * b;
                        face.points.emplace_back(p[0], p[1], p[2]);
                    }
                }
                // Order the points by angle about the face's direction.
                const Vec3f n = face.outward;
                const Vec3f c = centroid(face.points);
                // The second axis steps in when n has an x part, so the cross product is never
                // taken with a parallel vector and u is not zero.
                const Vec3f u = std::fabs(n.x) < 0.5f ? cross(n, Vec3f(1, 0, 0)) : cross(n, Vec3f(0, 1, 0));
                // For edges and corners w is longer than u. That stretches the angles but leaves
                // their order around the centre as it is, and the order is all the sort needs.
                const Vec3f w = cross(n, u);
                std::sort(face.points.begin(), face.points.end(),
                          [&](const Vec3f& p, const Vec3f& q)
                          {
                              const Vec3f a = sub(p, c), e = sub(q, c);
                              return std::atan2(dot(a, w), dot(a, u)) < std::atan2(dot(e, w), dot(e, u));
                          });
                // With size 0.2 and bevel 0.1 the inner box has no thickness and points fall
                // together. Equal neighbours are merged, and a face left with fewer than three
                // points gets no triangles in addPart.
                face.points.erase(std::unique(face.points.begin(), face.points.end(),
                                              [](const Vec3f& p, const Vec3f& q)
                                              { return p.x == q.x && p.y == q.y && p.z == q.z; }),
                                  face.points.end());
                faces.push_back(face);
            }
}

void cShapeBuilder::wedge(const sPartDescription& part, std::vector<sFace>& faces)
{
    const float x = part.size[0] * 0.5f, y = part.size[1] * 0.5f, z = part.size[2] * 0.5f;
    faces.push_back({{{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {}, {0, -1, 0}});
    faces.push_back({{{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}, {}, {0, 0, -1}});
    // The slope runs along (0, y, -z), and (0, z, y) is at right angles to it, pointing up and
    // forwards.
    faces.push_back({{{-x, -y, z}, {x, -y, z}, {x, y, -z}, {-x, y, -z}}, {}, {0, z, y}});
    faces.push_back({{{x, -y, -z}, {x, y, -z}, {x, -y, z}}, {}, {1, 0, 0}});
    faces.push_back({{{-x, -y, -z}, {-x, -y, z}, {-x, y, -z}}, {}, {-1, 0, 0}});
}

void cShapeBuilder::cone(float radius, float topRadius, float height, int sides, std::vector<sFace>& faces)
{
    const float y = height * 0.5f;
    auto ring = [&](float r, float h, int i)
    {
        // The half step puts corners to either side of the z axis, so four sides make a prism
        // square to the axes. The radius reaches to the corners, not to the flats.
        const float angle = 2.0f * kPi * (float(i) + 0.5f) / float(sides);
        return Vec3f(r * std::sin(angle), h, r * std::cos(angle));
    };
    sFace bottom{{}, {}, {0, -1, 0}}, top{{}, {}, {0, 1, 0}};
    for (int i = 0; i < sides; ++i)
    {
        bottom.points.push_back(ring(radius, -y, i));
        top.points.push_back(ring(topRadius, y, i));
        sFace side;
        side.points = {ring(radius, -y, i), ring(radius, -y, i + 1), ring(topRadius, y, i + 1)};
        // With a top radius of 0 both upper points would coincide at the tip, so the side stays a
        // triangle and the top cap is left out below.
        if (topRadius > 0.0f)
            side.points.push_back(ring(topRadius, y, i));
        // Side i runs between the corners at i + 0.5 and i + 1.5 steps, so its middle lies at i +
        // 1.
        const float middle = 2.0f * kPi * (float(i) + 1.0f) / float(sides);
        // The y part tilts the direction by the slant: radius 0.5 to a point over height 1 gives
        // 0.5, and equal radii give 0.
        side.outward = Vec3f(std::sin(middle), (radius - topRadius) / height, std::cos(middle));
        faces.push_back(side);
    }
    faces.push_back(bottom);
    if (topRadius > 0.0f)
        faces.push_back(top);
}

void cShapeBuilder::sphere(const sPartDescription& part, std::vector<sFace>& faces)
{
    auto point = [&](int ring, int side)
    {
        // Ring 0 is the top pole and ring part.rings the bottom one; there the sine brings the
        // radius to about zero, so the points of that ring fall together.
        const float polar = kPi * float(ring) / float(part.rings);
        const float angle = 2.0f * kPi * (float(side) + 0.5f * float(ring % 2)) / float(part.sides);
        const float r = part.radius * std::sin(polar);
        return Vec3f(r * std::sin(angle), part.radius * std::cos(polar), r * std::cos(angle));
    };
    for (int ring = 0; ring < part.rings; ++ring)
        for (int side = 0; side < part.sides; ++side)
        {
            // Rings alternate their half-step twist, so each band is two triangles per side.
            const Vec3f a = point(ring, side), b = point(ring, side + 1);
            const Vec3f c = point(ring + 1, side), d = point(ring + 1, side + 1);
            // The tip is the point of the next ring that lies between a and b: d below an odd
            // ring, which is itself shifted, and c below an even one. At the top pole a and b
            // coincide, so ring 0 skips this triangle. The sphere is centred on the origin, so the
            // triangle's centroid serves as its outward direction.
            if (ring > 0)
                faces.push_back({{a, b, ring % 2 ? d : c}, {}, centroid({a, b, ring % 2 ? d : c})});
            // The triangle with its base on the next ring is left out of the last band, where c
            // and d meet at the pole. With 3 rings and 8 sides the bands hold 8, 16 and 8
            // triangles.
            if (ring + 1 < part.rings)
                faces.push_back(ring % 2 ? sFace{{a, d, c}, {}, centroid({a, d, c})}
                                         : sFace{{b, d, c}, {}, centroid({b, d, c})});
        }
}

void cShapeBuilder::extrusion(const sPartDescription& part, std::vector<sFace>& faces)
{
    std::vector<std::array<float, 2>> p = part.points;
    // Both earClip and the outward directions of the walls below expect a counter-clockwise
    // outline.
    if (signedArea(p) < 0.0f)
        std::reverse(p.begin(), p.end());
    const float z = part.depth * 0.5f;
    const std::vector<std::array<int, 3>> triangles = earClip(p);
    // The front brings its own triangles because the outline may be concave, where a fan would
    // cover area outside it.
    sFace front{{}, triangles, {0, 0, 1}}, back{{}, {}, {0, 0, -1}};
    for (const auto& q : p)
    {
        front.points.emplace_back(q[0], q[1], z);
        back.points.emplace_back(q[0], q[1], -z);
    }
    // Two corners change places so that the back is wound the other way round, facing -z.
    for (const auto& t : triangles)
        back.triangles.push_back({t[0], t[2], t[1]});
    faces.push_back(front);
    faces.push_back(back);
    for (size_t i = 0; i < p.size(); ++i)
    {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        // The outside of a counter-clockwise outline is to the right of an edge: one running along
        // (1, 0) gets (0, -1). Taking the direction from the edge also works inside a notch, where
        // a wall may face the middle of the shape.
        faces.push_back({{{a[0], a[1], -z}, {b[0], b[1], -z}, {b[0], b[1], z}, {a[0], a[1], z}},
                         {},
                         {b[1] - a[1], a[0] - b[0], 0.0f}});
    }
}

void cShapeBuilder::addPart(const sPartDescription& part, const Matrix4f& toMesh, uint8_t joint,
                            sBuiltMesh& out)
{
    std::vector<sFace> faces;
    switch (part.shape)
    {
    case eShape::Box:
        box(part, faces);
        break;
    case eShape::BevelBox:
        bevelBox(part, faces);
        break;
    case eShape::Wedge:
        wedge(part, faces);
        break;
    case eShape::Cylinder:
        // A cylinder is a cone whose top is as wide as its bottom.
        cone(part.radius, part.radius, part.height, part.sides, faces);
        break;
    case eShape::Cone:
        cone(part.radius, part.topRadius, part.height, part.sides, faces);
        break;
    case eShape::Sphere:
        sphere(part, faces);
        break;
    case eShape::Extrusion:
        extrusion(part, faces);
        break;
    }
    // Directions go through the inverse transpose, so a mirroring scale still finds the outside.
    const Matrix4f inverse = toMesh.inverted();
    const std::array<float, 2> uv = paletteUv(part.colour);
    for (sFace& face : faces)
    {
        std::vector<Vec3f> points;
        for (const Vec3f& p : face.points)
            points.push_back(toMesh * p);
        if (face.triangles.empty())
            for (int i = 1; i + 1 < int(points.size()); ++i)
                face.triangles.push_back({0, i, i + 1});
        // The sum weighs the triangles by area, so one of zero area in an otherwise sound face
        // adds nothing to the normal.
        Vec3f normal(0.0f, 0.0f, 0.0f);
        for (const auto& t : face.triangles)
        {
            const Vec3f n = cross(sub(points[size_t(t[1])], points[size_t(t[0])]),
                                  sub(points[size_t(t[2])], points[size_t(t[0])]));
            normal = Vec3f(normal.x + n.x, normal.y + n.y, normal.z + n.z);
        }
        const float length = std::sqrt(dot(normal, normal));
        // Faces that have shrunk to a line or a point are left out. The negated test also drops a
        // length that is not a number.
        if (!(length > 1e-12f))
            continue;
        normal = Vec3f(normal.x / length, normal.y / length, normal.z / length);
        const Vec3f o = face.outward;
        const Vec3f outward(inverse.at(0, 0) * o.x + inverse.at(0, 1) * o.y + inverse.at(0, 2) * o.z,
                            inverse.at(1, 0) * o.x + inverse.at(1, 1) * o.y + inverse.at(1, 2) * o.z,
                            inverse.at(2, 0) * o.x + inverse.at(2, 1) * o.y + inverse.at(2, 2) * o.z);
        // Only the sign counts, so the outward directions need not have unit length. With scale x
        // = -1 a box's right side moves to the left while its computed normal points to +x; the
        // outward direction is -x, so the face is flipped.
        const bool flip = dot(normal, outward) < 0.0f;
        if (flip)
            normal = Vec3f(-normal.x, -normal.y, -normal.z);
        // The indices of a face count from its own first vertex, as no vertex is shared with
        // another face.
        const uint32_t base = uint32_t(out.vertices.size());
        // A face with texture coordinates must have one for each point; the others take the part's
        // colour at all points.
        for (size_t i = 0; i < points.size(); ++i)
            out.vertices.push_back({points[i], normal, face.uvs.empty() ? uv : face.uvs[i], joint});
        for (const auto& t : face.triangles)
        {
            out.indices.push_back(base + uint32_t(t[0]));
            // Swapping the last two corners reverses the triangle, so its winding agrees with the
            // normal that was turned above.
            out.indices.push_back(base + uint32_t(flip ? t[2] : t[1]));
            out.indices.push_back(base + uint32_t(flip ? t[1] : t[2]));
        }
    }
}
