/*
 * Holds the built-in tables of power-ups, names and hints and answers lookups on the loaded
 * records. The constructor fills the power-ups and registers reloadResource with the engine's file
 * watcher; the vehicle, weapon and map lists start empty until the load methods append to them.
 * Lookups scan the lists in order and hand out plain pointers that the lists keep owning, with
 * null for no match. The power-ups must be in place before vehicles load, because a vehicle's
 * power-up name is turned into its index here.
 */
#include "Game/Data/cGameData.h"

#include "Core/engine/cGameEngine.h"
#include "Core/files/cFileWatcher.h"

#include <cstdlib>
#include <cstring>

namespace
{

struct sPowerupRow
{
    const char* name;
    const char* templateName;
    const char* description;
    int price; ///< Gems.
};

// Row order is the index that getPowerupType returns and getPowerupInfo takes: "commando" is 0,
// "nitro" is 6.
constexpr sPowerupRow kPowerups[cGameData::kPowerupCount] = {
    {"commando", "powerupCommando_1", "ARMED THUGS COME TO YOUR AID", 4},
    {"repair", "powerupRepair_2", "REPAIRS YOUR CAR", 2},
    {"shield", "powerupShield_2", "CAR IS INVULNERABLE FOR A SHORT TIME", 3},
    {"timetrap", "timeBubble", "SLOWS TIME IN ITS RADIUS", 3},
    {"deathtrap", "powerupDeathTrap_1", "SHARP SPINNING BLADE", 3},
    {"weapon supply", "powerupWeaponSupply_1", "REFILLS YOUR AMMO", 3},
    {"nitro", "powerupNitro_2", "EXTRA BOOST TO CLIMB HILLS", 2},
};

constexpr const char* kUnknownModeName = "WHO KNOWS?";
// Indexed directly by eMapGameMode, so the order must follow the enum. Place 0 has no enumerator
// and place 4 is NoMode; both show the unknown name. RingJump, 9, is the last.
constexpr const char* kGameModeNames[] = {
    kUnknownModeName,  "SURVIVAL",  "DEFENSE",    "RAMPAGE", kUnknownModeName,
    "CHECKPOINT HUNT", "TRANSPORT", "BOSS FIGHT", "PUSHER",  "RING JUMP",
};

// Same order as eZombieType; a new kind needs its name at the matching place.
constexpr const char* kZombieNames[] = {
    "BASIC", "ARMORED", "CHARGER", "EXPLODING", "SPITTER", "BOSS", "THROWER", "GRENADIER", "HIDDEN",
};

constexpr const char* kUsefulHints[] = {
    "DON'T FORGET TO UPGRADE YOUR VEHICLE",
    "SLOW DOWN FOR A MOMENT TO SEE DIRECTIONS",
    "TAP THE RIGGED CAR TO ACTIVATE IT AND ATTRACT ZOMBIES",
    "TAP RED BARRELS TO MAKE THEM GO BOOM",
    "UPGRADE YOUR WEAPON FOR MAXIMUM DAMAGE",
    "YOU CAN'T RUN OVER BOSSES AND CHAMPIONS",
    "UPGRADE YOUR CHASSIS TO LAST LONGER IN A FIGHT",
    "UPGRADE YOUR FUEL TANK TO GET FARTHER",
    "PICK UP GREEN AMMO BOXES TO REFILL AMMO",
    "SMASH THE WOODEN BOXES FOR COINS AND RESOURCES",
    "YOU CAN CUSTOMIZE THE BUTTON LAYOUT IN THE SETTINGS",
};

constexpr const char* kLightHints[] = {
    "VELMORA GAMES LOVES YOU",
    "ALWAYS STAY IN YOUR CAR!",
    "IF WINNING ISN'T EVERYTHING WHY DO THEY KEEP SCORE?",
    "SANITY IS OVER RATED. IT LACKS COLOR.",
    "PRESENT A UNITED FRONT: YOU AGAINST THE ZOMBIES!",
    "ALIVE OR DEAD, THE TRUTH WON'T REST. RISE UP WHILE YOU CAN.",
    "AT LEAST WITH ZOMBIES I KNOW WHAT TO DO: AIM AND SHOOT.",
    "ZOMBIES WEREN'T THE TRUE PLAGUE OF THE WORLD, LAZINESS WAS.",
};

constexpr int kUsefulHintCount = sizeof(kUsefulHints) / sizeof(kUsefulHints[0]);
constexpr int kLightHintCount = sizeof(kLightHints) / sizeof(kLightHints[0]);
constexpr int kRandomHint = -1;
/// Percent draws below this give a light hint.
constexpr long kLightHintChance = 16;

// With duplicate ids or names the first in list order wins. The returned pointer stays owned by
// the list.
template <class T> T* findFirst(const std::vector<std::unique_ptr<T>>& list, auto matches)
{
    for (const auto& record : list)
    {
        if (matches(*record))
            return record.get();
    }
    return nullptr;
}

} // namespace

const char* getGameModeName(eMapGameMode::Enum mode)
{
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(sizeof(kGameModeNames) / sizeof(kGameModeNames[0])))
        return kUnknownModeName;
    return kGameModeNames[index];
}

const char* toString(eZombieType::Enum type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(sizeof(kZombieNames) / sizeof(kZombieNames[0])))
        return "";
    return kZombieNames[index];
}

cGameData::cGameData()
{
    setupPowerupInfos();
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton; engine && engine->getFileWatcher())
    {
        // The delegate carries this object's address, so the destructor has to remove it before
        // the object goes.
        engine->getFileWatcher()->addChangedFileDelegate(
            Tovk::cFileWatcher::ChangedFileDelegate(this, &cGameData::reloadResource));
        mListening = true;
    }
}

cGameData::~cGameData()
{
    // The watcher is looked up afresh, and nothing is removed unless the constructor registered.
    // The delegate is rebuilt from the same object and method to name the one to remove.
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton;
        mListening && engine && engine->getFileWatcher())
        engine->getFileWatcher()->removeChangedFileDelegate(
            Tovk::cFileWatcher::ChangedFileDelegate(this, &cGameData::reloadResource));
}

void cGameData::setupPowerupInfos()
{
    for (int i = 0; i < kPowerupCount; ++i)
    {
        mPowerups[i].mName = kPowerups[i].name;
        mPowerups[i].mTemplateName = kPowerups[i].templateName;
        mPowerups[i].mDescription = kPowerups[i].description;
        mPowerups[i].mPrice = kPowerups[i].price;
    }
}

int cGameData::getPowerupType(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < kPowerupCount; ++i)
    {
        if (mPowerups[i].mName == name)
            return i;
    }
    return -1;
}

const char* cGameData::getHintStr(int index) const
{
    // The draw is 0 to 99, so 0 to 15 pick the light table and 16 to 99 the useful one.
    const long percent = lrand48() % 100;
    const bool light = percent < kLightHintChance;
    // Drawn within the size of the table just picked, 8 light or 11 useful hints, so a random
    // index has an entry in it.
    if (index == kRandomHint)
        index = static_cast<int>(lrand48() % (light ? kLightHintCount : kUsefulHintCount));
    if (light)
        return index >= 0 && index < kLightHintCount ? kLightHints[index] : "";
    return index >= 0 && index < kUsefulHintCount ? kUsefulHints[index] : "";
}

cVehicleData* cGameData::getVehicleByID(int id) const
{
    return findFirst(mVehicles, [id](const cVehicleData& v) { return v.mId == id; });
}

cVehicleData* cGameData::getVehicleByName(const char* name) const
{
    // Comparing a std::string with a null pointer is undefined, hence the early return.
    if (!name)
        return nullptr;
    return findFirst(mVehicles, [name](const cVehicleData& v) { return v.mName == name; });
}

cVehicleData* cGameData::getVehicleByIndex(int index) const
{
    if (index < 0 || index >= getNumVehicles())
        return nullptr;
    return mVehicles[index].get();
}

// Counts by position, not by filtering: ids 1, 2, 99, 3 would give 2. The file must therefore list
// the player's vehicles before those with ids from 99 up.
int cGameData::getNumPlayerVehicles() const
{
    for (int i = 0; i < getNumVehicles(); ++i)
    {
        if (mVehicles[i]->mId >= kFirstNonPlayerVehicleId)
            return i;
    }
    return getNumVehicles();
}

cWeaponData* cGameData::getWeaponByID(int id) const
{
    return findFirst(mWeapons, [id](const cWeaponData& w) { return w.mId == id; });
}

cWeaponData* cGameData::getWeaponByType(int type) const
{
    return findFirst(mWeapons, [type](const cWeaponData& w) { return static_cast<int>(w.mType) == type; });
}

sMapData* cGameData::getMapByID(int id) const
{
    return findFirst(mMaps, [id](const sMapData& m) { return m.mId == id; });
}

sNpc* cGameData::getNpcByID(const char* id) const
{
    if (!id)
        return nullptr;
    return findFirst(mNpcs, [id](const sNpc& n) { return n.mId == id; });
}
