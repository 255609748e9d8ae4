#pragma once

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{
class cSlider;
} // namespace Tovk

/// The vehicle's fuel and ammunition as two bars on the HUD, with a warning bar over the fuel that
/// blinks while fuel runs low.
class cFuelAmmoComponent : public Tovk::cWidget
{
public:
    static constexpr float kLowFuel = 0.3f;
    static constexpr float kBlinkSeconds = 0.3f; ///< Each half of the warning blink.
    static constexpr int kBlinkRepeats = 10000;
    static constexpr float kAmmoSteps = 16.0f;

    cFuelAmmoComponent(const char* fuelImage, const char* warningImage, const char* ammoImage, bool showFuel);
    /// Takes the fuel and ammunition bars out of the tree.
    ~cFuelAmmoComponent() override;

    /// 0..1; at kLowFuel or less the warning blinks.
    void setFuelValue(float value);
    /// 0..1, shown in sixteen steps; any ammunition left shows at least one.
    void setAmmoValue(float value);

    Tovk::cSlider* getFuelBar() const { return mFuelBar; }
    Tovk::cSlider* getWarningBar() const { return mWarningBar; }
    Tovk::cSlider* getAmmoBar() const { return mAmmoBar; }
    bool isBlinking() const { return mBlinking; }

private:
    Tovk::cSlider* mFuelBar = nullptr; ///< Children.
    Tovk::cSlider* mWarningBar = nullptr;
    Tovk::cSlider* mAmmoBar = nullptr;
    bool mBlinking = false; ///< The warning bar's blink runs.
};
