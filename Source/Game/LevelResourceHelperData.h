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
	{ 0x9ced672f, 0.987f}, // GemGreen
	{ 0x5991529c, 28.723f}, // Garage_Big
	{ 0xccffb84f, 1.988f}, // ZombieWalker
};
// clang-format on
