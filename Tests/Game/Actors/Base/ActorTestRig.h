#pragma once
// What the actor-base tests share: the engine over the test's own folders, a box model made in code
// and a world without physics to hold the actors.

#include "Core/engine/cGameEngine.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include <memory>
#include <string>

namespace actortest
{

/// The engine on the test program's GL context, the game's classes registered once, the model
/// "box.r3d" (2 wide on x, 1 high, 4 long, centred on the origin) and a world.
class tActorRig
{
public:
    explicit tActorRig(const char* prefix);
    ~tActorRig();

    /// A file in the data folder that the file manager reads.
    void writeData(const std::string& name, const std::string& bytes);
    void removeData(const std::string& name);

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    Tovk::cRenderResModel boxModel;
    std::unique_ptr<Tovk::cGameWorld> world;
};

} // namespace actortest
