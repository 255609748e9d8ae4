#pragma once

/// Makes the game's classes known to the class registry, parents before children, then numbers the
/// class tree for registry casts. Runs once at start-up, after the engine's and the GUI's classes.
void registerGameClasses();
