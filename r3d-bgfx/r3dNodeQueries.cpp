/*
 * Reads and writes node transforms and answers box, ray and visibility queries, all by node
 * handle. Handles are resolved first, and the box, ray and frustum queries then update the scene's
 * transforms before measuring, so that recent moves count. Ray casts and frustum tests leave their
 * hits with the scene manager, where a second function reads them back by index.
 */
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/r3dHandles.h"

#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/MeshNode.h"
#include "r3d-bgfx/scene/ModelNode.h"

#include <cmath>
#include <vector>

using namespace r3dBgfx;
using namespace r3dBgfx::flat;

namespace
{

// 180 / pi: a decomposed angle of 1.5708 comes out as 90 degrees.
constexpr float kRadToDeg = 57.29578f;

// Lets a caller pass null for any value it does not want.
void put(float* out, float value)
{
    if (out)
        *out = value;
}

void putBox(const BoundingBox& box, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
            float* maxZ)
{
    put(minX, box.min.x);
    put(minY, box.min.y);
    put(minZ, box.min.z);
    put(maxX, box.max.x);
    put(maxY, box.max.y);
    put(maxZ, box.max.z);
}

Matrix4f relativeMatrix(SceneNode& node)
{
    // Stays null if the node hands out no relative matrix; its own transform is used then.
    const float* relative = nullptr;
    node.getTransMatrices(&relative, nullptr);
    return relative ? Matrix4f(relative) : node.getTransform();
}

/// A model brings only itself up to date; any other node the whole scene, since it may hang from a
/// model that is dirty.
void updateForQuery(SceneNode& node)
{
    if (node.getType() == SceneNodeTypes::Model)
        node.updateTransform();
    else
        Modules::sceneMan().updateNodes();
}

void mergeChildBoxes(int handle, BoundingBox& box)
{
    // Children are asked for by index until 0 comes back, so a leaf ends at once. The walk goes
    // depth first and updates nothing itself: the caller must have run updateForQuery before.
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(handle, i);
        if (child == 0)
            return;
        if (SceneNode* node = findNode(child))
        {
            box.makeUnion(node->getBBox());
            mergeChildBoxes(child, box);
        }
    }
}

/// The unit quaternion of a pure rotation matrix (columns c0, c1, c2).
Quaternion quaternionOf(const float r[3][3])
{
    // r[c][row]
    const float m00 = r[0][0], m11 = r[1][1], m22 = r[2][2];
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation, 1 + trace equals 4w², so near a half turn w vanishes and dividing by it
    // would blow up. The other branches then divide by the largest of x, y and z instead.
    if (1.0f + trace > 1e-7f)
    {
        // A quarter turn about z has trace 1, so s = 2.828, w = 0.707 and z = (1 + 1) / 2.828 =
        // 0.707.
        const float s = std::sqrt(1.0f + trace) * 2.0f; // 4w
        q.w = 0.25f * s;
        q.x = (r[1][2] - r[2][1]) / s;
        q.y = (r[2][0] - r[0][2]) / s;
        q.z = (r[0][1] - r[1][0]) / s;
    }
    else if (m00 > m11 && m00 > m22)
    {
        // A half turn about x has the diagonal (1, -1, -1): s = 4, so x = 1 and w = 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f; // 4x
        q.w = (r[1][2] - r[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (r[1][0] + r[0][1]) / s;
        q.z = (r[2][0] + r[0][2]) / s;
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f; // 4y
        q.w = (r[2][0] - r[0][2]) / s;
        q.x = (r[1][0] + r[0][1]) / s;
        q.y = 0.25f * s;
        q.z = (r[2][1] + r[1][2]) / s;
    }
    else
    {
        // Ties between m11 and m22 land here too. A half turn about the axis (0, 0.707, 0.707) has
        // the diagonal (-1, 0, 0), giving s = 2.828 and y = z = 0.707.
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f; // 4z
        q.w = (r[0][1] - r[1][0]) / s;
        q.x = (r[2][0] + r[0][2]) / s;
        q.y = (r[2][1] + r[1][2]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

} // namespace

bool r3dGetNodeTransform(int node, float* tx, float* ty, float* tz, float* rx, float* ry, float* rz,
                         float* sx, float* sy, float* sz)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeTransform");
    if (!n)
        return false;
    Vec3f trans, rot, scale;
    relativeMatrix(*n).decompose(trans, rot, scale);
    put(tx, trans.x);
    put(ty, trans.y);
    put(tz, trans.z);
    put(rx, rot.x * kRadToDeg);
    put(ry, rot.y * kRadToDeg);
    put(rz, rot.z * kRadToDeg);
    put(sx, scale.x);
    put(sy, scale.y);
    put(sz, scale.z);
    return true;
}

bool r3dGetNodeTransformQ(int node, float* tx, float* ty, float* tz, float* qx, float* qy, float* qz,
                          float* qw, float* sx, float* sy, float* sz)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeTransformQ");
    if (!n)
        return false;
    const Matrix4f m = relativeMatrix(*n);
    // Columns are stored one after another, four floats each, with the translation in 12 to 14.
    // The length of each axis column is its scale.
    Vec3f scale(Vec3f(m.x[0], m.x[1], m.x[2]).length(), Vec3f(m.x[4], m.x[5], m.x[6]).length(),
                Vec3f(m.x[8], m.x[9], m.x[10]).length());
    // Lengths lose the sign, so a mirroring is put on x whichever axis had it. A scale of (1, -2,
    // 1) reads back as (-1, 2, 1) with a half turn about z, which is the same matrix.
    if (m.determinant() < 0.0f)
        scale.x = -scale.x;
    Quaternion q;
    // A zero scale would mean dividing by zero; the rotation then stays the default quaternion.
    if (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f)
    {
        float r[3][3];
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row)
                r[c][row] = m.x[4 * c + row] / scale[unsigned(c)];
        q = quaternionOf(r);
    }
    put(tx, m.x[12]);
    put(ty, m.x[13]);
    put(tz, m.x[14]);
    put(qx, q.x);
    put(qy, q.y);
    put(qz, q.z);
    put(qw, q.w);
    put(sx, scale.x);
    put(sy, scale.y);
    put(sz, scale.z);
    return true;
}

bool r3dSetNodeTransform(int node, float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                         float sy, float sz)
{
    SceneNode* n = resolveNode(node, "r3dSetNodeTransform");
    if (!n)
        return false;
    n->setTransform(Vec3f(tx, ty, tz), Vec3f(rx, ry, rz), Vec3f(sx, sy, sz));
    return true;
}

bool r3dSetNodeTransformQ(int node, float tx, float ty, float tz, float qx, float qy, float qz, float qw,
                          float sx, float sy, float sz)
{
    SceneNode* n = resolveNode(node, "r3dSetNodeTransformQ");
    if (!n)
        return false;
    // The caller's quaternion need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1). A zero
    // one falls back to the default quaternion rather than dividing by zero.
    const float length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    Quaternion q =
        length > 0.0f ? Quaternion(qx / length, qy / length, qz / length, qw / length) : Quaternion();
    Matrix4f m(q);
    const float scale[3] = {sx, sy, sz};
    // Scaling column c by scale[c] applies the scale before the rotation, along the node's own
    // axes, which is the layout r3dGetNodeTransformQ takes apart.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m.x[4 * c + row] *= scale[c];
    m.x[12] = tx;
    m.x[13] = ty;
    m.x[14] = tz;
    m.x[3] = m.x[7] = m.x[11] = 0.0f;
    m.x[15] = 1.0f;
    n->setTransform(m);
    return true;
}

void r3dPrefetchNode(int node)
{
    // An unknown handle is ignored without an error, as a prefetch changes no result.
    if (const SceneNode* n = findNode(node))
        n->prefetch();
}

void r3dPrefetchModelSubNodes(int node)
{
    const SceneNode* n = findNode(node);
    if (n && n->getType() == SceneNodeTypes::Model)
        static_cast<const ModelNode*>(n)->prefetchSubNodes();
}

bool r3dGetNodeTransMats(int node, const float** relative, const float** absolute)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeTransMats");
    if (!n)
        return false;
    // Only pointers are passed out and nothing is copied here, so a caller that needs the values
    // later should copy them.
    n->getTransMatrices(relative, absolute);
    return true;
}

bool r3dSetNodeTransMat(int node, const float* matrix)
{
    SceneNode* n = resolveNode(node, "r3dSetNodeTransMat");
    if (!n)
        return false;
    // Has to come before the Matrix4f is built, which reads sixteen floats from the pointer.
    if (!matrix)
    {
        Modules::setError("Invalid pointer in r3dSetNodeTransMat", nullptr);
        return false;
    }
    n->setTransform(Matrix4f(matrix));
    return true;
}

bool r3dGetNodeAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                    bool withChildren)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeAABB");
    if (!n)
        return false;
    // Must precede getBBox, or the box could date from before the last move.
    updateForQuery(*n);
    BoundingBox box = n->getBBox();
    if (withChildren)
        mergeChildBoxes(node, box);
    putBox(box, minX, minY, minZ, maxX, maxY, maxZ);
    return true;
}

bool r3dGetMeshNodeLocalAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                             float* maxZ)
{
    auto* mesh = resolveNode<MeshNode>(node, SceneNodeTypes::Mesh, "r3dGetMeshNodeLocalAABB");
    if (!mesh)
        return false;
    // Unlike r3dGetNodeAABB, this runs no transform update first.
    putBox(mesh->getLocalBox(), minX, minY, minZ, maxX, maxY, maxZ);
    return true;
}

int r3dCastRay(float ox, float oy, float oz, float dx, float dy, float dz, int numNearest)
{
    if (!Modules::hasSceneManager())
        return 0;
    SceneManager& scene = Modules::sceneMan();
    scene.updateNodes();
    return scene.castRay(Vec3f(ox, oy, oz), Vec3f(dx, dy, dz), numNearest);
}

int r3dCastRayNodes(float ox, float oy, float oz, float dx, float dy, float dz, int numNearest,
                    const int* nodes, int count)
{
    if (!Modules::hasSceneManager())
        return 0;
    std::vector<SceneNode*> list;
    // Handles that no longer resolve are dropped silently. If none is left, the cast still
    // receives an empty list, not a null one as in r3dCastRay.
    for (int i = 0; nodes && i < count; ++i)
        if (SceneNode* n = findNode(nodes[i]))
            list.push_back(n);
    SceneManager& scene = Modules::sceneMan();
    scene.updateNodes();
    return scene.castRay(Vec3f(ox, oy, oz), Vec3f(dx, dy, dz), numNearest, &list);
}

bool r3dGetCastRayResult(int index, int* node, float* distance, float* intersection)
{
    CastRayResult result;
    // With no result at that index the outputs keep their old values.
    if (!Modules::hasSceneManager() || !Modules::sceneMan().getCastRayResult(index, result))
        return false;
    if (node)
        *node = result.node ? result.node->getHandle() : 0;
    put(distance, result.distance);
    // The caller must provide room for three floats.
    if (intersection)
    {
        intersection[0] = result.intersection.x;
        intersection[1] = result.intersection.y;
        intersection[2] = result.intersection.z;
    }
    return true;
}

bool r3dCheckIntersection(int node, float ox, float oy, float oz, float dx, float dy, float dz)
{
    SceneNode* n = resolveNode(node, "r3dCheckIntersection");
    if (!n)
        return false;
    updateForQuery(*n);
    return Modules::sceneMan().checkIntersection(*n, Vec3f(ox, oy, oz), Vec3f(dx, dy, dz));
}

int r3dFrustumTest(int cameraNode, bool a, bool b)
{
    auto* camera = resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dFrustumTest");
    // -1 reports a bad camera handle. The nodes found are read afterwards through
    // r3dGetFrustumTestResult.
    if (!camera)
        return -1;
    // No check for the scene manager is needed: the camera could not have resolved without one.
    SceneManager& scene = Modules::sceneMan();
    scene.updateNodes();
    return scene.frustumTest(*camera, a, b);
}

int r3dGetFrustumTestResult(int index)
{
    if (!Modules::hasSceneManager())
        return 0;
    SceneNode* n = Modules::sceneMan().getFrustumTestResult(index);
    return n ? n->getHandle() : 0;
}

int r3dCheckNodeVisibility(int node, int cameraNode, bool a, bool b)
{
    // Either handle failing gives -1, with the error recorded under this function's name.
    SceneNode* n = resolveNode(node, "r3dCheckNodeVisibility");
    if (!n)
        return -1;
    auto* camera = resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dCheckNodeVisibility");
    if (!camera)
        return -1;
    return Modules::sceneMan().checkNodeVisibility(*n, *camera, a, b);
}
