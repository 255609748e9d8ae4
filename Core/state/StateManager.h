#pragma once

#include "Core/state/IBaseState.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovk
{

/// Kinds of queued state command.
namespace eGSCommand
{
enum Enum
{
    Push = 0,
    Change = 1,
    Pop = 2,
    PopAll = 3,
};
} // namespace eGSCommand

/// A queued request to the state manager, carried out once the manager's clock reaches its time.
struct GSCommand
{
    static constexpr unsigned kNameSize = 64; ///< Bytes of each text field, terminator included.

    int type = eGSCommand::Push;
    char stateName[kNameSize] = {};
    float time = 0.0f; ///< Manager time (seconds) at which the command becomes due.
    char parameter[kNameSize] = {};
};

/// Keeps the game's named states on a stack. Push, change and pop requests are queued and carried
/// out at the start of a later update, never inside one; every stacked state updates each frame,
/// top first. Main thread only.
class StateManager
{
public:
    StateManager() = default;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    /// Opens the manager for registration; the first update then enters the initial state.
    void init();
    /// Exits every stacked state, top first, then clears the manager.
    void term();
    /// Forgets the stack, the registry and the queue, and closes the manager.
    void clear();

    /// Registers a state under a name (not owned). The first registered state becomes the initial
    /// one. False before init(), for a name already taken, or for a null name or state.
    bool registerState(const char* name, IBaseState* state);

    void changeState(const char* name, const char* parameter = "", float delay = 0.0f,
                     bool clearQueue = false);
    void pushState(const char* name, const char* parameter = "", float delay = 0.0f, bool clearQueue = false);
    /// Queues `count` pops; the first after `delay`, the rest straight after it.
    void popState(int count = 1, float delay = 0.0f, bool clearQueue = false);
    /// Pops down to the bottom state, which stays.
    void popAllStates(float delay = 0.0f, bool clearQueue = false);

    /// Runs the due commands, then updates the stacked states from the top down.
    void update(float dt);

    /// The top state's name; null when the stack is empty.
    const char* getState() const;
    IBaseState* getCurrentStateClass() const;
    IBaseState* getStateClass(const char* name) const;
    unsigned getStateStackSize() const { return static_cast<unsigned>(mStack.size()); }
    unsigned getNumberOfRegisteredStates() const { return static_cast<unsigned>(mStates.size()); }
    /// The i-th registered name in the registry's own order; "" when out of range.
    const char* getRegisteredStateName(unsigned i) const;
    bool isStateChangePending() const { return !mQueue.empty(); }

private:
    void queueNamed(eGSCommand::Enum type, const char* name, const char* parameter, float delay,
                    bool clearQueue);
    void queue(const GSCommand& command, bool clearQueue);
    void runDueCommands();
    void execute(const GSCommand& command);
    void push(const char* name, const char* parameter);
    void change(const char* name, const char* parameter);
    void popOne();
    /// Pushes the name and enters its state, coming from `previous`.
    void enter(const char* name, const std::string& previous, const char* parameter);
    void updateStack(float dt);

    std::vector<std::string> mStack; ///< State names, bottom first.
    std::unordered_map<std::string, IBaseState*> mStates;
    std::deque<GSCommand> mQueue; ///< First in, first out.
    bool mEnterPending = false;
    bool mInitialised = false;
    float mTotalTime = 0.0f; ///< Seconds, summed over every update's dt.
};

} // namespace Tovk
