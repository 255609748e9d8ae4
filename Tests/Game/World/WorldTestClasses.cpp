#include "WorldTestClasses.h"

#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/GameClasses.h"

#include <mutex>

namespace worldtest
{

void registerWorldClasses()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
}

cLevelComponent_Heightmap* addTerrain(cLevel& level, unsigned width, unsigned height, float cell,
                                      const std::function<float(int col, int row)>& heightAt)
{
    auto* terrain = new cLevelComponent_Heightmap();
    terrain->init(width, height, cell);
    for (int row = 0; row < int(height); ++row)
        for (int col = 0; col < int(width); ++col)
            terrain->getHeightmap()->setHeightSample(col, row, heightAt(col, row));
    level.addComponent(terrain);
    return terrain;
}

} // namespace worldtest
