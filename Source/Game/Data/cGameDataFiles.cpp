/*
 * Turns the vehicle, weapon and map JSON files into records appended to cGameData's lists. Each
 * load method parses through loadJson, walks the members with readRecords and fills every new
 * record with its read method; the JSON text lives only until the load method returns, so nothing
 * in a record may point into it. A file that is missing or does not parse adds nothing and gives
 * false. Keys read directly overwrite the record's defaults even when absent, while keys tested
 * first leave them alone. reloadResource repeats the vehicle load after a change on disk.
 */
#include "Game/Data/cGameData.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr const char* kLogCategory = "GameData";

/// One game-data file, parsed. The nodes point into the text, so both stay together.
struct sJsonFile
{
    // Declared first so that it is destroyed last, after the document and node that point into it.
    std::vector<char> text;
    json_doc doc;
    json_node root;
    bool found = false;
};

/// Loads and parses a file; found is false when no file of that name exists, root null when it
/// does not parse (the error logged).
void loadJson(const char* file, sJsonFile& out)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files || !file)
        return;
    Tovk::shared_ptr<Tovk::cFile> loaded = files->load(file);
    if (!loaded || !loaded->getData())
        return;
    out.found = true;
    // The parse writes into its buffer; the manager's copy stays as it came from the disk.
    out.text.assign(loaded->getData(), loaded->getData() + loaded->getSize());
    // Added before data() is taken, since growing the vector can move its buffer. The size given
    // to the parse leaves the terminator out.
    out.text.push_back('\0');
    out.root = json_node(out.doc.parse_buffer_inplace(out.text.data(), loaded->getSize()));
    if (!out.root)
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Parse error in %s at line %d: %s", file, out.doc.error_line(),
                                   out.doc.error_desc() ? out.doc.error_desc() : "");
}

// A missing key reads as 0 or "", which replaces the record's own default; only keys read under a
// presence test keep the defaults.
std::string readText(const json_node& node, const char* key)
{
    return node.child(key).text();
}

int readInt(const json_node& node, const char* key)
{
    return node.child(key).value_int(0);
}

float readFloat(const json_node& node, const char* key)
{
    return node.child(key).value_float(0.0f);
}

// Writes all N places whatever the array's length: N comes from the target field, and extra
// elements in the file are ignored. An int target is read as int, any other type as float.
template <class T, size_t N> void readArray(const json_node& node, const char* key, T (&out)[N])
{
    const json_node array = node.child(key);
    for (size_t i = 0; i < N; ++i)
    {
        if constexpr (std::is_same_v<T, int>)
            out[i] = array.child(static_cast<int>(i)).value_int(0);
        else
            out[i] = array.child(static_cast<int>(i)).value_float(0.0f);
    }
}

/// A two-element array as a lower and an upper bound.
template <class T> void readRange(const json_node& node, const char* key, T& min, T& max)
{
    // T is deduced from both bounds, so they must have the same type. The order in the file
    // decides: [2, 5] gives min 2 and max 5, and nothing sorts or checks them.
    T pair[2];
    readArray(node, key, pair);
    min = pair[0];
    max = pair[1];
}

/// One record of each member of the list, read by read, after those that records holds already.
template <class Record, class Read>
void readRecords(const json_node& list, std::vector<std::unique_ptr<Record>>& records, Read read)
{
    for (json_node node = list.first_child(); node; node = node.next_sibling())
    {
        // Each record has its own allocation, so pointers handed out earlier stay valid when the
        // vector grows on a later append.
        auto record = std::make_unique<Record>();
        read(node, *record);
        records.push_back(std::move(record));
    }
}

/// Calls visit for the first member of that name and every later sibling of the same name.
template <class Visit> void forEachNamed(const json_node& node, const char* key, Visit visit)
{
    // Repeated keys stay separate siblings after the parse, so a file lists several parts by
    // repeating "springpart" rather than with an array.
    for (json_node member = node.child(key); member; member = member.next_sibling(key))
        visit(member);
}

// Exact, case-sensitive match; a missing, misspelt or new type becomes MachineGun without a
// message.
eWeaponTypes::Enum weaponTypeFromText(const std::string& text)
{
    if (text == "shotgun")
        return eWeaponTypes::Shotgun;
    if (text == "rocketlauncher")
        return eWeaponTypes::RocketLauncher;
    if (text == "electric")
        return eWeaponTypes::Electric;
    if (text == "tankturret")
        return eWeaponTypes::TankTurret;
    return eWeaponTypes::MachineGun;
}

} // namespace

bool cGameData::loadVehicles(const char* file)
{
    sJsonFile json;
    loadJson(file, json);
    // Only a missing file is logged here; loadJson has already logged a parse error.
    if (!json.found)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory, "File not found:%s",
                                   file ? file : "");
        return false;
    }
    if (!json.root)
        return false;
    // The vehicles are the members of the root's first child, one level deeper than in the weapon
    // and map files. They are appended, so a second load without clearing would list each vehicle
    // twice.
    readRecords(json.root.first_child(), mVehicles,
                [this](json_node& node, cVehicleData& vehicle) { readVehicle(node, vehicle); });
    return true;
}

// Fills one vehicle in a single pass. The power-up table must be filled by then, as the
// constructor does, since the power-up name is resolved right away.
void cGameData::readVehicle(json_node& node, cVehicleData& vehicle)
{
    vehicle.mId = readInt(node, "id");
    vehicle.mPartCount = readInt(node, "partCount");
    // Keeps a tier from the file within 0 to kMaxTier: -1 becomes 0, and a missing tier also reads
    // as 0.
    vehicle.mTier = std::clamp(readInt(node, "tier"), 0, cVehicleData::kMaxTier);
    vehicle.mChassisMesh = readText(node, "chassismesh");
    vehicle.mMenuChassisMesh = readText(node, "menuchassismesh");
    vehicle.mPhysics = readText(node, "physics");
    vehicle.mWheelMesh = readText(node, "wheelmesh");
    vehicle.mWheelPhysics = readText(node, "wheelphysics");
    vehicle.mName = readText(node, "name");
    vehicle.mSoftShadow = readText(node, "softshadow");
    vehicle.mSpawnHeight = readFloat(node, "spawnheight");
    vehicle.mMudguardLeft = readText(node, "mudguardleft");
    vehicle.mMudguardRight = readText(node, "mudguardright");
    readArray(node, "turretpos", vehicle.mTurretPos);
    readArray(node, "steerhelp", vehicle.mSteerHelp);
    vehicle.mWheelWidth = readFloat(node, "wheelwidth");
    if (node.child("turretparentmesh"))
        vehicle.mTurretParentMesh = readText(node, "turretparentmesh");

    // Stores the row index rather than the name: "shield" becomes 2. A name that is not in the
    // table gives -1; only an absent key is logged.
    if (json_node powerup = node.child("powerup"))
        vehicle.mPowerup = getPowerupType(powerup.text());
    else
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "missing powerup for vehicle %s", vehicle.mName.c_str());
        vehicle.mPowerup = cVehicleData::kNoPowerup;
    }

    if (json_node sound = node.child("enginesound"))
    {
        vehicle.mEngineSound.mFile = readText(sound, "file");
        vehicle.mEngineSound.mMinRpm = readInt(sound, "minrpm");
        vehicle.mEngineSound.mMaxRpm = readInt(sound, "maxrpm");
    }
    forEachNamed(node, "chassismod",
                 [&](const json_node& mod) {
                     vehicle.mChassisMods.push_back({readText(mod, "rendername"), readInt(mod, "minlevel")});
                 });
    forEachNamed(node, "springpart",
                 [&](const json_node& part)
                 {
                     // Starts from the struct's defaults. Of the fields read here only mFlipped
                     // can keep its default, because the others are assigned even when their key
                     // is absent.
                     sSpringPartData spring;
                     spring.mMeshName = readText(part, "meshname");
                     spring.mSpringK = readFloat(part, "springk");
                     spring.mSpringD = readFloat(part, "springd");
                     spring.mAngleLimit = readFloat(part, "anglelimit");
                     spring.mSpringKZ = readFloat(part, "springkz");
                     spring.mSpringDZ = readFloat(part, "springdz");
                     spring.mAngleLimitZ = readFloat(part, "anglelimitz");
                     if (json_node flipped = part.child("flipped"))
                         spring.mFlipped = flipped.value_int(0) != 0;
                     vehicle.mSpringParts.push_back(spring);
                 });
    parseVehicleTuning(&node, &vehicle);

    if (json_node camera = node.child("camera"))
        vehicle.mCameraOffsetY = readFloat(camera, "offsety");
    // When the block is present all three parts are replaced, so a block with only "y" puts x and
    // z at 0.
    if (json_node hood = node.child("hoodcamera"))
    {
        vehicle.mHoodCamera[0] = readFloat(hood, "x");
        vehicle.mHoodCamera[1] = readFloat(hood, "y");
        vehicle.mHoodCamera[2] = readFloat(hood, "z");
    }
    if (json_node shield = node.child("shieldtype"))
        vehicle.mShieldType = shield.value_int(0);
    if (json_node nitro = node.child("nitropos"))
    {
        vehicle.mNitroPosY = readFloat(nitro, "y");
        vehicle.mNitroPosZ = readFloat(nitro, "z");
    }
    forEachNamed(
        node, "wheelbonedef",
        [&](const json_node& bone) {
            vehicle.addWheelBoneDef(new cWheelBoneDef{readInt(bone, "wheelid"), readText(bone, "name")});
        });
    // Presence alone decides: the key makes the vehicle a tank whatever value it has.
    vehicle.mIsTank = static_cast<bool>(node.child("istank"));
    // Tested first because readArray would overwrite the whole default curve with zeros if the key
    // were missing.
    if (node.child("slipcurve"))
        readArray(node, "slipcurve", vehicle.mSlipCurve);
}

// Reads the three upgrade groups, engine, chassis and traction, independently of each other: an
// absent group keeps its defaults. In a present group every range is assigned, so an engine block
// without "display" gets 0 to 0 there.
void cGameData::parseVehicleTuning(json_node* vehicleNode, cVehicleData* vehicle)
{
    if (!vehicleNode || !vehicle)
        return;
    const json_node& node = *vehicleNode;
    if (json_node engine = node.child("enginetuning"))
    {
        auto& tuning = vehicle->mEngineTuning;
        readRange(engine, "torquemul", tuning.mTorqueMulMin, tuning.mTorqueMulMax);
        readRange(engine, "topspeed", tuning.mTopSpeedMin, tuning.mTopSpeedMax);
        readRange(engine, "display", tuning.mDisplayMin, tuning.mDisplayMax);
    }
    if (json_node chassis = node.child("chassistuning"))
    {
        auto& tuning = vehicle->mChassisTuning;
        readRange(chassis, "dura", tuning.mDurabilityMin, tuning.mDurabilityMax);
        readRange(chassis, "armor", tuning.mArmorMin, tuning.mArmorMax);
        readRange(chassis, "display", tuning.mDisplayMin, tuning.mDisplayMax);
    }
    if (json_node traction = node.child("tractiontuning"))
    {
        auto& tuning = vehicle->mTractionTuning;
        readRange(traction, "traction", tuning.mTractionMin, tuning.mTractionMax);
        readRange(traction, "display", tuning.mDisplayMin, tuning.mDisplayMax);
    }
}

bool cGameData::loadWeapons(const char* file)
{
    sJsonFile json;
    loadJson(file, json);
    if (!json.found || !json.root)
        return false;
    readRecords(json.root, mWeapons,
                [this](json_node& node, cWeaponData& weapon) { readWeapon(node, weapon); });
    return true;
}

void cGameData::readWeapon(json_node& node, cWeaponData& weapon)
{
    weapon.mId = readInt(node, "id");
    weapon.mName = readText(node, "name");
    weapon.mDesc = readText(node, "desc");
    weapon.mRange = readFloat(node, "range");
    // An absent block keeps the default level and price; a block with only "price" sets the level
    // to 0.
    if (json_node unlock = node.child("unlock"))
    {
        weapon.mUnlockLevel = readInt(unlock, "playerLevel");
        weapon.mUnlockPrice = readInt(unlock, "price");
    }
    weapon.mType = weaponTypeFromText(readText(node, "type"));

    // Not tested for presence: without this block every rpm, ammo, damage and price entry and
    // mMaxLevels become 0.
    const json_node tuning = node.child("weapontuning");
    cWeaponUpgradeData& upgrade = weapon.mUpgrade;
    readArray(tuning, "rpm", upgrade.mRpm);
    readArray(tuning, "ammo", upgrade.mAmmo);
    readArray(tuning, "zapchain", upgrade.mZapChain);
    readArray(tuning, "damage", upgrade.mDamage);
    upgrade.mDamageDisplayMul = readFloat(tuning, "damageDisplayMul");
    readArray(tuning, "price", upgrade.mPrice);
    upgrade.mMaxLevels = readInt(tuning, "maxlevels");

    for (json_node mk = node.child("mks").first_child(); mk; mk = mk.next_sibling())
        weapon.mMks.push_back({readText(mk, "meshname"), readInt(mk, "iconIndex"), readInt(mk, "level")});
}

bool cGameData::loadMaps(const char* file)
{
    sJsonFile json;
    loadJson(file, json);
    if (!json.found || !json.root)
        return false;
    readRecords(json.root, mMaps, [this](json_node& node, sMapData& map) { readMap(node, map); });
    return true;
}

void cGameData::readMap(json_node& node, sMapData& map)
{
    // The map's key is the member's own name in the file, not a value inside it.
    map.mKey = node.name();
    map.mId = readInt(node, "id");
    map.mLevel = readText(node, "level");
    map.mMinimap = readText(node, "minimap");
    map.mIcon = readText(node, "icon");
    map.mOverlayIcon = readText(node, "overlayicon");
    map.mBonusXp = readFloat(node, "bonusxp");
    map.mZombieDifficulty = readInt(node, "zombiedifficulty");
    map.mMapDifficulty = readInt(node, "mapdifficulty");
    // Three cases: an absent key keeps the default, "level" and "vehicletier" match exactly, and
    // any other text means Percent.
    if (json_node unlockType = node.child("unlocktype"))
    {
        const std::string text = unlockType.text();
        map.mUnlockType = text == "level"         ? eMapUnlockType::Level
                          : text == "vehicletier" ? eMapUnlockType::VehicleTier
                                                  : eMapUnlockType::Percent;
    }
    if (json_node unlockValue = node.child("unlockvalue"))
        map.mUnlockValue = unlockValue.value_int(0);
    if (json_node unlockPrice = node.child("unlockprice"))
        map.mUnlockPrice = unlockPrice.value_int(0);
    if (json_node camera = node.child("camera_animation"))
        map.mCameraAnimation = camera.text();
    if (json_node gravity = node.child("gravity"))
    {
        const std::string text = gravity.text();
        map.mGravity = text == "moon"      ? eMapGravity::Moon
                       : text == "jupiter" ? eMapGravity::Jupiter
                                           : eMapGravity::Earth;
    }
    // Both flags ask only whether the key exists; its value is not looked at.
    map.mIceWater = static_cast<bool>(node.child("icewater"));
    map.mLavaWater = static_cast<bool>(node.child("lavawater"));
}

void cGameData::reloadResource(const char* file)
{
    if (!file || std::strcmp(file, kVehiclesFile) != 0)
        return;
    // Cleared first because loadVehicles appends. This destroys the old records, so a vehicle must
    // be looked up again after a reload.
    mVehicles.clear();
    loadVehicles(kVehiclesFile);
}
