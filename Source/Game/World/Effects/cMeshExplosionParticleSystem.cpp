/*
 * Simulates one explosion as lists of cubes for smoke, debris, sparks and the puffs that sparks
 * leave behind, plus one growing shockwave. The tuning comes from a table of templates indexed by
 * kind, which the constructor has filled from JSON if that has not happened yet. The constructor
 * spawns the opening bursts, and update then ages, moves and places the cubes, returning false
 * once nothing is left alive. A cube past its life stays in its list at size 0, where continuous
 * smoke and trail puffs can take it up again with its node.
 */
#include "Game/World/Effects/cMeshExplosionParticleSystem.h"

#include "Core/engine/cLogger.h"
#include "Core/files/JsonDoc.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/render/cRenderNode.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr const char* kLogCategory = "MeshExplosion";
constexpr int kUnlitFlag = 2;          ///< Node flag cleared so the cubes are drawn.
constexpr float kGlowShare = 5.0f;     ///< A puff cools from glow to base within the first fifth of its life.
constexpr float kShockwaveFade = 0.8f; ///< The shockwave fades out over the last fifth of its life.

/// How many cubes ahead of the one placed each stage of prefetchAhead works.
constexpr size_t kPrefetchWrapperAhead = 8;
constexpr size_t kPrefetchSceneNodeAhead = 4;
constexpr size_t kPrefetchSubNodesAhead = 2;

// A kind read from level data may lie outside the template table: such an effect is logged and
// shown as a normal explosion, the kind a placed effect has when its data names none.
int knownKind(int kind)
{
    // The result indexes mDesc without a further check, so both ends of the range are tested here.
    if (kind >= 0 && kind < eExplosionParticleType::Count)
        return kind;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory, "Invalid explosion type:%d",
                               kind);
    return eExplosionParticleType::Normal;
}

float randomRange(float a, float b)
{
    // lrand48 gives 0 to 2^31 - 1, scaled here to a share of the range. The largest values round
    // up to 2^31 as floats, so b itself can come out.
    return a + (b - a) * (float(lrand48()) * (1.0f / 2147483648.0f));
}

// The size envelope of every cube: it pops up over the first tenth of its life and shrinks away over
// the last fifth.
float sizeFactor(float t)
{
    // The three pieces meet without a jump: the factor is 0.5 at t = 0.05, 1 from 0.1 to 0.8, 0.5
    // again at 0.9 and 0 at 1. The 0 at the end is what hides a dead cube, since its node stays.
    if (t < 0.1f)
        return 10.0f * t;
    if (t > 0.8f)
        return 5.0f * (1.0f - t);
    return 1.0f;
}

// The cubes' nodes lie scattered on the heap and are cold by the time the world updates: each stage
// asks for what the stage before brought in (the node's wrapper, the scene's node, the model's mesh that
// placing marks), so that the fetches overlap with the cubes placed in between.
void prefetchAhead(const std::vector<sExplosionParticle>& cubes, size_t i)
{
    // Near the end of the list the stages drop out one by one: with 16 cubes, placing number 10
    // skips the first stage, as 18 is past the end, but still works on numbers 14 and 12.
    const size_t count = cubes.size();
    if (i + kPrefetchWrapperAhead < count)
        __builtin_prefetch(cubes[i + kPrefetchWrapperAhead].mNode.get());
    // This stage reads the handle out of the wrapper, so it has to trail the stage that fetches
    // the wrapper, or it would wait for the very memory it means to have ready.
    if (i + kPrefetchSceneNodeAhead < count)
        if (const Tovk::cRenderNodeModel* node = cubes[i + kPrefetchSceneNodeAhead].mNode.get())
            r3dPrefetchNode(node->getHandle());
    if (i + kPrefetchSubNodesAhead < count)
        if (const Tovk::cRenderNodeModel* node = cubes[i + kPrefetchSubNodesAhead].mNode.get())
            r3dPrefetchModelSubNodes(node->getHandle());
}

void placeParticle(sExplosionParticle& p, float life)
{
    if (!p.mNode)
        return;
    // Age may run past life by part of a frame; the clamp holds the size at 0 then instead of
    // letting it turn negative.
    const float t = std::min(1.0f, p.mAge / life);
    const float s = p.mScale * sizeFactor(t);
    // Rotations are kept in degrees and converted here alone, so the spin speeds are degrees per
    // second.
    p.mNode->setTransform(
        p.mPosition.x, p.mPosition.y, p.mPosition.z, p.mRotation.x * Tovk::cRenderNode::kDegToRad,
        p.mRotation.y * Tovk::cRenderNode::kDegToRad, p.mRotation.z * Tovk::cRenderNode::kDegToRad, s, s, s);
}

// A cooled puff keeps its base colour for the rest of its life: giving its node the same colour again
// would look the node up four times a frame for nothing. Compared bit for bit, so that any change of
// value, even of a zero's sign, reaches the node.
void showColour(sExplosionParticle& p, float r, float g, float b)
{
    if (!p.mNode)
        return;
    const std::array<float, 3> colour = {r, g, b};
    // mColoured makes the first colour go through whatever mColour holds at the start.
    if (p.mColoured && std::memcmp(colour.data(), p.mColour.data(), sizeof(colour)) == 0)
        return;
    p.mNode->setInstanceParam(r, g, b, 1.0f);
    p.mColour = colour;
    p.mColoured = true;
}

Tovk::vec3 randomRotation()
{
    return Tovk::vec3(randomRange(-90.0f, 90.0f), randomRange(-90.0f, 90.0f), randomRange(-90.0f, 90.0f));
}

Tovk::vec3 randomSpin(float speed)
{
    return Tovk::vec3(randomRange(-speed, speed), randomRange(-speed, speed), randomRange(-speed, speed));
}

// The glow is full at t = 0, half gone at 0.1 and fully replaced by the base colour from 0.2 on.
// From there the result no longer changes, which lets showColour skip the node.
Tovk::vec3 coolingColour(const sExplosionTemplate& desc, float t)
{
    const Tovk::vec3 base(desc.mBaseColorScaled[0], desc.mBaseColorScaled[1], desc.mBaseColorScaled[2]);
    const Tovk::vec3 glow(desc.mGlowColorScaled[0], desc.mGlowColorScaled[1], desc.mGlowColorScaled[2]);
    return Tovk::Lerp(base, glow, 1.0f - std::min(1.0f, kGlowShare * t));
}

// Like the other readers, leaves out untouched when the key is missing or has another type, so the
// template's default survives.
void readFloat(const JsonValue& member, const char* key, float& out)
{
    if (const JsonValue* v = member.child(key))
        if (v->tag == eJsonTag::Number)
            out = float(v->number);
}

void readInt(const JsonValue& member, const char* key, int& out)
{
    // A fraction in the data is cut off: 12.7 reads as 12.
    if (const JsonValue* v = member.child(key))
        if (v->tag == eJsonTag::Number)
            out = int(v->number);
}

void readBool(const JsonValue& member, const char* key, bool& out)
{
    if (const JsonValue* v = member.child(key))
    {
        if (v->tag == eJsonTag::True)
            out = true;
        else if (v->tag == eJsonTag::False)
            out = false;
    }
}

void readColour(const JsonValue& member, const char* key, float (&out)[3])
{
    const JsonValue* v = member.child(key);
    if (!v || v->tag != eJsonTag::Array)
        return;
    int i = 0;
    // An element that is not a number still uses up its channel, which keeps its default. Elements
    // after the third are ignored, and a shorter array leaves the remaining channels alone.
    for (const JsonValue* e = v->first; e && i < 3; e = e->next, ++i)
        if (e->tag == eJsonTag::Number)
            out[i] = float(e->number);
}

void readTemplate(const JsonValue& m, sExplosionTemplate& d)
{
    readColour(m, "BaseColorLDR", d.mBaseColor);
    readFloat(m, "BaseColorIntensity", d.mBaseIntensity);
    readColour(m, "GlowColorLDR", d.mGlowColor);
    readFloat(m, "GlowColorIntensity", d.mGlowIntensity);
    readBool(m, "SmokeContinuousEmit", d.mSmokeContinuous);
    // Puffs per second, unlike the trail frequency below.
    readFloat(m, "SmokeContinuousEmittingFreq", d.mSmokeFrequency);
    readInt(m, "SmokeParticleCount", d.mSmokeCount);
    readFloat(m, "SmokeLife", d.mSmokeLife);
    readFloat(m, "SmokeStartVelYMin", d.mSmokeVelYMin);
    readFloat(m, "SmokeStartVelYMax", d.mSmokeVelYMax);
    readFloat(m, "SmokeStartVelXZ", d.mSmokeVelXZ);
    readFloat(m, "SmokeRotationSpeed", d.mSmokeRotationSpeed);
    readFloat(m, "SmokeScaleMin", d.mSmokeScaleMin);
    readFloat(m, "SmokeScaleMax", d.mSmokeScaleMax);
    readInt(m, "DebrisParticleCount", d.mDebrisCount);
    readFloat(m, "DebrisLife", d.mDebrisLife);
    readFloat(m, "DebrisStartVelYMin", d.mDebrisVelYMin);
    readFloat(m, "DebrisStartVelYMax", d.mDebrisVelYMax);
    readFloat(m, "DebrisStartVelXZ", d.mDebrisVelXZ);
    readFloat(m, "DebrisRotationSpeed", d.mDebrisRotationSpeed);
    readFloat(m, "DebrisScaleMin", d.mDebrisScaleMin);
    readFloat(m, "DebrisScaleMax", d.mDebrisScaleMax);
    readFloat(m, "DebrisGravity", d.mDebrisGravity);
    readInt(m, "SparkParticleCount", d.mSparkCount);
    readFloat(m, "SparkLife", d.mSparkLife);
    // Compared with a spark's age in seconds, not with the share of its life.
    readFloat(m, "SparkSubEmitDuration", d.mSparkTrailDuration);
    readFloat(m, "SparkStartVelYMin", d.mSparkVelYMin);
    readFloat(m, "SparkStartVelYMax", d.mSparkVelYMax);
    readFloat(m, "SparkStartVelXZ", d.mSparkVelXZ);
    readFloat(m, "SparkRotationSpeed", d.mSparkRotationSpeed);
    readFloat(m, "SparkScaleMin", d.mSparkScaleMin);
    readFloat(m, "SparkScaleMax", d.mSparkScaleMax);
    readFloat(m, "SparkGravity", d.mSparkGravity);
    // Puffs over a spark's whole life: update multiplies it by the share of life lived, not by
    // seconds.
    readFloat(m, "SparkTrailEmittingFreq", d.mTrailFrequency);
    readFloat(m, "SparkTrailLife", d.mTrailLife);
    readFloat(m, "SparkTrailScaleMin", d.mTrailScaleMin);
    readFloat(m, "SparkTrailScaleMax", d.mTrailScaleMax);
    readFloat(m, "SparkTrailRotationSpeed", d.mTrailRotationSpeed);
    readInt(m, "ShockwaveCount", d.mShockwaveCount);
    readFloat(m, "ShockwaveLife", d.mShockwaveLife);
    readFloat(m, "ShockwaveScaleSpeed", d.mShockwaveScaleSpeed);
}

// The cubes are coloured from the scaled values alone, so a change to a colour or an intensity in
// the table shows after this has run again.
void computeColours()
{
    for (sExplosionTemplate& d : cMeshExplosionParticleSystem::mDesc)
        for (int c = 0; c < 3; ++c)
        {
            d.mBaseColorScaled[c] = d.mBaseColor[c] * d.mBaseIntensity;
            d.mGlowColorScaled[c] = d.mGlowColor[c] * d.mGlowIntensity;
        }
}

} // namespace

void cMeshExplosionParticleSystem::loadTemplates()
{
    // Set before anything can fail, so that a missing or broken file does not make the constructor
    // load again.
    mLoadedTemplates = true;
    // Back to defaults first: on a repeated load, keys that are absent from the file must not keep
    // the values of the load before.
    for (sExplosionTemplate& d : mDesc)
        d = sExplosionTemplate();

    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> file = files ? files->load(kTemplateFile) : Tovk::shared_ptr<Tovk::cFile>();
    // Without the file every kind keeps its defaults, colours included, as with a file that cannot be
    // read: explosions never go black for want of tuning.
    if (!file || !file->isLoaded() || file->getSize() == 0)
    {
        computeColours();
        return;
    }

    // The parser gets a writable, null-terminated copy of the file's bytes. It is declared before
    // doc and so outlives it.
    std::string text(reinterpret_cast<const char*>(file->getData()), file->getSize());
    JsonDoc doc;
    if (doc.parse(text.data()) != eJsonError::Ok || doc.root().tag != eJsonTag::Object)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Cannot parse particles/meshExplosion.json");
    }
    else
    {
        for (const JsonValue* member = doc.root().first; member; member = member->next)
        {
            // The member's key is the kind's number as text, so "2" fills mDesc[2]. A member
            // without a key counts as invalid.
            const int kind = member->key ? std::atoi(member->key) : -1;
            if (kind < 0 || kind >= eExplosionParticleType::Count)
            {
                Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                           "Invalid type in particles/meshExplosion.json");
                // Ends the reading, not just this member: kinds read so far keep their values, and
                // those that would have followed stay at their defaults.
                break;
            }
            readTemplate(*member, mDesc[kind]);
        }
    }
    // Also runs after a failed parse, so that the defaults get their scaled colours too.
    computeColours();
}

cMeshExplosionParticleSystem::cMeshExplosionParticleSystem(Tovk::vec3 position, Tovk::vec3 emitVelocity,
                                                           eExplosionParticleType::Enum kind)
    : mPosition(position), mEmitVelocity(emitVelocity), mCubeModel(kCubeModel, 0), mKind(knownKind(kind)),
      mShockwaveResource(kShockwaveModel, 0)
{
    // The order matters: the templates must be filled before mDesc is read, and the cube model
    // loaded before newParticle builds nodes from it.
    if (!mLoadedTemplates)
        loadTemplates();
    mCubeModel.loadWithGeometry();
    mShockwaveResource.loadWithGeometry();

    const sExplosionTemplate& d = mDesc[mKind];
    // Continuous smoke has no opening burst; update emits it over time.
    if ((mEmitPart & EmitSmoke) && !d.mSmokeContinuous)
        for (int i = 0; i < d.mSmokeCount; ++i)
            emitSmoke(newParticle(mSmoke, true));
    // Debris and sparks get the glow colour at birth and keep it, as update recolours smoke and
    // trail puffs alone.
    if (mEmitPart & EmitDebris)
        for (int i = 0; i < d.mDebrisCount; ++i)
            launch(newParticle(mDebris, true), d.mDebrisVelXZ, d.mDebrisVelYMin, d.mDebrisVelYMax,
                   d.mDebrisRotationSpeed, d.mDebrisScaleMin, d.mDebrisScaleMax);
    if (mEmitPart & EmitSparks)
        for (int i = 0; i < d.mSparkCount; ++i)
            launch(newParticle(mSparks, true), d.mSparkVelXZ, d.mSparkVelYMin, d.mSparkVelYMax,
                   d.mSparkRotationSpeed, d.mSparkScaleMin, d.mSparkScaleMax);
    // The count works as a switch: 1 or more gives a single shockwave.
    if ((mEmitPart & EmitShockwave) && d.mShockwaveCount >= 1)
    {
        mShockwaveNode = std::make_unique<Tovk::cRenderNodeModel>(nullptr, mShockwaveResource);
        mShockwaveNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                                     1.0f);
        mShockwaveNode->setFlags(kUnlitFlag, false);
        // Kept as a member because updateShockwave goes on setting its colour each step.
        mShockwaveMaterial = Tovk::cRenderResMaterial("", 0);
        mShockwaveMaterial.loadDefault();
        mShockwaveNode->setMaterial(mShockwaveMaterial);
    }
    mShockwaveScale = 0.0f;
    mShockwaveAge = 0.0f;
    // Places and colours everything before the first real step. At age 0 the cubes have size 0,
    // and the shockwave's scale of 1 from above is replaced by 0.
    update(0.0f);
}

cMeshExplosionParticleSystem::~cMeshExplosionParticleSystem()
{
    // Clearing here lets the nodes go before the model resources they were built from, whatever
    // order the members are declared in.
    mSmoke.clear();
    mDebris.clear();
    mSparks.clear();
    mTrails.clear();
    mShockwaveNode.reset();
}

// The reference holds until the list grows again, since the vector may then move its elements;
// callers finish with it before asking for another.
sExplosionParticle& cMeshExplosionParticleSystem::newParticle(std::vector<sExplosionParticle>& list,
                                                              bool glowing)
{
    list.emplace_back();
    sExplosionParticle& p = list.back();
    p.mNode = std::make_unique<Tovk::cRenderNodeModel>(nullptr, mCubeModel);
    p.mNode->setFlags(kUnlitFlag, false);
    p.mNode->setDynamicBatching(true);
    if (glowing)
        setGlow(p);
    return p;
}

// Takes the first cube whose life is over, node included, so a list stops growing once it covers
// the largest number alive at one time. The glowing flag matters for a new cube alone; a reused
// one still shows the colour it died with, and the callers set the glow themselves.
sExplosionParticle& cMeshExplosionParticleSystem::reuseParticle(std::vector<sExplosionParticle>& list,
                                                                float life, bool glowing)
{
    for (sExplosionParticle& p : list)
        if (p.mAge >= life)
            return p;
    return newParticle(list, glowing);
}

void cMeshExplosionParticleSystem::setGlow(sExplosionParticle& p) const
{
    const sExplosionTemplate& d = mDesc[mKind];
    showColour(p, d.mGlowColorScaled[0], d.mGlowColorScaled[1], d.mGlowColorScaled[2]);
}

// Starts a cube at the explosion's centre, whether new or reused. The sideways speed is drawn for
// x and z separately and the emitter's velocity is added: with xz = 4 and an emitter moving at 2
// along x, x lies between -2 and 6. Resetting mCount lets a spark's trail start from its first
// puff.
void cMeshExplosionParticleSystem::launch(sExplosionParticle& p, float xz, float yMin, float yMax, float spin,
                                          float scaleMin, float scaleMax)
{
    p.mAge = 0.0f;
    p.mPosition = mPosition;
    p.mVelocity =
        Tovk::vec3(randomRange(-1.0f, 1.0f) * xz + mEmitVelocity.x, randomRange(yMin, yMax) + mEmitVelocity.y,
                   randomRange(-1.0f, 1.0f) * xz + mEmitVelocity.z);
    p.mRotation = randomRotation();
    p.mRotationSpeed = randomSpin(spin);
    p.mScale = randomRange(scaleMin, scaleMax);
    p.mCount = 0;
}

void cMeshExplosionParticleSystem::emitSmoke(sExplosionParticle& p)
{
    const sExplosionTemplate& d = mDesc[mKind];
    launch(p, d.mSmokeVelXZ, d.mSmokeVelYMin, d.mSmokeVelYMax, d.mSmokeRotationSpeed, d.mSmokeScaleMin,
           d.mSmokeScaleMax);
}

bool cMeshExplosionParticleSystem::update(float dt)
{
    const sExplosionTemplate& d = mDesc[mKind];
    bool alive = false;

    // Comes before the smoke loop, so that new puffs are coloured and placed in this same step
    // instead of showing a reused node's old state.
    if (d.mSmokeContinuous && mEmitting)
        emitContinuousSmoke(dt);

    for (size_t i = 0; i < mSmoke.size(); ++i)
    {
        prefetchAhead(mSmoke, i);
        sExplosionParticle& p = mSmoke[i];
        // Tests the age before this step is added. The step that carries a cube past its life
        // therefore still runs and places it at size 0; leaving earlier would freeze it on screen
        // at its last size.
        if (p.mAge > d.mSmokeLife)
            continue;
        alive = true;
        p.mAge += dt;
        const float t = std::min(1.0f, p.mAge / d.mSmokeLife);
        const Tovk::vec3 c = coolingColour(d, t);
        showColour(p, c.x, c.y, c.z);
        // The puff slows evenly to a stop: with a life of 2 s it moves at half its speed at age 1.
        // The velocity itself stays as launched.
        p.mPosition += p.mVelocity * (dt * (1.0f - t));
        p.mRotation += p.mRotationSpeed * dt;
        placeParticle(p, d.mSmokeLife);
    }

    for (size_t i = 0; i < mDebris.size(); ++i)
    {
        prefetchAhead(mDebris, i);
        sExplosionParticle& p = mDebris[i];
        if (p.mAge > d.mDebrisLife)
            continue;
        alive = true;
        p.mAge += dt;
        const float t = std::min(1.0f, p.mAge / d.mDebrisLife);
        // The same slowing applies to the fall: gravity keeps adding to the velocity, but less and
        // less of it reaches the position.
        p.mPosition += p.mVelocity * (dt * (1.0f - t));
        p.mVelocity.y -= dt * d.mDebrisGravity;
        p.mRotation += p.mRotationSpeed * dt;
        placeParticle(p, d.mDebrisLife);
    }

    // Indexed: a trail puff appended below may move the trail list, never the spark list.
    for (size_t i = 0; i < mSparks.size(); ++i)
    {
        prefetchAhead(mSparks, i);
        sExplosionParticle& p = mSparks[i];
        if (p.mAge > d.mSparkLife)
            continue;
        alive = true;
        p.mAge += dt;
        const float t = std::min(1.0f, p.mAge / d.mSparkLife);
        // Sparks move at their full velocity to the end, unlike smoke and debris.
        p.mPosition += p.mVelocity * dt;
        p.mVelocity.y -= dt * d.mSparkGravity;
        p.mRotation += p.mRotationSpeed * dt;
        placeParticle(p, d.mSparkLife);
        if (p.mAge < d.mSparkTrailDuration && (mEmitPart & EmitSparkTrails))
        {
            // With a frequency of 10, a spark at t = 0.35 is due its third puff. If a long step
            // passes several at once, mCount jumps to the due number and one puff is emitted, so a
            // slow frame causes no burst.
            const int due = int(t * d.mTrailFrequency);
            if (p.mCount < due)
            {
                p.mCount = due;
                emitTrailPuff(p.mPosition);
            }
        }
    }

    // Runs after the sparks, so that a puff emitted just now gets its first size and place in the
    // same step.
    for (size_t i = 0; i < mTrails.size(); ++i)
    {
        prefetchAhead(mTrails, i);
        sExplosionParticle& p = mTrails[i];
        if (p.mAge > d.mTrailLife)
            continue;
        alive = true;
        p.mAge += dt;
        const float t = std::min(1.0f, p.mAge / d.mTrailLife);
        const Tovk::vec3 c = coolingColour(d, t);
        showColour(p, c.x, c.y, c.z);
        p.mPosition += p.mVelocity * dt;
        // Puffs sink with a fixed gravity of 1, not one from the template.
        p.mVelocity.y -= dt;
        p.mRotation += p.mRotationSpeed * dt;
        placeParticle(p, d.mTrailLife);
    }

    if (mShockwaveNode)
    {
        // Counts as alive even in the step that removes it; the next one no longer sees the node.
        alive = true;
        updateShockwave(dt);
    }

    // The lowest bit of mRestartSystems ends the effect even while cubes are alive.
    return alive && (mRestartSystems & 1) == 0;
}

void cMeshExplosionParticleSystem::emitContinuousSmoke(float dt)
{
    const sExplosionTemplate& d = mDesc[mKind];
    // The part below a whole puff is carried over, so the rate holds at any frame length: 20 per
    // second over 0.13 s gives 2.6, which emits 2 and keeps 0.6.
    mSmokeAccumulator += dt * d.mSmokeFrequency;
    const float n = std::floor(mSmokeAccumulator);
    mSmokeAccumulator -= n;
    for (int i = 0; i < int(n); ++i)
    {
        sExplosionParticle& p = reuseParticle(mSmoke, d.mSmokeLife, true);
        // A reused puff has cooled to the base colour and needs the glow again; for a new one
        // showColour finds the colour already set.
        setGlow(p);
        emitSmoke(p);
    }
}

// Does not go through launch, because a puff starts where the spark is and at rest, without the
// emitter's velocity.
void cMeshExplosionParticleSystem::emitTrailPuff(const Tovk::vec3& position)
{
    const sExplosionTemplate& d = mDesc[mKind];
    sExplosionParticle& puff = reuseParticle(mTrails, d.mTrailLife, false);
    setGlow(puff);
    puff.mAge = 0.0f;
    puff.mPosition = position;
    puff.mVelocity = Tovk::vec3(0.0f, 0.0f, 0.0f);
    puff.mRotation = randomRotation();
    puff.mRotationSpeed = randomSpin(d.mTrailRotationSpeed);
    puff.mScale = randomRange(d.mTrailScaleMin, d.mTrailScaleMax);
    puff.mCount = 0;
}

// Needs mShockwaveNode, which update checks before the call. The scale grows evenly with time and
// has no upper limit but the shockwave's life.
void cMeshExplosionParticleSystem::updateShockwave(float dt)
{
    const sExplosionTemplate& d = mDesc[mKind];
    mShockwaveScale += dt * d.mShockwaveScaleSpeed;
    mShockwaveNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, mShockwaveScale,
                                 mShockwaveScale, mShockwaveScale);
    mShockwaveAge += dt;
    if (mShockwaveAge < d.mShockwaveLife)
    {
        const float t = std::min(1.0f, mShockwaveAge / d.mShockwaveLife);
        const float alpha = 1.0f - std::min(1.0f, kGlowShare * (t - kShockwaveFade));
        mShockwaveMaterial.setUniform("diffuseColor", 1.0f, 1.0f, 1.0f, alpha, true);
    }
    else
    {
        // Dropping the node is what ends the shockwave for update. With a life of 0 this already
        // happens in the constructor's own update.
        mShockwaveNode.reset();
    }
}
