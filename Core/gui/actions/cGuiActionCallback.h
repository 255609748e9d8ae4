#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

namespace Tovk
{

/// Calls a function with its widget (null once the widget is gone) and the progress, every frame of
/// its duration, while the function's owner lives.
class cGuiActionCallback : public cGuiFiniteTimeAction
{
public:
    using tCallback = fastdelegate::FastDelegate2<cWidget*, float>;
    using tFunction = void (*)(cWidget*, float);

    /// `label` only names the call where it is made; it is not kept. A null owner never dies.
    cGuiActionCallback(const char* label, const tCallback& callback, cWeakPtrBase* owner, float duration);
    cGuiActionCallback(const char* label, tFunction function, float duration);

    void update(float progress) override;

private:
    tCallback mCallback;
    weak_ptr<cWeakPtrBase> mOwner;
};

} // namespace Tovk
