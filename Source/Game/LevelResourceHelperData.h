// clang-format off
#pragma once
//this file is generated. do not modify.
struct sLevelTemplateInfo
{
	unsigned int mNameHash;
	float mRadius; // sphere around (0,0,0)
} sTemplateInfos[] =
{
	{ 0x3a857f75, 0.866f}, // playerStartPos
};
// clang-format on
