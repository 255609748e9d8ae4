#pragma once

/// Gives the base scene and the application the chest slots dialog, the small dialogs (consent, rate,
/// video reward) and the controls editor's panel. Called once the states are registered.
void installChestAndDialogScreens();
