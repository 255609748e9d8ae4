/*
 * Builds a hint on its own GUI layer and takes it down again. Showing it slows the world and
 * resets the controls first, then puts the panel, the text and the finger on the layer; the caller
 * hands that layer back to end both the hint and the slow motion.
 */
#include "Game/Actors/Portals/PortalTutorial.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldApocalypse.h"

using namespace Tovk;

namespace
{
constexpr const char* kFingerImage = "images/finger.png";
constexpr const char* kFingerAction = "FINGER_ANIM";
constexpr float kFingerScale = 0.8f;
constexpr float kFingerSeconds = 0.3f;
constexpr float kFingerLow = 0.3f;
constexpr float kFingerHigh = 0.8f;
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr int kDockMode = 4;

void typeText(cWidget* widget, float progress)
{
    // At progress 0.05 this is 0.05 * 10 * 300 = 150 characters, so a line of that length is
    // complete after a twentieth of the action.
    if (auto* label = dyn_cast<cMultiLabel>(widget))
        label->setVisibleCharCount(
            static_cast<unsigned>(progress * PortalTutorial::kTypeSeconds * PortalTutorial::kTypeRate));
}

cGuiFiniteTimeAction* opacityTo(float opacity)
{
    return GuiLinearTo(kFingerSeconds, cWidget::getPropertyOpacity(), opacity, eGuiEaseFunction::Linear,
                       0.0f);
}
} // namespace

cTutorialLayer* PortalTutorial::show(cGameWorldApocalypse& world, cWidget* panel, cWidget* button,
                                     const char* text, float textWidth, float textY)
{
    world.bulletTimeStart(kBulletTimeSeconds);
    world.resetControls();
    auto* layer = new cTutorialLayer(static_cast<eDockLayout::Enum>(kDockMode), kDesignSize);
    if (panel)
        layer->addFakeChild(panel, true);
    layer->show();

    auto* label = new cMultiLabel(cLocalizedString(text), textWidth, static_cast<cFont*>(nullptr));
    // Anchored at its middle and placed at 750, half the design width of 1500, the text is centred
    // across the screen.
    label->setAnchorPoint({0.5f, 0.0f});
    label->setPosition({750.0f, textY});
    // Starts empty, so the whole line can't flash up before the typing action first runs.
    label->setVisibleCharCount(0);
    layer->addChild(label, 1);
    label->runAction(new cGuiActionCallback("type", &typeText, kTypeSeconds));

    if (button)
    {
        // The finger's tip points a little right of and below the button's centre.
        const sGuiVec2 size = button->getContentSize();
        const sGuiVec2 point{size.x * 0.5f + 72.0f, size.y * 0.5f - 13.0f};
        auto* finger = new cSprite(kFingerImage);
        // The finger is a child of the layer, not of the button, so the point goes from button
        // space through world space into the layer's. For a 200 by 100 button it starts as (172,
        // 37).
        finger->setPosition(layer->convertToNodeSpace(button->convertToWorldSpace(point)));
        finger->setScale(kFingerScale);
        layer->addChild(finger, 2);
        finger->runAction(kFingerAction, new cGuiRepeatForever(new cGuiSequence(
                                             opacityTo(kFingerLow), opacityTo(kFingerHigh), nullptr)));
    }
    return layer;
}

void PortalTutorial::hide(cGameWorldApocalypse* world, cTutorialLayer* layer)
{
    // The two parts are independent: slow motion ends even if there is no layer. The caller's own
    // pointer is not cleared here.
    if (layer)
        layer->removeFromParent();
    if (world)
        world->bulletTimeEnd();
}
