#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/Data/sMapData.h"
#include "Game/Data/sPowerupInfo.h"

#include <memory>
#include <string>
#include <vector>

class json_node;

/// Challenge modes of the free-roam portals.
namespace eMapGameMode
{
enum Enum
{
    Survival = 1,
    Defense = 2,
    Rampage = 3,
    NoMode = 4,
    CheckpointHunt = 5,
    Transport = 6,
    BossFight = 7,
    Pusher = 8,
    RingJump = 9,
};
} // namespace eMapGameMode

namespace eZombieType
{
enum Enum
{
    Basic = 0,
    Armored = 1,
    Charger = 2,
    Exploding = 3,
    Spitter = 4,
    Boss = 5,
    Thrower = 6,
    Grenadier = 7,
    Hidden = 8,
};
} // namespace eZombieType

/// The mode's name as the menus show it; "WHO KNOWS?" for no mode and for unknown values.
const char* getGameModeName(eMapGameMode::Enum mode);
/// The zombie kind's name; "" for unknown values.
const char* toString(eZombieType::Enum type);

/// A character of the story; nothing fills the list yet.
struct sNpc
{
    std::string mId;
};

/// The static game content: vehicles, weapons and free-roam maps from their JSON files, the seven
/// power-ups and the built-in name tables. Loaded once at start-up; records live as long as this
/// object and are handed out as plain pointers.
class cGameData : public cSingleton<cGameData>
{
public:
    static constexpr int kPowerupCount = 7;
    /// Vehicles from this id on are the game's own and are not offered to the player.
    static constexpr int kFirstNonPlayerVehicleId = 99;
    static constexpr const char* kVehiclesFile = "vehicles/vehicles.json";
    static constexpr const char* kWeaponsFile = "vehicles/weapons.json";
    static constexpr const char* kMapsFile = "levels/maps.json";

    cGameData();
    ~cGameData();
    cGameData(const cGameData&) = delete;
    cGameData& operator=(const cGameData&) = delete;

    /// Each appends one record per member of the file's root; false when the file is missing or
    /// does not parse.
    bool loadVehicles(const char* file);
    bool loadWeapons(const char* file);
    bool loadMaps(const char* file);
    /// The vehicle file changed on disk: its records are made again. Other files are ignored.
    void reloadResource(const char* file);
    void parseVehicleTuning(json_node* vehicleNode, cVehicleData* vehicle);

    cVehicleData* getVehicleByID(int id) const;
    cVehicleData* getVehicleByName(const char* name) const;
    cVehicleData* getVehicleByIndex(int index) const;
    int getNumVehicles() const { return static_cast<int>(mVehicles.size()); }
    /// The vehicles before the first with an id of kFirstNonPlayerVehicleId or more.
    int getNumPlayerVehicles() const;
    cWeaponData* getWeaponByID(int id) const;
    cWeaponData* getWeaponByType(int type) const;
    int getNumWeapons() const { return static_cast<int>(mWeapons.size()); }
    /// The weapon at that place in file order, or null outside the list.
    cWeaponData* getWeaponByIndex(int index) const
    {
        return index >= 0 && index < getNumWeapons() ? mWeapons[static_cast<size_t>(index)].get() : nullptr;
    }
    sMapData* getMapByID(int id) const;
    int getNumMaps() const { return static_cast<int>(mMaps.size()); }
    /// The map at that place in the list, or null outside it.
    sMapData* getMapByIndex(int index) const
    {
        return index >= 0 && index < getNumMaps() ? mMaps[static_cast<size_t>(index)].get() : nullptr;
    }
    sNpc* getNpcByID(const char* id) const;

    void setupPowerupInfos();
    const sPowerupInfo& getPowerupInfo(int index) const { return mPowerups[index]; }
    /// The index of the power-up of exactly that name, or -1.
    int getPowerupType(const char* name) const;
    /// A loading hint; -1 draws one, light-hearted 16 times in 100.
    const char* getHintStr(int index) const;

private:
    void readVehicle(json_node& node, cVehicleData& vehicle);
    void readWeapon(json_node& node, cWeaponData& weapon);
    void readMap(json_node& node, sMapData& map);

    sPowerupInfo mPowerups[kPowerupCount];
    std::vector<std::unique_ptr<cVehicleData>> mVehicles;
    std::vector<std::unique_ptr<cWeaponData>> mWeapons;
    std::vector<std::unique_ptr<sMapData>> mMaps;
    std::vector<std::unique_ptr<sNpc>> mNpcs;
    bool mListening = false; ///< Registered with the engine's reload listeners.
};
