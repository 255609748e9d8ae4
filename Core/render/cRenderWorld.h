#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/cSmartPtrBase.h"

#include <vector>

namespace Tovk
{

class cRenderNode;
class cRenderNodeModel;
class cRenderResModel;

/// The render wrappers of one game world: it deletes whatever is still registered when it dies,
/// answers ray picks and draws immediate-mode debug cubes and lines from pools that are shown while
/// used and hidden after the frame they were last drawn in. Held through Tovk::shared_ptr.
class cRenderWorld : public cSmartPtrBase
{
public:
    /// Schedules imFrame on the engine's after-render queue for the world's life.
    cRenderWorld();
    /// Deletes every registered wrapper, and with it its node.
    ~cRenderWorld() override;

    void registerChild(cRenderNode* node);
    void unregisterChild(cRenderNode* node);
    /// Moves a wrapper of another world here; the scene graph is not changed.
    void addChild(cRenderNode* node);

    /// The model hit first by the segment origin to origin + direction (or the topmost node reached
    /// when no ancestor is a model), 0 for none. Outputs may be null.
    int pickR3DNode(float ox, float oy, float oz, float dx, float dy, float dz, float* distance, float* hx,
                    float* hy, float* hz);
    cRenderNode* pickNode(float ox, float oy, float oz, float dx, float dy, float dz, float* distance,
                          float* hx, float* hy, float* hz);

    /// A wire cube of that size, drawn in this frame.
    void cube(const vec3& position, const vec3& size, const quat& rotation, const vec3& colour);
    /// A flat prism of that width from one point to the other, drawn in this frame.
    void line(const vec3& from, const vec3& to, float width, const vec3& colour);
    /// Hides the pooled shapes not drawn since the last call and starts a new frame of them.
    void imFrame(float dt);

    int getRoot() const { return mRoot; }
    const std::vector<cRenderNode*>& getChildren() const { return mChildren; }

    struct sShapePool
    {
        std::vector<cRenderNodeModel*> nodes; ///< owned through the world's registry
        unsigned used = 0;                    ///< handed out since the last imFrame
    };
    const sShapePool& getCubePool() const { return mCubes; }
    const sShapePool& getLinePool() const { return mLines; }

private:
    void drawShape(sShapePool& pool, const cRenderResModel& model, const float* transform,
                   const vec3& colour);

    std::vector<cRenderNode*> mChildren; ///< in registration order
    int mRoot = 1;                       ///< the scene root
    sShapePool mCubes;
    sShapePool mLines;
};

/// The shared debug models, and a debug model of a triangle mesh.
class cRenderPrimitives
{
public:
    /// "wire_cube_model": the edges of a unit cube around the origin.
    static cRenderResModel cube();
    /// "flat_prism": a hexagonal prism of diameter 1 from z 0 to 1.
    static cRenderResModel prism();
    /// The column-major matrix that stretches the prism from one point to the other at that width.
    static void transformPrism(const vec3& from, const vec3& to, float width, float* m);
    static cRenderResModel physicsMesh(const char* name, const void* vertices, unsigned stride,
                                       unsigned vertexCount, const unsigned* indices, unsigned indexCount);
};

} // namespace Tovk
