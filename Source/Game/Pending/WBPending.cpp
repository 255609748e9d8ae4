/*
 * Defines the input, camera, HUD, panel and garage-weapon methods of cGameWorldApocalypse,
 * together with the chase camera cCarCamera2, so that callers link. Each written body passes its
 * name to pendingBody and control ends there; the camera's defaulted constructor is the one
 * definition that completes. A camera object can therefore be created, and the program stops at
 * the first of the methods below that is called on it. The using directive lets the signatures
 * name Tovk types without the prefix, and they must still match the declarations in the class
 * headers.
 */
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Pending/PendingBody.h"
#include "Game/World/cGameWorldApocalypse.h"

using namespace Tovk;

// Controls, touch and cameras.
void cGameWorldApocalypse::resetControls()
{
    pendingBody("cGameWorldApocalypse::resetControls");
}
void cGameWorldApocalypse::createControls()
{
    pendingBody("cGameWorldApocalypse::createControls");
}
void cGameWorldApocalypse::setControlButtonVis(bool)
{
    pendingBody("cGameWorldApocalypse::setControlButtonVis");
}
bool cGameWorldApocalypse::isButtonActive(eControlButtons::Enum)
{
    pendingBody("cGameWorldApocalypse::isButtonActive");
}
bool cGameWorldApocalypse::inControlArea(float, float)
{
    pendingBody("cGameWorldApocalypse::inControlArea");
}
// The enum pointer carries no length, so a body has to know the number of valid elements some
// other way; the elements are read-only through it.
int cGameWorldApocalypse::getControlButton(sGuiVec2, eControlScheme::Enum, const eControlButtons::Enum*, int)
{
    pendingBody("cGameWorldApocalypse::getControlButton");
}
bool cGameWorldApocalypse::touchEventsHandler(cWidget*, sGuiEvent&)
{
    pendingBody("cGameWorldApocalypse::touchEventsHandler");
}
// Has the same signature as touchEventsHandler, so handing over one in place of the other is not a
// compile error; the logged name shows which was reached.
bool cGameWorldApocalypse::eventHandler(cWidget*, sGuiEvent&)
{
    pendingBody("cGameWorldApocalypse::eventHandler");
}
bool cGameWorldApocalypse::controlEventOnFoot(int, sGuiVec2, int)
{
    pendingBody("cGameWorldApocalypse::controlEventOnFoot");
}
// The parameter type is part of the logged name because a second overload takes a float. This one
// gives "cGameWorldApocalypse::updateControls(bool) has no body yet", while the other's name ends
// in (float).
void cGameWorldApocalypse::updateControls(bool, sGuiVec2, int)
{
    pendingBody("cGameWorldApocalypse::updateControls(bool)");
}
void cGameWorldApocalypse::touchBegan(int, float, float)
{
    pendingBody("cGameWorldApocalypse::touchBegan");
}
void cGameWorldApocalypse::touchEnded(int, float, float)
{
    pendingBody("cGameWorldApocalypse::touchEnded");
}
void cGameWorldApocalypse::pickingTest(float, float)
{
    pendingBody("cGameWorldApocalypse::pickingTest");
}
void cGameWorldApocalypse::updateControls(float)
{
    pendingBody("cGameWorldApocalypse::updateControls(float)");
}
void cGameWorldApocalypse::updateControlsVehicle(float)
{
    pendingBody("cGameWorldApocalypse::updateControlsVehicle");
}
void cGameWorldApocalypse::updateControlsOnFoot(float)
{
    pendingBody("cGameWorldApocalypse::updateControlsOnFoot");
}
void cGameWorldApocalypse::spawnPlayer(vec3, quat)
{
    pendingBody("cGameWorldApocalypse::spawnPlayer");
}
void cGameWorldApocalypse::rescueCar()
{
    pendingBody("cGameWorldApocalypse::rescueCar");
}
// The vector comes back by value, so changing the result doesn't move the player.
vec3 cGameWorldApocalypse::getPlayerPos()
{
    pendingBody("cGameWorldApocalypse::getPlayerPos");
}
void cGameWorldApocalypse::dbg_teleportToUid(int)
{
    pendingBody("cGameWorldApocalypse::dbg_teleportToUid");
}
void cGameWorldApocalypse::updateCamera(float)
{
    pendingBody("cGameWorldApocalypse::updateCamera");
}
void cGameWorldApocalypse::updateCameraVehicle(float)
{
    pendingBody("cGameWorldApocalypse::updateCameraVehicle");
}
void cGameWorldApocalypse::updateCameraOnFoot(float)
{
    pendingBody("cGameWorldApocalypse::updateCameraOnFoot");
}
// Both vectors are non-const references, which in standard C++ can't bind to temporaries. The
// result of getPlayerPos, for example, is returned by value and has to be stored in a variable
// before it can be passed here.
void cGameWorldApocalypse::setCamPos(vec3&, vec3&)
{
    pendingBody("cGameWorldApocalypse::setCamPos");
}
void cGameWorldApocalypse::changeGMCameraMode(int)
{
    pendingBody("cGameWorldApocalypse::changeGMCameraMode");
}
void cGameWorldApocalypse::activateActionCam(vec3, float)
{
    pendingBody("cGameWorldApocalypse::activateActionCam");
}
void cGameWorldApocalypse::onLoadingFinished()
{
    pendingBody("cGameWorldApocalypse::onLoadingFinished");
}
void cGameWorldApocalypse::setupCameraAnim()
{
    pendingBody("cGameWorldApocalypse::setupCameraAnim");
}
void cGameWorldApocalypse::updatePreStart(float)
{
    pendingBody("cGameWorldApocalypse::updatePreStart");
}
void cGameWorldApocalypse::cameraAnimEnd()
{
    pendingBody("cGameWorldApocalypse::cameraAnimEnd");
}
void cGameWorldApocalypse::cameraAnimEndFast()
{
    pendingBody("cGameWorldApocalypse::cameraAnimEndFast");
}
void cGameWorldApocalypse::createMinimap()
{
    pendingBody("cGameWorldApocalypse::createMinimap");
}

// HUD, pause menu, results and panel dock.
void cGameWorldApocalypse::setupUI()
{
    pendingBody("cGameWorldApocalypse::setupUI");
}
void cGameWorldApocalypse::onButtonPressed(cButton*)
{
    pendingBody("cGameWorldApocalypse::onButtonPressed");
}
void cGameWorldApocalypse::onGarageButtonPressed(cButton*)
{
    pendingBody("cGameWorldApocalypse::onGarageButtonPressed");
}
void cGameWorldApocalypse::pauseGame(bool)
{
    pendingBody("cGameWorldApocalypse::pauseGame");
}
// onResume below is a separate method with its own logged name, and neither calls the other here.
void cGameWorldApocalypse::resumeGame()
{
    pendingBody("cGameWorldApocalypse::resumeGame");
}
void cGameWorldApocalypse::onResume()
{
    pendingBody("cGameWorldApocalypse::onResume");
}
void cGameWorldApocalypse::handleExit()
{
    pendingBody("cGameWorldApocalypse::handleExit");
}
void cGameWorldApocalypse::onExitToBaseMessageBoxFinished(cMessageBox*)
{
    pendingBody("cGameWorldApocalypse::onExitToBaseMessageBoxFinished");
}
void cGameWorldApocalypse::handleChestSlowWindowFinished(cChestSlotWindow*)
{
    pendingBody("cGameWorldApocalypse::handleChestSlowWindowFinished");
}
void cGameWorldApocalypse::restart()
{
    pendingBody("cGameWorldApocalypse::restart");
}
void cGameWorldApocalypse::cleanupLevel()
{
    pendingBody("cGameWorldApocalypse::cleanupLevel");
}
void cGameWorldApocalypse::updatePremium()
{
    pendingBody("cGameWorldApocalypse::updatePremium");
}
void cGameWorldApocalypse::expandMinimap()
{
    pendingBody("cGameWorldApocalypse::expandMinimap");
}
void cGameWorldApocalypse::collapseMinimap()
{
    pendingBody("cGameWorldApocalypse::collapseMinimap");
}
void cGameWorldApocalypse::createMinimapInfo()
{
    pendingBody("cGameWorldApocalypse::createMinimapInfo");
}
void cGameWorldApocalypse::refreshMinimapInfoLabels()
{
    pendingBody("cGameWorldApocalypse::refreshMinimapInfoLabels");
}
// Can hand back two ints, one returned and one written through the reference. calcNumFlags and
// calcNumChallenges have the same shape, so the argument must be a variable in all three cases.
int cGameWorldApocalypse::calcNumChests(int&)
{
    pendingBody("cGameWorldApocalypse::calcNumChests");
}
int cGameWorldApocalypse::calcNumFlags(int&)
{
    pendingBody("cGameWorldApocalypse::calcNumFlags");
}
int cGameWorldApocalypse::calcNumChallenges(int&)
{
    pendingBody("cGameWorldApocalypse::calcNumChallenges");
}
void cGameWorldApocalypse::xpAnim(vec3, int)
{
    pendingBody("cGameWorldApocalypse::xpAnim");
}
// Differs from xpAnim in name as well as in its first parameter, sGuiVec2 instead of vec3, so the
// caller picks the variant by name and doesn't leave it to overload resolution.
void cGameWorldApocalypse::xpAnim2D(sGuiVec2, int)
{
    pendingBody("cGameWorldApocalypse::xpAnim2D");
}
void cGameWorldApocalypse::missionFailed(int)
{
    pendingBody("cGameWorldApocalypse::missionFailed");
}
void cGameWorldApocalypse::missionSuccess(int)
{
    pendingBody("cGameWorldApocalypse::missionSuccess");
}
void cGameWorldApocalypse::enterVehicle()
{
    pendingBody("cGameWorldApocalypse::enterVehicle");
}
void cGameWorldApocalypse::playerDied()
{
    pendingBody("cGameWorldApocalypse::playerDied");
}
void cGameWorldApocalypse::playerhit()
{
    pendingBody("cGameWorldApocalypse::playerhit");
}
void cGameWorldApocalypse::setNpcMessageActive(bool)
{
    pendingBody("cGameWorldApocalypse::setNpcMessageActive");
}
void cGameWorldApocalypse::clearZombieTargets()
{
    pendingBody("cGameWorldApocalypse::clearZombieTargets");
}
// Takes a C string, so a body must compare it by content, with strcmp or a string class; == on two
// const char pointers compares addresses, not text.
void cGameWorldApocalypse::changePanel(const char*)
{
    pendingBody("cGameWorldApocalypse::changePanel");
}
void cGameWorldApocalypse::back()
{
    pendingBody("cGameWorldApocalypse::back");
}
void cGameWorldApocalypse::play()
{
    pendingBody("cGameWorldApocalypse::play");
}
void cGameWorldApocalypse::changeVehicle(int)
{
    pendingBody("cGameWorldApocalypse::changeVehicle");
}
void cGameWorldApocalypse::changeWeapon(int)
{
    pendingBody("cGameWorldApocalypse::changeWeapon");
}
// changeVehicle, changeWeapon and this method all take a bare int, so a number meant for one is
// accepted by the others without complaint.
void cGameWorldApocalypse::setGarageWeapon(int)
{
    pendingBody("cGameWorldApocalypse::setGarageWeapon");
}
void cGameWorldApocalypse::updateGarageWeapon(float)
{
    pendingBody("cGameWorldApocalypse::updateGarageWeapon");
}
void cGameWorldApocalypse::onVehicleLockedMessageBoxFinished(cMessageBox*)
{
    pendingBody("cGameWorldApocalypse::onVehicleLockedMessageBoxFinished");
}

// Chase camera.
cCarCamera2::cCarCamera2() = default;
// The constructor just above is defaulted, so a camera can exist before this is called. Scalar
// members with no initialiser in the class have no defined value after default initialisation, so
// they must be set before anything reads them.
void cCarCamera2::setTarget(cActorVehicle*)
{
    pendingBody("cCarCamera2::setTarget");
}
void cCarCamera2::update(float)
{
    pendingBody("cCarCamera2::update");
}
// Both pointers have the same non-const type, so swapping them at the call still compiles. A body
// can write through them, so they must point to live vectors unless it checks for null.
void cCarCamera2::getPosTarget(vec3*, vec3*)
{
    pendingBody("cCarCamera2::getPosTarget");
}
void cCarCamera2::cameraToBasePos()
{
    pendingBody("cCarCamera2::cameraToBasePos");
}
