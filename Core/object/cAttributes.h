#pragma once

#include "Core/object/sEditorEnumAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovk
{

/// Editor information kept with a property. Nothing at run time reads it apart from the read-only bit;
/// it is stored for a property editor. Copying shares the enumeration items and the template selector,
/// which are never changed once made.
struct cAttributes
{
    /// Flag bits; their values are part of the level tools' contract.
    static constexpr unsigned kReadOnly = 1;    ///< No setter, or registered read-only.
    static constexpr unsigned kActorScript = 2; ///< Actor actions, events and links.
    static constexpr unsigned kActorBase = 4;   ///< The base properties every actor has.
    static constexpr unsigned kActorEvent = 8;
    static constexpr unsigned kActorAction = 16;
    static constexpr unsigned kActorLink = 32;
    static constexpr unsigned kFileName = 64; ///< The value is a file name picked with mFileFilter.

    static constexpr float kDefaultRangeMin = -100.0f;
    static constexpr float kDefaultRangeMax = 100.0f;

    using tEnumItems = std::vector<sEditorEnumAttribute::sPair>;

    /// Replaces the enumeration items with the (name, int value) pairs given, up to a null name:
    /// editorEnum("Off", 0, "On", 1, nullptr).
    cAttributes& editorEnum(const char* name, int value, ...);
    /// Names the kind of node template that an editor offers for this property.
    cAttributes& editorTemplateSelector(const char* name);

    bool isReadOnly() const { return (flags & kReadOnly) != 0; }

    unsigned flags = 0;
    std::string groupName;                       ///< Groups related properties in an editor.
    std::shared_ptr<const tEnumItems> enumItems; ///< Null when the value is no enumeration.
    const char* fileFilter = nullptr;            ///< "Model files|r3d"; used with kFileName.
    float rangeMin = kDefaultRangeMin;
    float rangeMax = kDefaultRangeMax;
    std::shared_ptr<const std::string> templateSelector; ///< Null when no template is picked.
};

} // namespace Tovk
