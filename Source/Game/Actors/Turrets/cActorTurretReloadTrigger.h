#pragma once

#include "Game/Actors/Triggers/cActorActivityTrigger.h"

/// An activity trigger that can be used only while every sentry it is linked to runs low (a quarter
/// of its ammunition or less). A level links its StayTimerFinished to the sentries' reload, so the
/// player reloads them by staying inside.
class cActorTurretReloadTrigger : public cActorActivityTrigger
{
    TOVK_OBJECT(cActorTurretReloadTrigger, cActorActivityTrigger)
public:
    static void registerClass();

    void update(float dt) override;

    /// Whether the linked sentries all need a reload; false without any StayTimerFinished link.
    bool linkedTurretsRunLow();
};
