#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// A walker of the base scene: it walks one straight line along the ground and leaves at its end.
///
/// Main thread only.
class cActorMenuNpc : public cActorDestroyable
{
    TOVK_OBJECT(cActorMenuNpc, cActorDestroyable)
public:
    static void registerClass();

    static constexpr float kArrived = 0.01f; ///< Units from the end of the line.
    /// A walker that no one gave a line walks this far along its facing from where it was placed.
    static constexpr float kPlacedWalkLength = 20.0f;

    cActorMenuNpc();
    ~cActorMenuNpc() override;

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;

    /// The line from `from` to `to`, walked at `speed`, `yOffset` above the ground; the walker
    /// stands at `from`.
    void setWanderParams(const Tovk::vec3& from, const Tovk::vec3& to, float speed, float yOffset);
    void setInstanceParam(float value) { mInstanceParam = value; }

    float getSpeed() const { return mSpeed; }
    const Tovk::vec3& getFrom() const { return mFrom; }
    const Tovk::vec3& getTo() const { return mTo; }
    float getFootOffset() const { return mFootOffset; }
    float getYOffset() const { return mYOffset; }

private:
    float mSpeed = 1.0f; ///< Units per second.
    Tovk::vec3 mFrom;    ///< The walker's point on the line.
    Tovk::vec3 mTo{1.0f, 0.0f, 0.0f};
    float mInstanceParam = 0.0f; ///< Above 0: handed to the model's instance parameter.
    float mFootOffset = 0.0f;    ///< Model-space height of the model's lowest point.
    float mYOffset = 0.0f;       ///< Above the ground.
    bool mLineGiven = false;     ///< setWanderParams was called.
};
