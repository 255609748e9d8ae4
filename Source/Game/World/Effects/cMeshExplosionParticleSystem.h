#pragma once

#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"
#include "Game/World/eExplosionParticleType.h"

#include <array>
#include <memory>
#include <vector>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// The tuning of one explosion kind; the defaults stand for keys the file leaves out.
struct sExplosionTemplate
{
    float mBaseColor[3] = {1.0f, 1.0f, 1.0f};  ///< "BaseColorLDR".
    float mBaseIntensity = 1.0f;               ///< "BaseColorIntensity".
    float mBaseColorScaled[3] = {};            ///< Colour times intensity.
    float mGlowColor[3] = {1.0f, 0.75f, 0.0f}; ///< "GlowColorLDR".
    float mGlowIntensity = 1.5f;               ///< "GlowColorIntensity".
    float mGlowColorScaled[3] = {};            ///< Colour times intensity.
    bool mSmokeContinuous = false;             ///< "SmokeContinuousEmit".
    float mSmokeFrequency = 10.0f;             ///< "SmokeContinuousEmittingFreq", per second.
    int mSmokeCount = 20;                      ///< "SmokeParticleCount".
    float mSmokeLife = 3.0f;                   ///< "SmokeLife", s.
    float mSmokeVelYMin = 0.1f;                ///< "SmokeStartVelYMin".
    float mSmokeVelYMax = 1.4f;                ///< "SmokeStartVelYMax".
    float mSmokeVelXZ = 1.1f;                  ///< "SmokeStartVelXZ".
    float mSmokeRotationSpeed = 1.0f;          ///< "SmokeRotationSpeed", degrees per second.
    float mSmokeScaleMin = 0.7f;               ///< "SmokeScaleMin".
    float mSmokeScaleMax = 1.2f;               ///< "SmokeScaleMax".
    int mDebrisCount = 30;                     ///< "DebrisParticleCount".
    float mDebrisLife = 1.0f;                  ///< "DebrisLife".
    float mDebrisVelYMin = 0.1f;               ///< "DebrisStartVelYMin".
    float mDebrisVelYMax = 1.4f;               ///< "DebrisStartVelYMax".
    float mDebrisVelXZ = 8.0f;                 ///< "DebrisStartVelXZ".
    float mDebrisRotationSpeed = 1.0f;         ///< "DebrisRotationSpeed".
    float mDebrisScaleMin = 0.2f;              ///< "DebrisScaleMin".
    float mDebrisScaleMax = 0.4f;              ///< "DebrisScaleMax".
    float mDebrisGravity = 6.0f;               ///< "DebrisGravity".
    int mSparkCount = 5;                       ///< "SparkParticleCount".
    float mSparkLife = 3.0f;                   ///< "SparkLife".
    float mSparkTrailDuration = 3.0f;          ///< "SparkSubEmitDuration", s of trail emission.
    float mSparkVelYMin = 8.0f;                ///< "SparkStartVelYMin".
    float mSparkVelYMax = 9.0f;                ///< "SparkStartVelYMax".
    float mSparkVelXZ = 2.5f;                  ///< "SparkStartVelXZ".
    float mSparkRotationSpeed = 1.0f;          ///< "SparkRotationSpeed".
    float mSparkScaleMin = 0.2f;               ///< "SparkScaleMin".
    float mSparkScaleMax = 0.3f;               ///< "SparkScaleMax".
    float mSparkGravity = 8.0f;                ///< "SparkGravity".
    float mTrailFrequency = 30.0f;             ///< "SparkTrailEmittingFreq".
    float mTrailLife = 1.5f;                   ///< "SparkTrailLife".
    float mTrailScaleMin = 0.3f;               ///< "SparkTrailScaleMin".
    float mTrailScaleMax = 0.5f;               ///< "SparkTrailScaleMax".
    float mTrailRotationSpeed = 1.0f;          ///< "SparkTrailRotationSpeed".
    int mShockwaveCount = 0;                   ///< "ShockwaveCount"; only whether it is at least 1 matters.
    float mShockwaveLife = 1.0f;               ///< "ShockwaveLife".
    float mShockwaveScaleSpeed = 1.0f;         ///< "ShockwaveScaleSpeed", per second.
};

/// One cube of the explosion.
struct sExplosionParticle
{
    std::unique_ptr<Tovk::cRenderNodeModel> mNode;
    float mAge = 0.0f;
    Tovk::vec3 mPosition;
    Tovk::vec3 mVelocity;
    Tovk::vec3 mRotation;      ///< Degrees.
    Tovk::vec3 mRotationSpeed; ///< Degrees per second.
    float mScale = 1.0f;
    int mCount = 0;                 ///< Sparks: the trail puffs emitted so far.
    std::array<float, 3> mColour{}; ///< The colour the node was given last, once mColoured.
    bool mColoured = false;
};

/// One explosion drawn with small cubes: glowing smoke puffs that cool to their base colour, falling
/// debris, sparks that leave short trails, and an expanding shockwave ring. The four kinds are tuned by
/// "particles/meshExplosion.json", read once per process. The owning actor writes the position and the
/// emitting flag before each update. Main thread only.
class cMeshExplosionParticleSystem
{
public:
    static constexpr const char* kTemplateFile = "particles/meshExplosion.json";
    static constexpr const char* kCubeModel = "particles/explosion_cube.r3d";
    static constexpr const char* kShockwaveModel = "particles/Shockwave.r3d";

    /// Bits of mEmitPart.
    enum eEmitPart : int
    {
        EmitSmoke = 1,
        EmitDebris = 2,
        EmitSparks = 4,
        EmitSparkTrails = 8,
        EmitShockwave = 16,
    };

    static inline sExplosionTemplate mDesc[eExplosionParticleType::Count];
    static inline int mEmitPart = 255;     ///< eEmitPart bits of what explosions emit.
    static inline int mRestartSystems = 0; ///< Bit 0: every update reports the effect as finished.
    static inline bool mLoadedTemplates = false;

    cMeshExplosionParticleSystem(Tovk::vec3 position, Tovk::vec3 emitVelocity,
                                 eExplosionParticleType::Enum kind);
    /// Destroys the nodes of all four lists and the shockwave's.
    ~cMeshExplosionParticleSystem();
    cMeshExplosionParticleSystem(const cMeshExplosionParticleSystem&) = delete;
    cMeshExplosionParticleSystem& operator=(const cMeshExplosionParticleSystem&) = delete;

    /// True while something is still alive.
    bool update(float dt);
    /// Reads the templates once.
    static void loadTemplates();

    Tovk::vec3 mPosition;
    bool mEmitting = true; ///< Continuous smoke is emitted while set.

    const std::vector<sExplosionParticle>& getSmoke() const { return mSmoke; }
    const std::vector<sExplosionParticle>& getDebris() const { return mDebris; }
    const std::vector<sExplosionParticle>& getSparks() const { return mSparks; }
    const std::vector<sExplosionParticle>& getTrails() const { return mTrails; }
    bool hasShockwave() const { return mShockwaveNode != nullptr; }

private:
    /// Appends a cube; a glowing one starts in the glow colour.
    sExplosionParticle& newParticle(std::vector<sExplosionParticle>& list, bool glowing);
    /// The first dead cube of the list, or a new one.
    sExplosionParticle& reuseParticle(std::vector<sExplosionParticle>& list, float life, bool glowing);
    void setGlow(sExplosionParticle& p) const;
    /// Starts a cube at the explosion with a random velocity, rotation, spin and scale.
    void launch(sExplosionParticle& p, float xz, float yMin, float yMax, float spin, float scaleMin,
                float scaleMax);
    void emitSmoke(sExplosionParticle& p);
    void emitContinuousSmoke(float dt);
    void emitTrailPuff(const Tovk::vec3& position);
    void updateShockwave(float dt);

    std::vector<sExplosionParticle> mSmoke;
    std::vector<sExplosionParticle> mDebris;
    std::vector<sExplosionParticle> mSparks;
    std::vector<sExplosionParticle> mTrails;
    float mSmokeAccumulator = 0.0f;
    Tovk::vec3 mEmitVelocity; ///< The explosion's direction.
    std::unique_ptr<Tovk::cRenderNodeModel> mShockwaveNode;
    Tovk::cRenderResMaterial mShockwaveMaterial;
    float mShockwaveScale = 0.0f;
    float mShockwaveAge = 0.0f;
    Tovk::cRenderResModel mCubeModel;
    int mKind = eExplosionParticleType::Small;
    Tovk::cRenderResModel mShockwaveResource;
};
