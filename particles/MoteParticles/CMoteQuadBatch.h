#pragma once

#include "particles/MoteParticles/MoteGraphics.h"

#include <memory>

namespace MoteParticles
{

/// The one vertex buffer of a library that every layer draws its quads through, with the staging
/// vertices a run is written into and the cursor that layers continue from.
class CMoteQuadBatch
{
public:
    static constexpr int kMaxQuads = 512;
    static constexpr unsigned kFlagWithoutW = 2u; ///< Library flag: 24-byte vertices.
    static constexpr int kVertexSizeWithW = 28;
    static constexpr int kVertexSizeWithoutW = 24;

    CMoteQuadBatch() = default;
    ~CMoteQuadBatch() { Done(); }
    CMoteQuadBatch(const CMoteQuadBatch&) = delete;
    CMoteQuadBatch& operator=(const CMoteQuadBatch&) = delete;

    /// Asks the device for the buffer of 4 x 512 vertices; false when it gives none.
    bool Init(MoteGraphics::IDevice* device, unsigned libraryFlags);
    void Done();

    MoteGraphics::IDevice* GetDevice() const { return mDevice; }
    MoteGraphics::IVertexBuffer2* GetVertexBuffer() const { return mBuffer; }
    unsigned char* GetStaging() const { return mStaging.get(); }
    bool IsWithoutW() const { return mWithoutW; }
    int GetVertexSize() const { return mWithoutW ? kVertexSizeWithoutW : kVertexSizeWithW; }

    /// Uploads `quads` quads from the start of the staging vertices at the cursor and draws them.
    void Flush(int quads);

    int mVertexCursor = 0; ///< The next free vertex of the buffer.

private:
    MoteGraphics::IDevice* mDevice = nullptr;
    MoteGraphics::IVertexBuffer2* mBuffer = nullptr;
    std::unique_ptr<unsigned char[]> mStaging;
    bool mWithoutW = false;
};

} // namespace MoteParticles
