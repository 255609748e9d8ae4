/*
 * Pins an icon with a distance caption to a world point on the HUD. The calls that take a world
 * read it into a view and leave the work to the overloads that take the view. Once create has made
 * the widgets, update projects the point, moves the icon to the side of the screen if edge
 * tracking asks for it, converts the result to the dock's coordinates and rewrites the distance.
 * The pointers here are plain ones into the GUI tree, so destroy clears them, after which create
 * can build the widgets again.
 */
#include "Game/World/Effects/cComponent3dOverlay.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/World/Effects/sObjectiveView.h"
#include "Game/World/eGameCameraMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr float kIconOpacity = 0.6f;
constexpr float kCaptionScale = 0.5f;
constexpr float kBlinkSeconds = 0.5f;
constexpr float kBlinkPower = 2.0f;
const Tovk::sGuiVec2 kOffScreen{-100.0f, 100.0f}; ///< Where a new icon waits for its first update.
const Tovk::sGuiColor3f kBlinkGreen{0.5f, 1.0f, 0.5f};
const Tovk::sGuiColor3f kBlinkWhite{1.0f, 1.0f, 1.0f};

Tovk::cGuiFiniteTimeAction* blinkTo(const Tovk::sGuiColor3f& colour)
{
    return new Tovk::cGuiEaseInOut(kBlinkPower,
                                   Tovk::GuiLinearTo(kBlinkSeconds, Tovk::cWidget::getPropertyColor(), colour,
                                                     Tovk::eGuiEaseFunction::Linear, 1.0f));
}

} // namespace

void cComponent3dOverlay::registerClass()
{
    Reflect::begin();
}

void cComponent3dOverlay::create(Tovk::cGameWorld* world, const char* iconImage)
{
    sObjectiveView view;
    if (!mIcon && world && objectiveView(world, view))
        create(view, iconImage);
}

void cComponent3dOverlay::create(const sObjectiveView& view, const char* iconImage)
{
    // Without a dock nothing is made and mIcon stays null, so a later call can still succeed.
    if (mIcon || !view.hudDock)
        return;
    mIcon = new Tovk::cSprite(iconImage);
    mIcon->setPosition(kOffScreen);
    view.hudDock->addChild(mIcon, 0, kTagIcon);
    mIcon->setOpacityHier(kIconOpacity);

    mDistanceLabel =
        new Tovk::cLabel(Tovk::cLocalizedString("", Tovk::FromFLOC), Tovk::cWidget::getGlobalFont());
    // The caption hangs by its top centre from the icon's lower edge; the name in addName stands
    // on the upper edge by its bottom centre.
    mDistanceLabel->setAnchorPoint({0.5f, 1.0f});
    mDistanceLabel->setPosition({mIcon->getContentSize().x / 2.0f, 0.0f});
    mDistanceLabel->setScale(kCaptionScale);
    mIcon->addChild(mDistanceLabel, 0);
}

void cComponent3dOverlay::addName(const char* name, bool blink)
{
    if (!mIcon)
        return;
    // A second call replaces the name instead of stacking another label on it.
    mIcon->removeChildByTag(kTagName);
    mNameLabel = new Tovk::cLabel();
    mNameLabel->setLocalizedText(name);
    mNameLabel->setAnchorPoint({0.5f, 0.0f});
    const Tovk::sGuiVec2 size = mIcon->getContentSize();
    mNameLabel->setPosition({size.x / 2.0f, size.y});
    mNameLabel->setScale(kCaptionScale);
    mIcon->addChild(mNameLabel, 0, kTagName);
    // Two eased steps of half a second each make one pulse per second; the null ends the
    // sequence's argument list.
    if (blink)
        mNameLabel->runAction(new Tovk::cGuiRepeatForever(
            new Tovk::cGuiSequence(blinkTo(kBlinkGreen), blinkTo(kBlinkWhite), nullptr)));
}

void cComponent3dOverlay::update(const Tovk::vec3& position, Tovk::cGameWorld* world)
{
    sObjectiveView view;
    if (mIcon && world && objectiveView(world, view))
        update(position, view);
}

void cComponent3dOverlay::update(const Tovk::vec3& position, const sObjectiveView& view)
{
    if (!mIcon || !view.camera)
        return;
    if (view.challengeRunning)
    {
        mIcon->setVisible(false);
        return;
    }

    const Tovk::cRenderNodeCamera& camera = *view.camera;
    float sx = 0.0f, sy = 0.0f;
    bool ok = camera.project(position.x, position.y, position.z, &sx, &sy);
    if (mEdgeTracking)
    {
        float vx, vy, vz;
        camera.transform(position.x, position.y, position.z, &vx, &vy, &vz);
        // Zero is straight ahead along the view's -z axis, and positive is to the left, which is
        // why a positive bearing picks the left edge below.
        const float bearing = std::atan2(-vx, -vz);
        if (!ok || sx < 0.0f || sx > 1.0f)
        {
            // Turning the point about the eye by its bearing brings it in front of the camera, where
            // its height on the screen still means something.
            const Tovk::vec3 e = camera.getEyePos();
            const float s = std::sin(bearing);
            const float c = std::cos(bearing);
            // With the eye at the origin looking along -z, a point at x = -1 has a bearing of a
            // quarter turn, and the rotation takes it to z = -1, straight ahead. Its world height
            // is kept.
            const Tovk::vec3 q(e.x + c * (position.x - e.x) - s * (position.z - e.z), position.y,
                               e.z + c * (position.z - e.z) + s * (position.x - e.x));
            float qx = 0.0f, qy = 0.0f;
            float x = sx;
            if (camera.project(q.x, q.y, q.z, &qx, &qy))
            {
                // The height blends over half a screen width beyond the edge, so the icon does not
                // jump as the point leaves the view: at sx = 1.25 it is halfway between the two
                // heights, from 1.5 on it is wholly the turned one.
                if (ok)
                    sy += (qy - sy) * std::min(1.0f, 2.0f * (std::fabs(sx - 0.5f) - 0.5f));
                else
                    sy = qy;
                ok = true;
                x = bearing > 0.0f ? 0.0f : 1.0f;
            }
            sx = std::clamp(x, kEdgeMin, kEdgeMax);
        }
        else
        {
            sx = std::clamp(sx, kEdgeMin, kEdgeMax);
        }
    }

    // Reached with edge tracking as well, when the turned point cannot be projected either.
    if (!ok)
    {
        mIcon->setVisible(false);
        return;
    }
    if (view.cameraMode == eGameCameraMode::FarChase)
        sy = std::min(sy, kFarChaseMaxY);
    Tovk::sGuiVec2 screen{sx, sy};
    // Shares of the screen become window units here; without a GUI manager they are used as they
    // are.
    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
    {
        const Tovk::sGuiVec2 size = gui->getWindowSize();
        screen = {sx * size.x, sy * size.y};
    }
    mIcon->setPosition(view.hudDock ? view.hudDock->convertToNodeSpace(screen) : screen);
    mIcon->setVisible(true);

    const float distance = (view.playerPosition - position).length();
    // Fractions are cut off, not rounded: 100 m is 109.4 yards and shows as 109YD.
    char text[32];
    if (view.distancesInYards)
        std::snprintf(text, sizeof(text), "%dYD", int(distance / kMetresPerYard));
    else
        std::snprintf(text, sizeof(text), "%dM", int(distance));
    if (mDistanceLabel)
        mDistanceLabel->setText(Tovk::cLocalizedString(text, Tovk::FromFLOC));
}

void cComponent3dOverlay::destroy()
{
    // The distance label is the icon's child, so it is taken out while the icon is still there.
    // The name label leaves with the icon.
    if (mDistanceLabel)
        mDistanceLabel->removeFromParent();
    if (mIcon)
        mIcon->removeFromParent();
    mIcon = nullptr;
    mDistanceLabel = nullptr;
    mNameLabel = nullptr;
}
