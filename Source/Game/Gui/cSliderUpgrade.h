#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

/// The upgrade level bar of the garage and weapons panels: a frame with two fills cut from one
/// picture, the current level over the level that the next upgrade reaches. Both values are 0..1
/// of the bar; the base border is the width at each end of the frame that a fill always covers.
class cSliderUpgrade : public Tovk::cWidget
{
public:
    /// No picture; draws nothing.
    cSliderUpgrade();
    /// The rectangles are in the picture's pixels; the content size is the frame's size.
    cSliderUpgrade(const char* image, const Tovk::sGuiRectangle& frame, const Tovk::sGuiRectangle& fill,
                   const Tovk::sGuiRectangle& nextFill);
    ~cSliderUpgrade() override;

    void draw(Tovk::cGuiRenderer* renderer) override;

    /// Clamped to 0..1.
    void setValue(float value);
    float getValue() const { return mValue; }
    /// Clamped to 0..1.
    void setNextUpgradeValue(float value);
    float getNextUpgradeValue() const { return mNextUpgradeValue; }
    void setBaseBorder(float border) { mBaseBorder = border; }
    float getBaseBorder() const { return mBaseBorder; }

    /// The width in frame units that a fill of the value covers: border + value x (frame - 2 border).
    float fillWidth(float value) const;

private:
    void init();

    Tovk::shared_ptr<Tovk::cImage> mPicture;
    Tovk::sGuiRectangle mFrameRect;
    Tovk::sGuiRectangle mFillRect;
    Tovk::sGuiRectangle mNextFillRect;
    float mBaseBorder = 0.0f;       ///< Frame units at each end.
    float mValue = 0.0f;            ///< 0..1, the current level.
    float mNextUpgradeValue = 0.0f; ///< 0..1, the level after the next upgrade.
};
