#pragma once

namespace Tovk
{

/// The kinds of input the GUI tells apart.
namespace eGuiInputState
{
enum Enum : int
{
    Touch = 0,
    Keys = 1,
    Controller = 2,
};
} // namespace eGuiInputState

/// Which kind of input the player uses now: touch before keys before controller, each kept while it
/// was used within the last few seconds.
class cGuiInputStateMachine
{
public:
    /// Seconds for which a recent use of a stronger input keeps the mode from falling to a weaker one.
    static constexpr float kHoldSeconds = 5.0f;
    /// Clock value meaning "not used for a long time".
    static constexpr float kLongAgo = 1000.0f;

    /// Chooses the mode from the clocks, then advances them by `dt`.
    void update(float dt);
    void setStateEnabled(eGuiInputState::Enum state, bool enabled);

    eGuiInputState::Enum getMode() const { return mMode; }
    void touchUsed() { mSinceTouch = 0.0f; }
    void keysUsed() { mSinceKeys = 0.0f; }
    void controllerUsed() { mSinceController = 0.0f; }
    float getSecondsSinceTouch() const { return mSinceTouch; }
    float getSecondsSinceKeys() const { return mSinceKeys; }
    float getSecondsSinceController() const { return mSinceController; }

private:
    eGuiInputState::Enum mMode = eGuiInputState::Touch;
    bool mTouchEnabled = true;
    bool mKeysEnabled = true;
    bool mControllerEnabled = true;
    float mSinceTouch = kLongAgo;
    float mSinceKeys = kLongAgo;
    float mSinceController = kLongAgo;
};

} // namespace Tovk
