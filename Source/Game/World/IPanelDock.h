#pragma once

#include "Game/World/ePanelCameraTarget.h"

/// The host of the full-screen panels: panels ask it to switch to another panel by name, to go back,
/// to start play, and to change, tune and show the selected vehicle and weapon.
class IPanelDock
{
public:
    virtual ~IPanelDock() = default;

    /// The name of the panel shown now.
    virtual const char* getCurrentPanelName() = 0;
    /// Replaces the current panel by a new panel of that name.
    virtual void changePanel(const char* name) = 0;
    /// Leaves the current panel for its back panel.
    virtual void back() = 0;
    /// Starts or resumes the drive with the selected vehicle.
    virtual void play() = 0;
    /// The vehicle id chosen in the garage.
    virtual int getSelectedVehicle() = 0;
    virtual void changeVehicle(int vehicleId) = 0;
    virtual void applyCarTuning(bool full) = 0;
    virtual void changeWeapon(int weaponId) = 0;
    virtual void onWeaponUpgraded() = 0;
    virtual void setCameraTarget(ePanelCameraTarget::Enum target) = 0;
    virtual void setTopInfoPanelVisible(bool visible) = 0;
};
