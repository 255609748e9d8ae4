#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/cEvent.h"

#include <string>

namespace Tovk
{
class cAnimSprite;
class cLabel;
class cMultiLabel;
} // namespace Tovk

/// A picture with a heading and a value text whose left and right zones raise a left and a right
/// event, as do the left and right keys while it has the focus.
class cButtonUpgrade : public Tovk::cWidget
{
    TOVK_OBJECT(cButtonUpgrade, Tovk::cWidget)

public:
    static constexpr const char* kHeaderImage = "images/slider.png";

    cButtonUpgrade();
    /// The picture's rectangle, in its pixels, is the widget's size.
    cButtonUpgrade(const char* image, const Tovk::sGuiRectangle& rect);
    ~cButtonUpgrade() override;

    static void registerClass();

    void draw(Tovk::cGuiRenderer* renderer) override;
    bool handleEvent(Tovk::sGuiEvent& event) override;

    /// The heading's bar and label are made on first use.
    void setHeaderText(const Tovk::cLocalizedString& text);
    /// The value's label is made on first use.
    void setValueText(const Tovk::cLocalizedString& text);
    /// Width of the left and of the right zone; 0 leaves only the keys.
    void setSideZoneWidth(float width) { mSideZoneWidth = width; }
    float getSideZoneWidth() const { return mSideZoneWidth; }
    bool isSidePressed() const { return mSidePressed; }
    Tovk::cAnimSprite* getHeaderBar() const { return mHeaderBar; }
    Tovk::cLabel* getHeaderLabel() const { return mHeaderLabel; }
    Tovk::cMultiLabel* getValueLabel() const { return mValueLabel; }

    Tovk::cEvent<cButtonUpgrade*> mOnRight;
    Tovk::cEvent<cButtonUpgrade*> mOnLeft;

private:
    /// The touch's place across the middle zone: below 0 in the left zone, above 1 in the right one.
    float sideFraction(const Tovk::sGuiVec2& point) const;
    bool contains(const Tovk::sGuiVec2& point) const;

    float mUnused = -1.0f;
    Tovk::shared_ptr<Tovk::cImage> mImage;
    Tovk::sGuiRectangle mImageRect; ///< In the image's pixels.
    float mSideZoneWidth = 0.0f;
    Tovk::shared_ptr<Tovk::cFont> mFont;
    std::string mText;
    Tovk::cAnimSprite* mHeaderBar = nullptr; ///< Children; null until the heading is set.
    Tovk::cLabel* mHeaderLabel = nullptr;
    Tovk::cMultiLabel* mValueLabel = nullptr;
    bool mSidePressed = false; ///< A touch began in a side zone.
};
