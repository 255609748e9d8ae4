/*
 * Creates the shared vertex buffer with its staging memory, and appends runs of quads to it.
 * Callers write vertices at the start of the staging memory, then call Flush, which uploads them
 * at the cursor, draws them and advances the cursor.
 */
#include "particles/MoteParticles/CMoteQuadBatch.h"

namespace MoteParticles
{

bool CMoteQuadBatch::Init(MoteGraphics::IDevice* device, unsigned libraryFlags)
{
    Done();
    mDevice = device;
    mWithoutW = (libraryFlags & kFlagWithoutW) != 0;
    if (!device)
        return false;
    const unsigned vertices = 4u * kMaxQuads;
    const unsigned format = mWithoutW ? MoteGraphics::kFormatXyzColorUv : MoteGraphics::kFormatXyzwColorUv;
    device->CreateVertexBuffer2(&mBuffer, vertices, static_cast<unsigned>(GetVertexSize()), format, 0);
    mStaging.reset(new unsigned char[static_cast<size_t>(vertices) * GetVertexSize()]());
    mVertexCursor = 0;
    return mBuffer != nullptr;
}

void CMoteQuadBatch::Done()
{
    mStaging.reset();
    if (mBuffer)
        mBuffer->Release();
    mBuffer = nullptr;
}

void CMoteQuadBatch::Flush(int quads)
{
    if (quads <= 0 || !mBuffer || !mDevice)
        return;
    const unsigned vertexSize = static_cast<unsigned>(GetVertexSize());
    const unsigned cursor = static_cast<unsigned>(mVertexCursor);
    // With 28-byte vertices, cursor 8 and 3 quads, this uploads 336 bytes at offset 224; drawing
    // starts at quad 2 and the cursor moves to 20. The caller must keep the cursor plus 4 x quads
    // within 2048.
    mBuffer->CopyBufferSubData(mStaging.get(), cursor * vertexSize,
                               static_cast<unsigned>(quads) * 4u * vertexSize, cursor == 0 ? 1 : 0);
    mDevice->RenderQuads2(mBuffer, cursor, cursor / 4u, static_cast<unsigned>(quads));
    mVertexCursor += 4 * quads;
}

} // namespace MoteParticles
