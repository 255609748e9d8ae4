#include "Game/World/Effects/sObjectiveView.h"

bool objectiveView(Tovk::cGameWorld*, sObjectiveView&)
{
    return false;
}
