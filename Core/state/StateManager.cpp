/*
 * Runs a stack of named states whose push, change and pop requests wait in a queue. Each update()
 * advances the clock, enters the initial state if that is still pending, runs the due commands and
 * then updates the stack. The stack holds only names, which mStates maps to state pointers that
 * are never deleted here. init() has to come before registerState(), and nothing runs until a
 * state is registered. State callbacks may call back into the manager, so names are copied before
 * the stack changes.
 */
#include "Core/state/StateManager.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cMemory.h"

#include <cstring>

namespace Tovk
{

const char* const g_szInvalidState = "invalid state";

namespace
{

constexpr const char* kLogCategory = "StateManager";

/// Copies text into a command field; false when it does not fit, leaving the field empty.
bool copyField(char (&field)[GSCommand::kNameSize], const char* text)
{
    const size_t length = std::strlen(text);
    if (length >= GSCommand::kNameSize)
        return false;
    std::memcpy(field, text, length + 1);
    return true;
}

void checkpoint(const char* name)
{
    if (cMemory::mSingleton)
        cMemory::mSingleton->checkpoint(name);
}

} // namespace

void StateManager::init()
{
    mEnterPending = true;
    mInitialised = true;
}

void StateManager::term()
{
    if (!mInitialised)
        return;
    // The exits run before clear() because the lookup by name needs the registry.
    for (size_t i = mStack.size(); i-- > 0;)
        if (IBaseState* state = getStateClass(mStack[i].c_str()))
            state->onExit(g_szInvalidState);
    clear();
}

// No state gets onExit here; term() is the call that does that. The clock returns to zero, and
// init() is needed before states can be registered again.
void StateManager::clear()
{
    mStack.clear();
    mStates.clear();
    mQueue.clear();
    mTotalTime = 0.0f;
    mEnterPending = false;
    mInitialised = false;
}

bool StateManager::registerState(const char* name, IBaseState* state)
{
    if (!mInitialised || !name || !state)
        return false;
    if (!mStates.emplace(name, state).second)
        return false;
    // The initial state is only placed on the stack here; its onEnter waits for the first update,
    // so the other states can be registered before it runs.
    if (mStates.size() == 1)
        mStack.emplace_back(name);
    return true;
}

void StateManager::changeState(const char* name, const char* parameter, float delay, bool clearQueue)
{
    queueNamed(eGSCommand::Change, name, parameter, delay, clearQueue);
}

void StateManager::pushState(const char* name, const char* parameter, float delay, bool clearQueue)
{
    queueNamed(eGSCommand::Push, name, parameter, delay, clearQueue);
}

void StateManager::popState(int count, float delay, bool clearQueue)
{
    if (clearQueue)
        mQueue.clear();
    GSCommand command;
    command.type = eGSCommand::Pop;
    command.time = mTotalTime + delay;
    // Only the front of the queue is tested for being due, so a time of zero still waits behind
    // the first pop. With the clock at 10, popState(3, 2.0f) queues the times 12, 0 and 0, and all
    // three run in the update that reaches 12. A count of zero queues nothing, though clearQueue
    // has already taken effect.
    for (int i = 0; i < count; ++i)
    {
        queue(command, false);
        command.time = 0.0f; // due at once after the first
    }
}

void StateManager::popAllStates(float delay, bool clearQueue)
{
    GSCommand command;
    command.type = eGSCommand::PopAll;
    command.time = mTotalTime + delay;
    queue(command, clearQueue);
}

// A refused request returns before queue() is reached, so the commands already waiting survive
// even when clearQueue is set.
void StateManager::queueNamed(eGSCommand::Enum type, const char* name, const char* parameter, float delay,
                              bool clearQueue)
{
    GSCommand command;
    command.type = type;
    command.time = mTotalTime + delay;
    // A cut name would switch to some other state, so a text that overflows its field refuses the request.
    if (!name || !copyField(command.stateName, name))
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                             "State name '%s' is not usable (at most %u bytes)", name ? name : "(null)",
                             GSCommand::kNameSize - 1);
        return;
    }
    // A null parameter is stored as empty text, so onEnter receives a valid string.
    if (!copyField(command.parameter, parameter ? parameter : ""))
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                             "Parameter for state '%s' is longer than %u bytes; request dropped", name,
                             GSCommand::kNameSize - 1);
        return;
    }
    queue(command, clearQueue);
}

void StateManager::queue(const GSCommand& command, bool clearQueue)
{
    if (clearQueue)
        mQueue.clear();
    mQueue.push_back(command);
}

void StateManager::update(float dt)
{
    if (mStates.empty())
        return;
    mTotalTime += dt;
    // This comes before the queued commands, so the initial state has had its onEnter before a
    // command can override or exit it.
    if (mEnterPending)
    {
        mEnterPending = false;
        if (!mStack.empty())
        {
            checkpoint(mStack.back().c_str());
            if (IBaseState* state = getCurrentStateClass())
                state->onEnter(g_szInvalidState, "");
        }
    }
    runDueCommands();
    updateStack(dt);
}

void StateManager::runDueCommands()
{
    // The command leaves the queue before it runs: the callbacks it triggers may clear the queue or
    // queue new commands, and those must survive.
    while (!mQueue.empty() && mTotalTime >= mQueue.front().time)
    {
        // A copy, not a reference: the name and parameter passed on point into it and must outlive
        // the queue entry. A command that a callback queues without delay can still run in this
        // same loop, since its time equals the current clock.
        const GSCommand command = mQueue.front();
        mQueue.pop_front();
        execute(command);
    }
}

void StateManager::execute(const GSCommand& command)
{
    switch (command.type)
    {
    case eGSCommand::Push:
        push(command.stateName, command.parameter);
        break;
    case eGSCommand::Change:
        change(command.stateName, command.parameter);
        break;
    case eGSCommand::Pop:
        popOne();
        break;
    case eGSCommand::PopAll:
        // Each uncovered state is resumed before it is popped in turn. For A, B, C from the
        // bottom, C exits to B, B resumes and exits to A, then A resumes and stays.
        while (mStack.size() > 1)
            popOne();
        break;
    default:
        break;
    }
}

void StateManager::push(const char* name, const char* parameter)
{
    const std::string previous = mStack.empty() ? g_szInvalidState : mStack.back();
    // Pushing the state already on top does nothing. Only the top is compared, so a name lower
    // down can be stacked a second time.
    if (!mStack.empty() && previous == name)
        return;
    if (IBaseState* top = getCurrentStateClass())
        top->onOverride(name);
    enter(name, previous, parameter);
}

void StateManager::change(const char* name, const char* parameter)
{
    // Copied because pop_back() destroys the string, while onEnter still needs the old name.
    const std::string previous = mStack.empty() ? g_szInvalidState : mStack.back();
    if (!mStack.empty())
    {
        if (previous == name)
            return;
        if (IBaseState* top = getCurrentStateClass())
            top->onExit(name);
        if (!mStack.empty()) // the callback may have cleared the manager
            mStack.pop_back();
    }
    enter(name, previous, parameter);
}

void StateManager::enter(const char* name, const std::string& previous, const char* parameter)
{
    // The name goes on the stack before onEnter, so a callback asking for the current state gets
    // the new one. An unregistered name stays there too: getState() reports it, and updates and
    // callbacks skip it until it is popped.
    mStack.emplace_back(name);
    IBaseState* state = getStateClass(name);
    if (!state)
    {
        cLogger::logInternal(eLogSeverity::CodeWarning, kLogCategory, "State '%s' is not registered", name);
        return;
    }
    checkpoint(name);
    state->onEnter(previous.c_str(), parameter);
}

void StateManager::popOne()
{
    // The bottom state cannot be popped, so surplus pops have no effect: five pops on a stack of
    // three leave one.
    if (mStack.size() < 2)
        return;
    const std::string popped = mStack.back();
    const std::string below = mStack[mStack.size() - 2];
    if (IBaseState* top = getCurrentStateClass())
        top->onExit(below.c_str());
    if (mStack.empty()) // the callback may have cleared the manager
        return;
    mStack.pop_back();
    if (IBaseState* top = getCurrentStateClass())
        top->onResume(popped.c_str());
}

void StateManager::updateStack(float dt)
{
    // A stacked name without a registered state has nothing to update.
    for (size_t i = mStack.size(); i-- > 0;)
    {
        // A state's update() may clear the manager, which leaves the index beyond the end of the
        // stack.
        if (i >= mStack.size())
            continue;
        if (IBaseState* state = getStateClass(mStack[i].c_str()))
            state->update(dt);
    }
}

const char* StateManager::getState() const
{
    // The pointer refers to the string inside the stack and is valid only until the stack next
    // changes.
    return mStack.empty() ? nullptr : mStack.back().c_str();
}

IBaseState* StateManager::getCurrentStateClass() const
{
    return mStack.empty() ? nullptr : getStateClass(mStack.back().c_str());
}

IBaseState* StateManager::getStateClass(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = mStates.find(name);
    return found == mStates.end() ? nullptr : found->second;
}

// Walks the map from its start, so the cost grows with the index. Registering another state may
// reorder the names, so an index should not be kept across registrations.
const char* StateManager::getRegisteredStateName(unsigned i) const
{
    if (i >= mStates.size())
        return "";
    auto it = mStates.begin();
    std::advance(it, i);
    return it->first.c_str();
}

} // namespace Tovk
