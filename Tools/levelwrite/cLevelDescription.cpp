/*
 * Reads a level description from JSON into plain structures. `parse` walks the sections in turn,
 * and the free functions read one kind of section each, using `cReader` for type and range checks.
 * One error text is shared through that reader: the first fault fills it, later ones are ignored,
 * and the filled text itself is the sign of failure that loops and key checks look at. Keys that
 * are left out keep the values the structures start with, so a check may also be testing a
 * default.
 */
#include "cLevelDescription.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numbers>

namespace
{

// A material's tile stops at 127, whereas the explicit tile list may use the whole byte.
constexpr int kMaximumTile = 127;
constexpr int kMaximumTileByte = 255;
constexpr int kMinimumSide = 2;
/// Four times the largest map of the game; keeps a typo from asking for gigabytes of sun maps.
constexpr int kMaximumSide = 4097;
/// The widest texture the baked terrain pictures may have; their TGA header holds 16 bits.
constexpr int kMaximumTextureSide = 8192;
/// The narrowest minimap picture: a few pixels for the frame and some ground inside it.
constexpr int kMinimumMinimapSide = 16;

/// Reads the members of one description, collecting the first fault in `error` with the path of the
/// member it was found at.
class cReader
{
public:
    // Keeps a reference: the string must outlive the reader and be empty at the start, since text
    // in it counts as a fault.
    explicit cReader(std::string& error) : mError(error) {}

    bool failed() const { return !mError.empty(); }

    // Later faults are often results of the first, so they leave it in place. Callers may go on
    // reading after a fault without hiding its cause.
    void fail(const std::string& where, const std::string& what)
    {
        if (mError.empty())
            mError = where + ": " + what;
    }

    /// Every member of `object` must be one of `known`; a misspelt key would otherwise be ignored.
    bool onlyKeys(json_node object, const std::string& where, std::initializer_list<const char*> known)
    {
        if (object.type() != JSON_OBJECT)
        {
            fail(where, "expected an object");
            return false;
        }
        for (json_node member = object.first_child(); member; member = member.next_sibling())
        {
            bool found = false;
            for (const char* key : known)
                found = found || std::strcmp(member.name(), key) == 0;
            if (!found)
                fail(where, std::string("unknown key \"") + member.name() + "\"");
        }
        // This covers earlier faults too: once something has failed, an object with the right keys
        // also gives false, and callers that test the result skip their reading.
        return !failed();
    }

    // A missing key is no fault and leaves `out` as it was; the other readers of single values do
    // the same. This is how defaults survive, so `out` must hold one beforehand.
    void number(json_node object, const char* key, const std::string& where, float& out)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        if (node.type() != JSON_INT && node.type() != JSON_FLOAT)
            return fail(where + "." + key, "expected a number");
        out = node.value_float(out);
    }

    void integer(json_node object, const char* key, const std::string& where, int& out, int low, int high)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        if (node.type() != JSON_INT)
            return fail(where + "." + key, "expected a whole number");
        // Read in 64 bits so that the range test sees the true value: 3000000000 is refused here,
        // where an int could not hold it. Both limits are allowed values.
        const long long value = std::strtoll(node.text(), nullptr, 10);
        if (value < low || value > high)
            return fail(where + "." + key,
                        "expected a value from " + std::to_string(low) + " to " + std::to_string(high));
        out = static_cast<int>(value);
    }

    void unsignedInteger(json_node object, const char* key, const std::string& where, uint32_t& out)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        // Another type becomes -1, so the one range test below turns away wrong types and negative
        // numbers alike.
        const long long value = node.type() == JSON_INT ? std::strtoll(node.text(), nullptr, 10) : -1;
        if (value < 0 || value > 0xFFFFFFFFll)
            return fail(where + "." + key, "expected a whole number from 0 to 4294967295");
        out = static_cast<uint32_t>(value);
    }

    void text(json_node object, const char* key, const std::string& where, std::string& out)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        if (node.type() != JSON_STRING)
            return fail(where + "." + key, "expected a text");
        out = node.text();
    }

    void flag(json_node object, const char* key, const std::string& where, bool& out)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        if (node.type() != JSON_BOOL)
            return fail(where + "." + key, "expected true or false");
        out = node.value_bool();
    }

    template <size_t N>
    void numbers(json_node object, const char* key, const std::string& where, std::array<float, N>& out)
    {
        const json_node node = object.child(key);
        if (!node)
            return;
        // Collected aside first, so `out` keeps its old values unless exactly N numbers were read.
        std::vector<float> values;
        if (!numberList(node, where + "." + key, values))
            return;
        if (values.size() != N)
            return fail(where + "." + key, "expected " + std::to_string(N) + " numbers");
        for (size_t i = 0; i < N; ++i)
            out[i] = values[i];
    }

    // Appends to `out`, and numbers before a bad element stay in it, so the contents count only
    // when the result is true. An empty array is accepted; callers check the length.
    bool numberList(json_node node, const std::string& where, std::vector<float>& out)
    {
        if (node.type() != JSON_ARRAY)
        {
            fail(where, "expected an array of numbers");
            return false;
        }
        for (json_node element = node.first_child(); element; element = element.next_sibling())
        {
            if (element.type() != JSON_INT && element.type() != JSON_FLOAT)
            {
                fail(where, "expected an array of numbers");
                return false;
            }
            out.push_back(element.value_float(0.0f));
        }
        return true;
    }

    /// A node named by its name (text) or its uid (whole number).
    bool reference(json_node node, const std::string& where, sNodeReference& out)
    {
        // The JSON type decides: "5" in quotes is a name, 5 without them a uid. An empty text
        // falls through to the uid test with 0 and is refused there. Whether such a node exists is
        // not checked.
        if (node.type() == JSON_STRING && node.text()[0] != '\0')
        {
            out.name = node.text();
            return true;
        }
        const long long value = node.type() == JSON_INT ? std::strtoll(node.text(), nullptr, 10) : 0;
        if (value < 1 || value > 0xFFFFFFFFll)
        {
            fail(where, "expected a node name or a uid from 1");
            return false;
        }
        out.uid = static_cast<uint32_t>(value);
        out.byUid = true;
        return true;
    }

private:
    std::string& mError;
};

bool isZero(const std::array<float, 4>& q)
{
    return q[0] == 0.0f && q[1] == 0.0f && q[2] == 0.0f && q[3] == 0.0f;
}

void readNode(cReader& in, json_node node, const std::string& where, sNodeDescription& out)
{
    if (!in.onlyKeys(node, where,
                     {"name", "template", "uid", "position", "orientation", "yaw", "scale", "properties"}))
        return;
    in.text(node, "name", where, out.name);
    in.text(node, "template", where, out.templateName);
    if (out.templateName.empty() && !in.failed())
        in.fail(where, "a node needs a \"template\"");
    in.unsignedInteger(node, "uid", where, out.uid);
    // The key's presence is tested too, so that a missing uid passes while a written 0 does not.
    if (node.child("uid") && out.uid == 0)
        in.fail(where + ".uid", "0 is not a uid; leave the key out to have one given");
    in.numbers(node, "position", where, out.position);
    if (node.child("orientation") && node.child("yaw"))
        in.fail(where, "give \"orientation\" or \"yaw\", not both");
    in.numbers(node, "orientation", where, out.orientation);
    // This also runs when the key is left out, so the structure's own orientation must not be all
    // zeros.
    if (isZero(out.orientation))
        in.fail(where + ".orientation", "a zero quaternion is no orientation");
    if (node.child("yaw"))
    {
        float degrees = 0.0f;
        in.number(node, "yaw", where, degrees);
        // Halved and turned into radians in one step, giving a quaternion x, y, z, w about the y
        // axis: 90 degrees become {0, 0.707, 0, 0.707}. This replaces whatever `orientation` held.
        const float half = degrees * std::numbers::pi_v<float> / 360.0f;
        out.orientation = {0.0f, std::sin(half), 0.0f, std::cos(half)};
    }
    in.number(node, "scale", where, out.scale);
    const json_node properties = node.child("properties");
    if (!properties)
        return;
    if (properties.type() != JSON_OBJECT)
        return in.fail(where + ".properties", "expected an object of texts");
    // Kept in the order of the file; nested values are refused because they have no single text to
    // keep.
    for (json_node p = properties.first_child(); p; p = p.next_sibling())
    {
        // Values are kept as written: numbers keep their own text, so "0x1F" and 2.50 reach the
        // level as typed.
        if (p.type() == JSON_OBJECT || p.type() == JSON_ARRAY || p.type() == JSON_NULL)
            return in.fail(where + ".properties." + p.name(), "expected a text, number or true/false");
        out.properties.emplace_back(p.name(), p.text());
    }
}

void readLink(cReader& in, json_node node, const std::string& where, sLinkDescription& out)
{
    if (!in.onlyKeys(node, where,
                     {"source", "target", "uid", "event", "action", "param", "delay", "oneShot"}))
        return;
    // Tested before the references are read, so a missing end gets a message of its own instead of
    // one about names and uids.
    if (!node.child("source") || !node.child("target"))
        return in.fail(where, "a link needs a \"source\" and a \"target\"");
    // The results can be ignored: a bad reference is already recorded in the reader.
    in.reference(node.child("source"), where + ".source", out.source);
    in.reference(node.child("target"), where + ".target", out.target);
    in.unsignedInteger(node, "uid", where, out.uid);
    if (node.child("uid") && out.uid == 0)
        in.fail(where + ".uid", "0 is not a uid; leave the key out to have one given");
    in.text(node, "event", where, out.event);
    in.text(node, "action", where, out.action);
    in.text(node, "param", where, out.parameter);
    in.number(node, "delay", where, out.delay);
    in.flag(node, "oneShot", where, out.oneShot);
}

void readGroup(cReader& in, json_node node, const std::string& where, sGroupDescription& out)
{
    if (node.type() != JSON_ARRAY || !node.first_child())
        return in.fail(where, "a group is a non-empty array of node names or uids");
    int i = 0;
    for (json_node member = node.first_child(); member; member = member.next_sibling(), ++i)
    {
        // Bad members are left out and the walk goes on; `i` counts them as well, so a path such
        // as "level.groups[0][2]" names the place in the file.
        sNodeReference reference;
        if (in.reference(member, where + "[" + std::to_string(i) + "]", reference))
            out.members.push_back(reference);
    }
}

// Reads the array `key` into `out` by calling `readOne` for one element after another, with a path
// such as "level.nodes[3]". It stops at the first fault, and since it asks before the first
// element as well, a list that follows a fault is not read. The element that failed is still
// appended, half read, so `out` is not to be used after a fault.
template <typename T, typename ReadOne>
void readList(cReader& in, json_node parent, const char* key, const std::string& where, std::vector<T>& out,
              ReadOne readOne)
{
    const json_node list = parent.child(key);
    if (!list)
        return;
    if (list.type() != JSON_ARRAY)
        return in.fail(where + "." + key, "expected an array");
    int i = 0;
    for (json_node element = list.first_child(); element && !in.failed();
         element = element.next_sibling(), ++i)
    {
        T value;
        readOne(in, element, where + "." + key + "[" + std::to_string(i) + "]", value);
        out.push_back(value);
    }
}

void readMaterials(cReader& in, json_node node, const std::string& where, sTerrainRecipe& out)
{
    if (!node)
        return;
    if (node.type() != JSON_OBJECT)
        return in.fail(where, "expected an object of materials");
    for (json_node m = node.first_child(); m && !in.failed(); m = m.next_sibling())
    {
        const std::string at = where + "." + m.name();
        if (!in.onlyKeys(m, at, {"tile", "colour", "vegetation"}))
            return;
        sTerrainMaterial material;
        material.name = m.name();
        if (!m.child("tile"))
            return in.fail(at, "a material needs its \"tile\"");
        in.integer(m, "tile", at, material.tile, 0, kMaximumTile);
        std::array<float, 3> colour = {128.0f, 128.0f, 128.0f};
        in.numbers(m, "colour", at, colour);
        // Stored from 0 to 1; values outside are pulled to the nearer end instead of refused, so
        // 300 becomes 1 and the default 128 about 0.502.
        for (size_t i = 0; i < 3; ++i)
            material.colour[i] = std::fmin(std::fmax(colour[i] / 255.0f, 0.0f), 1.0f);
        in.number(m, "vegetation", at, material.vegetation);
        if (material.vegetation < 0.0f || material.vegetation > 1.0f)
            in.fail(at + ".vegetation", "expected a share from 0 to 1");
        out.materials.push_back(material);
    }
}

void readPaint(cReader& in, json_node node, const std::string& where, sTerrainRecipe& out)
{
    // A missing block is no fault: the names keep their defaults, and `readTerrain` checks them
    // once the materials are known.
    if (!node || !in.onlyKeys(node, where, {"ground", "steep", "high", "shore"}))
        return;
    in.text(node, "ground", where, out.ground);
    if (const json_node steep = node.child("steep");
        steep && in.onlyKeys(steep, where + ".steep", {"material", "degrees"}))
    {
        in.text(steep, "material", where + ".steep", out.steep);
        in.number(steep, "degrees", where + ".steep", out.steepDegrees);
    }
    if (const json_node high = node.child("high");
        high && in.onlyKeys(high, where + ".high", {"material", "above"}))
    {
        in.text(high, "material", where + ".high", out.high);
        in.number(high, "above", where + ".high", out.highAbove);
    }
    if (const json_node shore = node.child("shore");
        shore && in.onlyKeys(shore, where + ".shore", {"material", "band"}))
    {
        in.text(shore, "material", where + ".shore", out.shore);
        in.number(shore, "band", where + ".shore", out.shoreBand);
    }
}

bool knownMaterial(const sTerrainRecipe& recipe, const std::string& name)
{
    for (const sTerrainMaterial& m : recipe.materials)
        if (m.name == name)
            return true;
    return false;
}

void checkMaterial(cReader& in, const sTerrainRecipe& recipe, const std::string& name,
                   const std::string& where)
{
    // An empty name means that no material was chosen and passes.
    if (!name.empty() && !knownMaterial(recipe, name))
        in.fail(where, "no material \"" + name + "\"");
}

void readMinimap(cReader& in, json_node node, const std::string& where, sMinimapRecipe& out)
{
    if (!in.onlyKeys(node, where, {"width", "water", "waterOpacity", "contours"}))
        return;
    // Being present is enough: an empty object asks for a minimap with the default settings.
    out.wanted = true;
    in.integer(node, "width", where, out.width, kMinimumMinimapSide, kMaximumTextureSide);
    // The default is brought to the file's 0 to 255 scale, so that the same test and division
    // below serve both cases. Unlike material colours, channels outside the range are a fault.
    std::array<float, 3> water = {out.water[0] * 255.0f, out.water[1] * 255.0f, out.water[2] * 255.0f};
    in.numbers(node, "water", where, water);
    for (float channel : water)
        if (channel < 0.0f || channel > 255.0f)
            return in.fail(where + ".water", "expected [r, g, b] from 0 to 255");
    out.water = {water[0] / 255.0f, water[1] / 255.0f, water[2] / 255.0f};
    in.number(node, "waterOpacity", where, out.waterOpacity);
    if (out.waterOpacity < 0.0f || out.waterOpacity > 1.0f)
        in.fail(where + ".waterOpacity", "expected a value from 0 to 1");
    in.number(node, "contours", where, out.contours);
    if (out.contours < 0.0f)
        in.fail(where + ".contours", "must not be below 0");
}

// Reads the terrain block in an order that later checks depend on: the sides come before the
// samples, tiles and texture limit that are measured against them, the image before the samples
// that exclude it, and the material names are looked up last. Reading may go on after a fault, as
// the first message stands.
void readTerrain(cReader& in, json_node node, const std::filesystem::path& baseFolder, sTerrainRecipe& out)
{
    const std::string where = "terrain";
    if (!in.onlyKeys(node, where,
                     {"size",    "width",         "height",       "cell",    "seed",  "base",
                      "noise",   "image",         "samples",      "hills",   "lakes", "flats",
                      "roads",   "materials",     "paint",        "tiles",   "water", "groundType",
                      "lodStep", "texelsPerCell", "sunDirection", "minimap", "ramps"}))
        return;
    // 0 lies below the smallest side allowed and so marks a missing key. Width and height, read
    // afterwards, take precedence: size 129 with height 65 gives 129 x 65.
    int size = 0;
    in.integer(node, "size", where, size, kMinimumSide, kMaximumSide);
    if (size != 0)
        out.width = out.height = size;
    in.integer(node, "width", where, out.width, kMinimumSide, kMaximumSide);
    in.integer(node, "height", where, out.height, kMinimumSide, kMaximumSide);
    in.number(node, "cell", where, out.cell);
    // Written as a negated comparison so that a NaN is refused too, which a test for `<= 0` would
    // let through; the other checks of this shape work the same way.
    if (!(out.cell > 0.0f))
        in.fail(where + ".cell", "the cell size must be above 0");
    // Passes through an int because `integer` works on one; hence the upper limit of 0x7FFFFFFF.
    int seed = static_cast<int>(out.seed);
    in.integer(node, "seed", where, seed, 0, 0x7FFFFFFF);
    out.seed = static_cast<uint32_t>(seed);
    in.number(node, "base", where, out.base);

    if (const json_node noise = node.child("noise");
        noise && in.onlyKeys(noise, where + ".noise", {"amplitude", "wavelength", "octaves"}))
    {
        in.number(noise, "amplitude", where + ".noise", out.noiseAmplitude);
        in.number(noise, "wavelength", where + ".noise", out.noiseWavelength);
        in.integer(noise, "octaves", where + ".noise", out.noiseOctaves, 1, 12);
        if (!(out.noiseWavelength > 0.0f))
            in.fail(where + ".noise.wavelength", "must be above 0");
    }
    if (const json_node image = node.child("image");
        image && in.onlyKeys(image, where + ".image", {"file", "low", "high"}))
    {
        std::string file;
        in.text(image, "file", where + ".image", file);
        if (file.empty())
            in.fail(where + ".image", "needs its \"file\"");
        // A relative file is placed under `baseFolder`; an absolute one replaces it, as path
        // joining does. The file is not opened here.
        out.image = baseFolder / file;
        in.number(image, "low", where + ".image", out.imageLow);
        in.number(image, "high", where + ".image", out.imageHigh);
    }
    if (const json_node samples = node.child("samples"))
    {
        in.numberList(samples, where + ".samples", out.samples);
        // A square terrain of side 129 needs 16641 heights. The comparison is made in size_t; for
        // the message an int is enough, since 4097 x 4097 is below 17 million.
        if (!in.failed() && out.samples.size() != size_t(out.width) * size_t(out.height))
            in.fail(where + ".samples",
                    "expected width x height = " + std::to_string(out.width * out.height) +
                        " heights, found " + std::to_string(out.samples.size()));
        if (!out.image.empty())
            in.fail(where, "give \"samples\" or \"image\", not both");
    }

    // The sign of the height is left open, so a description may give a negative one.
    readList(in, node, "hills", where, out.hills,
             [](cReader& r, json_node n, const std::string& at, sTerrainHill& h)
             {
                 if (!r.onlyKeys(n, at, {"x", "z", "radius", "height"}))
                     return;
                 r.number(n, "x", at, h.x);
                 r.number(n, "z", at, h.z);
                 r.number(n, "radius", at, h.radius);
                 r.number(n, "height", at, h.height);
                 if (!(h.radius > 0.0f))
                     r.fail(at + ".radius", "must be above 0");
             });
    readList(in, node, "lakes", where, out.lakes,
             [](cReader& r, json_node n, const std::string& at, sTerrainLake& l)
             {
                 if (!r.onlyKeys(n, at, {"x", "z", "radius", "depth"}))
                     return;
                 r.number(n, "x", at, l.x);
                 r.number(n, "z", at, l.z);
                 r.number(n, "radius", at, l.radius);
                 r.number(n, "depth", at, l.depth);
                 if (!(l.radius > 0.0f))
                     r.fail(at + ".radius", "must be above 0");
             });
    readList(in, node, "flats", where, out.flats,
             [](cReader& r, json_node n, const std::string& at, sTerrainFlat& f)
             {
                 if (!r.onlyKeys(n, at, {"x", "z", "radius", "margin", "height", "material"}))
                     return;
                 r.number(n, "x", at, f.x);
                 r.number(n, "z", at, f.z);
                 r.number(n, "radius", at, f.radius);
                 // The default margin follows the radius, so it is set between the two reads:
                 // radius 10 gives margin 5 unless the file names another.
                 f.margin = f.radius / 2.0f;
                 r.number(n, "margin", at, f.margin);
                 r.number(n, "height", at, f.height);
                 r.text(n, "material", at, f.material);
                 if (!(f.radius > 0.0f) || f.margin < 0.0f)
                     r.fail(at, "the radius must be above 0 and the margin not below 0");
             });
    readList(in, node, "roads", where, out.roads,
             [](cReader& r, json_node n, const std::string& at, sTerrainRoad& road)
             {
                 if (!r.onlyKeys(n, at, {"points", "width", "margin", "level", "material"}))
                     return;
                 const json_node points = n.child("points");
                 if (points.type() != JSON_ARRAY)
                     return r.fail(at + ".points", "expected an array of [x, z] points");
                 for (json_node p = points.first_child(); p; p = p.next_sibling())
                 {
                     std::vector<float> xz;
                     // A wrong element was reported by `numberList` already and keeps that
                     // message; the text here appears when the count is not 2, as in [1, 2, 3].
                     if (!r.numberList(p, at + ".points", xz) || xz.size() != 2)
                         return r.fail(at + ".points", "expected an array of [x, z] points");
                     road.points.push_back({xz[0], xz[1]});
                 }
                 if (road.points.size() < 2)
                     r.fail(at + ".points", "a road needs at least two points");
                 r.number(n, "width", at, road.width);
                 r.number(n, "margin", at, road.margin);
                 r.flag(n, "level", at, road.level);
                 r.text(n, "material", at, road.material);
                 if (!(road.width > 0.0f) || road.margin < 0.0f)
                     r.fail(at, "the width must be above 0 and the margin not below 0");
             });

    readList(in, node, "ramps", where, out.ramps,
             [](cReader& r, json_node n, const std::string& at, sTerrainRamp& ramp)
             {
                 if (!r.onlyKeys(n, at, {"x", "z", "yaw", "length", "width", "height", "margin"}))
                     return;
                 r.number(n, "x", at, ramp.x);
                 r.number(n, "z", at, ramp.z);
                 r.number(n, "yaw", at, ramp.yaw);
                 r.number(n, "length", at, ramp.length);
                 r.number(n, "width", at, ramp.width);
                 r.number(n, "height", at, ramp.height);
                 r.number(n, "margin", at, ramp.margin);
                 if (!(ramp.length > 0.0f) || !(ramp.width > 0.0f) || ramp.margin < 0.0f)
                     r.fail(at, "the length and width must be above 0 and the margin not below 0");
             });

    readMaterials(in, node.child("materials"), where + ".materials", out);
    readPaint(in, node.child("paint"), where + ".paint", out);
    if (const json_node tiles = node.child("tiles"))
    {
        // The shared list reader gives floats, which hold whole numbers up to 255 exactly;
        // comparing with the floor turns away 3.5.
        std::vector<float> values;
        in.numberList(tiles, where + ".tiles", values);
        for (float v : values)
        {
            if (v < 0.0f || v > kMaximumTileByte || v != std::floor(v))
                return in.fail(where + ".tiles", "expected tile bytes from 0 to 255");
            out.tiles.push_back(static_cast<int>(v));
        }
        // Tiles belong to the cells between heights, one fewer per axis: 129 x 65 heights have 128
        // x 64 = 8192 tiles.
        if (out.tiles.size() != size_t(out.width - 1) * size_t(out.height - 1))
            in.fail(where + ".tiles", "expected (width - 1) x (height - 1) = " +
                                          std::to_string((out.width - 1) * (out.height - 1)) + " tile bytes");
    }
    in.number(node, "water", where, out.water);
    in.integer(node, "groundType", where, out.groundTypeOverride, 0, 0x7FFFFFFF);
    in.integer(node, "lodStep", where, out.lodStep, 1, kMaximumSide);
    in.integer(node, "texelsPerCell", where, out.texelsPerCell, 1, 16);
    // The longer side decides: 4097 heights make 4096 cells, which at 2 texels give exactly the
    // permitted 8192 and at 3 are refused. Skipped after a fault, as the sides may then not be
    // those of the file.
    if (!in.failed() && (std::max(out.width, out.height) - 1) * out.texelsPerCell > kMaximumTextureSide)
        in.fail(where + ".texelsPerCell", "the terrain textures would be wider than " +
                                              std::to_string(kMaximumTextureSide) + " texels");
    in.numbers(node, "sunDirection", where, out.sunDirection);
    // Tested on the default as well. The vector keeps the length it was given; it is not
    // normalised here.
    if (!(out.sunDirection[1] > 0.0f))
        in.fail(where + ".sunDirection", "the sun must stand above the horizon (y above 0)");

    if (const json_node minimap = node.child("minimap"))
        readMinimap(in, minimap, where + ".minimap", out.minimap);

    // Done at the end because flats and roads are read before the materials they name. For these
    // two the path names the list, not the element.
    checkMaterial(in, out, out.ground, where + ".paint.ground");
    checkMaterial(in, out, out.steep, where + ".paint.steep");
    checkMaterial(in, out, out.high, where + ".paint.high");
    checkMaterial(in, out, out.shore, where + ".paint.shore");
    for (const sTerrainFlat& f : out.flats)
        checkMaterial(in, out, f.material, where + ".flats");
    for (const sTerrainRoad& r : out.roads)
        checkMaterial(in, out, r.material, where + ".roads");
}

} // namespace

// Fills the members from `text` and gives false with the first fault in `error`; what was read up
// to then stays in the members, so they count only on success. Lists are appended to, so an object
// should parse one description. `baseFolder` is used for the terrain image. Nodes named by links
// and groups are not looked up.
bool cLevelDescription::parse(const std::string& text, const std::filesystem::path& baseFolder,
                              std::string& error)
{
    // The reader takes text in here for a fault, so an old message would make the whole read fail.
    error.clear();
    // The parser works in place and takes the last byte for its terminator.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    json_doc document;
    const json_node root = document.parse_buffer_inplace(buffer.data(), static_cast<unsigned>(buffer.size()));
    if (!root)
    {
        // Without a text from the parser there is no syntax fault to place, so the message is the
        // one for empty input.
        error = document.error_desc()
                    ? "line " + std::to_string(document.error_line()) + ": " + document.error_desc()
                    : std::string("the description is empty");
        return false;
    }
    cReader in(error);
    if (!in.onlyKeys(root, "level", {"environment", "skydome", "nodes", "links", "groups", "terrain"}))
        return false;
    in.text(root, "environment", "level", mEnvironment);
    if (const json_node sky = root.child("skydome");
        sky && in.onlyKeys(sky, "skydome", {"position", "scale"}))
    {
        in.numbers(sky, "position", "skydome", mSkydomePosition);
        in.number(sky, "scale", "skydome", mSkydomeScale);
    }
    // After a fault these calls run through without reading elements, and `readTerrain` returns at
    // its key check, so the sections need no tests between them.
    readList(in, root, "nodes", "level", mNodes, readNode);
    readList(in, root, "links", "level", mLinks, readLink);
    readList(in, root, "groups", "level", mGroups, readGroup);
    if (const json_node terrain = root.child("terrain"))
    {
        // Set before reading, so the flag tells that the block is present, not that it is valid.
        mHasTerrain = true;
        readTerrain(in, terrain, baseFolder, mTerrain);
    }
    return !in.failed();
}
