#include "Core/object/cClassManager.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/cObject.h"
#include "Core/object/dyn_cast.h"

#include <benchmark/benchmark.h>

using namespace Tovk;

namespace
{
// A chain four classes deep below cObject, as the game's actors are.
struct tLevel1 : cObject
{
    TOVK_OBJECT(tLevel1, cObject)
public:
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float speed = 0.0f;
};
struct tLevel2 : tLevel1
{
    TOVK_OBJECT(tLevel2, tLevel1)
};
struct tLevel3 : tLevel2
{
    TOVK_OBJECT(tLevel3, tLevel2)
};
struct tLevel4 : tLevel3
{
    TOVK_OBJECT(tLevel4, tLevel3)
};
struct tOther : tLevel1
{
    TOVK_OBJECT(tOther, tLevel1)
};

void registerChain()
{
    if (tLevel1::mClassInfo)
        return;
    if (!cObject::mClassInfo)
        cObject::registerClass();
    tLevel1::Reflect::begin();
    tLevel1::Reflect::property("Speed", &tLevel1::getSpeed, &tLevel1::setSpeed);
    tLevel2::Reflect::begin();
    tLevel3::Reflect::begin();
    tLevel4::Reflect::begin();
    tOther::Reflect::begin();
    cClassManager::generateCastInfo();
}

/// The registry's range test, a hit and a miss per iteration.
void RegistryCast(benchmark::State& state)
{
    registerChain();
    tLevel4 leaf;
    cObject* object = &leaf;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(dyn_cast<tLevel1>(object));
        benchmark::DoNotOptimize(dyn_cast<tOther>(object));
    }
}
BENCHMARK(RegistryCast);

/// The language's cast on the same pair, for the ratio.
void LanguageCast(benchmark::State& state)
{
    tLevel4 leaf;
    cObject* object = &leaf;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(dynamic_cast<tLevel1*>(object));
        benchmark::DoNotOptimize(dynamic_cast<tOther*>(object));
    }
}
BENCHMARK(LanguageCast);

/// A level loader's step: find a property by name and set it from text.
void PropertyFromText(benchmark::State& state)
{
    registerChain();
    tLevel4 leaf;
    cObject* object = &leaf;
    for (auto _ : state)
    {
        cProperty* speed = object->getProperty("Speed");
        speed->fromString(object, "12.5");
        benchmark::DoNotOptimize(leaf.speed);
    }
}
BENCHMARK(PropertyFromText);
} // namespace
