/*
 * Parses an animation file into entities, each a name hash with its frames, and bakes each frame's
 * matrix at load time. load checks magic and version, lets readEntities fill the list, then sorts
 * it by hash, which findEntity's binary search depends on. load and release both raise the
 * resource's own generation and the shared counter, by which AnimationController notices that
 * entity pointers it holds have gone stale.
 */
#include "r3d-bgfx/animation/AnimationResource.h"

#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/geometry/ByteReader.h"
#include "r3d-bgfx/modules/Modules.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace r3dBgfx
{

namespace
{

// Files of the R3DA format begin with H3DA, not with the format's name.
constexpr char kMagic[4] = {'H', '3', 'D', 'A'};
constexpr uint32_t kOldestVersion = 2;
constexpr uint32_t kNewestVersion = 3;
/// From this version on, an entity may store a single frame.
constexpr uint32_t kSingleFrameVersion = 3;
constexpr size_t kNameFieldSize = 256;
/// Rotation (4 floats), translation and scale (3 floats each).
constexpr uint64_t kFrameSize = 40;

Vec3f readFloat3(ByteReader& reader)
{
    // Read into locals because the order in which constructor arguments are evaluated is
    // unspecified, and the data must be read x, y, z.
    const float x = reader.readFloat();
    const float y = reader.readFloat();
    const float z = reader.readFloat();
    return Vec3f(x, y, z);
}

/// translation x rotation x scale.
Matrix4f bake(const Frame& frame)
{
    // Has to give the same matrix as composePose in the controller, or a switch between
    // whole-frame and blended playback would show a jump.
    Matrix4f m(frame.rotQuat);
    for (unsigned row = 0; row < 3; ++row)
    {
        m.at(0, row) *= frame.scaleVec.x;
        m.at(1, row) *= frame.scaleVec.y;
        m.at(2, row) *= frame.scaleVec.z;
    }
    m.at(3, 0) = frame.transVec.x;
    m.at(3, 1) = frame.transVec.y;
    m.at(3, 2) = frame.transVec.z;
    return m;
}

} // namespace

Resource* AnimationResource::factoryFunc(const std::string& name, int flags)
{
    return new AnimationResource(name, flags);
}

AnimationResource::AnimationResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Animation, name, flags)
{
    initDefault();
}

Resource* AnimationResource::clone()
{
    return new AnimationResource(*this);
}

void AnimationResource::initDefault()
{
    _frameCount = 0;
}

void AnimationResource::release()
{
    _entities.clear();
    // The shared counter tells that some animation changed, this one tells which; both must move
    // for a stage to be mapped again.
    ++_generation;
    sAnyGeneration.fetch_add(1, std::memory_order_relaxed);
}

bool AnimationResource::raiseError(const std::string& message)
{
    return rejectData("Animation", message);
}

bool AnimationResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    ByteReader reader(data, size_t(size));
    // The version follows the magic, so a file shorter than both is of no kind at all.
    if (!reader.readMagic(kMagic) || size < 8)
        return raiseError("Invalid animation resource");
    const uint32_t version = reader.readU32();
    if (version < kOldestVersion || version > kNewestVersion)
        return raiseError("Unsupported version of animation resource");
    if (!readEntities(reader, version))
        return false;
    // Stable, so entities with equal hashes keep file order and findEntity returns the first of
    // them.
    std::stable_sort(_entities.begin(), _entities.end(),
                     [](const AnimResEntity& a, const AnimResEntity& b) { return a.nameHash < b.nameHash; });
    ++_generation;
    sAnyGeneration.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool AnimationResource::readEntities(ByteReader& reader, uint32_t version)
{
    const uint32_t entityCount = reader.readU32();
    const uint32_t frameCount = reader.readU32();
    // An entity holds at least its name (and, from version 3, its single-frame flag); one that
    // stores every frame also needs room for all of them.
    const uint64_t entityHead = kNameFieldSize + (version >= kSingleFrameVersion ? 1 : 0);
    // Both counts are checked before the list is resized: in version 3 an entity takes at least
    // 257 bytes, and the frame count has to fit the int it is stored in.
    if (!reader.ok() || !reader.canHold(entityCount, entityHead) || frameCount > uint32_t(INT32_MAX))
        return raiseError("Invalid entity count");
    _frameCount = int(frameCount);
    _entities.resize(entityCount);
    for (AnimResEntity& entity : _entities)
    {
        entity.nameHash = AnimationController::hashName(reader.readFixedString(kNameFieldSize));
        // Version 2 has no flag byte; the short circuit keeps one from being consumed there.
        const bool singleFrame = version >= kSingleFrameVersion && reader.readU8() != 0;
        // A single frame serves every time, since any frame number modulo 1 is 0.
        const uint32_t storedFrames = singleFrame ? 1 : frameCount;
        if (!reader.ok() || !reader.canHold(storedFrames, kFrameSize))
            return raiseError("Invalid frame data");
        entity.frames.resize(storedFrames);
        for (Frame& frame : entity.frames)
        {
            frame.rotQuat.x = reader.readFloat();
            frame.rotQuat.y = reader.readFloat();
            frame.rotQuat.z = reader.readFloat();
            frame.rotQuat.w = reader.readFloat();
            frame.transVec = readFloat3(reader);
            frame.scaleVec = readFloat3(reader);
            frame.bakedTransMat = bake(frame);
        }
    }
    return true;
}

int AnimationResource::getElemCount(int elem)
{
    if (elem == AnimationResData::EntityElem)
        return int(_entities.size());
    return Resource::getElemCount(elem);
}

int AnimationResource::getParamI(int param, int elemIdx)
{
    // The count from the file's head, whatever elemIdx is; an entity storing one frame does not
    // lower it.
    if (param == AnimationResData::EntFrameCountI)
        return _frameCount;
    return Resource::getParamI(param, elemIdx);
}

const AnimResEntity* AnimationResource::findEntity(uint32_t hash) const
{
    auto it = std::lower_bound(_entities.begin(), _entities.end(), hash,
                               [](const AnimResEntity& entity, uint32_t h) { return entity.nameHash < h; });
    // lower_bound gives the first hash not below the wanted one, which may be a larger one.
    if (it == _entities.end() || it->nameHash != hash)
        return nullptr;
    // Valid until the entity list is released or loaded again.
    return &*it;
}

} // namespace r3dBgfx
