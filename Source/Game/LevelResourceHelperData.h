// clang-format off
#pragma once
//this file is generated. do not modify.
struct sLevelTemplateInfo
{
	unsigned int mNameHash;
	float mRadius; // sphere around (0,0,0)
} sTemplateInfos[] =
{
};
// clang-format on
