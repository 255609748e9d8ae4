#pragma once

#include "Core/object/cWeakPtrBase.h"

namespace Tovk
{

/// The name handed to the first state as "previous" and to every state as "next" on shutdown.
extern const char* const g_szInvalidState;

/// One screen of the game as the state manager drives it. The game owns its states.
class IBaseState : public cWeakPtrBase
{
public:
    ~IBaseState() override = default;

    /// The state became the top of the stack, coming from `previous`.
    virtual void onEnter(const char* previous, const char* parameter) = 0;
    /// Called every frame while the state is anywhere on the stack.
    virtual void update(float dt) = 0;
    /// The state leaves the stack for `next`.
    virtual void onExit(const char* next) = 0;
    /// Another state, `next`, was pushed on top of this one.
    virtual void onOverride(const char* next) = 0;
    /// The state above, `previous`, was popped and this one is the top again.
    virtual void onResume(const char* previous) = 0;
};

} // namespace Tovk
