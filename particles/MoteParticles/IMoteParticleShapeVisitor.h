#pragma once
// Visits the shape reference of every layer prototype of a file, sub-emitters included.

namespace MoteParticles
{

class IMoteParticleShapeVisitor
{
public:
    virtual ~IMoteParticleShapeVisitor() = default;
    /// `shapeIndex` is the layer's reference into the file's shapes (-1: none); it may be changed.
    virtual void Visit(int& shapeIndex) = 0;
};

} // namespace MoteParticles
