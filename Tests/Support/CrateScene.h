#pragma once

#include "Core/object/shared_ptr.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"

namespace testsupport
{

/// A box of side 2 on the origin, each face with its own normal and the whole texture, lit by the
/// sun from above and the front left, and seen from the front above by a camera of the forward
/// pipeline. The box is the model "crate.r3d" in the geometry "crate.geo", its one mesh "crate"
/// drawn with "crate.material", which the test writes beside the pipeline before build().
struct CrateScene
{
    /// Loads the pipeline and the model and builds the world; the caller sets the camera's
    /// viewport and checks what loaded.
    void build();

    Tovk::cRenderResPipeline pipeline;
    Tovk::cRenderResModel crate;
    Tovk::shared_ptr<Tovk::cRenderWorld> world;
    Tovk::cRenderNodeCamera* camera = nullptr; ///< Owned by the world.
};

} // namespace testsupport
