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
	{ 0xd6de9a2e, 0.000f}, // TutorialSpot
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
	{ 0xddbaec22, 2.257f}, // ZombieCharger
	{ 0xeb8316bd, 2.014f}, // ZombieExploder
	{ 0x38bea5e8, 1.992f}, // zombie_corrosive
	{ 0x0c1dcde6, 1.988f}, // ZombieGrenadier
	{ 0xac08da8e, 1.908f}, // ZombieHidden
	{ 0xe0c40149, 1.989f}, // ZombieThrower
	{ 0x37553d86, 4.122f}, // ZombieBoss
	{ 0xeab3148a, 3.385f}, // ZombieBossCharger
	{ 0x096ece1c, 3.187f}, // ZombieBossCorrosive
	{ 0x48c4a665, 3.621f}, // ZombieBossMother
	{ 0xb5086e7a, 2.983f}, // ZombieBossThrower
	{ 0x5e5c09a0, 3.969f}, // ZombieYeti
	{ 0xc72882fc, 0.536f}, // Mine
	{ 0x51ff7219, 0.866f}, // ScriptedExplosion
	{ 0xa390c9d5, 1.233f}, // LooseCrate
	{ 0x074d5dd2, 0.000f}, // PlayerOnFoot
	{ 0x964340d5, 3.949f}, // MissionSpot
	{ 0xe987e53d, 5.743f}, // PortalSpot
	{ 0x4df755e9, 0.866f}, // PortalArea
	{ 0x13f5f9a7, 2.957f}, // RaiderTruck
	{ 0x1b1da4b9, 0.866f}, // PatrolPoint
	{ 0xd95414de, 2.023f}, // EnemySoldier
	{ 0x9225046d, 2.277f}, // commando
	{ 0x5f5cac4c, 2.277f}, // commando_v2
	{ 0x39cd3412, 0.000f}, // Sentry
	{ 0x472ed0aa, 0.000f}, // SentryShotgun
	{ 0x92993e91, 0.000f}, // ProtectorSentry
	{ 0x31ff9a3d, 0.866f}, // SentryReloadSpot
	{ 0xe5fe6d74, 0.866f}, // ConvoyTurret
	{ 0x8c3a49fd, 1.962f}, // Survivor
	{ 0xe59c3e7c, 1.962f}, // SurvivorRed
	{ 0xdbd2f1b7, 1.962f}, // RescueSurvivor
	{ 0xea4ec114, 1.976f}, // MenuWalker
	{ 0x8bd7a15f, 2.121f}, // BenchSitter
	{ 0xd5984305, 1.015f}, // comboBox
	{ 0x6b2a3477, 1.233f}, // CrateBox
	{ 0x3d14ab8c, 1.980f}, // Barrel
	{ 0x2bd864c7, 6.009f}, // Shack
	{ 0xa3859b0d, 5.175f}, // FallingPine
	{ 0xca8e2d62, 3.032f}, // Siren
	{ 0x23e871ab, 3.032f}, // SirenBomb
	{ 0x8e8877f6, 3.032f}, // baitBomb
	{ 0xf1a52e32, 1.233f}, // Collider
	{ 0xaab5df65, 3.136f}, // Sign
	{ 0xb2ea8623, 0.866f}, // Rope
	{ 0x31292d3f, 0.866f}, // SurvivalSpawnArea
	{ 0xc24e5f96, 1.520f}, // SurvivalArea
	{ 0xb52cd7da, 0.866f}, // ChallengeCarPoint
	{ 0x4688a242, 0.866f}, // ChallengeTurretPoint
	{ 0x9afda84e, 0.000f}, // SurvivalWeaponStand
	{ 0x69222683, 0.000f}, // WeaponCrate
	{ 0x14d30ac6, 1.414f}, // DefenseCrate
	{ 0x0c3a7549, 1.988f}, // zombie
	{ 0xb8a5c3d0, 2.095f}, // zombie_armored
	{ 0x3c784fe2, 2.883f}, // zombie_heavy
	{ 0xa8e23654, 2.014f}, // zombie_exploding
	{ 0x73a47dfa, 0.866f}, // checkPoint
	{ 0x20a08dac, 0.866f}, // ChallengeCameraPoint
	{ 0xdc858de6, 0.866f}, // ChallengeGoal
	{ 0xd93d780b, 0.866f}, // ChallengeActionCamTrigger
	{ 0xdce10d6a, 9.951f}, // ChallengeRing
	{ 0xa66e5b07, 0.708f}, // ChallengeGoalCircle
	{ 0xa63a78c9, 1.233f}, // PushCrate
	{ 0x2f602214, 1.962f}, // base_doctor
	{ 0x328ad895, 1.962f}, // base_mechanic
	{ 0x9b216273, 1.962f}, // base_soldier
	{ 0x8861b753, 1.962f}, // base_mrx
	{ 0x134f5605, 1.962f}, // base_farmer
	{ 0x9fdceecc, 1.962f}, // base_survivor
	{ 0xbf9cbbe1, 1.350f}, // powerupAmmo
	{ 0x61b78a25, 1.350f}, // powerupAvoid
	{ 0x3b3f9fe3, 1.350f}, // powerupBait
	{ 0x30d12f7b, 1.350f}, // powerupExplosion
	{ 0x121ca4be, 1.350f}, // powerupGrenadeBox
	{ 0xf11bc08a, 1.350f}, // powerupImplosion
	{ 0x546d5f86, 1.350f}, // powerupRadialElectric
	{ 0x62e71065, 1.350f}, // powerupRadialShoot
	{ 0xb1da0a39, 1.350f}, // powerupTimeBubble
	{ 0x63774dfb, 1.350f}, // powerupDeathTrapPickup
	{ 0xe10d7668, 1.350f}, // powerupDeathTrap_1
	{ 0xde8b2e2d, 0.866f}, // timeBubble
	{ 0x02cde093, 0.866f}, // RescueArea
	{ 0x61250907, 1.962f}, // rescue_npc
	{ 0x7a7d7507, 0.866f}, // NpcMessage
};
// clang-format on
