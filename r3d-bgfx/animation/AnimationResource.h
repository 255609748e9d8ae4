#pragma once

#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Quaternion.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/resources/Resource.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

class ByteReader;

/// Element and parameter ids of an animation.
struct AnimationResData
{
    enum Enum
    {
        EntityElem = 300,    ///< element count: the entities
        EntFrameCountI = 301 ///< the file's frame count
    };
};

/// One keyframe of an entity.
struct Frame
{
    Quaternion rotQuat;
    Vec3f transVec;
    Vec3f scaleVec;
    Matrix4f bakedTransMat; ///< translation x rotation x scale, computed at load
};

/// The frames of one named node; the name is kept only as its hash.
struct AnimResEntity
{
    uint32_t nameHash = 0;
    std::vector<Frame> frames;
};

/// Keyframed transforms of named entities (a model's joints and meshes), read from an R3DA file,
/// versions 2 and 3. Entities are sorted by name hash so that they are found by bisection.
class AnimationResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);

    AnimationResource(const std::string& name, int flags);
    AnimationResource(const AnimationResource& other) = default;

    Resource* clone() override;
    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;

    /// The entity whose name hashes to hash, or null.
    const AnimResEntity* findEntity(uint32_t hash) const;

    int getFrameCount() const { return _frameCount; }
    const std::vector<AnimResEntity>& getEntities() const { return _entities; }
    /// Changes whenever the entities are replaced or freed, so that holders of entity pointers
    /// know to look them up again.
    unsigned getGeneration() const { return _generation; }
    /// Changes whenever the entities of any animation are replaced or freed, so that a holder of
    /// many animations' entities learns from one read that none of them needs a look.
    static unsigned getAnyGeneration() { return sAnyGeneration.load(std::memory_order_relaxed); }

private:
    bool raiseError(const std::string& message);
    bool readEntities(ByteReader& reader, uint32_t version);

    int _frameCount = 0;
    std::vector<AnimResEntity> _entities;
    unsigned _generation = 0;
    static inline std::atomic<unsigned> sAnyGeneration{0};
};

} // namespace r3dBgfx
