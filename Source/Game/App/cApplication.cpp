/*
 * Starts the game's services in a fixed order, applies the stored settings and hands over to the
 * "splash" state. applicationDidFinishLaunching creates the engine first, then the config and the
 * services, and reads the settings before the GUI and the renderer are set up from them. The level
 * of detail runs through all of this: it is read from the config, lowered in safe mode, and turned
 * into shader preambles and reset flags. A flag file written at each start and erased later by
 * eraseSafeModeFlag decides whether the next start is in safe mode.
 */
#include "Game/App/cApplication.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cConfig.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/cGuiResourceLoader_cFile.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/render/cRenderRoot.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/Device.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Game/App/BuildSettings.h"
#include "Game/App/GameStates.h"
#include "Game/Services/cAppRater.h"
#include "Game/Services/cCloudSave.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Platform/android/system_properties.h"
#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/r3d.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

/// The shader lines of levels of detail 0, 1 and 2; any other level takes the last row.
constexpr const char* kDetailLines[] = {
    "#define _DISABLE_NORMAL_AND_PARALLAX\n#define _DISABLE_REFRACT\n",
    "#define _FLAG_COLORING\n#define _DISABLE_NORMAL_AND_PARALLAX\n#define _FLAG_BLOOM\n#define "
    "_FLAG_BLOOM_NO_BLUR\n",
    "#define _FLAG_COLORING\n#define _FLAG_VIGNETTE\n#define _FLAG_BLOOM\n",
    "#define _FLAG_SHADOWMAP\n#define _FLAG_COLORING\n#define _FLAG_VIGNETTE\n#define _FLAG_BLOOM\n",
};
constexpr const char* kDetailTail = "#define _F06_\n";
/// One GPU family on one system version cannot ping-pong its bloom targets.
constexpr const char* kNoPingPongLine = "#define _FLAG_BLOOM_NO_PINGPONG\n";
constexpr const char* kNoPingPongVendor = "ARM";
constexpr const char* kNoPingPongSystem = "android 23";
constexpr float kMipSkip = 0.0f;
constexpr float kPointSampledShadows = 1.0f;

/// The row of the detail table a level draws with: 0, 1 and 2 their own, any other the top one.
int detailRow(int level)
{
    // Levels outside the table, such as -1 or 7, are caught here, so the result can index
    // kDetailLines directly.
    return level >= 0 && level < cApplication::kTopLevelOfDetail ? level : cApplication::kTopLevelOfDetail;
}

void logDetail(int level)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, cApplication::kLogTag,
                               "detail: load Detail : %d", level);
}

} // namespace

cApplication::cApplication() = default;

cApplication::~cApplication()
{
    // The engine's workers may still step physics; nothing it owns may go before they are done.
    if (mEngine)
        mEngine->joinBackgroundTasks();
    // The reverse of the order of creation in applicationDidFinishLaunching, so that each object
    // goes before those made ahead of it, and the engine last.
    mCloudSave.reset();
    mDevice.reset();
    mAppRater.reset();
    mConfig.reset();
    mEngine.reset();
}

bool cApplication::applicationDidFinishLaunching()
{
    shell::Director* director = shell::Director::sharedDirector();
    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    srand48(randomSeed());
    mWindowWidth = static_cast<int>(view->getFrameSize().width);
    mWindowHeight = static_cast<int>(view->getFrameSize().height);

    mEngine = std::make_unique<Tovk::cGameEngine>(kEngineFlags);
    // The check has to come before the write. The other way round it would find the flag of this
    // very start, and each start would be in safe mode.
    checkSafeMode();
    writeSafeModeFlag();
    mConfig = std::make_unique<Tovk::cConfig>(kConfigFileName, Tovk::cConfig::getBuildKey());
    resetAdTimer();
    mAppRater = std::make_unique<cAppRater>(buildsettings::storePage());
    mDevice = std::make_unique<cDeviceAndSystem>();
    // Sets the power saving for the controllers present at start; it needs mDevice and would
    // return without effect any earlier.
    onControllersChanged();
    mDevice->clearNotificationBadges();
    mCloudSave = std::make_unique<cCloudSave>(buildsettings::cloudKey());

    // A config that cannot be loaded is filled with defaults and saved, so the reads below work
    // the same on a first start as on later ones.
    if (!mConfig->load())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogTag, "detail: config reinit");
        writeDefaults();
        mConfig->save();
    }
    readLevelOfDetail();
    applyVolumes();
    director->setAnimationInterval(mConfig->getInt(kKeyPowerSaveMode, 0) != 0 ? kPowerSaveFrameInterval
                                                                              : kFrameInterval);
    loadRateTimer();
    if (mConfig->getInt(kKeyFirstLaunch, 0) == 0)
        updateRateTimePeriod(1);

    setupGui();
    mEngine->setWindowSize(static_cast<unsigned>(mWindowWidth), static_cast<unsigned>(mWindowHeight));
    // Passing false lets safe mode force level 0. It must follow readLevelOfDetail, which would
    // otherwise overwrite that 0 with the stored level.
    setupLevelOfDetail(false);
    updateNews();

    Tovk::StateManager& states = mEngine->getStateManager();
    // The states must be registered before the change to "splash", which looks its state up by
    // name.
    registerGameStates(states);
    states.changeState("splash", "", 0.0f, false);
    return true;
}

void cApplication::writeDefaults()
{
    mConfig->setFloat(kKeyFxVolume, 1.0f);
    mConfig->setFloat(kKeyMusicVolume, kWrittenMusicVolume);
    mConfig->setInt(kKeyControlMethod, kWrittenControlMethod);
    mConfig->setInt(kKeyLevelOfDetail, mLevelOfDetail);
}

void cApplication::readLevelOfDetail()
{
    logDetail(mLevelOfDetail);
    mConfig->getInt(kKeyLevelOfDetail, &mLevelOfDetail);
    logDetail(mLevelOfDetail);
    // A stored -1 becomes 0, the lowest level. Unclamped, detailRow would send it to the top row,
    // the most costly one.
    mLevelOfDetail = std::clamp(mLevelOfDetail, 0, kMaxLevelOfDetail);
    logDetail(mLevelOfDetail);
}

void cApplication::applyVolumes()
{
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    if (!audio)
        return;
    audio->setSoundSourceVolume(mConfig->getFloat(kKeyFxVolume, 1.0f));
    // A config that loads but lacks the key falls back to 1.0 here; kWrittenMusicVolume applies
    // just where writeDefaults stored it.
    audio->setMusicVolume(mConfig->getFloat(kKeyMusicVolume, 1.0f));
}

void cApplication::setupGui()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!gui)
        return;
    gui->setResourceLoader(new Tovk::cGuiResourceLoader_cFile());
    gui->setWindow(Tovk::sGuiVec2{static_cast<float>(mWindowWidth), static_cast<float>(mWindowHeight)},
                   Tovk::sGuiVec4{}, shell::Device::getDPI());
    gui->setRootWidget(new Tovk::cDockLayout());
}

void cApplication::onControllersChanged()
{
    if (!mDevice)
        return;
    shell::ControllerDispatcher* controllers = shell::ControllerDispatcher::sharedControllerDispatcher();
    // Without a dispatcher the count is 0, which is treated as touch alone.
    const int count = controllers ? controllers->getControllerCount() : 0;
    // A controller keeps the screen awake through its own input; touch alone lets it dim.
    mDevice->setAutoPowerSave(count == 0);
}

std::string cApplication::buildDetailPreamble(int level, const char* vendor, const std::string& system)
{
    std::string preamble = kDetailLines[detailRow(level)];
    preamble += kDetailTail;
    // The vendor may be null, as glGetString returns null without a current context. It matches
    // anywhere in the name, while the system must match in full: "android 23" gets the extra line,
    // "android 230" does not.
    if (vendor && std::strstr(vendor, kNoPingPongVendor) && system == kNoPingPongSystem)
        preamble += kNoPingPongLine;
    return preamble;
}

void cApplication::setupLevelOfDetail(bool keepLevelInSafeMode)
{
    // Changes the level in memory and leaves the config alone, so the player's stored choice
    // outlives a start in safe mode.
    if (!keepLevelInSafeMode && mSafeMode)
        mLevelOfDetail = 0;
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const std::string system = mDevice ? mDevice->getOS() : std::string();
    const std::string preamble = buildDetailPreamble(mLevelOfDetail, vendor, system);
    // No row of the detail table contains this line, so finding it means that buildDetailPreamble
    // added it.
    if (preamble.find(kNoPingPongLine) != std::string::npos)
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogTag,
                                   "_FLAG_BLOOM_NO_PINGPONG patch applied");
    if (Tovk::cRenderRoot::mSingleton)
    {
        // The top row is the one that defines _FLAG_SHADOWMAP, so the lower levels leave the
        // shadow map size untouched.
        if (detailRow(mLevelOfDetail) == kTopLevelOfDetail)
            r3dSetOption(r3dBgfx::EngineOptions::ShadowMapSize, static_cast<float>(kShadowMapSize));
        r3dSetShaderPreambles(preamble.c_str(), preamble.c_str(), preamble.c_str());
        r3dSetPipelinePreamble(preamble.c_str());
        r3dSetOption(r3dBgfx::EngineOptions::MipSkip, kMipSkip);
        r3dSetOption(r3dBgfx::EngineOptions::PointSampledShadows, kPointSampledShadows);
    }
    if (mEngine)
    {
        // Changes just the bits of kDetailResetFlags and keeps the others. Level 0 clears them and
        // any other level sets them, so repeated calls are harmless.
        const unsigned flags = mEngine->getBgfxResetFlags();
        mEngine->setBgfxResetFlags(mLevelOfDetail != 0 ? flags | kDetailResetFlags
                                                       : flags & ~kDetailResetFlags);
    }
}

long cApplication::randomSeed()
{
    char text[PROP_VALUE_MAX] = {};
    const int length = __system_property_get(kSeedProperty, text);
    unsigned long long seed = 0;
    // from_chars, not strtoull: the Java VM sets the process locale.
    const auto [end, error] = std::from_chars(text, text + length, seed);
    // The whole property must be a number: "123" seeds with 123, while "12a", "-5", an empty value
    // or one too large for the type falls through to the clock.
    if (length > 0 && error == std::errc() && end == text + length)
        return static_cast<long>(seed); // lrand48 keeps the low 32 bits of any seed
    return static_cast<long>(std::time(nullptr));
}

void cApplication::checkSafeMode()
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return;
    Tovk::shared_ptr<Tovk::cFile> flag = files->loadPersistentData(kSafeModeFile);
    // The content is not looked at; any file that is not empty counts as the flag.
    if (flag && flag->getData() && flag->getSize() > 0)
        mSafeMode = true;
}

// Leaves the flag on disk while the start is under way. If the process ends before
// eraseSafeModeFlag runs, the next start finds it in checkSafeMode.
void cApplication::writeSafeModeFlag()
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return;
    const int value = kSafeModeValue;
    files->savePersistentData(kSafeModeFile, &value, sizeof(value));
    mSafeModeFlagWritten = true;
}

bool cApplication::eraseSafeModeFlag()
{
    // Acts once for each written flag; a second call finds mSafeModeFlagWritten cleared and does
    // nothing.
    if (!mSafeModeFlagWritten)
        return false;
    if (Tovk::cFileManager* files = Tovk::cFileManager::mSingleton)
        files->erasePersistentData(kSafeModeFile);
    // Later calls of setupLevelOfDetail no longer force level 0, but a level already lowered stays
    // at 0 until something sets it again.
    mSafeMode = false;
    mSafeModeFlagWritten = false;
    return false;
}
