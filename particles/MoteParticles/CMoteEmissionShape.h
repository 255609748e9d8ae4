#pragma once

namespace Engine
{
class CRandom;
}

namespace MoteParticles
{

/// Where on its emitter's shape a particle is born, with its direction of travel and rotation.
/// The emitter prototype supplies the shape; the live emitter supplies the current values.
class CMoteEmissionShape
{
public:
    enum EKind
    {
        KIND_POINT = 0,
        KIND_LINE = 1,
        KIND_ELLIPSE = 2, ///< The outline only.
        KIND_FILLED_ELLIPSE = 3,
        KIND_RECTANGLE = 4,
    };

    enum ERotationMode
    {
        ROTATION_ALONG_SHAPE = 0, ///< The emission angle plus the offset.
        ROTATION_RANDOM = 1,
        ROTATION_FIXED = 2, ///< The offset alone.
    };

    /// The shape as the prototype holds it.
    struct SShape
    {
        int kind = KIND_POINT;
        bool ordered = false; ///< Particles of one event are spread evenly instead of at random.
        int countAlong = 1;
        int countAcross = 1;
        bool reverseDirection = false;
        bool bothDirections = true;
        bool volume = false; ///< Of the root emitter: directions leave the x-y plane through a cone.
    };

    /// The emitter's values at this step.
    struct SFrame
    {
        float emissionAngle = 0.0f; ///< Radians.
        float emissionRange = 0.0f; ///< Radians; the angle spreads by half of it either way.
        float shapeAngle = 0.0f;    ///< Radians.
        float shapeWidth = 0.0f;
        float shapeHeight = 0.0f;
        float position[3] = {0.0f, 0.0f, 0.0f};
        float axis[3] = {1.0f, 0.0f, 0.0f}; ///< Direction of the line shape.
    };

    /// From the layer that asks for the particle.
    struct SLayerInput
    {
        int rotationMode = ROTATION_ALONG_SHAPE;
        float rotationOffset = 0.0f; ///< Degrees.
        float coneMinimum = 0.0f;    ///< Radians from the +z axis.
        float coneMaximum = 0.0f;
    };

    struct SBirthPlace
    {
        float position[3] = {0.0f, 0.0f, 0.0f};
        float direction[3] = {0.0f, 0.0f, 0.0f};
        float angle = 0.0f; ///< Rotation of the quad, radians.
    };

    /// Particles one emission event makes.
    static int GetNumEmitParticles(const SShape& shape);

    /// The birth place of particle `index` of its event.
    static SBirthPlace CreateParticle(const SShape& shape, const SFrame& frame, const SLayerInput& layer,
                                      int index, Engine::CRandom& random);

private:
    struct SPlacement
    {
        float u = 0.0f;
        float v = 0.0f;
    };

    static bool ChooseFlip(const SShape& shape, int& index, Engine::CRandom& random);
    static void PlaceOnShape(const SShape& shape, const SFrame& frame, int index, Engine::CRandom& random,
                             SBirthPlace& place, float& angle);
    static float ChooseRotation(const SLayerInput& layer, float angle, Engine::CRandom& random);
    static void ChooseDirection(const SShape& shape, const SLayerInput& layer, float angle, bool flipped,
                                Engine::CRandom& random, SBirthPlace& place);
};

} // namespace MoteParticles
