/*
 * Registers the test classes and their properties for reflection. registerTestClasses runs each
 * registerClass once, and those defined here call Reflect::begin before they add properties.
 * generateCastInfo comes last, once the whole tree is registered.
 */
#include "ReflectedTestClasses.h"

#include "Core/object/cClassManager.h"

#include <mutex>

namespace reflected
{

void tBase::registerClass()
{
    Reflect::begin();
    Reflect::property("Health", &tBase::getHealth, &tBase::setHealth);
    Reflect::property("Name", &tBase::getName, &tBase::setName);
    Reflect::property("Ratio", &tBase::getRatio, &tBase::setRatio);
}

void tDerived::registerClass()
{
    Reflect::begin();
    Reflect::property("Speed", &tDerived::getSpeed, &tDerived::setSpeed);
}

void tLeaf::registerClass()
{
    Reflect::begin();
    Reflect::property("Size", &tLeaf::getSize, &tLeaf::setSize);
}

void tSibling::registerClass()
{
    Reflect::begin();
}

void tTwoBases::registerClass()
{
    Reflect::begin();
    Reflect::property("Weight", &tTwoBases::getWeight, &tTwoBases::setWeight);
    // The accessors are declared in tMixin, so these expressions have the type pointer to member
    // of tMixin, not of tTwoBases; the registration has to convert the object to the right base.
    Reflect::property("Tag", &tTwoBases::getTag, &tTwoBases::setTag);
}

void tLateParent::registerClass()
{
    Reflect::begin();
    Reflect::property("Level", &tLateParent::getLevel, nullptr);
}

void tEarlyChild::registerClass()
{
    Reflect::begin();
    Reflect::property("Flag", &tEarlyChild::getFlag, &tEarlyChild::setFlag);
}

void registerTestClasses()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       tBase::registerClass();
                       tDerived::registerClass();
                       tSibling::registerClass();
                       tLeaf::registerClass();
                       tTwoBases::registerClass();
                       // This child goes in before its parent, so the numbering in
                       // generateCastInfo cannot rely on parents being registered first.
                       tEarlyChild::registerClass();
                       tLateParent::registerClass();
                       Tovk::cClassManager::generateCastInfo();
                   });
}

} // namespace reflected
