#pragma once

#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Vec3f.h"

#include "Platform/Prefetch.h"

#include <cstddef>
#include <cstdint>

namespace r3dBgfx
{

/// Node type numbers; 0 is no node.
struct SceneNodeTypes
{
    enum Enum
    {
        Undefined = 0,
        Model = 1,
        Mesh = 2,
        Joint = 3,
        Light = 4,
        Camera = 5,
        ParticleEffect = 101
    };
};

/// Node flag bits; other bits are kept and returned as given.
struct SceneNodeFlags
{
    enum Enum : uint16_t
    {
        Drawn = 0x1,        ///< the renderer's frustums test items with this bit
        RayQueryable = 0x2, ///< together with Drawn: the node answers ray queries
        NeverCulled = 0x4,  ///< on a model: its meshes get unbounded boxes
        Default = Drawn | RayQueryable
    };
};

/// Handle of the scene root, which is no node object; no node is ever given it.
constexpr int kRootNodeHandle = 1;

using platform::prefetchBytes;

/// The base of every node of the flat scene. A root node (model, light, camera, particle effect)
/// carries its own world transform; a model's mesh and joint sub-nodes use the transform for their
/// world transform and keep the relative one themselves.
class SceneNode
{
public:
    static constexpr size_t kPrefetchBytes = 256;

    explicit SceneNode(int type) : _type(type) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    virtual ~SceneNode() = default;

    /// translation * rotation (degrees, Qy * Qx * Qz) * scale, then markDirty.
    virtual void setTransform(Vec3f translation, Vec3f rotation, Vec3f scale);
    virtual void setTransform(const Matrix4f& matrix);
    /// Writes the addresses of the relative and absolute transforms into the non-null pointers.
    virtual void getTransMatrices(const float** relative, const float** absolute);
    /// set ORs the bits in, otherwise clears them; recursive reaches sub-nodes where there are any.
    virtual void setFlags(int flags, bool set, bool recursive);
    virtual bool isRootNode() { return true; }

    // Parameters the node does not know report "Invalid param in r3d...NodeParam..." and return
    // INT_MIN, a quiet NaN or the empty string.
    virtual int getParamI(int param);
    virtual void setParamI(int param, int value);
    virtual float getParamF(int param, int index);
    virtual void setParamF(int param, int index, float value);
    virtual const char* getParamStr(int param);
    virtual void setParamStr(int param, const char* value);

    /// World-space box; all zeros in the base.
    virtual BoundingBox getBBox();
    virtual void markDirty() { setDirty(true); }
    /// Whether the segment from origin to origin + direction meets the node; point gets the hit.
    virtual bool checkIntersection(const Vec3f& origin, const Vec3f& direction, Vec3f& point);

    virtual void onDetach() {}
    virtual void onUpdateTransform() {}
    virtual void onAttach() {}

    /// Queues a root node that was not yet dirty on the scene manager's dirty list.
    void setDirty(bool transformed);
    /// Marks dirty without queuing.
    void setDirtyNonRoot(bool transformed)
    {
        _dirty = true;
        _transformed = _transformed || transformed;
    }
    /// Runs onUpdateTransform when dirty.
    void updateTransform();

    const Matrix4f& getTransform() const { return _transform; }
    int getType() const { return _type; }
    int getHandle() const { return _handle; }
    uint16_t getFlags() const { return _flags; }
    bool isDirty() const { return _dirty; }
    /// Asks for the node's first bytes (its type, flags and transform, and a model's lists) ahead of an
    /// update.
    void prefetch() const { prefetchBytes(this, kPrefetchBytes); }
    bool isTransformed() const { return _transformed; }
    void clearTransformed() { _transformed = false; }

protected:
    Matrix4f _transform; ///< world transform; also the relative one of a root node

private:
    friend class SceneManager;
    friend class ModelNode; ///< updates its sub-nodes in one pass and clears their dirty flags

    int _type = SceneNodeTypes::Undefined;
    int _handle = 0; ///< 0 until added to the scene manager
    uint16_t _flags = SceneNodeFlags::Default;
    bool _dirty = false;
    bool _transformed = false; ///< read and cleared through the function interface
};

} // namespace r3dBgfx
