#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{
class cSprite;
} // namespace Tovk

/// A percentage bar of two sprites, a background and a fill grown from its left edge, that shows
/// itself for a while after each change of its value and then hides again.
class cProgressBar : public Tovk::cWidget
{
public:
    static constexpr float kShowSeconds = 2.0f; ///< Visible this long after the last change.

    /// Makes the two sprites from the white image, scaled to the size and coloured.
    void create(const Tovk::sGuiColor3f& background, const Tovk::sGuiColor3f& fill,
                const Tovk::sGuiVec2& size);
    void refresh();
    void setPercent(float percent);
    float getPercent() const { return mPercent; }
    void update(float dt);

    Tovk::cSprite* getBackground() const { return mBackground; }
    Tovk::cSprite* getFill() const { return mFill; }

private:
    float mPercent = 0.0f; ///< 0 to 100.
    float mWidth = 10.0f;  ///< Full width of the fill, GUI units.
    float mHeight = 1.0f;
    Tovk::cSprite* mBackground = nullptr; ///< Children of the bar.
    Tovk::cSprite* mFill = nullptr;
    float mShowTime = 0.0f; ///< Seconds left visible.
    bool mChanged = false;
};
