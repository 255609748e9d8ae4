#pragma once
// Visits the shape reference of every layer prototype of a file, sub-emitters included.

namespace MoteParticles
{

class CMoteParticleShape;

class IMoteParticleShapeVisitor
{
public:
    virtual ~IMoteParticleShapeVisitor() = default;
    /// `shape` is the layer's reference to one of the file's shapes (null: none); it may be changed.
    virtual void Visit(CMoteParticleShape*& shape) = 0;
};

} // namespace MoteParticles
