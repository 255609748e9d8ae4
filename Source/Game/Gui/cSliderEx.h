#pragma once

#include "Core/gui/widgets/cSlider.h"

#include <string>

namespace Tovk
{
class cAnimSprite;
class cLabel;
class cLocalizedString;
} // namespace Tovk

/// The engine's slider with a heading above it, a value label that shows the slider's position as a
/// whole number of a display range through a printf format, and (when stepping is on, on a FillStep
/// slider) a touch beyond either end of the track or the left and right keys step it by one whole
/// value. The label is refreshed every frame, only when the value changed.
class cSliderEx : public Tovk::cSlider
{
    TOVK_OBJECT(cSliderEx, Tovk::cSlider)

public:
    static constexpr const char* kHeadingImage = "images/slider.png";

    cSliderEx();
    cSliderEx(const char* image, const Tovk::sGuiRectangle& base, const Tovk::sGuiRectangle& thumb,
              Tovk::eSliderType::Enum type);
    cSliderEx(Tovk::cImage* image, const Tovk::sGuiRectangle& base, const Tovk::sGuiRectangle& thumb,
              Tovk::eSliderType::Enum type);
    ~cSliderEx() override;

    static void registerClass();

    bool handleEvent(Tovk::sGuiEvent& event) override;

    /// The heading bar and label are made on the first call; later calls change the text only.
    void setHeaderText(const Tovk::cLocalizedString& text);
    /// With min below max the value label shows at once; otherwise it is removed.
    void setValueDisplayRange(int min, int max);
    void setDisplayFormat(const char* format);
    /// The slider's value mapped to the display range, rounded and clamped into it.
    int getDisplayValue() const;
    /// The middle of v's share of the track, so that getDisplayValue gives v back.
    void setDisplayValue(int value);
    void setStepping(bool stepping) { mStepping = stepping; }
    bool getStepping() const { return mStepping; }

    /// Refreshes the value label when the value changed; every frame.
    void updateLabel(float dt);

    Tovk::cLabel* getValueLabel() const { return mValueLabel; }
    Tovk::cLabel* getHeaderLabel() const { return mHeaderLabel; }

private:
    void init();
    void refreshLabel();
    void removeValueLabel();
    void step(int direction);

    static constexpr float kForceRefresh = -1.0f;

    float mLastShownValue = kForceRefresh;
    Tovk::cAnimSprite* mHeaderBar = nullptr; ///< A child; null until a heading is set.
    Tovk::cLabel* mHeaderLabel = nullptr;    ///< A child; null until a heading is set.
    std::string mDisplayFormat = "%d";
    Tovk::cLabel* mValueLabel = nullptr; ///< A child; null until needed.
    int mDisplayMin = 0;
    int mDisplayMax = 0;
    bool mStepping = false;
    int mStepTouchId = -1; ///< The touch that began beyond an end of the track; -1 when none.
};
