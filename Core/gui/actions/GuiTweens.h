/*
 * Actions that change a widget's property as progress is fed to update. Those with a duration pass
 * progress through easeFunction, then mix or add values and write them through sGuiTweenValue, so
 * one template serves floats, vectors and colours. The widget is fetched again on each update, and
 * without one the update does nothing. start must run before update in the two actions that keep
 * state from it. The functions at the end create the actions on the heap.
 */
#pragma once

#include "Core/gui/actions/GuiEase.h"
#include "Core/gui/actions/GuiTweenValue.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"

namespace Tovk
{

/// Moves a property from the value it has at the start to a target value.
template <class P> class cGuiLinearTo : public cGuiFiniteTimeAction
{
public:
    using tValue = typename sGuiTweenValue<P>::tValue;

    cGuiLinearTo(float duration, P* property, const tValue& target, eGuiEaseFunction::Enum ease,
                 float parameter)
        : cGuiFiniteTimeAction(duration), mProperty(property), mTarget(target), mEase(ease),
          mParameter(parameter)
    {
    }

    void start() override
    {
        cGuiFiniteTimeAction::start();
        // Sampled at each start and not in the constructor, so an action that is run again sets
        // out from the property's value at that moment.
        if (cWidget* widget = getTarget())
            mStart = sGuiTweenValue<P>::read(mProperty, widget);
    }

    void update(float progress) override
    {
        cWidget* widget = getTarget();
        if (!widget)
            return;
        // From 10 to 30 with Power, k = 2 and progress 0.5, e is 0.25 and the value written is 15.
        const float e = easeFunction(mEase, progress, mParameter);
        sGuiTweenValue<P>::write(mProperty, widget, GuiTweenMix(mStart, mTarget, e));
    }

private:
    // A borrowed pointer used on each update, so the property must outlive the action.
    P* mProperty;
    tValue mTarget;
    tValue mStart{};
    eGuiEaseFunction::Enum mEase;
    float mParameter;
};

/// Adds a change to a property in steps, so that changes made to it meanwhile stay in effect.
template <class P> class cGuiLinearBy : public cGuiFiniteTimeAction
{
public:
    using tValue = typename sGuiTweenValue<P>::tValue;

    cGuiLinearBy(float duration, P* property, const tValue& change, eGuiEaseFunction::Enum ease,
                 float parameter)
        : cGuiFiniteTimeAction(duration), mProperty(property), mChange(change), mEase(ease),
          mParameter(parameter)
    {
    }

    void start() override
    {
        cGuiFiniteTimeAction::start();
        // Without this reset a second run would begin with the eased value of the last one and
        // take the change back in its first step.
        mLastEased = 0.0f;
    }

    void update(float progress) override
    {
        cWidget* widget = getTarget();
        if (!widget)
            return;
        // Each update adds only the part gained since the last: a change of 100 with Linear at
        // 0.25, 0.6 and 1 adds 25, 35 and 40. If other code adds 5 in between, the property ends
        // 105 higher.
        const float e = easeFunction(mEase, progress, mParameter);
        const tValue current = sGuiTweenValue<P>::read(mProperty, widget);
        sGuiTweenValue<P>::write(mProperty, widget, GuiTweenAdd(current, mChange, e - mLastEased));
        // Moves on only after a write, so progress that passes without a widget is made up by the
        // next update that has one.
        mLastEased = e;
    }

private:
    P* mProperty;
    tValue mChange;
    float mLastEased = 0.0f;
    eGuiEaseFunction::Enum mEase;
    float mParameter;
};

/// Moves a property from one given value to another.
template <class P> class cGuiLinearFromTo : public cGuiFiniteTimeAction
{
public:
    using tValue = typename sGuiTweenValue<P>::tValue;

    cGuiLinearFromTo(float duration, P* property, const tValue& first, const tValue& last,
                     eGuiEaseFunction::Enum ease, float parameter)
        : cGuiFiniteTimeAction(duration), mProperty(property), mFirst(first), mLast(last), mEase(ease),
          mParameter(parameter)
    {
    }

    // Both ends are given, so nothing is sampled at start; the first update replaces whatever
    // value the property had.
    void update(float progress) override
    {
        cWidget* widget = getTarget();
        if (!widget)
            return;
        const float e = easeFunction(mEase, progress, mParameter);
        sGuiTweenValue<P>::write(mProperty, widget, GuiTweenMix(mFirst, mLast, e));
    }

private:
    P* mProperty;
    tValue mFirst;
    tValue mLast;
    eGuiEaseFunction::Enum mEase;
    float mParameter;
};

/// Sets a property at once.
template <class P> class cGuiSet : public cGuiFiniteTimeAction
{
public:
    using tValue = typename sGuiTweenValue<P>::tValue;

    cGuiSet(P* property, const tValue& value) : mProperty(property), mValue(value) {}

    // Progress is ignored: each call writes the full value.
    void update(float) override
    {
        if (cWidget* widget = getTarget())
            sGuiTweenValue<P>::write(mProperty, widget, mValue);
    }

private:
    P* mProperty;
    tValue mValue;
};

// P is deduced from the property pointer alone, because the nested value type takes no part in
// deduction. The target may therefore be anything that converts to the value type, such as a
// braced list.
template <class P>
cGuiLinearTo<P>* GuiLinearTo(float duration, P* property, const typename sGuiTweenValue<P>::tValue& target,
                             eGuiEaseFunction::Enum ease, float parameter)
{
    return new cGuiLinearTo<P>(duration, property, target, ease, parameter);
}

template <class P>
cGuiLinearBy<P>* GuiLinearBy(float duration, P* property, const typename sGuiTweenValue<P>::tValue& change,
                             eGuiEaseFunction::Enum ease, float parameter)
{
    return new cGuiLinearBy<P>(duration, property, change, ease, parameter);
}

template <class P>
cGuiLinearFromTo<P>*
GuiLinearFromTo(float duration, P* property, const typename sGuiTweenValue<P>::tValue& first,
                const typename sGuiTweenValue<P>::tValue& last, eGuiEaseFunction::Enum ease, float parameter)
{
    return new cGuiLinearFromTo<P>(duration, property, first, last, ease, parameter);
}

// Takes neither duration nor curve, since cGuiSet has no use for progress.
template <class P> cGuiSet<P>* GuiSet(P* property, const typename sGuiTweenValue<P>::tValue& value)
{
    return new cGuiSet<P>(property, value);
}

} // namespace Tovk
