#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

namespace Tovk
{

/// The engine's own y-up heightfield: float samples used in place, every cell split on one fixed
/// diagonal, the second triangle of a cell tagged in its triangle index when internal-edge information
/// is wanted, and a look-up of the triangle across any edge for the terrain's contact fix.
///
/// It reports the physics library's terrain shape type (24), under which the library's own ray test
/// and internal-edge utility take the shape for the library's class of this name. This class shares
/// nothing with that one, so such code must never see it: the engine's dynamics worlds test rays
/// against it themselves (cTerrainRayTest), and contact code checks the type before it calls the
/// library's edge adjustment.
///
/// Cell (x, z): first triangle (P00, P01, P10), second triangle (P10, P01, P11), where Pab is the
/// sample (x + a, z + b); the shared edge is the diagonal from (x + 1, z) to (x, z + 1).
ATTRIBUTE_ALIGNED16(class)
btHeightfieldTerrainShape : public btConcaveShape
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    /// Set in the triangle index of a cell's second triangle while internal-edge information is on.
    static constexpr int kSecondTriangleBit = 0x40000000;

    /// Keeps a pointer to width × length samples (sample (x, z) at z × width + x); the caller keeps
    /// them alive for as long as the shape.
    btHeightfieldTerrainShape(int width, int length, const float* heights, float heightScale, float minHeight,
                              float maxHeight);

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override
    {
        m_localScaling = scaling;
    }
    const btVector3& getLocalScaling() const override
    {
        return m_localScaling;
    }
    /// Zero: the terrain never moves.
    void calculateLocalInertia(btScalar mass, btVector3 & inertia) const override;
    const char* getName() const override
    {
        return "HEIGHTFIELD";
    }
    void processAllTriangles(btTriangleCallback * callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    virtual float getRawHeightFieldValue(int x, int z) const;

    /// The sample's point in the shape's frame (centred, scaled).
    void getVertex(int x, int z, btVector3& out) const;
    /// which 0 gives the cell's first triangle, any other value its second; false outside the grid.
    bool getTriangle(int x, int z, int which, btVector3 out[3]) const;
    /// The triangle across edge (0: vertex 0-1, 1: vertex 1-2, 2: vertex 2-0) of the triangle with
    /// this part id and index (bit 30 of z marks a second triangle); false outside the grid.
    bool getNeighbourTriangle(int x, int z, int edge, btVector3 out[3]) const;
    /// Passes both triangles of every cell that the segment crosses in x and z (in the shape's frame).
    void performRaycast(btTriangleCallback * callback, const btVector3& from, const btVector3& to) const;

    void setUseInternalEdgeInfo(bool use)
    {
        m_useInternalEdgeInfo = use;
    }
    bool getUseInternalEdgeInfo() const
    {
        return m_useInternalEdgeInfo;
    }
    int getWidth() const
    {
        return m_width;
    }
    int getLength() const
    {
        return m_length;
    }
    const btVector3& getLocalOrigin() const
    {
        return m_localOrigin;
    }
    float getMinHeight() const
    {
        return m_minHeight;
    }
    float getMaxHeight() const
    {
        return m_maxHeight;
    }
    /// 1 / cell size as the terrain gives it; float samples need no scaling by it.
    float getHeightScale() const
    {
        return m_heightScale;
    }

private:
    btVector3 toGrid(const btVector3& point) const;
    bool inGrid(int x, int z) const
    {
        return x >= 0 && z >= 0 && x < m_width - 1 && z < m_length - 1;
    }

    btVector3 m_localAabbMin;
    btVector3 m_localAabbMax;
    btVector3 m_localOrigin;
    btVector3 m_localScaling{1.0f, 1.0f, 1.0f};
    int m_width;
    int m_length;
    float m_widthCells;  ///< width − 1
    float m_lengthCells; ///< length − 1
    float m_minHeight;
    float m_maxHeight;
    float m_heightScale; ///< Kept for the caller; float samples are already in world units.
    const float* m_heights;
    bool m_useInternalEdgeInfo = false;
};

} // namespace Tovk
