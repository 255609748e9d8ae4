/*
 * Gives level components empty load, save, create and destroy steps, so a subclass overrides only
 * those it has work for.
 */
#include "Game/Level/cLevelComponent.h"

#include "Core/object/cClassRegistration.h"

void cLevelComponent::registerClass()
{
    Reflect::begin();
}

void cLevelComponent::readFromFile(Tovk::cChunkReader&, const char*, int) {}

void cLevelComponent::saveToFile(Tovk::cChunkWriter&, const char*, bool) {}

void cLevelComponent::create() {}

void cLevelComponent::destroy(bool) {}

bool cLevelComponent::isSingleton() const
{
    return true;
}
