#pragma once

#include "Core/math/vec3.h"

/// The colour of the dust a shot raises where it strikes a ground type (`eGroundType`).
Tovk::vec3 groundDustColour(int groundType);
