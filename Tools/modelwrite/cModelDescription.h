#pragma once
// The readable description of one model (see Content/models/README.md): meshes made of coloured
// primitives, an optional skeleton the parts are bound to, and clips of keyed joint poses.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using tVec3 = std::array<float, 3>;

/// The shared colours every model paints with; a colour's cell in the palette picture is its index.
struct sPalette
{
    static constexpr int kMaxColours = 64; ///< Eight by eight cells.

    struct sColour
    {
        std::string name;
        std::array<uint8_t, 4> rgba = {0, 0, 0, 255};
    };
    std::vector<sColour> colours;

    /// The colour's index, -1 when the palette has no colour of that name.
    int find(const std::string& name) const;
    /// Reads "colours": {"name": "#rrggbb" or "#rrggbbaa", ...}; false with "<where>: <reason>" in error.
    bool parse(const std::string& text, std::string& error);
};

namespace eShape
{
enum Enum
{
    Box,       ///< size
    BevelBox,  ///< size, bevel: a box whose edges and corners are cut off
    Wedge,     ///< size: full at the back (-z) and the bottom, sloping down to the front bottom edge
    Cylinder,  ///< radius, height, sides; upright along y
    Cone,      ///< radius, height, sides, topRadius (0 makes a point)
    Sphere,    ///< radius, sides, rings
    Extrusion, ///< points (x, y) of a simple polygon, depth along z
};
} // namespace eShape

/// One primitive of a mesh, placed in its joint's rest frame (the model's when it has no joint).
struct sPartDescription
{
    eShape::Enum shape = eShape::Box;
    tVec3 size = {1.0f, 1.0f, 1.0f};
    float bevel = 0.1f;
    float radius = 0.5f;
    float topRadius = 0.0f;
    float height = 1.0f;
    float depth = 1.0f;
    int sides = 8; ///< Around a cylinder, cone or sphere; 3 to 64.
    int rings = 3; ///< Of a sphere from pole to pole; 2 to 32.
    std::vector<std::array<float, 2>> points;
    tVec3 position = {0.0f, 0.0f, 0.0f};
    tVec3 rotation = {0.0f, 0.0f, 0.0f}; ///< Degrees about x, y and z, as the model text turns.
    tVec3 scale = {1.0f, 1.0f, 1.0f};
    int colour = 0; ///< Palette index.
    int joint = -1; ///< Index into the model's joints; -1 for none.
    bool picture =
        false; ///< A box whose front (+z) face spans the whole texture, for pictures drawn in code.
};

namespace eMaterialKind
{
enum Enum
{
    Solid,       ///< Lit, shadowed.
    Translucent, ///< Blended by the colour's alpha, without depth writes (flashes, glass).
};
} // namespace eMaterialKind

struct sMeshDescription
{
    std::string name;
    eMaterialKind::Enum material = eMaterialKind::Solid;
    /// The material the mesh is drawn with: empty for the model's material of its kind ("solid" or
    /// "translucent"); a name of letters, digits and '_' for a material of the model's own of that
    /// kind, which the game may look up as "MODEL.r3d#NAME"; a name with a '.' for a material file,
    /// such as "skydome.material", that the model refers to as it is.
    std::string materialName;
    tVec3 origin = {0.0f, 0.0f, 0.0f}; ///< Where the mesh node stands; its vertices are relative to it.
    std::vector<sPartDescription> parts;
};

struct sJointDescription
{
    std::string name;
    int parent = -1;                     ///< An earlier joint, or -1 for a child of the model.
    tVec3 position = {0.0f, 0.0f, 0.0f}; ///< Rest position in the parent's frame.
    tVec3 rotation = {0.0f, 0.0f, 0.0f}; ///< Rest rotation, degrees.
};

/// A pose of one joint at a moment of a clip, relative to its rest pose.
struct sKey
{
    float time = 0.0f;                   ///< Seconds from the clip's start.
    tVec3 rotation = {0.0f, 0.0f, 0.0f}; ///< Degrees, turned after the rest rotation.
    tVec3 position = {0.0f, 0.0f, 0.0f}; ///< Added to the rest position.
};

struct sClipDescription
{
    std::string name;
    float length = 1.0f;                 ///< Seconds.
    float rate = 15.0f;                  ///< Frames written per second; the clip list's speed.
    bool loop = false;                   ///< A looping clip's keys wrap from the last back to the first.
    std::vector<std::vector<sKey>> keys; ///< Per joint, by time; empty holds the rest pose.
};

struct sModelDescription
{
    std::vector<sMeshDescription> meshes;
    std::vector<sJointDescription> joints;
    std::vector<sClipDescription> clips;

    /// Reads a description against the palette; false with "<where>: <reason>" in error.
    bool parse(const std::string& text, const sPalette& palette, std::string& error);
};
