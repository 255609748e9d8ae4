/*
 * Draws a percentage as two sprites anchored at their left middle, the fill scaled along x over
 * the background. setPercent resizes the fill at once but only marks the change; update turns that
 * mark into visibility and counts the time down, so it has to be called regularly.
 */
#include "Game/App/cProgressBar.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSprite.h"

namespace
{
constexpr Tovk::sGuiVec2 kLeftMiddle{0.0f, 0.5f};

Tovk::cSprite* makeBarSprite(const Tovk::sGuiColor3f& colour, const Tovk::sGuiVec2& size)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    auto* sprite = new Tovk::cSprite(gui ? gui->getWhiteImage() : nullptr);
    sprite->setAnchorPoint(kLeftMiddle);
    sprite->setVisible(false);
    sprite->setScaleXY(size);
    sprite->setColor(colour);
    return sprite;
}
} // namespace

void cProgressBar::create(const Tovk::sGuiColor3f& background, const Tovk::sGuiColor3f& fill,
                          const Tovk::sGuiVec2& size)
{
    mWidth = size.x;
    mHeight = size.y;
    mBackground = makeBarSprite(background, size);
    mFill = makeBarSprite(fill, size);
    addChild(mBackground, 0);
    addChild(mFill, 1);
    refresh();
}

void cProgressBar::refresh()
{
    // At 50 percent and a width of 10 the x scale is 50 / 100 * 10 = 5.
    if (mFill)
        mFill->setScaleX(mPercent / 100.0f * mWidth);
}

void cProgressBar::setPercent(float percent)
{
    if (percent != mPercent)
        mChanged = true;
    mPercent = percent;
    refresh();
}

void cProgressBar::update(float dt)
{
    if (mChanged)
    {
        mChanged = false;
        mShowTime = kShowSeconds;
        if (mBackground)
            mBackground->setVisible(true);
        if (mFill)
            mFill->setVisible(true);
        // Leaving before dt is subtracted gives the bar its full kShowSeconds from this frame.
        return;
    }
    if (mShowTime <= 0.0f)
        return;
    mShowTime -= dt;
    if (mShowTime > 0.0f)
        return;
    if (mBackground)
        mBackground->setVisible(false);
    if (mFill)
        mFill->setVisible(false);
}
