#pragma once
// A panel host for the garage, weapons, shop and settings panels: it keeps the selected vehicle as
// the base scene does and records what the panels ask of it.

#include "Game/World/IPanelDock.h"

#include <string>
#include <vector>

namespace screenstest
{

class SelectingDock : public IPanelDock
{
public:
    const char* getCurrentPanelName() override { return "garage"; }
    void changePanel(const char* name) override { calls.push_back(std::string("change ") + name); }
    void back() override { calls.emplace_back("back"); }
    void play() override { calls.emplace_back("play"); }
    int getSelectedVehicle() override
    {
        ++selectionReads;
        return selected;
    }
    void changeVehicle(int id) override
    {
        selected = id;
        calls.push_back("vehicle " + std::to_string(id));
    }
    void applyCarTuning(bool) override { calls.emplace_back("tuning"); }
    void changeWeapon(int id) override { calls.push_back("weapon " + std::to_string(id)); }
    void onWeaponUpgraded() override { calls.emplace_back("weapon upgraded"); }
    void setCameraTarget(ePanelCameraTarget::Enum target) override
    {
        calls.push_back(target == ePanelCameraTarget::Vehicle ? "camera vehicle" : "camera stand");
    }
    void setTopInfoPanelVisible(bool) override {}

    int count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    int selected = 0;
    int selectionReads = 0;
    std::vector<std::string> calls;
};

} // namespace screenstest
