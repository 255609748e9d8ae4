/*
 * Turns the JSON text of a palette or a model into checked descriptions, or into one error text
 * that names the first fault and its path. Both parse functions clear the error, parse the JSON
 * into a local buffer, and then hand a cReader down through the read functions. The reader and the
 * caller share that error string: once it holds text, the reader's value reads do nothing and the
 * loops over parts, joints, meshes and clips stop, so later faults never replace the first. Names
 * are turned into indices on the way, which fixes the order: the palette is parsed before a model,
 * and within a model joints come before meshes and clips. After a false return the object may hold
 * whatever was read before the fault.
 */
#include "cModelDescription.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{

constexpr int kMaxJoints = 14; ///< Skeleton joint 0 stays the identity, and the GPU skins up to 15.

// Pairs the word a description uses with the shape it stands for.
struct sShapeName
{
    const char* name;
    eShape::Enum shape;
};
// The error text in readPart lists these words by hand, so a new row here needs its word added
// there too.
constexpr sShapeName kShapes[] = {
    {"box", eShape::Box},
    {"bevelbox", eShape::BevelBox},
    {"wedge", eShape::Wedge},
    {"cylinder", eShape::Cylinder},
    {"cone", eShape::Cone},
    {"sphere", eShape::Sphere},
    {"extrusion", eShape::Extrusion},
};

/// Reads the members of one description, keeping the first fault with the path where it was found.
class cReader
{
public:
    // The string must be empty at this point, since any text already in it counts as a fault and
    // turns the value reads off.
    explicit cReader(std::string& error) : mError(error) {}

    // The error text is itself the state, so there is no separate flag to keep in step with it.
    bool failed() const { return !mError.empty(); }

    // Always returns false, so that a bool function can report and leave in one statement; the
    // void ones wrap the call in void(...).
    bool fail(const std::string& where, const std::string& what)
    {
        // Only the first fault is stored; callers may therefore go on and report again without
        // hiding the real cause.
        if (mError.empty())
            mError = where + ": " + what;
        return false;
    }

    // Also checks that the node is an object at all. Refusing unknown keys matters because the
    // readers below treat a missing key as "keep the default", so a misspelt key would otherwise
    // pass unnoticed.
    bool onlyKeys(json_node object, const std::string& where, std::initializer_list<const char*> known)
    {
        if (object.type() != JSON_OBJECT)
            return fail(where, "expected an object");
        for (json_node member = object.first_child(); member; member = member.next_sibling())
        {
            bool found = false;
            for (const char* key : known)
                found = found || std::strcmp(key, member.name()) == 0;
            if (!found)
                return fail(where, std::string("unknown key \"") + member.name() + "\"");
        }
        return true;
    }

    // A whole number counts too, so 1 and 1.0 are both accepted where a float is read.
    static bool isNumber(json_node node) { return node.type() == JSON_INT || node.type() == JSON_FLOAT; }

    /// A number from low to high; a missing key keeps out.
    void number(json_node object, const char* key, const std::string& where, float& out, float low,
                float high)
    {
        // A missing key is no fault here: the caller sets the default in out beforehand, and
        // checks for itself any key that must be present.
        const json_node node = object.child(key);
        if (!node || failed())
            return;
        const float value = node.value_float(0.0f);
        if (!isNumber(node) || !std::isfinite(value))
            return void(fail(where + "." + key, "expected a number"));
        // Both ends are allowed.
        if (value < low || value > high)
            return void(fail(where + "." + key, "expected a number from " + std::to_string(low) + " to " +
                                                    std::to_string(high)));
        out = value;
    }

    // A whole number from low to high, both included; a missing key keeps out. Unlike number, it
    // refuses a float such as 8.0.
    void integer(json_node object, const char* key, const std::string& where, int& out, int low, int high)
    {
        const json_node node = object.child(key);
        if (!node || failed())
            return;
        // The fallback low - 1 lies just outside the range, so a value that cannot be had as an
        // int is refused as too low: for sides, 3 to 64, the fallback is 2.
        if (node.type() != JSON_INT || node.value_int(low - 1) < low || node.value_int(low - 1) > high)
            return void(fail(where + "." + key, "expected a whole number from " + std::to_string(low) +
                                                    " to " + std::to_string(high)));
        out = node.value_int(0);
    }

    void text(json_node object, const char* key, const std::string& where, std::string& out)
    {
        const json_node node = object.child(key);
        if (!node || failed())
            return;
        if (node.type() != JSON_STRING)
            return void(fail(where + "." + key, "expected a text"));
        out = node.text();
    }

    void flag(json_node object, const char* key, const std::string& where, bool& out)
    {
        const json_node node = object.child(key);
        if (!node || failed())
            return;
        if (node.type() != JSON_BOOL)
            return void(fail(where + "." + key, "expected true or false"));
        out = node.value_bool();
    }

    // Exactly three finite numbers; a missing key keeps out, and a faulty one leaves it untouched,
    // because the elements are gathered in a local value first.
    void vector(json_node object, const char* key, const std::string& where, tVec3& out)
    {
        const json_node node = object.child(key);
        if (!node || failed())
            return;
        tVec3 value{};
        int count = 0;
        for (json_node element = node.first_child(); element; element = element.next_sibling(), ++count)
        {
            // The count test comes first and keeps the index below 3 when the list is longer.
            if (count >= 3 || !isNumber(element) || !std::isfinite(element.value_float(0.0f)))
                break;
            value[size_t(count)] = element.value_float(0.0f);
        }
        // A short list or a bad element leaves count below 3. With four elements the loop stops at
        // count 3, which looks right, so child(3) has to catch the extra one.
        if (node.type() != JSON_ARRAY || count != 3 || node.child(3))
            return void(fail(where + "." + key, "expected three numbers"));
        out = value;
    }

    /// A name that must be a non-empty text without the model text's separators.
    bool name(json_node object, const std::string& where, std::string& out)
    {
        // A missing name leaves out as it was, so the caller passes an empty string for the
        // emptiness test to work.
        text(object, "name", where, out);
        if (failed())
            return false;
        if (out.empty())
            return fail(where, "needs a \"name\"");
        for (const char c : out)
            // The model text splits at these, and the clip list quotes names without escapes.
            if (std::strchr(" \t\n\r{}()[]<>=,;|#\"\\", c) || c < ' ')
                return fail(where + ".name", "\"" + out + "\" may hold no spaces, brackets or =,;|#\"\\");
        if (out.size() > 255)
            return fail(where + ".name", "longer than 255 characters");
        return true;
    }

private:
    std::string& mError;
};

// The value of one hex digit in either case, 0 to 15, or -1 for any other character; 'b' gives 1 +
// 10 = 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Parses the text in place; the root, or null with the reader's fault in error.
json_node parseJson(json_doc& document, std::vector<char>& buffer, const std::string& text,
                    std::string& error)
{
    // The parser works inside the buffer, so it gets a copy of the const text. The caller owns
    // both document and buffer and must keep them alive for as long as it uses the nodes.
    buffer.assign(text.begin(), text.end());
    // The closing zero is counted in the size passed to the parser.
    buffer.push_back('\0');
    const json_node root = document.parse_buffer_inplace(buffer.data(), unsigned(buffer.size()));
    // No root and no error description means that there was nothing to parse, which needs a
    // message of its own.
    if (!root)
        error = document.error_desc()
                    ? "line " + std::to_string(document.error_line()) + ": " + document.error_desc()
                    : std::string("the description is empty");
    return root;
}

// The index of the first joint with this name, or -1. Parts, parents and clip keys refer to joints
// by this index, so the order of the list must not change once they are read.
int findJoint(const std::vector<sJointDescription>& joints, const std::string& name)
{
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name)
            return int(i);
    return -1;
}

// Reads one part in three stages: the shape, then the values any shape may carry, then what
// depends on the shape, namely the bevel and the points. Keys left out keep the defaults of
// sPartDescription, but shape has to be one of the known words.
void readPart(cReader& in, json_node node, const std::string& where, const sPalette& palette,
              const std::vector<sJointDescription>& joints, sPartDescription& out)
{
    if (!in.onlyKeys(node, where,
                     {"shape", "size", "bevel", "radius", "topRadius", "height", "depth", "sides", "rings",
                      "points", "position", "rotation", "scale", "colour", "joint", "picture"}))
        return;
    // Starts empty, so a missing shape matches no row of the table and is reported like an unknown
    // one.
    std::string shape;
    in.text(node, "shape", where, shape);
    bool known = false;
    for (const sShapeName& s : kShapes)
        if (shape == s.name)
        {
            out.shape = s.shape;
            known = true;
        }
    if (!known)
        return void(
            in.fail(where + ".shape", "expected box, bevelbox, wedge, cylinder, cone, sphere or extrusion"));
    in.vector(node, "size", where, out.size);
    // Written as a negated test, so that a NaN would fail as well as zero and negative sides.
    for (float extent : out.size)
        if (!(extent > 0.0f))
            return void(in.fail(where + ".size", "every side must be longer than 0"));
    // These calls need no check in between, as each does nothing after a fault; the single test
    // below covers them all. Only topRadius may be 0, the other lengths start at 0.0001.
    in.number(node, "radius", where, out.radius, 1e-4f, 1e4f);
    in.number(node, "topRadius", where, out.topRadius, 0.0f, 1e4f);
    in.number(node, "height", where, out.height, 1e-4f, 1e4f);
    in.number(node, "depth", where, out.depth, 1e-4f, 1e4f);
    in.integer(node, "sides", where, out.sides, 3, 64);
    in.integer(node, "rings", where, out.rings, 2, 32);
    in.vector(node, "position", where, out.position);
    in.vector(node, "rotation", where, out.rotation);
    in.vector(node, "scale", where, out.scale);
    in.flag(node, "picture", where, out.picture);
    if (in.failed())
        return;
    if (out.picture && out.shape != eShape::Box)
        return void(in.fail(where + ".picture", "only a box has a picture face"));
    // Negative scales pass; only an exact 0 on an axis is refused.
    for (float s : out.scale)
        if (s == 0.0f)
            return void(in.fail(where + ".scale", "a scale of 0 flattens the part"));
    if (out.shape == eShape::BevelBox)
    {
        // The default bevel is a tenth of the shortest side, so the size must be read by now. A
        // size of 2, 1, 4 gives 0.1, and a bevel given for it must stay below 0.5.
        out.bevel = 0.1f * std::fmin(out.size[0], std::fmin(out.size[1], out.size[2]));
        in.number(node, "bevel", where, out.bevel, 1e-4f, 1e4f);
        // Exactly half is refused too: two such bevels would use up the whole shortest side.
        if (!in.failed() && 2.0f * out.bevel >= std::fmin(out.size[0], std::fmin(out.size[1], out.size[2])))
            return void(in.fail(where + ".bevel", "must stay below half the shortest side"));
    }
    if (out.shape == eShape::Extrusion)
    {
        const json_node points = node.child("points");
        for (json_node p = points.first_child(); p; p = p.next_sibling())
        {
            // A point is an array of exactly two numbers; child(2) finds a third element.
            const json_node x = p.child(0), y = p.child(1);
            if (p.type() != JSON_ARRAY || !cReader::isNumber(x) || !cReader::isNumber(y) || p.child(2))
                return void(in.fail(where + ".points", "expected pairs of numbers"));
            out.points.push_back({x.value_float(0.0f), y.value_float(0.0f)});
        }
        // A missing list gives no points and ends up here, as does an object in place of the
        // array, since the loop above does not look at the type of the list itself.
        if (points.type() != JSON_ARRAY || out.points.size() < 3)
            return void(in.fail(where + ".points", "an extrusion needs at least three points"));
    }
    std::string colour;
    in.text(node, "colour", where, colour);
    // The part stores an index into the palette's colours, so it is only valid with the palette it
    // was read against.
    out.colour = palette.find(colour);
    if (!in.failed() && out.colour < 0)
        return void(in.fail(where + ".colour", "no colour \"" + colour + "\" in the palette"));
    std::string joint;
    // The joint is optional; without one, out.joint keeps its default, and readMesh takes a value
    // of 0 or more to mean that the part follows a joint.
    in.text(node, "joint", where, joint);
    if (!joint.empty())
    {
        out.joint = findJoint(joints, joint);
        if (out.joint < 0)
            return void(in.fail(where + ".joint", "no joint \"" + joint + "\""));
    }
}

// Accepts an empty name, as the key is optional, a plain word, or a file name. A '.' anywhere
// makes it a file name, and only then are '.', '/' and '-' allowed: "metal_2" and
// "props/metal-2.mat" pass, "metal-2" does not.
bool validMaterialName(const std::string& name)
{
    if (name.empty())
        return true;
    const bool file = name.find('.') != std::string::npos;
    for (char c : name)
    {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        if (!word && !(file && (c == '.' || c == '/' || c == '-')))
            return false;
    }
    // Reading front() and back() relies on the early return for an empty name.
    return name.front() != '.' && name.front() != '/' && name.back() != '.';
}

// Reads one mesh with its parts. It checks the mesh only by itself; clashes with joints and with
// other meshes are left to sModelDescription::parse, which knows them.
void readMesh(cReader& in, json_node node, const std::string& where, const sPalette& palette,
              const std::vector<sJointDescription>& joints, sMeshDescription& out)
{
    if (!in.onlyKeys(node, where, {"name", "material", "materialName", "origin", "parts"}) ||
        !in.name(node, where, out.name))
        return;
    // A mesh that names no material kind is solid.
    std::string material = "solid";
    in.text(node, "material", where, material);
    if (material == "solid")
        out.material = eMaterialKind::Solid;
    else if (material == "translucent")
        out.material = eMaterialKind::Translucent;
    else
        return void(in.fail(where + ".material", "expected solid or translucent"));
    in.text(node, "materialName", where, out.materialName);
    if (!in.failed() && !validMaterialName(out.materialName))
        return void(in.fail(where + ".materialName",
                            "expected letters, digits and '_', or a material file name with a '.'"));
    // Must come before the parts, because each part with a joint is checked against the origin.
    in.vector(node, "origin", where, out.origin);
    const json_node parts = node.child("parts");
    if (parts.type() != JSON_ARRAY || !parts.first_child())
        return void(in.fail(where + ".parts", "a mesh needs a list of at least one part"));
    int index = 0;
    for (json_node p = parts.first_child(); p && !in.failed(); p = p.next_sibling(), ++index)
    {
        // The part is read in place at the end of the list, so a faulty one stays there half
        // filled; parse drops the whole mesh in that case.
        out.parts.emplace_back();
        readPart(in, p, where + ".parts[" + std::to_string(index) + "]", palette, joints, out.parts.back());
        // The comparison is exact: any component other than 0 is refused as soon as one part
        // follows a joint.
        if (!in.failed() && out.parts.back().joint >= 0 && out.origin != tVec3{0.0f, 0.0f, 0.0f})
            in.fail(where + ".origin", "a mesh whose parts follow joints stands at the model's origin");
    }
}

// Reads one joint against those already read. As a parent must be among them, its index is always
// lower than the joint's own, so the list can hold no cycles and can be walked once from front to
// back with parents first.
void readJoint(cReader& in, json_node node, const std::string& where,
               const std::vector<sJointDescription>& earlier, sJointDescription& out)
{
    if (!in.onlyKeys(node, where, {"name", "parent", "position", "rotation"}) ||
        !in.name(node, where, out.name))
        return;
    if (findJoint(earlier, out.name) >= 0)
        return void(in.fail(where + ".name", "a second joint \"" + out.name + "\""));
    std::string parent;
    in.text(node, "parent", where, parent);
    if (!parent.empty())
    {
        // The joint itself is not in the list yet, so naming itself as parent fails here too.
        out.parent = findJoint(earlier, parent);
        if (out.parent < 0)
            return void(in.fail(where + ".parent", "no joint \"" + parent + "\" before this one"));
    }
    in.vector(node, "position", where, out.position);
    in.vector(node, "rotation", where, out.rotation);
}

// Reads one clip. The keys are an object whose members are joint names, each with a list of keys
// in rising time.
void readClip(cReader& in, json_node node, const std::string& where,
              const std::vector<sJointDescription>& joints, const std::vector<sClipDescription>& earlier,
              sClipDescription& out)
{
    if (!in.onlyKeys(node, where, {"name", "length", "rate", "loop", "keys"}) ||
        !in.name(node, where, out.name))
        return;
    for (const sClipDescription& clip : earlier)
        if (clip.name == out.name)
            return void(in.fail(where + ".name", "a second clip \"" + out.name + "\""));
    // The length has to be read before the keys, since it is the upper limit for their times.
    in.number(node, "length", where, out.length, 1.0f / 60.0f, 600.0f);
    in.number(node, "rate", where, out.rate, 1.0f, 60.0f);
    in.flag(node, "loop", where, out.loop);
    // One list per joint, at the joint's own index; joints the clip does not mention keep an empty
    // list.
    out.keys.assign(joints.size(), {});
    const json_node keys = node.child("keys");
    if (keys && keys.type() != JSON_OBJECT)
        return void(in.fail(where + ".keys", "expected an object of joints"));
    // Without "keys" the loop does not run, and the clip is accepted with all its lists empty.
    for (json_node joint = keys.first_child(); joint && !in.failed(); joint = joint.next_sibling())
    {
        const std::string at = where + ".keys." + joint.name();
        const int index = findJoint(joints, joint.name());
        if (index < 0)
            return void(in.fail(at, "no joint of that name"));
        // An empty list is refused; a joint that gets no keys is simply left out.
        if (joint.type() != JSON_ARRAY || !joint.first_child())
            return void(in.fail(at, "expected a list of keys"));
        int k = 0;
        for (json_node key = joint.first_child(); key && !in.failed(); key = key.next_sibling(), ++k)
        {
            const std::string keyAt = at + "[" + std::to_string(k) + "]";
            sKey value;
            if (!in.onlyKeys(key, keyAt, {"time", "rotation", "position"}))
                return;
            // Tested here because number would silently keep the default time for a missing key.
            if (!key.child("time"))
                return void(in.fail(keyAt, "a key needs a \"time\""));
            in.number(key, "time", keyAt, value.time, 0.0f, out.length);
            in.vector(key, "rotation", keyAt, value.rotation);
            in.vector(key, "position", keyAt, value.position);
            std::vector<sKey>& list = out.keys[size_t(index)];
            // Times must rise strictly: 0, 0.5, 0.5 fails at the third key. This keeps the gap
            // between neighbouring keys above zero.
            if (!in.failed() && !list.empty() && value.time <= list.back().time)
                return void(in.fail(keyAt + ".time", "keys must follow each other in time"));
            list.push_back(value);
        }
    }
}

} // namespace

// The index of the colour with this name, or -1; the parsers use it both to look colours up and to
// spot duplicates.
int sPalette::find(const std::string& name) const
{
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i].name == name)
            return int(i);
    return -1;
}

bool sPalette::parse(const std::string& text, std::string& error)
{
    // Has to happen before the reader is made, as text left from an earlier call would count as a
    // fault.
    error.clear();
    colours.clear();
    json_doc document;
    std::vector<char> buffer;
    const json_node root = parseJson(document, buffer, text, error);
    if (!root)
        return false;
    cReader in(error);
    if (!in.onlyKeys(root, "palette", {"colours"}))
        return false;
    const json_node list = root.child("colours");
    if (list.type() != JSON_OBJECT || !list.first_child())
        return in.fail("palette.colours", "expected an object of colours");
    for (json_node c = list.first_child(); c; c = c.next_sibling())
    {
        const std::string where = std::string("palette.colours.") + c.name();
        // A value that is not a text becomes an empty string, which the length test below turns
        // down.
        const std::string hex = c.type() == JSON_STRING ? c.text() : "";
        sColour colour;
        colour.name = c.name();
        // '#' and three or four pairs of digits make 7 or 9 characters, so the loop below always
        // finds a full pair.
        bool valid = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
        // i is 1, 3, 5 and perhaps 7, and i / 2 gives bytes 0 to 3: "#ff8000" sets 255, 128, 0.
        // With three pairs the fourth byte keeps the default of sColour.
        for (size_t i = 1; valid && i < hex.size(); i += 2)
        {
            const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
            valid = high >= 0 && low >= 0;
            // A bad digit puts a meaningless byte here, but valid is then false and the colour is
            // never stored.
            colour.rgba[i / 2] = uint8_t(high * 16 + low);
        }
        if (!valid)
            return in.fail(where, "expected \"#rrggbb\" or \"#rrggbbaa\"");
        if (find(colour.name) >= 0)
            return in.fail(where, "a second colour of that name");
        // Tested before adding, so the palette can fill up to exactly kMaxColours and the next
        // colour is refused.
        if (colours.size() == size_t(kMaxColours))
            return in.fail(where, "a palette holds at most " + std::to_string(kMaxColours) + " colours");
        colours.push_back(colour);
    }
    return true;
}

bool sModelDescription::parse(const std::string& text, const sPalette& palette, std::string& error)
{
    // The reset that follows lets one object be parsed again without keeping anything of the model
    // before.
    error.clear();
    *this = sModelDescription();
    json_doc document;
    std::vector<char> buffer;
    const json_node root = parseJson(document, buffer, text, error);
    if (!root)
        return false;
    cReader in(error);
    if (!in.onlyKeys(root, "model", {"meshes", "joints", "clips"}))
        return false;

    // Joints are read first because parts and clip keys look them up by name. They may be missing
    // altogether, unlike meshes.
    const json_node joints = root.child("joints");
    if (joints && joints.type() != JSON_ARRAY)
        return in.fail("model.joints", "expected a list");
    int index = 0;
    for (json_node j = joints.first_child(); j && !in.failed(); j = j.next_sibling(), ++index)
    {
        const std::string where = "joints[" + std::to_string(index) + "]";
        // The index counts from 0, so reaching kMaxJoints means one joint too many, and it is
        // refused before it is read.
        if (index == kMaxJoints)
            return in.fail(where, "a model has at most " + std::to_string(kMaxJoints) + " joints");
        // Filled as a local and added afterwards, so that readJoint sees only the joints before
        // it.
        sJointDescription joint;
        readJoint(in, j, where, this->joints, joint);
        this->joints.push_back(joint);
    }

    // After a fault in the joints the reports here change nothing and the loop does not start.
    const json_node meshes = root.child("meshes");
    if (meshes.type() != JSON_ARRAY || !meshes.first_child())
        return in.fail("model.meshes", "a model needs a list of at least one mesh");
    index = 0;
    for (json_node m = meshes.first_child(); m && !in.failed(); m = m.next_sibling(), ++index)
    {
        const std::string where = "meshes[" + std::to_string(index) + "]";
        sMeshDescription mesh;
        readMesh(in, m, where, palette, this->joints, mesh);
        if (in.failed())
            break;
        // Mesh nodes are animated by name as joints are, so a shared name would move the mesh twice.
        if (findJoint(this->joints, mesh.name) >= 0)
            return in.fail(where + ".name", "\"" + mesh.name + "\" already names a joint");
        for (const sMeshDescription& other : this->meshes)
            if (other.name == mesh.name)
                return in.fail(where + ".name", "a second mesh \"" + mesh.name + "\"");
        // One material of the model has one kind; the two defaults keep theirs.
        const std::string& own = mesh.materialName;
        // "solid" and "translucent" are tied to their kinds. Any other name takes the kind of the
        // first mesh that uses it: after a translucent "glass", a second mesh with "glass" and no
        // material key counts as solid and is refused. Meshes without a material name are not
        // compared.
        bool clash = (own == "solid" && mesh.material != eMaterialKind::Solid) ||
                     (own == "translucent" && mesh.material != eMaterialKind::Translucent);
        for (const sMeshDescription& other : this->meshes)
            clash = clash || (!own.empty() && other.materialName == own && other.material != mesh.material);
        if (clash)
            return in.fail(where + ".materialName", "\"" + own + "\" is a material of another kind");
        // own refers into mesh and must not be used after this move.
        this->meshes.push_back(std::move(mesh));
    }

    const json_node clips = root.child("clips");
    // Even an empty list of clips is refused when the model has no joints.
    if (!in.failed() && clips && (clips.type() != JSON_ARRAY || this->joints.empty()))
        return in.fail("model.clips", this->joints.empty() ? "clips need joints to move" : "expected a list");
    index = 0;
    for (json_node c = clips.first_child(); c && !in.failed(); c = c.next_sibling(), ++index)
    {
        sClipDescription clip;
        readClip(in, c, "clips[" + std::to_string(index) + "]", this->joints, this->clips, clip);
        // A clip with a fault is added as well; the loop then ends and the result below is false.
        this->clips.push_back(std::move(clip));
    }
    return !in.failed();
}
