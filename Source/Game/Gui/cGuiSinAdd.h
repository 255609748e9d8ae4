#pragma once

#include "Core/gui/actions/GuiTweenValue.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"

#include <cmath>

/// Swings a property once around the value it has at the start: s + sin(2 pi t) x amplitude over the
/// action's progress t, component by component for vectors. Under a repeat-forever action of duration
/// 1 it makes a value breathe once per second.
template <class P> class cGuiSinAdd : public Tovk::cGuiFiniteTimeAction
{
public:
    using tValue = typename Tovk::sGuiTweenValue<P>::tValue;

    cGuiSinAdd(float duration, P* property, const tValue& amplitude)
        : cGuiFiniteTimeAction(duration), mProperty(property), mAmplitude(amplitude)
    {
    }

    void start() override
    {
        cGuiFiniteTimeAction::start();
        if (Tovk::cWidget* widget = getTarget())
            mStart = Tovk::sGuiTweenValue<P>::read(mProperty, widget);
    }

    void update(float progress) override
    {
        Tovk::cWidget* widget = getTarget();
        if (!widget)
            return;
        const float swing = std::sin(2.0f * kPi * progress);
        Tovk::sGuiTweenValue<P>::write(mProperty, widget, Tovk::GuiTweenAdd(mStart, mAmplitude, swing));
    }

private:
    static constexpr float kPi = 3.1415925f;

    P* mProperty;
    tValue mAmplitude;
    tValue mStart{};
};

template <class P>
cGuiSinAdd<P>* GuiSinAdd(float duration, P* property,
                         const typename Tovk::sGuiTweenValue<P>::tValue& amplitude)
{
    return new cGuiSinAdd<P>(duration, property, amplitude);
}
