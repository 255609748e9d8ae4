// The gameplay world's input and view: on-screen pedals and stick, keys, driving input, leaving the
// car, picking targets by touch, the cameras, the view planes, the listener and the intro flight.

#include "Core/audio/cAudioEngine.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/math/RandomFraction.h"
#include "Core/math/geometry.h"
#include "Core/math/matrix4.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Level/cLevel.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/DriveInput.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace Tovk;

namespace
{

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;
constexpr const char* kThrottleAnim = "THROTTLE ANIM";
// At 0.4 s a pulse this is about eleven hours, in effect endless; updateControls stops it at the
// first throttle or brake press.
constexpr int kThrottlePulses = 100000;
constexpr float kPulseHalf = 0.2f; ///< s of each half of the throttle pedal's pulse.
constexpr float kPedalTile = 128.0f;
constexpr float kStickScale = 0.7f;
constexpr float kDragZoneAboveThrottle = 30.0f; ///< HUD units above the throttle pedal.
constexpr float kSteerSpeed = 1.5f;             ///< Steer value per second.
// At 1.5 * 2.5 = 3.75 per second the wheels come back through straight faster than they turn out.
constexpr float kCounterSteer = 2.5f;           ///< Steering against the current side turns faster.
constexpr float kSteerReturn = 4.0f;            ///< Per second, back to straight.
constexpr float kTurnHelpTorque = 2000.0f;
constexpr float kRescueDrop = 5.0f;
constexpr int kDebugWreckDamage = 2000;
constexpr float kYawReturnFrom = 0.05f; ///< Radians; smaller offsets stay.
constexpr float kYawReturnUpTo = 0.7f;  ///< Radians; larger offsets are meant and stay too.
constexpr float kYawReturnRate = 3.0f;  ///< Radians per second.
constexpr float kYawDragScale = -0.15f;
constexpr float kTerrainRefineRadius = 250.0f;
constexpr float kEyeGroundSample = 2.0f; ///< Units behind and beside the eye.
constexpr float kEyeAboveGround = 2.0f;
constexpr float kEyeAboveWater = 2.5f;
constexpr float kLookAtLift = 2.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kWalkerProjectionNear = 0.5f;
constexpr float kWalkerEyeLift = 1.4f; ///< Above the walking player's centre and head bob.
constexpr float kGarageViewMaxLag = 25.0f;
constexpr float kGarageViewSettled = 1.0f;
constexpr float kActionTimeScaleLead = 1.0f; ///< s of the action shot after the slow motion ends.

// Intro screen.
constexpr int kTopZ = INT_MAX;
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr sGuiVec2 kCoverPosition{160.0f, 240.0f};
constexpr float kCoverScale = 1000.0f;
constexpr const char* kIntroFont = "fonts/font_luckiest_big.fnt";
constexpr sGuiVec2 kIntroNamePosition{750.0f, 250.0f};
constexpr float kIntroEndLead = 2.0f; ///< s before the flight's end at which the intro closes.

// Minimap.
constexpr int kMinimapZ = 1005;
constexpr float kDimmerScale = 10000.0f;
constexpr float kDimmerOpacity = 0.5f;
constexpr sGuiColor3f kMinimapColour{0.9f, 0.9f, 0.9f};

constexpr eControlButtons::Enum kStickButtons[] = {eControlButtons::Stick};
// A pedal counts as held while its id is anything but -1, so a key needs no touch of its own, just
// some other number.
constexpr int kKeyTouchId = 1; ///< The pedal id a held key takes.

/// The keys of the drive; letters by their lower-case character code.
namespace eDriveKey
{
enum Enum : int
{
    A = 'a',
    B = 'b',
    D = 'd',
    K = 'k',
    R = 'r',
    S = 's',
    W = 'w',
    X = 'x',
    Space = 277,
    Left = 291,
    Right = 292,
    Up = 293,
    Down = 294,
};
} // namespace eDriveKey

// The clamp keeps a large step from overshooting: 0.1 toward 0 with a step of 0.4 ends at 0, not
// at -0.3.
float moveToward(float value, float goal, float step)
{
    if (value < goal)
        return std::min(value + step, goal);
    return std::max(value - step, goal);
}

vec3 toVec3(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

float distance(const sGuiVec2& a, const sGuiVec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

cGuiFiniteTimeAction* fadeTo(float seconds, float opacity)
{
    return GuiLinearTo(seconds, cWidget::getPropertyOpacity(), opacity, kLinear, 0.0f);
}

/// Shows the widget after `delay`.
void showAfter(cWidget* widget, float delay)
{
    // A missing widget is allowed, so callers can pass HUD parts that were not built. The closing
    // nullptr ends the list of actions.
    if (widget)
        widget->runAction(
            new cGuiSequence(new cGuiDelay(delay), GuiSet(cWidget::getPropertyVisible(), true), nullptr));
}

/// A black sprite over the whole screen, made from the GUI's white image.
cSprite* makeCover(float opacity)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    auto* cover = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    cover->setColor({0.0f, 0.0f, 0.0f});
    cover->setScale(kCoverScale);
    cover->setPosition(kCoverPosition);
    cover->setOpacity(opacity);
    return cover;
}

// Null once the intro's dock has removed itself, or without a GUI; both intro endings test for it
// and still bring the HUD back.
cWidget* introDock()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* root = gui ? gui->getRootWidget() : nullptr;
    return root ? root->getChildByTag(cGameWorldApocalypse::kTagIntroDock) : nullptr;
}

/// The stored position of a button in a scheme; (-1, -1) without the player data.
sGuiVec2 schemeButtonPosition(eControlScheme::Enum scheme, eControlButtons::Enum button)
{
    cUserData* progress = cUserData::mSingleton;
    // The negative x marks a button without a place: inControlArea and the touch version of
    // updateControls skip it.
    if (!progress)
        return {-1.0f, -1.0f};
    const vec2 position = progress->getControlButtonPosition(scheme, button);
    return {position.x, position.y};
}

eControlScheme::Enum currentScheme()
{
    cUserData* progress = cUserData::mSingleton;
    return progress ? eControlScheme::Enum(progress->getCurrentControlScheme()) : eControlScheme::Custom;
}

} // namespace

// ---- Resetting and the on-screen controls ----

void cGameWorldApocalypse::resetControls()
{
    // The constructor's reset is the first: the chase camera, with its own defaults, is made there,
    // before the player's vehicle is given to it.
    if (!mCarCamera)
        mCarCamera = std::make_unique<cCarCamera2>();
    // The ids name the finger or key that holds a pedal, and -1 means nobody does.
    mSteerLeftId = -1;
    mSteerRightId = -1;
    mThrottleId = -1;
    mBrakeId = -1;
    mStickX = 0.0f;
    mStickY = 0.0f;
    if (mPlayerVehicle)
    {
        mPlayerVehicle->setThrottle(0.0f);
        mPlayerVehicle->setBrake(0.0f);
        mPlayerVehicle->setSteerAngle(0.0f);
    }
    if (mPlayerOnFoot)
    {
        mPlayerOnFoot->setMoveInput(0.0f, mPlayerOnFoot->getInputBack(), mPlayerOnFoot->getInputLeft(),
                                    mPlayerOnFoot->getInputRight());
        mPlayerOnFoot->setLookInput(0.0f, 0.0f);
    }
}

// Rebuilds the on-screen controls from the current scheme. It can be called again at will, because
// the old tree is taken down first.
void cGameWorldApocalypse::createControls()
{
    if (mControlsRoot)
        mControlsRoot->removeFromParent();
    // The pedal and stick groups were children of the old root, so all three pointers are cleared
    // together; a later touch then finds null and not a removed widget.
    mControlsRoot = nullptr;
    mPedalsGroup = nullptr;
    mStickGroup = nullptr;

    // The positions are read before the test for a HUD, since the touch tests work from this table
    // and not from the sprites.
    const eControlScheme::Enum scheme = currentScheme();
    for (int button = 0; button < eControlButtons::Count; ++button)
        mButtonPositions[button] = schemeButtonPosition(scheme, eControlButtons::Enum(button));
    if (!mHudDock)
        return;

    mControlsRoot = new cWidget();
    mHudDock->addChild(mControlsRoot, 1);
    mPedalsGroup = new cWidget();
    mControlsRoot->addChild(mPedalsGroup, 1);

    // Each pedal is a tile of one image and carries a tag, by which setControlButtonVis and
    // updateControls find it later.
    auto addPedal = [this](int tile, eControlButtons::Enum button, int tag)
    {
        auto* pedal = new cAnimSprite("images/pedal.png", {kPedalTile, kPedalTile});
        pedal->setTileIndexInt(tile);
        pedal->setPosition(mButtonPositions[button]);
        mPedalsGroup->addChild(pedal, 1, tag);
        return pedal;
    };
    // Other schemes have no steering pedals; updateControls ignores touches on their places to
    // match.
    if (scheme == eControlScheme::Custom)
    {
        addPedal(0, eControlButtons::SteerLeft, kTagPedalSteerLeft);
        addPedal(1, eControlButtons::SteerRight, kTagPedalSteerRight);
    }
    addPedal(2, eControlButtons::Brake, kTagPedalBrake);
    cAnimSprite* throttle = addPedal(3, eControlButtons::Throttle, kTagPedalThrottle);
    // The throttle pedal pulses until the player first presses a pedal, to show where to start.
    throttle->runAction(kThrottleAnim,
                        new cGuiRepeat(kThrottlePulses, new cGuiSequence(fadeTo(kPulseHalf, 0.5f),
                                                                         fadeTo(kPulseHalf, 1.0f), nullptr)));

    mStickGroup = new cWidget();
    mControlsRoot->addChild(mStickGroup, 1);
    for (auto [image, tag] : {std::pair{"images/stick_base.png", kTagStickBase},
                              std::pair{"images/stick_target.png", kTagStickKnob}})
    {
        auto* sprite = new cSprite(image);
        sprite->setPosition(mButtonPositions[eControlButtons::Stick]);
        sprite->setScale(kStickScale);
        mStickGroup->addChild(sprite, 1, tag);
    }

    // Both groups are built whatever the mode, 1 for driving and 0 for walking, so that changing
    // over is just a matter of visibility.
    mPedalsGroup->setVisible(mControlMode == 1);
    mStickGroup->setVisible(mControlMode == 0);
}

void cGameWorldApocalypse::setControlButtonVis(bool visible)
{
    // The loop counts through the tags from the left pedal to the stick's base, so those tags must
    // stay consecutive and in this order.
    if (mControlsRoot)
        for (int tag = kTagPedalSteerLeft; tag <= kTagStickBase; ++tag)
        {
            // Pedals are cAnimSprite and the stick's parts are cSprite, so a tag is looked up by
            // both types.
            cWidget* button = mControlsRoot->getChildByTagRec<cAnimSprite>(tag);
            if (!button)
                button = mControlsRoot->getChildByTagRec<cSprite>(tag);
            if (button)
                button->setVisible(visible);
        }
    if (cWidget* powerup = mHudDock ? mHudDock->getChildByTag(kTagPowerupButton) : nullptr)
        powerup->setVisible(visible);
}

bool cGameWorldApocalypse::isButtonActive(eControlButtons::Enum button)
{
    // The range test relies on the order of eControlButtons: whatever lies between SteerLeft and
    // Brake counts as a driving control.
    if (mControlMode == 1)
        return button >= eControlButtons::SteerLeft && button <= eControlButtons::Brake;
    if (mControlMode == 0)
        return button == eControlButtons::Stick;
    return false;
}

// Takes window coordinates and tells whether they fall on a control of the current mode, so that
// touchBegan does not pick a target through a pedal.
bool cGameWorldApocalypse::inControlArea(float x, float y)
{
    const sGuiVec2 point = mHudDock ? mHudDock->convertToNodeSpace({x, y}) : sGuiVec2{x, y};
    for (int button = 0; button < eControlButtons::Count; ++button)
    {
        const sGuiVec2& position = mButtonPositions[button];
        if (isButtonActive(eControlButtons::Enum(button)) && position.x >= 0.0f &&
            distance(point, position) < kControlAreaRadius)
            return true;
    }
    return false;
}

int cGameWorldApocalypse::getControlButton(sGuiVec2 position, eControlScheme::Enum scheme,
                                           const eControlButtons::Enum* buttons, int count)
{
    int nearest = -1;
    // Starting from the reach makes it the limit as well: a button at that distance or beyond
    // never wins, and the result stays -1.
    float nearestDistance = kButtonReach;
    for (int i = 0; i < count; ++i)
    {
        if (!isButtonActive(buttons[i]))
            continue;
        const float d = distance(position, schemeButtonPosition(scheme, buttons[i]));
        if (d < nearestDistance)
        {
            nearest = buttons[i];
            nearestDistance = d;
        }
    }
    return nearest;
}

// ---- Touches and keys ----

bool cGameWorldApocalypse::touchEventsHandler(cWidget*, sGuiEvent& event)
{
    if (!event.isTouch())
        return true;
    const int id = event.getInt(0);
    const float x = event.getFloat(1);
    const float y = event.getFloat(2);
    // Two sets of coordinates go on from here: window x and y for touchBegan and its picking, and
    // HUD units for buttons and drags.
    const sGuiVec2 position = mHudDock ? mHudDock->convertToNodeSpace({x, y}) : sGuiVec2{x, y};
    // On foot the stick has the first claim. A touch it takes goes no further, so it neither picks
    // a target nor turns the camera.
    if (mControlMode == 0 && controlEventOnFoot(event.type, position, id))
        return true;

    switch (event.type)
    {
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
        touchEnded(id, x, y);
        updateControls(false, position, id);
        if (id == mCameraDragId)
        {
            mCameraDragX = 0.0f;
            mCameraDragY = 0.0f;
            mLastDragPosition = position;
            mCameraDragId = -1;
        }
        break;
    case eGuiEventType::TouchMove:
        touchMoved(id, x, y);
        updateControls(true, position, id);
        // The drag adds up over all moves since the last frame and is set to zero by whoever uses
        // it, so several moves in one frame are not lost.
        if (id == mCameraDragId)
        {
            mCameraDragX += (position.x - mLastDragPosition.x) / kDragUnit;
            mCameraDragY += (position.y - mLastDragPosition.y) / kDragUnit;
            mLastDragPosition = position;
        }
        break;
    case eGuiEventType::TouchBegin:
    {
        touchBegan(id, x, y);
        updateControls(true, position, id);
        const float throttleY = schemeButtonPosition(eControlScheme::Custom, eControlButtons::Throttle).y;
        // On foot a touch the stick did not take can turn the view from anywhere. While driving it
        // must begin more than 30 units above the throttle: with the pedal at 200, above 230.
        if (mControlMode == 0 || position.y > throttleY + kDragZoneAboveThrottle)
        {
            mCameraDragX = 0.0f;
            mCameraDragY = 0.0f;
            mCameraDragId = id;
            mLastDragPosition = position;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Starts the game through startPlay, unlike startPlayQuietly, which just lets go of the car and
// sets the state to running.
void cGameWorldApocalypse::startPlayFromPreStart()
{
    if (mPlayState == ePlayState::PreStart)
        startPlay();
}

void cGameWorldApocalypse::startPlayQuietly()
{
    if (mPlayState != ePlayState::PreStart)
        return;
    mHoldVehicle = false;
    mPlayState = ePlayState::Running;
}

void cGameWorldApocalypse::updateControls(bool pressed, sGuiVec2 position, int touchId)
{
    if (!pressed)
    {
        // The two pairs are released separately because one finger can hold a pedal of each:
        // sliding from the throttle onto a steering pedal takes the second without giving up the
        // first.
        if (mBrakeId == touchId)
            mBrakeId = -1;
        else if (mThrottleId == touchId)
            mThrottleId = -1;
        if (mSteerLeftId == touchId)
            mSteerLeftId = -1;
        else if (mSteerRightId == touchId)
            mSteerRightId = -1;
        return;
    }

    // Finds the nearest active button within reach. A finger that slides out of reach finds none
    // and changes nothing, so it keeps its pedal until it is lifted.
    int nearest = -1;
    float nearestDistance = kButtonReach;
    for (int button = 0; button < eControlButtons::Count; ++button)
    {
        const sGuiVec2& at = mButtonPositions[button];
        if (!isButtonActive(eControlButtons::Enum(button)) || at.x < 0.0f)
            continue;
        const float d = distance(position, at);
        if (d < nearestDistance)
        {
            nearest = button;
            nearestDistance = d;
        }
    }

    const bool steeringPedals = currentScheme() == eControlScheme::Custom;
    switch (nearest)
    {
    case eControlButtons::SteerLeft:
        if (!steeringPedals)
            return;
        // The newer side pushes the older one out, so the on-screen pedals never hold left and
        // right at once.
        mSteerLeftId = touchId;
        mSteerRightId = -1;
        startPlayQuietly();
        break;
    case eControlButtons::SteerRight:
        if (!steeringPedals)
            return;
        mSteerRightId = touchId;
        mSteerLeftId = -1;
        startPlayQuietly();
        break;
    case eControlButtons::Throttle:
    case eControlButtons::Brake:
        // Throttle and brake also exclude each other, with the last press winning.
        if (nearest == eControlButtons::Throttle)
        {
            mThrottleId = touchId;
            mBrakeId = -1;
        }
        else
        {
            mBrakeId = touchId;
            mThrottleId = -1;
        }
        startPlayFromPreStart();
        // The pulse can be stopped in mid-fade, at an opacity as low as 0.5, so full opacity is
        // put back by hand.
        if (cWidget* throttle = mPedalsGroup ? mPedalsGroup->getChildByTag(kTagPedalThrottle) : nullptr)
        {
            throttle->stopAllActions();
            throttle->setOpacity(1.0f);
        }
        break;
    default:
        break;
    }
}

// Runs the walking stick and returns whether the touch belonged to it. One finger owns the stick
// from its first touch until it is lifted.
bool cGameWorldApocalypse::controlEventOnFoot(int kind, sGuiVec2 position, int touchId)
{
    cWidget* base = mStickGroup ? mStickGroup->getChildByTag(kTagStickBase) : nullptr;
    cWidget* knob = mStickGroup ? mStickGroup->getChildByTag(kTagStickKnob) : nullptr;
    const sGuiVec2 centre = base ? base->getPosition() : mButtonPositions[eControlButtons::Stick];

    if (kind == eGuiEventType::TouchBegin || kind == eGuiEventType::TouchMove)
    {
        // A new touch has to land near the stick; a moving one just has to be the finger that
        // already holds it, however far it has gone.
        const bool taken =
            kind == eGuiEventType::TouchBegin
                ? getControlButton(position, currentScheme(), kStickButtons, 1) == eControlButtons::Stick
                : touchId == mStickId;
        if (!taken)
            return false;
        sGuiVec2 d{position.x - centre.x, position.y - centre.y};
        // The input takes the raw offset, while the clamp further down holds just the drawn knob
        // on its circle: a finger at twice the range gives 2 here and a knob at the rim.
        mStickX = d.x / kStickRange;
        mStickY = d.y / kStickRange;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > kStickRange)
            d = {d.x * kStickRange / length, d.y * kStickRange / length};
        if (knob)
            knob->setPosition({centre.x + d.x, centre.y + d.y});
        mStickId = touchId;
        startPlayQuietly();
        return true;
    }

    if (kind == eGuiEventType::TouchEnd || kind == eGuiEventType::TouchCancel)
    {
        mCameraDragX = 0.0f;
        mCameraDragY = 0.0f;
        // Another finger's release is not the stick's business; returning false sends it on to the
        // common handling.
        if (touchId != mStickId)
            return false;
        mStickId = -1;
        mStickX = 0.0f;
        mStickY = 0.0f;
        if (knob)
            knob->setPosition(centre);
        return true;
    }
    return false;
}

void cGameWorldApocalypse::touchBegan(int, float x, float y)
{
    // A tap during the intro flight cuts the flight short and does nothing else; the game still
    // waits for its start.
    if (mPlayState == ePlayState::PreStart && mCameraMode == eGameCameraMode::Intro)
    {
        cameraAnimEndFast();
        mCameraMode = eGameCameraMode::Chase;
        return;
    }
    if (mPlayState == ePlayState::Running)
    {
        if (!inControlArea(x, y))
            pickingTest(x, y);
        mTouchHeld = true;
    }
}

void cGameWorldApocalypse::touchEnded(int, float, float)
{
    mTouchHeld = false;
}

void cGameWorldApocalypse::pickingTest(float x, float y)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!mCamera || !gui)
        return;
    // The size divides the touch position below, so an empty window has to stop here.
    const sGuiVec2 window = gui->getWindowSize();
    if (window.x <= 0.0f || window.y <= 0.0f)
        return;
    vec3 origin;
    vec3 direction;
    // unproject takes fractions of the window: x = 960 in a window 1920 wide is 0.5.
    mCamera->unproject(x / window.x, y / window.y, &origin.x, &origin.y, &origin.z, &direction.x,
                       &direction.y, &direction.z);
    if (direction.lengthSquared() <= 0.0f)
        return;
    direction.normalize();
    // The first targeted actor close enough to the ray is picked, in list order and not by
    // distance from the eye.
    for (cActorDestroyable* destroyable : mDestroyables)
    {
        auto* targetable = dyn_cast<cActorTargetable>(destroyable);
        // Twice the radius makes small targets easier to hit: a radius of 1.5 accepts rays passing
        // within 3 units of the centre.
        if (targetable && targetable->isTargeted() &&
            RayPointDist(origin, direction, targetable->getPosition()) < 2.0f * targetable->getRadius())
        {
            targetable->picked();
            return;
        }
    }
}

bool cGameWorldApocalypse::eventHandler(cWidget* widget, sGuiEvent& event)
{
    const bool pressed = event.type == eGuiEventType::KeyDown;
    const bool released = event.type == eGuiEventType::KeyUp;
    // Keys are served here; the event then goes to the touch handler as well, which lets
    // everything that is not a touch pass.
    if (pressed || released)
        handleKey(event.getInt(0), pressed);
    touchEventsHandler(widget, event);
    return true;
}

// The movement keys set the stick and the pedals together, and the control mode decides later
// which of the two is read. The same keys therefore drive and walk.
void cGameWorldApocalypse::handleKey(int key, bool pressed)
{
    switch (key)
    {
    case eDriveKey::Up:
    case eDriveKey::W:
        mStickY = pressed ? 1.0f : 0.0f;
        mThrottleId = pressed ? kKeyTouchId : -1;
        if (pressed)
            startPlayFromPreStart();
        break;
    case eDriveKey::Down:
    case eDriveKey::S:
        mStickY = pressed ? -1.0f : 0.0f;
        mBrakeId = pressed ? kKeyTouchId : -1;
        if (pressed)
            startPlayFromPreStart();
        break;
    case eDriveKey::Left:
    case eDriveKey::A:
        mStickX = pressed ? -1.0f : 0.0f;
        mSteerLeftId = pressed ? kKeyTouchId : -1;
        break;
    case eDriveKey::Right:
    case eDriveKey::D:
        mStickX = pressed ? 1.0f : 0.0f;
        mSteerRightId = pressed ? kKeyTouchId : -1;
        break;
    case eDriveKey::X:
        if (pressed && mPlayerVehicle)
            addDamage(mPlayerVehicle, nullptr, kDebugWreckDamage, vec3{0.0f, 0.0f, 0.0f}, true);
        break;
    case eDriveKey::K:
        if (pressed && mPlayerOnFoot)
            mPlayerOnFoot->startKick();
        break;
    // R, B and the space key act when they are let go, so holding one down does not repeat its
    // action.
    case eDriveKey::R:
        if (!pressed)
            rescueCar();
        break;
    case eDriveKey::B:
        if (!pressed)
            toggleOnFoot();
        break;
    case eDriveKey::Space:
        if (!pressed)
            usePowerup();
        break;
    default:
        break;
    }
}

void cGameWorldApocalypse::toggleOnFoot()
{
    if (mPlayerOnFoot)
    {
        // Back in by the same road as the enter button, so that the driving controls come back with
        // the driver and the stick and the on-foot buttons go.
        enterVehicle();
        return;
    }
    BulletRigidBody* chassis = mPlayerVehicle ? mPlayerVehicle->getBone() : nullptr;
    if (!chassis)
        return;
    const btTransform transform = chassis->getMatrixNow();
    // The point is given in the car's own axes, one box width along x and 1 up, and then turned
    // into the world, so the walker appears beside the car whichever way it faces.
    const btVector3 beside = transform * btVector3(mPlayerVehicle->getBoxSize().x, 1.0f, 0.0f);
    const btQuaternion rotation = transform.getRotation();
    spawnPlayer(toVec3(beside), quat{rotation.x(), rotation.y(), rotation.z(), rotation.w()});
}

// ---- Driving and walking input ----

void cGameWorldApocalypse::updateControls(float dt)
{
    // Just the active side gets input. The other keeps what it was last given, which is why
    // spawnPlayer sets the car's pedals to zero.
    if (mControlMode == 1)
        updateControlsVehicle(dt);
    else
        updateControlsOnFoot(dt);
}

// Turns the held pedals into throttle, brake and steering for one frame. The steering angle moves
// gradually and is kept in mSteerValue between frames.
void cGameWorldApocalypse::updateControlsVehicle(float dt)
{
    cActorVehicle* vehicle = mPlayerVehicle;
    cVehicleData* data = vehicle ? vehicle->getVehicleData() : nullptr;
    if (!vehicle || !data)
        return;
    const float* help = data->mSteerHelp;
    // The limit depends on the present speed. When it shrinks, the clamps below pull a larger
    // steering value in at once.
    const float limit = steeringLimit(vehicle->getSpeed(), help);
    const bool left = mSteerLeftId != -1;
    const bool right = mSteerRightId != -1;
    const bool throttle = mThrottleId != -1;
    const bool brake = mBrakeId != -1;

    BulletRigidBody* chassis = vehicle->getBone();
    const BulletVehicle* model = vehicle->getPhysicsVehicle();
    // The turning help needs every wheel on the ground and no brake; in the air the same torque
    // would spin the car freely.
    if (!brake && help[0] > 0.0f && chassis && model &&
        model->getWheelsOnGround() == vehicle->getWheelCount())
    {
        const float sign = left ? 1.0f : (right ? -1.0f : 0.0f);
        // The mass is a factor so that heavy cars get help in proportion: 0.02 s, a mass of 1000
        // and a help value of 0.5 give 2000 * 0.02 * 1000 * 0.5 = 20000.
        chassis->addTorque(btVector3(0.0f, sign * kTurnHelpTorque * dt * chassis->getMass() * help[0], 0.0f));
    }

    cActorVehicle* first = getPlayerVehicle(0);
    // Without fuel, or outside a running game, both pedals are dead; the steering below still
    // answers.
    const bool driving = mPlayState == ePlayState::Running && first && first->getFuelNormalized() > 0.0f;
    vehicle->setThrottle(driving && throttle ? 1.0f : 0.0f);
    // With both pedals held the throttle wins and the brake stays at 0.
    vehicle->setBrake(driving && brake && !throttle ? 1.0f : 0.0f);

    // Left is positive. From -0.3 a step of 0.1 s adds 1.5 * 0.1 * 2.5 = 0.375 and reaches 0.075;
    // from 0 upward it would add 0.15. With both sides held by keys, left wins.
    if (left)
        mSteerValue =
            std::min(mSteerValue + kSteerSpeed * dt * (mSteerValue < 0.0f ? kCounterSteer : 1.0f), limit);
    else if (right)
        mSteerValue =
            std::max(mSteerValue - kSteerSpeed * dt * (mSteerValue > 0.0f ? kCounterSteer : 1.0f), -limit);
    else
        mSteerValue = moveToward(mSteerValue, 0.0f, kSteerReturn * dt);
    vehicle->setSteerAngle(mSteerValue);
}

void cGameWorldApocalypse::updateControlsOnFoot(float)
{
    const sWalkInput input = walkInput(mStickX, mStickY);
    if (mPlayerOnFoot)
    {
        mPlayerOnFoot->setMoveInput(input.mForward, input.mBackward, input.mLeft, input.mRight);
        mPlayerOnFoot->setLookInput(mCameraDragX, mCameraDragY);
    }
    // The drag counts for one update. Left standing, it would go on turning the view after the
    // finger had stopped.
    mCameraDragX = 0.0f;
    mCameraDragY = 0.0f;
}

// ---- Leaving the car ----

cCharacterController* cGameWorldApocalypse::createPlayerOnFoot(vec3 position, quat orientation)
{
    auto* walker = new cCharacterController();
    walker->setPosition(position);
    walker->setOrientation(orientation);
    addActor(walker);
    return walker;
}

// Puts the player on foot: replaces an earlier walker, switches to mode 0, quiets the car and
// swaps the driving controls for the stick and the on-foot buttons.
void cGameWorldApocalypse::spawnPlayer(vec3 position, quat orientation)
{
    // An earlier walker is released and its pointer cleared before the new one is made, so there
    // is never more than one.
    if (mPlayerOnFoot)
        releaseActor(mPlayerOnFoot);
    mPlayerOnFoot = nullptr;
    cCharacterController* walker = createPlayerOnFoot(position, orientation);
    if (!walker)
        return;
    mPlayerOnFoot = walker;
    mControlMode = 0;
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::LeaveVehicle, 1.0f);
    if (mPlayerVehicle)
    {
        // From here on updateControls no longer reaches the car; pedals left pressed would keep it
        // driving with nobody in it.
        mPlayerVehicle->pauseSounds();
        mPlayerVehicle->setThrottle(0.0f);
        mPlayerVehicle->setBrake(0.0f);
        mPlayerVehicle->setSteerAngle(0.0f);
    }
    if (mHudDock)
    {
        if (cWidget* walk = mHudDock->getChildByTag(kTagWalkButton))
            walk->setVisible(false);
        for (int tag : {kTagUseButton, kTagKickButton})
            if (cWidget* button = mHudDock->getChildByTag(tag))
                button->setVisible(true);
    }
    if (mPedalsGroup)
        mPedalsGroup->setVisible(false);
    if (mStickGroup)
        mStickGroup->setVisible(true);
    if (mPlayerVehicle)
        mPlayerVehicle->setDriverPresent(false);
}

void cGameWorldApocalypse::rescueCar()
{
    BulletRigidBody* chassis = mPlayerVehicle ? mPlayerVehicle->getBone() : nullptr;
    if (!chassis)
        return;
    const btTransform transform = chassis->getMatrixNow();
    const btQuaternion rotation = transform.getRotation();
    const vec3 origin = toVec3(transform.getOrigin());
    mPlayerVehicle->setMatrix({origin.x, origin.y - kRescueDrop, origin.z},
                              quat{rotation.x(), rotation.y(), rotation.z(), rotation.w()});
}

vec3 cGameWorldApocalypse::getPlayerPos()
{
    // The walker goes first because the car still exists while the player is out of it.
    if (mPlayerOnFoot)
        return mPlayerOnFoot->getPosition();
    return mPlayerVehicle ? mPlayerVehicle->getPhysicsPosition() : vec3{};
}

void cGameWorldApocalypse::dbg_teleportToUid(int uid)
{
    if (!mPlayerVehicle)
        return;
    // The car is stopped before the lookup, so it halts even when no actor has this uid.
    mPlayerVehicle->instantBrake();
    cActor* actor = getActorByUID(uid);
    cVehicleData* data = mPlayerVehicle->getVehicleData();
    if (!actor)
        return;
    const vec3 at = actor->getPosition();
    // The car is set down unturned, raised by its spawn height: a target at y = 3 and a height of
    // 1.5 put it at 4.5.
    mPlayerVehicle->setMatrix({at.x, at.y + (data ? data->mSpawnHeight : 0.0f), at.z},
                              quat{0.0f, 0.0f, 0.0f, 1.0f});
}

// ---- Cameras ----

void cGameWorldApocalypse::updateCamera(float dt)
{
    // The eye has to be settled first: the view planes, the listener and the terrain refinement
    // below all read mEyePosition.
    if (mControlMode == 0)
        updateCameraOnFoot(dt);
    else
        updateCameraVehicle(dt);

    updateViewPlanes();
    if (mPlayerVehicle)
        mViewTestPosition = mPlayerVehicle->getPosition();
    updateListener();
    if (cLevelComponent_Heightmap* terrain =
            mLevel ? mLevel->getComponent<cLevelComponent_Heightmap>() : nullptr)
        terrain->updateForCamera(mEyePosition, kTerrainRefineRadius);
    returnYaw(dt);
    // Cleared last, after the camera code has used it, so that each drag turns the view once.
    mCameraDragX = 0.0f;
    mCameraDragY = 0.0f;
}

// Builds four side planes of the view from the rays through the corners of the screen. Each plane
// contains the eye and two neighbouring rays, apart from a small shift for the sun.
void cGameWorldApocalypse::updateViewPlanes()
{
    if (!mCamera)
        return;
    vec3 sun{0.0f, -1.0f, 0.0f};
    if (cRenderNode* light = mLevel ? mLevel->getSunRenderNode() : nullptr)
    {
        const float* relative = nullptr;
        const float* absolute = nullptr;
        light->getTransformMatrices(&relative, &absolute);
        // Elements 8 to 10 are the third axis of the light's world matrix and serve as the sun's
        // direction; without a light it shines straight down.
        if (absolute)
            sun = {absolute[8], absolute[9], absolute[10]};
    }
    // The corners go round the screen in order, so that each ray and the next span one side; the %
    // 4 below joins the last to the first.
    static constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    vec3 rays[4];
    for (int k = 0; k < 4; ++k)
    {
        vec3 origin;
        mCamera->unproject(kCorners[k][0], kCorners[k][1], &origin.x, &origin.y, &origin.z, &rays[k].x,
                           &rays[k].y, &rays[k].z);
    }
    for (int k = 0; k < 4; ++k)
    {
        vec3 normal = rays[k].cross(rays[(k + 1) % 4]);
        // Two parallel rays have a zero cross product, which cannot be normalised; such a plane
        // stays all zero.
        if (normal.lengthSquared() > 0.0f)
            normal.normalize();
        mViewPlanes[k].mNormal = normal;
        // The sun's share counts just when it points against the normal: a dot product of -0.5
        // shifts the plane by -0.5, and one of 0.5 by nothing.
        mViewPlanes[k].mD = std::min(normal.dot(sun), 0.0f) - normal.dot(mEyePosition);
    }
}

void cGameWorldApocalypse::updateListener()
{
    cAudioEngine* audio = cAudioEngine::mSingleton;
    if (!audio)
        return;
    audio->setListenerPosition(mEyePosition.x, mEyePosition.y, mEyePosition.z);
    vec3 at{0.0f, 0.0f, 1.0f};
    // On foot the ears follow the walker's reversed look vector; when driving they face from the
    // eye to the car.
    if (mControlMode == 0 && mPlayerOnFoot)
        at = mPlayerOnFoot->getLookVect() * -1.0f;
    else if (mPlayerVehicle)
        at = mPlayerVehicle->getPosition() - mEyePosition;
    audio->setListenerOrientation(at.x, at.y, at.z, 0.0f, 1.0f, 0.0f);
    // A listener at rest adds no Doppler shift, even while the camera jumps.
    audio->setListenerVelocity(0.0f, 0.0f, 0.0f);
}

void cGameWorldApocalypse::returnYaw(float dt)
{
    const float size = std::fabs(mYawOffset);
    // Once started, the return runs until the offset is small or a new drag resets the idle time.
    // From 0.5 it takes about (0.5 - 0.05) / 3 = 0.15 s; an offset of 0.8 stays.
    if (mIdleTime >= kIdleTimeToReturn && size >= kYawReturnFrom && size < kYawReturnUpTo)
        mYawReturning = true;
    else if (mIdleTime < kIdleTimeToReturn)
        mYawReturning = false;
    if (!mYawReturning)
        return;
    mYawOffset = moveToward(mYawOffset, 0.0f, kYawReturnRate * dt);
    if (std::fabs(mYawOffset) < kYawReturnFrom)
        mYawReturning = false;
}

void cGameWorldApocalypse::updateCameraVehicle(float dt)
{
    // The idle time stops exactly at the limit, which is why returnYaw compares with >=.
    if (mCameraDragX == 0.0f && mCameraDragY == 0.0f)
        mIdleTime = std::min(mIdleTime + dt, kIdleTimeToReturn);
    else
        mIdleTime = 0.0f;
    if (mCarCamera)
        mCarCamera->mCatchUp = mIdleTime < kIdleTimeToReturn;

    cActorVehicle* vehicle = mPlayerVehicle;
    if (!vehicle)
        return;
    vec3 target = vehicle->getPosition();
    float angles[3] = {0.0f, 0.0f, 0.0f};
    float fov = kRenderFov;

    switch (mCameraMode)
    {
    case eGameCameraMode::Chase:
    case eGameCameraMode::FarChase:
        // The chase camera itself moves in physicsUpdate; here it just receives its settings and
        // is then read for the eye and the target.
        followWithChaseCamera(mCameraMode == eGameCameraMode::FarChase);
        setCamPos(mEyePosition, target);
        break;
    case eGameCameraMode::Action:
        // The eye stays where activateActionCam put it and the view keeps turning after the car
        // until the time is up; then the earlier mode returns.
        mActionCameraTime -= dt;
        if (mActionCameraTime <= 0.0f)
            mCameraMode = mPreviousCameraMode;
        break;
    case eGameCameraMode::GarageView:
        target = moveGarageView(dt);
        break;
    case eGameCameraMode::Intro:
        // animate fills in the eye, the angles and the field of view. When it reports the end, the
        // mode changes at once and this same frame is drawn as a chase view.
        if (!mIntroAnimation.animate(mIntroTime, &mEyePosition.x, &mEyePosition.y, &mEyePosition.z,
                                     &angles[0], &angles[1], &angles[2], &fov))
        {
            mCameraMode = eGameCameraMode::Chase;
            mPreviousCameraMode = eGameCameraMode::Chase;
            fov = kRenderFov;
        }
        break;
    default:
        break;
    }

    // Read after the switch, because the flight may just have ended there.
    const bool intro = mCameraMode == eGameCameraMode::Intro;
    // The intro flight keeps its own path and is not lifted off the ground.
    if (!intro)
        keepEyeAboveGround(target);
    vec3 shake;
    if (mShakeStrength > 0.0f)
    {
        vec3 direction{2.0f * Tovk::randomFraction() - 1.0f, 2.0f * Tovk::randomFraction() - 1.0f,
                       2.0f * Tovk::randomFraction() - 1.0f};
        if (direction.lengthSquared() > 0.0f)
            direction.normalize();
        shake = direction * mShakeStrength;
        // The strength falls in a straight line: 2.5 with a decay of 12 is gone after about 0.21
        // s, and at zero or below the block is skipped.
        mShakeStrength -= mShakeDecay * dt;
    }
    if (!mCamera)
        return;
    if (intro)
    {
        // The animation gives degrees and setTransform takes radians: 90 becomes about 1.57.
        mCamera->setTransform(mEyePosition.x, mEyePosition.y, mEyePosition.z, angles[0] / kDegreesPerRadian,
                              angles[1] / kDegreesPerRadian, angles[2] / kDegreesPerRadian, 1.0f, 1.0f, 1.0f);
        mCamera->setProjection(fov, kRenderAspect, kRenderNear, kRenderFar, 0.0f, 0.0f);
        return;
    }
    // The shake moves the point looked at and not the eye, so the picture jolts without pushing
    // the eye into the terrain.
    const vec3 lookAt = target + shake + vec3{0.0f, kLookAtLift, 0.0f};
    matrix4 view;
    matrix4SetLookAtTransform(view, mEyePosition.x, mEyePosition.y, mEyePosition.z, lookAt.x, lookAt.y,
                              lookAt.z, 0.0f, 1.0f, 0.0f);
    mCamera->setViewTransform(view);
    mCamera->setProjection(kRenderFov, kRenderAspect, kRenderNear, kRenderFar, 0.0f, 0.0f);
}

void cGameWorldApocalypse::followWithChaseCamera(bool far)
{
    // The yaw is wrapped so that repeated dragging round the car cannot grow it without end.
    mYawOffset = wrapAngle(mYawOffset + mCameraDragX * kYawDragScale);
    if (!mCarCamera)
        return;
    cVehicleData* data = mPlayerVehicle ? mPlayerVehicle->getVehicleData() : nullptr;
    cCarCamera2& camera = *mCarCamera;
    camera.mLateralFollow = 0.05f;
    camera.mLongitudinalFollow = 1.0f;
    camera.mVerticalFollow = 0.0f;
    camera.mBaseDistance = far ? 20.0f : 11.0f;
    // The near view takes its height from the vehicle's data, or keeps the present height without
    // any; the far view is the same for all cars.
    camera.mBaseHeight = far ? 17.0f : (data ? data->mCameraOffsetY : camera.mBaseHeight);
    camera.mReverseView = true;
    camera.mYawOffset = mYawOffset;
}

vec3 cGameWorldApocalypse::moveGarageView(float dt)
{
    // The vehicle must exist here; updateCameraVehicle returns early without one.
    BulletRigidBody* chassis = mPlayerVehicle->getBone();
    if (!chassis)
        return mPlayerVehicle->getPosition();
    const btTransform transform = chassis->getMatrix();
    const vec3 origin = toVec3(transform.getOrigin());
    const vec3 x = toVec3(transform.getBasis().getColumn(0));
    const vec3 z = toVec3(transform.getBasis().getColumn(2));
    const float k = mGarageWeaponView ? 5.0f : 10.0f;
    const float h = mGarageWeaponView ? 4.5f : 10.5f;
    // The place wanted is diagonal to the car: z - x is sqrt(2) long, so k = 10 puts the eye about
    // 14.1 units away and 10.5 up, and the weapon view about 7.1 away and 4.5 up.
    const vec3 wanted = origin + (z - x) * k + vec3{0.0f, h, 0.0f};

    vec3 offset = mGarageViewPosition - wanted;
    // A view left far behind is first pulled in on a straight line: from 40 units away it starts
    // at 25 and glides from there.
    if (offset.length() > kGarageViewMaxLag)
        mGarageViewPosition = wanted + offset.normalized() * kGarageViewMaxLag;
    offset = wanted - mGarageViewPosition;
    // The eye covers a share of the way each frame, 1 unit of 10 at 0.1 s, and rests within 1 unit
    // so that it does not creep for ever.
    if (offset.length() > kGarageViewSettled)
        mGarageViewPosition += offset * dt;
    mEyePosition = mGarageViewPosition;

    cActorVehicle* first = getPlayerVehicle(0);
    if (!first)
        return mPlayerVehicle->getPosition();
    // The 2 units taken off here cancel kLookAtLift, which is added later, so the camera looks
    // straight at the turret.
    if (mGarageWeaponView)
        return first->getTurretWorldPos() - vec3{0.0f, 2.0f, 0.0f};
    return first->getPosition();
}

// Samples the terrain below, behind and on both sides of the eye and raises the eye if needed. The
// side samples keep a slope next to the camera from cutting into the view.
void cGameWorldApocalypse::keepEyeAboveGround(const vec3& target)
{
    float ground = getGroundHeight(mEyePosition.x, mEyePosition.z);
    vec3 back{mEyePosition.x - target.x, 0.0f, mEyePosition.z - target.z};
    // With the eye straight above the target there is no behind; the eye's own sample decides.
    if (back.lengthSquared() > 0.0f)
    {
        back.normalize();
        // A quarter turn of `back` in the ground plane: (1, 0, 0) gives (0, 0, 1).
        const vec3 side{-back.z, 0.0f, back.x};
        for (const vec3& sample :
             {mEyePosition + back * kEyeGroundSample, mEyePosition + side * kEyeGroundSample,
              mEyePosition - side * kEyeGroundSample})
            ground = std::max(ground, getGroundHeight(sample.x, sample.z));
    }
    // The eye is raised and never lowered: with ground at 3 and water at 1 it is held at 5 or
    // higher, the larger of 3 + 2 and 1 + 2.5.
    mEyePosition.y = std::max({mEyePosition.y, ground + kEyeAboveGround, mWaterLevel + kEyeAboveWater});
}

void cGameWorldApocalypse::setCamPos(vec3& eye, vec3& target)
{
    if (!mCarCamera || !mPlayerVehicle)
        return;
    mCarCamera->getPosTarget(&eye, &target);
    if (BulletRigidBody* chassis = mPlayerVehicle->getBone())
    {
        const btTransform transform = chassis->getMatrix();
        target = toVec3(transform.getOrigin());
        // The y of the car's forward axis lifts the aim as the nose rises: a climb of 30 degrees
        // adds 0.5.
        target.y += transform.getBasis().getColumn(2).y();
    }
}

void cGameWorldApocalypse::updateCameraOnFoot(float)
{
    if (!mPlayerOnFoot)
        return;
    // The walker's height is its head bob: the eye rides the capsule's top and bobs with the stride.
    mEyePosition =
        mPlayerOnFoot->getPosition() + vec3{0.0f, mPlayerOnFoot->getHeadBob() + kWalkerEyeLift, 0.0f};
    if (!mCamera)
        return;
    mCamera->setTransform(mEyePosition.x, mEyePosition.y, mEyePosition.z, mPlayerOnFoot->getPitch(),
                          mPlayerOnFoot->getYaw(), 0.0f, 1.0f, 1.0f, 1.0f);
    // The closer near plane keeps walls and props beside the walker from being cut open.
    mCamera->setProjection(kRenderFov, kRenderAspect, kWalkerProjectionNear, kRenderFar, 0.0f, 0.0f);
}

void cGameWorldApocalypse::changeGMCameraMode(int mode)
{
    mPreviousCameraMode = mCameraMode;
    mCameraMode = mode;
}

void cGameWorldApocalypse::activateActionCam(vec3 position, float seconds)
{
    mEyePosition = position;
    // The slow motion ends 1 s before the shot does: a shot of 4 s has 3 s of it.
    bulletTimeStart(seconds - kActionTimeScaleLead);
    mActionCameraTime = seconds;
    // A second shot during the first must not store Action as the mode to return to, or the camera
    // would never get back to the chase.
    if (mCameraMode != eGameCameraMode::Action)
        mPreviousCameraMode = mCameraMode;
    mCameraMode = eGameCameraMode::Action;
}

// ---- Intro screen ----

void cGameWorldApocalypse::onLoadingFinished()
{
    if (mPlayerVehicle)
        mPlayerVehicle->resumeSounds();
    // Lets updatePreStart move the intro's clock, so the flight does not run on behind the loading
    // screen.
    mIntroRunning = true;
    if (mCameraMode == eGameCameraMode::Intro)
        setupCameraAnim();
}

void cGameWorldApocalypse::setupCameraAnim()
{
    // The HUD stays hidden until cameraAnimEnd or cameraAnimEndFast shows it again.
    if (mHudDock)
        mHudDock->setVisible(false);
    if (mTopInfoPanel)
        mTopInfoPanel->setVisible(false);
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* root = gui ? gui->getRootWidget() : nullptr;
    if (!root)
        return;

    auto* dock = new cDockLayout(eDockLayout::FitCenter, kDesignSize, true);
    root->addChild(dock, kTopZ, kTagIntroDock);

    cSprite* cover = makeCover(1.0f);
    dock->addChild(cover, 1, kTagIntroCover);
    // The screen stays black for 0.5 s, clears over 2 s, and the cover then removes itself.
    cover->runAction(new cGuiSequence(new cGuiDelay(0.5f), fadeTo(2.0f, 0.0f), new cGuiRemove(), nullptr));

    cGameData* data = cGameData::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    const sMapData* map = data && progress ? data->getMapByID(progress->getCurrentMap()) : nullptr;
    auto* name = new cLabel(LocalizedStringPrintf("--%s--", map ? map->mKey.c_str() : ""), kIntroFont);
    name->setPosition(kIntroNamePosition);
    name->setOpacity(0.0f);
    dock->addChild(name, 0, kTagIntroName);
    // The name is visible from second 2 until 1 s before the flight ends: a flight of 12 s holds
    // it for 8 s and removes it at 2 + 1 + 8 = 11. A flight shorter than 4 s holds it for no time.
    const float hold = std::max(mIntroAnimation.getAnimLength() - 4.0f, 0.0f);
    name->runAction(new cGuiSequence(new cGuiDelay(2.0f), fadeTo(1.0f, 1.0f), new cGuiDelay(hold),
                                     new cGuiRemove(), nullptr));
}

void cGameWorldApocalypse::updatePreStart(float dt)
{
    if (!mIntroRunning || mCameraMode != eGameCameraMode::Intro)
        return;
    const float closing = mIntroAnimation.getAnimLength() - kIntroEndLead;
    const float before = mIntroTime;
    mIntroTime += dt;
    // Comparing the time before and after the step makes the closing fire once, in the frame that
    // crosses it: for a flight of 12 s, the one that passes second 10.
    if (before <= closing && mIntroTime > closing)
        cameraAnimEnd();
}

void cGameWorldApocalypse::cameraAnimEnd()
{
    if (cWidget* dock = introDock())
    {
        cSprite* cover = makeCover(0.0f);
        dock->addChild(cover, 1, kTagIntroCover);
        // Fading to black takes the 2 s left of the flight, so the cut to the chase camera falls
        // under full black. Then follow 0.5 s of black and 2 s of clearing.
        cover->runAction(new cGuiSequence(fadeTo(2.0f, 1.0f), new cGuiDelay(0.5f), fadeTo(2.0f, 0.0f),
                                          new cGuiRemove(), nullptr));
        // Removed at 4.6 s, just after the 4.5 s of the cover's fades; removing the dock sooner
        // would cut them off.
        dock->runAction(new cGuiSequence(new cGuiDelay(4.6f), new cGuiRemove(), nullptr));
    }
    // The HUD appears at 2.55 s, when the cover has just begun to clear.
    showAfter(mHudDock, 2.55f);
    showAfter(mTopInfoPanel, 2.55f);
}

void cGameWorldApocalypse::cameraAnimEndFast()
{
    if (cWidget* dock = introDock())
    {
        dock->removeChildByTag(kTagIntroName);
        // The cover starts fully black, which hides the jump from the flight to the chase camera,
        // and clears over 2 s; the dock goes at 2.1 s.
        cSprite* cover = makeCover(1.0f);
        dock->addChild(cover, 1, kTagIntroCover);
        cover->runAction(new cGuiSequence(fadeTo(2.0f, 0.0f), new cGuiRemove(), nullptr));
        dock->runAction(new cGuiSequence(new cGuiDelay(2.1f), new cGuiRemove(), nullptr));
    }
    showAfter(mHudDock, 0.1f);
    showAfter(mTopInfoPanel, 0.1f);
}

// ---- Minimap ----

void cGameWorldApocalypse::createMinimap()
{
    mMinimapCollapsed = true;
    // The widgets are built once; later calls just collapse the map again.
    if (!mMinimapRoot && mHudDock)
    {
        mMinimapRoot = new cWidget();
        mMinimapRoot->setPosition({0.0f, 0.0f});
        mHudDock->addChild(mMinimapRoot, kMinimapZ);

        cGuiManager* gui = cGuiManager::mSingleton;
        auto* dimmer = new cSprite(gui ? gui->getWhiteImage() : nullptr);
        dimmer->setScale(kDimmerScale);
        dimmer->setColor({0.0f, 0.0f, 0.0f});
        dimmer->setOpacity(kDimmerOpacity);
        dimmer->setPosition(kCoverPosition);
        dimmer->setVisible(false);
        dimmer->setActive(true);
        dimmer->setEventHandlerNonManaged(cWidget::tEventHandler(&WidgetEventHandler_ReturnTrue));
        // At z -1 the dimmer lies behind the map window at 2, and it starts hidden because the map
        // starts collapsed.
        mMinimapRoot->addChild(dimmer, -1, kTagMinimapDimmer);

        cUserData* progress = cUserData::mSingleton;
        auto* window = new cMiniMapWindow(progress ? progress->getCurrentMap() : 0, mLevel);
        if (BulletRigidBody* chassis = mPlayerVehicle ? mPlayerVehicle->getBone() : nullptr)
        {
            const btTransform transform = chassis->getMatrix();
            const btVector3 forward = transform.getBasis().getColumn(2);
            // The heading is measured from the world's z axis: a car facing (0, 0, 1) gives 0, and
            // one facing (1, 0, 0) about 1.57. The map uses x and z and leaves the height out.
            window->setPlayer(transform.getOrigin().x(), transform.getOrigin().z(),
                              std::atan2(forward.x(), forward.z()), 1.0f);
        }
        window->setMapColor(kMinimapColour);
        mMinimapRoot->addChild(window, 2, kTagMinimapWindow);
    }
    collapseMinimap();
}
