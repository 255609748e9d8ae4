/*
 * Compiles a line-based text description of particle emitters into the bytes of a binary particle
 * file. parse() splits the text into words and parseLine() sorts them: shapes and frames go
 * straight into mShapes, while emitters, layers and sub-emitters become a tree of nodes with their
 * field lines still unread. Once the last line is in, buildEmitter() and buildLayer() walk that
 * tree by calling each other and fill the engine's prototypes in mBuilt, which is when field names
 * and values are checked. bytes() then serialises mShapes and mBuilt for mVersion, so it has
 * content only after a successful parse().
 */
#include "cMoteWriter.h"

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleMeshes.h"
#include "particles/MoteParticles/MoteFileVersions.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using MoteParticles::CMoteParticleEmitterPrototype;
using MoteParticles::CMoteParticleLayerPrototype;
using MoteParticles::CMoteParticleParam;

namespace
{
// How many zero words bytes() appends at the very end once the version reaches
// kVersionTrailerBlock.
constexpr int kTrailerBlockWords = 12;

using EmitterParam = CMoteParticleParam CMoteParticleEmitterPrototype::*;
using LayerParam = CMoteParticleParam CMoteParticleLayerPrototype::*;

// Maps a word of the text to the prototype member it fills, through pointers to members. Every
// entry takes the key syntax of keys(), so a new animated parameter needs just a line here; fields
// with another syntax belong in applyEmitterField().
const std::map<std::string, EmitterParam> kEmitterParams = {
    {"life-scale", &CMoteParticleEmitterPrototype::m_LifeScale},
    {"size-scale", &CMoteParticleEmitterPrototype::m_SizeScale},
    {"number-scale", &CMoteParticleEmitterPrototype::m_NumberScale},
    {"spin-scale", &CMoteParticleEmitterPrototype::m_SpinScale},
    {"velocity-scale", &CMoteParticleEmitterPrototype::m_VelocityScale},
    {"visibility-scale", &CMoteParticleEmitterPrototype::m_VisibilityScale},
    {"motion-randomness-scale", &CMoteParticleEmitterPrototype::m_MotionRandomnessScale},
    {"emission-angle", &CMoteParticleEmitterPrototype::m_EmissionAngle},
    {"emission-range", &CMoteParticleEmitterPrototype::m_EmissionRange},
    {"weight-scale", &CMoteParticleEmitterPrototype::m_WeightScale},
    {"particle-scale", &CMoteParticleEmitterPrototype::m_ParticleScale},
    {"shape-angle", &CMoteParticleEmitterPrototype::m_ShapeAngle},
    {"shape-width", &CMoteParticleEmitterPrototype::m_ShapeWidth},
    {"shape-height", &CMoteParticleEmitterPrototype::m_ShapeHeight},
    {"tint-strength", &CMoteParticleEmitterPrototype::m_TintStrength},
    {"air-influence-scale", &CMoteParticleEmitterPrototype::m_AirInfluenceScale},
    {"orbit-scale", &CMoteParticleEmitterPrototype::m_OrbitScale},
    {"attraction-scale", &CMoteParticleEmitterPrototype::m_AttractionScale},
    {"mesh-spin-scale", &CMoteParticleEmitterPrototype::m_MeshSpinScale},
};

// The same table for layers. Some names differ from the emitter's only by a suffix, such as "life"
// here and "life-scale" there, and which table is searched depends on where the line stands in the
// text.
const std::map<std::string, LayerParam> kLayerParams = {
    {"life", &CMoteParticleLayerPrototype::m_Life},
    {"size", &CMoteParticleLayerPrototype::m_Size},
    {"spin", &CMoteParticleLayerPrototype::m_Spin},
    {"velocity", &CMoteParticleLayerPrototype::m_Velocity},
    {"number", &CMoteParticleLayerPrototype::m_Number},
    {"visibility", &CMoteParticleLayerPrototype::m_Visibility},
    {"motion-randomness", &CMoteParticleLayerPrototype::m_MotionRandomness},
    {"life-variation", &CMoteParticleLayerPrototype::m_LifeVariation},
    {"size-variation", &CMoteParticleLayerPrototype::m_SizeVariation},
    {"number-variation", &CMoteParticleLayerPrototype::m_NumberVariation},
    {"motion-randomness-variation", &CMoteParticleLayerPrototype::m_MotionRandomnessVariation},
    {"velocity-variation", &CMoteParticleLayerPrototype::m_VelocityVariation},
    {"size-over-life", &CMoteParticleLayerPrototype::m_SizeOverLife},
    {"motion-randomness-over-life", &CMoteParticleLayerPrototype::m_MotionRandomnessOverLife},
    {"velocity-over-life", &CMoteParticleLayerPrototype::m_VelocityOverLife},
    {"spin-over-life", &CMoteParticleLayerPrototype::m_SpinOverLife},
    {"height", &CMoteParticleLayerPrototype::m_Height},
    {"height-variation", &CMoteParticleLayerPrototype::m_HeightVariation},
    {"height-over-life", &CMoteParticleLayerPrototype::m_HeightOverLife},
    {"weight", &CMoteParticleLayerPrototype::m_Weight},
    {"weight-over-life", &CMoteParticleLayerPrototype::m_WeightOverLife},
    {"weight-variation", &CMoteParticleLayerPrototype::m_WeightVariation},
    {"air-influence", &CMoteParticleLayerPrototype::m_AirInfluence},
    {"air-influence-variation", &CMoteParticleLayerPrototype::m_AirInfluenceVariation},
    {"air-influence-over-life", &CMoteParticleLayerPrototype::m_AirInfluenceOverLife},
    {"visibility-over-life", &CMoteParticleLayerPrototype::m_VisibilityOverLife},
    {"visibility-variation", &CMoteParticleLayerPrototype::m_VisibilityVariation},
    {"cone-min", &CMoteParticleLayerPrototype::m_ConeMin},
    {"cone-max", &CMoteParticleLayerPrototype::m_ConeMax},
    {"orbit", &CMoteParticleLayerPrototype::m_Orbit},
    {"attraction", &CMoteParticleLayerPrototype::m_Attraction},
    {"orbit-variation", &CMoteParticleLayerPrototype::m_OrbitVariation},
    {"attraction-variation", &CMoteParticleLayerPrototype::m_AttractionVariation},
    {"orbit-over-life", &CMoteParticleLayerPrototype::m_OrbitOverLife},
    {"attraction-over-life", &CMoteParticleLayerPrototype::m_AttractionOverLife},
    {"spin-variation", &CMoteParticleLayerPrototype::m_SpinVariation},
    {"mesh-spin", &CMoteParticleLayerPrototype::m_MeshSpin},
    {"mesh-spin-variation", &CMoteParticleLayerPrototype::m_MeshSpinVariation},
    {"mesh-spin-over-life", &CMoteParticleLayerPrototype::m_MeshSpinOverLife},
};

// Succeeds only if the whole word is a number: "1.5" passes, "1.5x" fails because parsing stops
// before the end, and an empty word fails too. from_chars ignores the locale, so the decimal
// separator is a point on every machine, and it takes no leading plus sign.
bool toFloat(const std::string& text, float& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Reads decimal, or hexadecimal after 0x: "0x10" gives 16. The prefix has to be skipped by hand
// because from_chars does not accept it, and a bare "0x" fails, being too short for the
// hexadecimal branch and not a decimal number either.
bool toInt(const std::string& text, long long& value)
{
    int base = 10;
    size_t skip = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, skip = 2;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + skip, end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

/// Reads `count` floats from words[first...]; false unless exactly that many follow.
bool floats(const std::vector<std::string>& words, size_t first, float* out, size_t count)
{
    // The exact count makes surplus words an error instead of silently dropping them. It also
    // guards the indexing below.
    if (words.size() != first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!toFloat(words[first + i], out[i]))
            return false;
    return true;
}

// For fields of the form "name value", with the value in words[1]. On failure out keeps what it
// had.
template <typename T> bool integer(const std::vector<std::string>& words, T& out)
{
    long long value = 0;
    if (words.size() != 2 || !toInt(words[1], value))
        return false;
    out = static_cast<T>(value);
    return true;
}

// Accepts just 0 and 1: "additive 1" gives true, while "additive 2" and "additive yes" are
// rejected and leave out unchanged.
bool truth(const std::vector<std::string>& words, bool& out)
{
    int value = 0;
    if (!integer(words, value) || (value != 0 && value != 1))
        return false;
    out = value == 1;
    return true;
}

/// "T:V" keys, optionally ending in "smooth".
bool keys(const std::vector<std::string>& words, CMoteParticleParam& param)
{
    // From here end is one past the last key. For "size 0:1 1:0 smooth" there are four words,
    // smooth moves end to 3, and keys 0 and 1 are read from words 1 and 2.
    size_t end = words.size();
    const bool smooth = end > 1 && words[end - 1] == "smooth";
    if (smooth)
        --end;
    // At least one key is required, so a name alone, or a name followed only by "smooth", is
    // refused before a key list is created.
    if (end < 2)
        return false;
    param.CreateKeyList(static_cast<int>(end - 1));
    for (size_t i = 1; i < end; ++i)
    {
        // The word is split at its first colon: "0.5:2" gives time 0.5 and value 2. A second colon
        // stays in the value part, where toFloat() rejects it.
        const size_t colon = words[i].find(':');
        CMoteParticleParam::SKey& key = param.GetKey(static_cast<int>(i - 1));
        if (colon == std::string::npos || !toFloat(words[i].substr(0, colon), key.time) ||
            !toFloat(words[i].substr(colon + 1), key.value))
            return false;
    }
    param.SetSmooth(smooth);
    return true;
}
} // namespace

// One shape of the text with its frames, kept as plain data until bytes() writes it. The initial
// values are what a shape gets when its line names no options.
struct cMoteWriter::sShape
{
    int id = -1;
    std::string name;
    float rate = 5.0f;
    int loop = 0;
    bool pingPong = false;
    bool reverse = false;
    bool random = false;
    struct sFrame
    {
        // The image file's bytes exactly as read; they are embedded without being decoded, which
        // is why width and height must come from the text.
        std::vector<unsigned char> image;
        float width = 1.0f;
        float height = 1.0f;
    };
    std::vector<sFrame> frames;
};

// An emitter or a layer, depending on its depth in the tree: the levels alternate, so the same
// type serves both. The fields stay as raw lines with their numbers, letting an error found during
// building still point at the right place.
struct cMoteWriter::sNode
{
    std::string name;
    std::vector<sLine> fields;
    std::vector<std::unique_ptr<sNode>> children; ///< An emitter's layers, a layer's sub-emitters.
};

// The constructor and destructor are defined here, after sShape and sNode are complete, because
// deleting through a unique_ptr needs the complete type.
cMoteWriter::cMoteWriter() = default;
cMoteWriter::~cMoteWriter() = default;

bool cMoteWriter::parse(const std::string& text, const std::filesystem::path& baseFolder, std::string& error)
{
    mBase = baseFolder;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Everything from the first # is a comment; without one, find() returns npos and substr()
        // keeps the whole line. A name or image path therefore cannot contain #.
        line = line.substr(0, line.find('#'));
        std::istringstream split(line);
        // Words are split at whitespace, so a name is always a single word and the carriage return
        // of a Windows line ending disappears. Lines left empty are skipped below but still
        // counted, which keeps the reported numbers equal to those in an editor.
        sLine parsed{number,
                     {std::istream_iterator<std::string>(split), std::istream_iterator<std::string>()}};
        if (parsed.words.empty())
            continue;
        std::string why;
        if (!parseLine(parsed, why))
        {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // The bottom entry of mOpen is the top-level emitter, which needs no "end"; anything above it
    // is a sub-emitter still open.
    if (mOpen.size() > 1)
        return error = "a sub-emitter lacks its \"end\"", false;
    // Prototypes hold their layers in fixed arrays, so they are built once the whole tree is known.
    mBuilt.clear();
    for (const auto& node : mEmitters)
    {
        // mBuilt holds pointers, so an emitter stays at its address while the vector grows, and
        // the address handed to its layers remains valid.
        mBuilt.push_back(std::make_unique<CMoteParticleEmitterPrototype>(nullptr, nullptr, nullptr));
        if (!buildEmitter(*node, *mBuilt.back(), error))
            return false;
    }
    return true;
}

// Handles the words that give the text its structure and stores every other line as a field,
// unexamined. A misspelt field name is therefore reported only when the tree is built, after all
// structural errors.
bool cMoteWriter::parseLine(const sLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    const std::string& word = words[0];
    if (word == "version")
    {
        long long value = 0;
        // The range is tested on the long long, before the value is narrowed to int. The message
        // spells out the limit, so it has to change together with kNewestVersion.
        if (words.size() != 2 || !toInt(words[1], value) || value <= 0 || value > kNewestVersion)
            return error = "version wants a number up to 0x28000", false;
        mVersion = static_cast<int>(value);
        return true;
    }
    if (word == "shape")
        return parseShape(words, error);
    if (word == "frame")
        return parseFrame(words, error);
    if (word == "emitter")
    {
        if (words.size() != 2)
            return error = "emitter wants a name", false;
        mEmitters.push_back(std::make_unique<sNode>());
        mEmitters.back()->name = words[1];
        // A new top-level emitter replaces the whole stack. The raw pointers in mOpen stay valid
        // as the vectors grow, because the nodes themselves are held by unique_ptr.
        mOpen.assign(1, mEmitters.back().get());
        return true;
    }
    // Placed after version, shape, frame and emitter, which may stand before any emitter; from
    // here on, mOpen.back() needs an open one.
    if (mOpen.empty())
        return error = "\"" + word + "\" before the first emitter", false;
    sNode& emitter = *mOpen.back();
    if (word == "layer")
    {
        if (words.size() != 2)
            return error = "layer wants a name", false;
        emitter.children.push_back(std::make_unique<sNode>());
        emitter.children.back()->name = words[1];
        return true;
    }
    if (word == "sub")
    {
        if (words.size() != 2 || emitter.children.empty())
            return error = "sub wants a name and a layer to belong to", false;
        // The stack holds one entry for the top-level emitter, so the limit counts levels of
        // sub-emitters below it. With a limit of 1, the first sub sees size 1 and passes, and a
        // sub inside that one sees size 2 and is refused. This also bounds the recursion of the
        // build methods.
        if (static_cast<int>(mOpen.size()) > MoteParticles::kMaxEmitterNesting)
            return error = "sub-emitters nest too deep", false;
        // A sub-emitter belongs to the latest layer of the open emitter. Pushing it makes
        // following layers and fields its own until "end" returns to the outer emitter.
        sNode& layer = *emitter.children.back();
        layer.children.push_back(std::make_unique<sNode>());
        layer.children.back()->name = words[1];
        mOpen.push_back(layer.children.back().get());
        return true;
    }
    if (word == "end")
    {
        if (mOpen.size() < 2)
            return error = "\"end\" without a sub-emitter", false;
        mOpen.pop_back();
        return true;
    }
    // A field goes to the emitter only until its first layer appears, then to the latest layer.
    // Emitter fields must therefore precede the layers, and fields after an "end" continue the
    // layer that holds the sub-emitter.
    sNode& owner = emitter.children.empty() ? emitter : *emitter.children.back();
    owner.fields.push_back(line);
    return true;
}

// Fills the emitter's own fields first, then its layers, each of which builds its sub-emitters
// through this method again. The line number is added only around the field call; an error from a
// layer already carries one and is passed up untouched.
bool cMoteWriter::buildEmitter(const sNode& node, CMoteParticleEmitterPrototype& emitter, std::string& error)
{
    emitter.m_Name = node.name.c_str();
    for (const sLine& line : node.fields)
        if (!applyEmitterField(emitter, line.words, error))
            return error = "line " + std::to_string(line.number) + ": " + error, false;
    auto& layers = emitter.GetLayers();
    // The array gets its final size without constructed elements, so the loop has to construct
    // each index before using it.
    layers.CreateNoConstruct(static_cast<int>(node.children.size()));
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        CMoteParticleLayerPrototype& layer =
            layers.ConstructAt(static_cast<int>(i), nullptr, nullptr, &emitter);
        if (!buildLayer(*node.children[i], layer, error))
            return false;
    }
    return true;
}

// Mirror of buildEmitter() one level down: the layer's fields, then its sub-emitters, which are
// handed the layer's address as layers are handed the emitter's.
bool cMoteWriter::buildLayer(const sNode& node, CMoteParticleLayerPrototype& layer, std::string& error)
{
    layer.m_Name = node.name.c_str();
    for (const sLine& line : node.fields)
        if (!applyLayerField(layer, line.words, error))
            return error = "line " + std::to_string(line.number) + ": " + error, false;
    auto& subs = layer.GetSubEmitters();
    subs.CreateNoConstruct(static_cast<int>(node.children.size()));
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        CMoteParticleEmitterPrototype& sub = subs.ConstructAt(static_cast<int>(i), nullptr, nullptr, &layer);
        if (!buildEmitter(*node.children[i], sub, error))
            return false;
    }
    return true;
}
// Reads "shape ID NAME" and then options in any order. In "shape 3 puff rate 10 random" the rate
// branch consumes the 10 by advancing i, so the loop goes on at "random". A rate or loop without a
// valid number falls through to the unknown-option error.
bool cMoteWriter::parseShape(const std::vector<std::string>& words, std::string& error)
{
    auto shape = std::make_unique<sShape>();
    long long id = 0;
    if (words.size() < 3 || !toInt(words[1], id))
        return error = "shape wants an id and a name", false;
    shape->id = static_cast<int>(id);
    shape->name = words[2];
    for (size_t i = 3; i < words.size(); ++i)
    {
        long long loop = 0;
        if (words[i] == "pingpong")
            shape->pingPong = true;
        else if (words[i] == "reverse")
            shape->reverse = true;
        else if (words[i] == "random")
            shape->random = true;
        else if (words[i] == "rate" && i + 1 < words.size() && toFloat(words[i + 1], shape->rate))
            ++i;
        else if (words[i] == "loop" && i + 1 < words.size() && toInt(words[i + 1], loop))
            shape->loop = static_cast<int>(loop), ++i;
        else
            return error = "unknown shape option \"" + words[i] + "\"", false;
    }
    // Appended only when every option was valid; from now on frame lines go to this shape.
    mShapes.push_back(std::move(shape));
    return true;
}

// Reads "frame IMAGE WIDTH HEIGHT" and adds it to the latest shape, so the order of frame lines is
// the order in the file.
bool cMoteWriter::parseFrame(const std::vector<std::string>& words, std::string& error)
{
    sShape::sFrame frame;
    float size[2] = {};
    if (mShapes.empty() || words.size() != 4 || !floats(words, 2, size, 2))
        return error = "frame wants a shape before it, an image and a width and height", false;
    // A relative image path is resolved against baseFolder; an absolute one replaces it, as the
    // path operator does. Binary mode keeps the bytes unaltered.
    std::ifstream in(mBase / words[1], std::ios::binary);
    if (!in)
        return error = "cannot read image " + (mBase / words[1]).string(), false;
    frame.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    frame.width = size[0];
    frame.height = size[1];
    mShapes.back()->frames.push_back(std::move(frame));
    return true;
}

// Looks the word up among the animated parameters, then tries the fields with a syntax of their
// own. The error has no line number, since only the caller knows it. Some branches store a value
// before its range is checked, which relies on a false result ending the whole parse.
bool cMoteWriter::applyEmitterField(CMoteParticleEmitterPrototype& e, const std::vector<std::string>& words,
                                    std::string& error)
{
    const std::string& word = words[0];
    bool ok = false;
    if (const auto param = kEmitterParams.find(word); param != kEmitterParams.end())
        ok = keys(words, e.*(param->second));
    else if (word == "tint")
        ok = floats(words, 1, e.m_Tint, 4);
    else if (word == "air")
        ok = floats(words, 1, &e.m_fAirX, 1) ||
             (words.size() == 3 && toFloat(words[1], e.m_fAirX) && toFloat(words[2], e.m_fAirY));
    else if (word == "ordered")
        ok = truth(words, e.m_bOrderedPlacement);
    else if (word == "count-along")
        ok = integer(words, e.m_nCountAlong);
    else if (word == "count-across")
        ok = integer(words, e.m_nCountAcross);
    else if (word == "reverse")
        ok = truth(words, e.m_bReverseDirection);
    else if (word == "both-directions")
        ok = truth(words, e.m_bBothDirections);
    else if (word == "shape-kind")
        ok = integer(words, e.m_nShapeKind) && e.m_nShapeKind >= 0 && e.m_nShapeKind <= 4;
    else if (word == "volume")
    {
        // Volume is one bit of m_nFlags, so it is set or cleared without touching the others.
        bool volume = false;
        ok = truth(words, volume);
        e.m_nFlags = volume ? e.m_nFlags | CMoteParticleEmitterPrototype::FLAG_VOLUME
                            : e.m_nFlags & ~CMoteParticleEmitterPrototype::FLAG_VOLUME;
    }
    else if (word == "spawn-at-death")
    {
        bool atDeath = false;
        ok = truth(words, atDeath);
        e.m_nSubEmitterSpawn = atDeath ? CMoteParticleEmitterPrototype::SPAWN_AT_PARENT_DEATH
                                       : CMoteParticleEmitterPrototype::SPAWN_WITH_PARENT;
    }
    else if (word == "container-radius")
        ok = floats(words, 1, &e.m_fContainerRadius, 1);
    else
        return error = "unknown emitter field \"" + word + "\"", false;
    if (!ok)
        error = "bad values for \"" + word + "\"";
    return ok;
}

bool cMoteWriter::applyLayerField(CMoteParticleLayerPrototype& l, const std::vector<std::string>& words,
                                  std::string& error)
{
    const std::string& word = words[0];
    bool ok = false;
    // Sets or clears one bit of the layer's flags. It reports through the captured ok rather than
    // a return value, so the branches below need only name the bit.
    const auto flag = [&](unsigned bit)
    {
        bool on = false;
        ok = truth(words, on);
        l.m_nFlags = on ? l.m_nFlags | bit : l.m_nFlags & ~bit;
    };
    if (const auto param = kLayerParams.find(word); param != kLayerParams.end())
        ok = keys(words, l.*(param->second));
    else if (word == "shape-id")
        ok = integer(words, l.m_nShapeId), l.m_bHasShape = true;
    else if (word == "additive")
        ok = truth(words, l.m_bAdditive);
    else if (word == "source-alpha")
        ok = truth(words, l.m_bSourceAlpha);
    else if (word == "rotation-mode")
        ok = integer(words, l.m_nRotationMode) && l.m_nRotationMode >= 0 && l.m_nRotationMode <= 2;
    else if (word == "rotation-offset")
        ok = integer(words, l.m_nRotationOffset);
    else if (word == "flip-h")
        ok = truth(words, l.m_bFlipHorizontally);
    else if (word == "flip-v")
        ok = truth(words, l.m_bFlipVertically);
    else if (word == "burst")
        flag(CMoteParticleLayerPrototype::FLAG_BURST);
    else if (word == "immortal")
        flag(CMoteParticleLayerPrototype::FLAG_IMMORTAL);
    else if (word == "random-spin")
        flag(CMoteParticleLayerPrototype::FLAG_RANDOM_SPIN_DIRECTION);
    else if (word == "random-orbit")
        flag(CMoteParticleLayerPrototype::FLAG_RANDOM_ORBIT_DIRECTION);
    else if (word == "separate-height")
        flag(CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT);
    else if (word == "burst-count")
        ok = integer(words, l.m_nBurstCount);
    else if (word == "colour")
    {
        // Each key takes five numbers, the time first. "colour" with ten numbers gives two keys;
        // with eleven the remainder is 1 and the line is refused, as is one with no numbers.
        std::vector<MoteParticles::CMoteParticleColorParam::SKey> colours((words.size() - 1) / 5);
        ok = !colours.empty() && (words.size() - 1) % 5 == 0;
        for (size_t i = 0; ok && i < colours.size(); ++i)
        {
            // The five numbers are stored through a pointer to time, so SKey must keep time first
            // with four more floats directly behind it.
            float* out = &colours[i].time;
            for (size_t j = 0; ok && j < 5; ++j)
                ok = toFloat(words[1 + 5 * i + j], out[j]);
        }
        l.m_Color.SetKeys(colours);
    }
    else if (word == "colour-repeat")
    {
        int repeat = 1;
        ok = integer(words, repeat) && repeat >= 1;
        l.m_Color.SetRepeat(repeat);
    }
    else if (word == "random-colour")
    {
        bool random = false;
        ok = truth(words, random);
        l.m_Color.SetRandomColor(random);
    }
    else if (word == "attach")
        ok = floats(words, 1, &l.m_fAttachToEmitter, 1);
    else if (word == "newest-first")
        ok = truth(words, l.m_bNewestFirst);
    else if (word == "orientation-mode")
        ok = integer(words, l.m_nOrientationMode) && l.m_nOrientationMode >= 0 && l.m_nOrientationMode <= 2;
    else if (word == "orientation")
        ok = floats(words, 1, l.m_fOrientation, 3);
    else if (word == "pivot")
        ok = floats(words, 1, l.m_fPivot, 2);
    else if (word == "mesh")
    {
        // Reads "mesh ID WEIGHT SCALE AXIS", where any nonzero AXIS turns randomAxis on. Unlike
        // the other fields, repeated lines add up: each appends another entry to the layer's set.
        CMoteParticleLayerPrototype::SMeshSetEntry entry;
        long long id = 0, weight = 0, axis = 0;
        ok = words.size() == 5 && toInt(words[1], id) && toInt(words[2], weight) &&
             toFloat(words[3], entry.scale) && toInt(words[4], axis);
        entry.meshId = static_cast<unsigned>(id);
        entry.weight = static_cast<int>(weight);
        entry.randomAxis = axis != 0;
        l.m_MeshSet.push_back(entry);
    }
    else
        return error = "unknown layer field \"" + word + "\"", false;
    if (!ok)
        error = "bad values for \"" + word + "\"";
    return ok;
}

// The order of the writes is the file format: signature, version, meshes, shapes, emitters,
// trailer. Parts that depend on the version are tested against mVersion, so one description can be
// written for older versions as well.
std::vector<unsigned char> cMoteWriter::bytes() const
{
    Engine::CMemoryFile file;
    Engine::CArchive ar(file);
    ar << kSignature << mVersion;
    // An empty mesh table holds the section's place, since no line of the text defines meshes; a
    // layer's "mesh" lines store just their ids.
    MoteParticles::CMoteParticleMeshes().Serialize(ar, mVersion);
    ar << static_cast<int>(mShapes.size());
    for (const auto& shape : mShapes)
    {
        // The shape record: the frame count leads in files before the shape flags.
        if (mVersion < MoteParticles::kVersionShapeFlags)
            ar << static_cast<int>(shape->frames.size());
        ar << Engine::CString(shape->name.c_str()) << shape->id;
        // The counterpart of the test above: exactly one of the two writes the frame count, here
        // behind a zero flags word.
        if (mVersion >= MoteParticles::kVersionShapeFlags)
            ar << 0u << static_cast<int>(shape->frames.size());
        for (const auto& frame : shape->frames)
        {
            // The size goes ahead of the raw image bytes, which carry no end mark of their own.
            ar << static_cast<int>(frame.image.size());
            ar.SafeWrite(frame.image.data(), static_cast<long>(frame.image.size()));
            ar << frame.width << frame.height;
        }
        ar << shape->loop << shape->rate;
        ar << static_cast<unsigned char>(shape->reverse) << static_cast<unsigned char>(shape->pingPong);
        // Below this version the record has no place for the option, so "random" is accepted in
        // the text but not written.
        if (mVersion >= MoteParticles::kVersionShapeHeight)
            ar << static_cast<unsigned char>(shape->random);
    }
    ar << static_cast<int>(mBuilt.size());
    for (const auto& emitter : mBuilt)
        emitter->Serialize(ar, mVersion);
    // The trailer's two parts have separate version thresholds, and both contain only zeros.
    if (mVersion >= MoteParticles::kVersionTrailerWord)
        ar << 0;
    if (mVersion >= MoteParticles::kVersionTrailerBlock)
        for (int i = 0; i < kTrailerBlockWords; ++i)
            ar << 0u;
    // Copies the data out, because the memory file is destroyed on return.
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetSize());
}
