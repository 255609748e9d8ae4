/*
 * Looks templates up through the resource project and fills in their names, prefab nodes and
 * links. A prefab's nodes are added before its links, which use the indices addNode returns.
 */
#include "Game/Level/cNodeTemplate.h"

#include "Game/Level/cResourceProject.h"

#include <algorithm>

cNodeTemplate* cNodeTemplate::get(const char* fullName)
{
    cResourceProject* project = cResourceProject::mSingleton;
    return project ? project->getNodeTemplate(fullName) : nullptr;
}

cNodeTemplate* cNodeTemplate::get(unsigned id)
{
    cResourceProject* project = cResourceProject::mSingleton;
    return project ? project->getNodeTemplate(id) : nullptr;
}

void cNodeTemplate::setFullName(const std::string& fullName, int prefixLength)
{
    mFullName = fullName;
    // Keeps the prefix within the name, so that getName never points past its end: "Pack:Tree"
    // with 5 gives "Tree", and with 20 is limited to 9 and gives an empty name.
    mPrefixLength = prefixLength < 0 ? 0 : std::min(prefixLength, static_cast<int>(mFullName.size()));
}

// The first property of that name wins. The result points into the template's own list, so it
// lasts only while that property is unchanged.
const char* cNodeTemplate_Actor::getPropertyValue(const char* name, const char* defaultValue) const
{
    if (!name)
        return defaultValue;
    for (const cNode_Actor_Property& property : mProperties)
        if (property.name == name)
            return property.value.c_str();
    return defaultValue;
}

unsigned cNodeTemplate_Prefab::addNode(unsigned templateId, const Tovk::vec3& position,
                                       const Tovk::quat& orientation, float scale,
                                       const std::vector<cNode_Actor_Property>& properties)
{
    mNodes.push_back({templateId, position, orientation, scale, properties});
    return static_cast<unsigned>(mNodes.size() - 1);
}

void cNodeTemplate_Prefab::addLink(unsigned source, unsigned target, const char* sourceEvent,
                                   const char* targetAction, const char* parameter, float delay, bool oneShot)
{
    // A std::string must not be built from null, so missing texts become empty ones.
    mLinks.push_back({source, target, sourceEvent ? sourceEvent : "", targetAction ? targetAction : "",
                      parameter ? parameter : "", delay, oneShot});
}
