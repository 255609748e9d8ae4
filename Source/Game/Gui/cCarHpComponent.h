#pragma once

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{
class cSlider;
} // namespace Tovk

/// A health bar for the HUD.
class cCarHpComponent : public Tovk::cWidget
{
public:
    static constexpr const char* kBarImage = "images/fuel_bar.png";

    cCarHpComponent();
    /// Takes the bar out of the tree.
    ~cCarHpComponent() override;

    /// 0..1.
    void setHealthValue(float value);

    Tovk::cSlider* getHealthBar() const { return mHealthBar; }

private:
    Tovk::cSlider* mHealthBar = nullptr; ///< A child.
};
