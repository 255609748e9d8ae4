// clang-format off
#pragma once
//this file is generated. do not modify.
struct sLevelTemplateInfo
{
	unsigned int mNameHash;
	float mRadius; // sphere around (0,0,0)
} sTemplateInfos[] =
{
	{ 0x3a857f75, 0.000f}, // playerStartPos
	{ 0xf4f75b68, 0.866f}, // HealingTrigger
	{ 0xa1157e46, 0.866f}, // GameModePortal
	{ 0xa6030109, 0.866f}, // portal
	{ 0xd6de9a2e, 0.866f}, // TutorialSpot
	{ 0x10a2768c, 0.866f}, // AreaTrigger
	{ 0x7786ef2e, 0.866f}, // ActivitySpot
	{ 0x7171d858, 0.866f}, // ZombieSpawner
	{ 0x9ced672f, 0.987f}, // GemGreen
	{ 0x813a82bd, 0.866f}, // GemSpawner
	{ 0x6fc04f50, 3.426f}, // ExploreFlag
	{ 0xf413936a, 1.102f}, // LootChest
	{ 0xbca88a73, 0.882f}, // HpCrate
	{ 0x0d2b8b61, 1.248f}, // NitroCan
	{ 0x5991529c, 28.723f}, // Garage_Big
	{ 0xd603cbed, 5.175f}, // Pine
	{ 0xd2b663ee, 1.233f}, // Crate
	{ 0xccffb84f, 1.988f}, // ZombieWalker
	{ 0xe9946f12, 2.095f}, // ZombieArmored
	{ 0xd21ff67d, 2.883f}, // ZombieHeavy
};
// clang-format on
