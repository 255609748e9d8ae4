#pragma once

#include "Core/math/vec3.h"

#include <memory>
#include <vector>

/// The terrain's grid of height samples and its per-cell tile bytes, centred on the origin.
///
/// Sample (col, row) lies at x = (col − ⌊width / 2⌋) × cell, z = (row − ⌊height / 2⌋) × cell. Every cell
/// is split on the diagonal from sample (col + 1, row) to sample (col, row + 1), in the height query and
/// the ray test here as in the render chunks and the physics shape.
class cHeightmap
{
public:
    static constexpr unsigned char kTextureMask = 0x7F;   ///< Bits 0..6 of a tile: its texture index.
    static constexpr unsigned char kVegetationBit = 0x80; ///< Bit 7 of a tile: the cell grows grass.
    static constexpr float kQuantizeLow = -16.0f;         ///< Range of the 16-bit heights of a level file.
    static constexpr float kQuantizeHigh = 112.0f;

    /// Copies width × height heights and (width − 1) × (height − 1) tiles; a null array gives zeros.
    cHeightmap(const float* heights, const unsigned char* tiles, unsigned width, unsigned height,
               float cellSize);

    std::unique_ptr<cHeightmap> clone() const;

    /// Samples along x and along z.
    unsigned getWidth() const { return mWidth; }
    unsigned getLength() const { return mHeight; }
    float getCellSize() const { return mCellSize; }
    /// Row-major, sample (col, row) at row × width + col. The physics shape reads them in place.
    float* getHeights() { return mHeights.data(); }
    const float* getHeights() const { return mHeights.data(); }
    /// Row-major over cells: (width − 1) × (height − 1) bytes.
    const unsigned char* getTiles() const { return mTiles.data(); }
    /// The whole tile byte of a cell (texture and vegetation bit), clamped to the grid.
    unsigned char getTile(int col, int row) const;

    /// The terrain's surface height under (x, z), clamped to the grid.
    float getHeight(float x, float z) const;
    void getGridCoords(float x, float z, int& col, int& row) const;
    /// The middle of cell (col, row) in x and z, at the surface height there.
    void getGridCenterPos(int col, int row, Tovk::vec3& out) const;
    /// Texture index of the cell under (x, z).
    int getTexture(float x, float z) const;

    int getTileTexture(int col, int row) const;
    /// Keeps the vegetation bit. Ignored outside the grid.
    void setTileTexture(int col, int row, int index);
    void setVegetation(int col, int row, bool on);
    bool getVegetation(int col, int row) const;
    /// Clamped to the grid.
    float getHeightSample(int col, int row) const;
    /// Ignored outside the grid.
    void setHeightSample(int col, int row, float h);
    void setHeightSamples(float h);
    /// Both copy only when the other map has the same size.
    void setHeightSamples(const cHeightmap* other);
    void setTileAttributes(const cHeightmap* other);
    /// Rounds each height, clamped to [−16, 112], to the nearest of the 65535 levels a level file keeps.
    void quantizeHeight16bit();

    /// The first point where the segment from `from` to `from + segment` meets the surface.
    bool checkIntersection(const Tovk::vec3& from, const Tovk::vec3& segment, Tovk::vec3& hit) const;

private:
    bool inGrid(int col, int row) const;
    bool cellInGrid(int col, int row) const;
    /// The two triangles of a cell in grid space (x from 0 to (width − 1) × cell), tested against the
    /// whole segment.
    bool intersectCell(int col, int row, const Tovk::vec3& start, const Tovk::vec3& dir, float length,
                       Tovk::vec3& hit) const;

    unsigned mWidth = 0;
    unsigned mHeight = 0;
    float mCellSize = 1.0f;            ///< World units between neighbouring samples.
    std::vector<float> mHeights;       ///< mWidth × mHeight.
    std::vector<unsigned char> mTiles; ///< (mWidth − 1) × (mHeight − 1).
};
