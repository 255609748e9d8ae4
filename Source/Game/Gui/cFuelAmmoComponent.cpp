/*
 * Shows fuel and ammunition as fill sliders, with a second fuel slider on top that serves as the
 * low-fuel warning. The constructor builds the bars as children, and the two setters then push
 * values into them. The warning bar always gets the same value as the fuel bar, so its blink
 * covers just the filled part.
 */
#include "Game/Gui/cFuelAmmoComponent.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/cSlider.h"

#include <cmath>

using namespace Tovk;

namespace
{
// The fuel image holds the empty track below the full bar, each 244 x 34.
const sGuiRectangle kFuelTrack{0.0f, 34.0f, 244.0f, 34.0f};
const sGuiRectangle kFuelFill{0.0f, 0.0f, 244.0f, 34.0f};
// The ammunition image is all fill; its track is a single transparent corner pixel.
const sGuiRectangle kAmmoTrack{0.0f, 0.0f, 1.0f, 1.0f};
const sGuiRectangle kAmmoFill{0.0f, 0.0f, 240.0f, 44.0f};
const sGuiVec2 kAmmoSize{240.0f, 44.0f};
const sGuiVec2 kFuelPosition{0.0f, 20.0f};
const sGuiVec2 kAmmoPosition{0.0f, 56.0f};

cSlider* makeBar(const char* image, const sGuiRectangle& track, const sGuiRectangle& fill)
{
    auto* bar = new cSlider(image, track, fill, eSliderType::Fill);
    bar->setValue(1.0f);
    return bar;
}

cGuiFiniteTimeAction* opacityTo(float seconds, float opacity)
{
    return GuiLinearTo(seconds, cWidget::getPropertyOpacity(), opacity, eGuiEaseFunction::Linear, 0.0f);
}
} // namespace

cFuelAmmoComponent::cFuelAmmoComponent(const char* fuelImage, const char* warningImage, const char* ammoImage,
                                       bool showFuel)
{
    mFuelBar = makeBar(fuelImage, kFuelTrack, kFuelFill);
    mFuelBar->setPosition(kFuelPosition);
    mFuelBar->setVisible(showFuel);
    addChild(mFuelBar, 1);

    mWarningBar = makeBar(warningImage, kFuelTrack, kFuelFill);
    mWarningBar->setPosition(kFuelPosition);
    // Visible but fully transparent, so that the blink only has to animate the opacity.
    mWarningBar->setOpacity(0.0f);
    mWarningBar->setVisible(showFuel);
    addChild(mWarningBar, 2);

    mAmmoBar = makeBar(ammoImage, kAmmoTrack, kAmmoFill);
    // The one-pixel track says nothing about the bar's size, so it is set to that of the fill.
    mAmmoBar->setContentSize(kAmmoSize);
    mAmmoBar->setPosition(kAmmoPosition);
    addChild(mAmmoBar, 1);
}

cFuelAmmoComponent::~cFuelAmmoComponent()
{
    // The tree still holds the bars; take them out so they go with the component.
    if (mFuelBar)
        mFuelBar->removeFromParent();
    if (mAmmoBar)
        mAmmoBar->removeFromParent();
}

void cFuelAmmoComponent::setFuelValue(float value)
{
    mFuelBar->setValue(value);
    mWarningBar->setValue(value);
    // The flag makes both branches act only when the limit is crossed, so calling this every frame
    // does not restart the blink. A value of exactly 0.3 counts as low.
    if (value > kLowFuel && mBlinking)
    {
        mWarningBar->stopAllActions();
        mWarningBar->setOpacity(0.0f);
        mBlinking = false;
    }
    else if (value <= kLowFuel && !mBlinking)
    {
        auto* blink =
            new cGuiSequence(opacityTo(kBlinkSeconds, 1.0f), opacityTo(kBlinkSeconds, 0.0f), nullptr);
        mWarningBar->runAction(new cGuiRepeat(kBlinkRepeats, blink));
        mBlinking = true;
    }
}

void cFuelAmmoComponent::setAmmoValue(float value)
{
    // Rounds up to sixteenths: 0.01 gives ceil(0.16) / 16 = 0.0625, and only 0 empties the bar.
    mAmmoBar->setValue(std::ceil(kAmmoSteps * value) / kAmmoSteps);
}
