/*
 * Passes requests for the clock, the game state, the screen and sounds on to the engine, and falls
 * back to an empty name, false or silence when the singleton it needs does not exist.
 */
#include "Game/Data/cUserDataServices.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cTimer.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/shell/Device.h"

namespace
{
constexpr float kWideScreenInches = 5.0f;
} // namespace

int cUserDataServices::getUnixTime()
{
    return Tovk::cTimer::getUnixTime();
}

const char* cUserDataServices::getCurrentStateName()
{
    Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton;
    if (!engine)
        return "";
    const char* name = engine->getStateManager().getState();
    return name ? name : "";
}

bool cUserDataServices::isWideScreen()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!gui)
        return false;
    // Pixels over dots per inch give the width in inches: 1920 at 320 is 6 and counts as wide,
    // 1280 is 4 and does not.
    const int dpi = shell::Device::getDPI();
    if (dpi <= 0)
        return false;
    return gui->getWindowSize().x / static_cast<float>(dpi) > kWideScreenInches;
}

void cUserDataServices::playSoundFile(const char* file)
{
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->playSound2D(file, 0);
}
