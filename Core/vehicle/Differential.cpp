/*
 * Loads a differential's settings from its XML node and answers how strongly it couples two
 * outputs at their current speeds. The lock table filled by read is what getLock interpolates for
 * the limited-slip type.
 */
#include "Core/vehicle/Differential.h"

#include "Core/vehicle/cSimpleChassisReader.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>

namespace Tovk
{

// A missing node, or a type that is not recognised or not allowed, leaves the current setting in
// place.
void Differential::read(const pugi::xml_node& node, bool allowAverage)
{
    if (!node)
        return;
    const char* type = node.attribute("type").value();
    if (std::strcmp(type, "OPEN") == 0)
        mType = Open;
    else if (std::strcmp(type, "CLOSED") == 0)
        mType = Closed;
    else if (std::strcmp(type, "LSD") == 0)
        mType = Lsd;
    else if (allowAverage && std::strcmp(type, "AVG") == 0)
        mType = Average;
    mTorqueMin = cSimpleChassisReader::readFloat(node, "torquemin", mTorqueMin);
    mTorqueMax = cSimpleChassisReader::readFloat(node, "torquemax", mTorqueMax);
    // Entries are appended in document order and not sorted, so they must be listed by rising
    // input for the lookup to work.
    for (const pugi::xml_node& entry : node.child("DRIVE").children("ENTRY"))
        mLockTable.push_back({cSimpleChassisReader::readFloat(entry, "input", 0.0f),
                              cSimpleChassisReader::readFloat(entry, "output", 0.0f)});
}

float Differential::getLock(float a, float b) const
{
    switch (mType)
    {
    case Lsd:
        // Only the size of the speed difference counts. With entries (0, 0) and (10, 1), speeds of
        // 12 and 7 give a lock of 0.5.
        return lookupTable(std::fabs(a - b), mLockTable);
    case Closed:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace Tovk
