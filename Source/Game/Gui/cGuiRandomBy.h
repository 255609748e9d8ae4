#pragma once

#include "Core/gui/actions/GuiTweenValue.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/cProperty_sGuiVec2.h"
#include "Game/Gui/GuiHelpers.h"

/// Shakes a 2D vector property of the widget about the value it had at the start, by a random offset
/// that shrinks to nothing at the end.
template <class P> class cGuiRandomBy : public Tovk::cGuiFiniteTimeAction
{
public:
    using tValue = typename Tovk::sGuiTweenValue<P>::tValue;

    cGuiRandomBy(float duration, P* property, float amplitude)
        : cGuiFiniteTimeAction(duration), mProperty(property), mAmplitude(amplitude)
    {
    }

    void start() override
    {
        cGuiFiniteTimeAction::start();
        if (Tovk::cWidget* widget = getTarget())
            mStartValue = Tovk::sGuiTweenValue<P>::read(mProperty, widget);
    }

    void update(float progress) override
    {
        Tovk::cWidget* widget = getTarget();
        if (!widget)
            return;
        const Tovk::sGuiVec2 offset = Random((1.0f - progress) * mAmplitude);
        Tovk::sGuiTweenValue<P>::write(mProperty, widget,
                                       {mStartValue.x + offset.x, mStartValue.y + offset.y});
    }

    float getAmplitude() const { return mAmplitude; }
    tValue getStartValue() const { return mStartValue; }

private:
    P* mProperty;
    float mAmplitude;     ///< The largest offset, at the start.
    tValue mStartValue{}; ///< The property when the action started.
};

inline cGuiRandomBy<Tovk::cProperty_sGuiVec2>* GuiRandomBy(float duration, Tovk::cProperty_sGuiVec2* property,
                                                           float amplitude)
{
    return new cGuiRandomBy<Tovk::cProperty_sGuiVec2>(duration, property, amplitude);
}
