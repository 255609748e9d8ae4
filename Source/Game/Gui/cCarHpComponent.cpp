#include "Game/Gui/cCarHpComponent.h"

#include "Core/gui/widgets/cSlider.h"

using namespace Tovk;

namespace
{
// The bar image holds the empty track below the full bar, each 242 x 34.
const sGuiRectangle kTrack{0.0f, 34.0f, 242.0f, 34.0f};
const sGuiRectangle kFill{0.0f, 0.0f, 242.0f, 34.0f};
const sGuiVec2 kPosition{0.0f, 80.0f};
} // namespace

cCarHpComponent::cCarHpComponent()
{
    mHealthBar = new cSlider(kBarImage, kTrack, kFill, eSliderType::Fill);
    mHealthBar->setPosition(kPosition);
    mHealthBar->setValue(1.0f);
    addChild(mHealthBar, 1);
}

cCarHpComponent::~cCarHpComponent()
{
    if (mHealthBar)
        mHealthBar->removeFromParent();
}

void cCarHpComponent::setHealthValue(float value)
{
    mHealthBar->setValue(value);
}
