#pragma once

#include "Core/object/cClassRegistration.h"
#include "Core/object/cObject.h"

#include <string>

// A small class tree registered once for the reflection tests:
//
//   cObject
//   +- tBase                 Health (int), Name (string), Ratio (virtual float)
//   |  +- tDerived           Speed (float); overrides the Ratio accessors
//   |  |  +- tLeaf           Size (float3)
//   |  +- tSibling
//   |  +- tTwoBases          (tMixin first, so its cObject part is not at its start) Weight (float)
//   |                        and Tag (int, read through tMixin's accessors)
//   +- tLateParent           registered after its child tEarlyChild
//      +- tEarlyChild        Flag (bool)
namespace reflected
{

/// A base without reflection, placed first so that the cObject part of tTwoBases is offset.
struct tMixin
{
    virtual ~tMixin() = default;
    int getTag() const { return tag; }
    void setTag(int value) { tag = value; }
    double padding[3] = {};
    int tag = 0;
};

class tBase : public Tovk::cObject
{
    TOVK_OBJECT(tBase, Tovk::cObject)
public:
    static void registerClass();
    int getHealth() const { return health; }
    void setHealth(int value) { health = value; }
    std::string getName() const { return name; }
    void setName(const char* value) { name = value; }
    virtual float getRatio() const { return ratio; }
    virtual void setRatio(float value) { ratio = value; }

    int health = 0;
    std::string name;
    float ratio = 0.0f;
};

class tDerived : public tBase
{
    TOVK_OBJECT(tDerived, tBase)
public:
    static void registerClass();
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    // Stores twice the value, so a test sees which accessor ran.
    float getRatio() const override { return ratio / 2.0f; }
    void setRatio(float value) override { ratio = value * 2.0f; }

    float speed = 0.0f;
};

class tLeaf : public tDerived
{
    TOVK_OBJECT(tLeaf, tDerived)
public:
    static void registerClass();
    Tovk::float3 getSize() const { return size; }
    void setSize(const Tovk::float3& value) { size = value; }

    Tovk::float3 size;
};

class tSibling : public tBase
{
    TOVK_OBJECT(tSibling, tBase)
public:
    static void registerClass();
};

class tTwoBases : public tMixin, public tBase
{
    TOVK_OBJECT(tTwoBases, tBase)
public:
    static void registerClass();
    float getWeight() const { return weight; }
    void setWeight(float value) { weight = value; }

    float weight = 0.0f;
};

class tLateParent : public Tovk::cObject
{
    TOVK_OBJECT(tLateParent, Tovk::cObject)
public:
    static void registerClass();
    int getLevel() const { return 0; }
};

class tEarlyChild : public tLateParent
{
    TOVK_OBJECT(tEarlyChild, tLateParent)
public:
    static void registerClass();
    bool getFlag() const { return flag; }
    void setFlag(bool value) { flag = value; }

    bool flag = false;
};

/// Registers the tree once (cObject first) and numbers it; later calls do nothing.
void registerTestClasses();

} // namespace reflected
