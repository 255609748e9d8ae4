/*
 * Turns one JSON file into owned node templates and answers lookups on them by name, id and group.
 * load() parses a private copy of the text, empties the package, takes the name prefix and then
 * walks the groups and their members: an object becomes an actor or mesh template, an array a
 * prefab. What is kept passes through store(), which gives it its full name and group. Prefab
 * elements are resolved by template name during that walk, so whatever they use must be findable
 * by then.
 */
#include "Game/Level/cNodeTemplatePackage.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/object/PropertyText.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cResourceProject.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kCategory = "NodeTemplates";
constexpr const char* kNamePrefixKey = "name_prefix";

bool isNumber(const json_node& node)
{
    return node.type() == JSON_INT || node.type() == JSON_FLOAT;
}

/// A member's value as a property text: strings and numbers as written, anything else empty.
std::string propertyText(const json_node& node)
{
    if (node.type() == JSON_STRING || isNumber(node))
        return node.text();
    return {};
}

// Goes through the node's text, so integers and floats take the same path. The result starts at 0
// in case the conversion writes nothing.
float numberOf(const json_node& node)
{
    float value = 0.0f;
    Tovk::PropertyFromString(node.text(), value);
    return value;
}

/// The numbers of an array of exactly `count` numbers; false for anything else.
bool readNumbers(const json_node& array, float* out, int count)
{
    if (array.type() != JSON_ARRAY)
        return false;
    int n = 0;
    for (json_node element = array.first_child(); element; element = element.next_sibling())
    {
        // The count is tested before the write, which keeps `out` in bounds: with count 3, [1, 2,
        // 3, 4] fails at the fourth element while n is 3. By then `out` is partly written, so
        // callers may use it only on true.
        if (!isNumber(element) || n == count)
            return false;
        out[n++] = numberOf(element);
    }
    return n == count;
}

// With a resource project the search is the project's; the given package is searched only when
// there is no project.
cNodeTemplate* findAnywhere(const cNodeTemplatePackage& package, const char* fullName)
{
    if (cResourceProject* project = cResourceProject::mSingleton)
        return project->getNodeTemplate(fullName);
    return package.getTemplateByName(fullName);
}

// Makes a template with neither id nor name; the caller owns it. Null means the type is neither
// empty, "actor" nor "mesh".
cNodeTemplate* readActorOrMesh(const json_node& member)
{
    const char* type = member.child("type").text();
    if (std::strcmp(type, "mesh") == 0)
    {
        auto* mesh = new cNodeTemplate_Mesh();
        mesh->mRenderModelFilename = member.child("RenderModelFilename").text();
        return mesh;
    }
    // An empty type counts as an actor. For an actor, each member other than "type", "class" and
    // "Scale" becomes a property in file order, so a key given twice is kept twice and the later
    // value is applied last.
    if (*type != '\0' && std::strcmp(type, "actor") != 0)
        return nullptr;
    auto* actor = new cNodeTemplate_Actor();
    for (json_node value = member.first_child(); value; value = value.next_sibling())
    {
        const char* name = value.name();
        if (std::strcmp(name, "type") == 0)
            continue;
        if (std::strcmp(name, "class") == 0)
            actor->mClassName = value.text();
        else if (std::strcmp(name, "Scale") == 0)
            actor->mScale = numberOf(value);
        else
            actor->mProperties.push_back({name, propertyText(value)});
    }
    return actor;
}

// Adds one placed template to the prefab. The keys it doesn't know are kept as property values of
// that one placement. An element whose template isn't found is logged and adds nothing.
void readPrefabNode(const cNodeTemplatePackage& package, const json_node& element,
                    cNodeTemplate_Prefab& prefab)
{
    const char* name = element.child("node").text();
    const cNodeTemplate* used = findAnywhere(package, name);
    if (!used)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "prefab error. template not found:%s", name);
        return;
    }
    Tovk::vec3 position;
    Tovk::quat orientation;
    float scale = 1.0f;
    std::vector<cNode_Actor_Property> properties;
    // Shared by position (3 numbers) and orientation (4). A malformed array leaves the default in
    // place, because the values are copied only after readNumbers() accepts the whole array.
    float numbers[4];
    for (json_node value = element.first_child(); value; value = value.next_sibling())
    {
        const char* key = value.name();
        if (std::strcmp(key, "node") == 0)
            continue;
        if (std::strcmp(key, "position") == 0)
        {
            if (readNumbers(value, numbers, 3))
                position = {numbers[0], numbers[1], numbers[2]};
        }
        else if (std::strcmp(key, "orientation") == 0)
        {
            if (readNumbers(value, numbers, 4))
                orientation = {numbers[0], numbers[1], numbers[2], numbers[3]};
        }
        else if (std::strcmp(key, "scale") == 0)
            scale = numberOf(value);
        else
            properties.push_back({key, propertyText(value)});
    }
    // The prefab refers to the template by id, not by pointer or name.
    prefab.addNode(used->getId(), position, orientation, scale, properties);
}

void readPrefabLink(const json_node& element, cNodeTemplate_Prefab& prefab)
{
    prefab.addLink(static_cast<unsigned>(element.child("source").value_int(0)),
                   static_cast<unsigned>(element.child("target").value_int(0)),
                   element.child("sourceEvent").text(), element.child("targetAction").text(),
                   element.child("param").text(), element.child("delay").value_float(0.0f),
                   element.child("oneShot").value_bool());
}

// Tells the two kinds of element apart by their members: a non-empty "node" makes a placement,
// even if "source" and "target" are there too; otherwise both of those are needed for a link.
// Other elements are skipped without a log.
void readPrefab(const cNodeTemplatePackage& package, const json_node& array, cNodeTemplate_Prefab& prefab)
{
    for (json_node element = array.first_child(); element; element = element.next_sibling())
    {
        if (element.type() != JSON_OBJECT)
            continue;
        if (*element.child("node").text() != '\0')
            readPrefabNode(package, element, prefab);
        else if (element.child("source") && element.child("target"))
            readPrefabLink(element, prefab);
    }
}
} // namespace

cNodeTemplatePackage::cNodeTemplatePackage(const std::string& fileName, unsigned firstId)
    : mFileName(fileName), mNextId(firstId)
{
}

cNodeTemplatePackage::~cNodeTemplatePackage()
{
    clear();
}

// Pointers handed out by the lookups, addPrefab() or getTemplates() dangle after this. mNextId is
// left alone, so a reload numbers its templates onward from the last id instead of reusing old
// ones.
void cNodeTemplatePackage::clear()
{
    for (cNodeTemplate* nodeTemplate : mTemplates)
        delete nodeTemplate;
    mTemplates.clear();
    mGroupNames.clear();
}

void cNodeTemplatePackage::load()
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return;
    Tovk::shared_ptr<Tovk::cFile> file = files->load(mFileName.c_str());
    if (!file || !file->isLoaded())
        return;
    // The parse writes into its buffer and needs a terminator; the manager's copy stays as it is.
    std::vector<char> text(file->getData(), file->getData() + file->getSize());
    text.push_back('\0');
    json_doc doc;
    // The size passed leaves out the terminator added above. `text` is declared before `doc` and
    // so outlives it.
    json_node root(doc.parse_buffer_inplace(text.data(), file->getSize()));
    // An error is only logged; loading goes on with whatever root the parser gives, and the old
    // templates are dropped either way.
    if (doc.error_desc())
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "Error in parsing %s. In line %d - %s.", mFileName.c_str(),
                                   doc.error_line(), doc.error_desc());

    clear();
    // Has to be set before the walk, since store() builds each full name from it.
    mNamePrefix = root.child(kNamePrefixKey).text();
    if (root.type() != JSON_OBJECT)
        return;
    for (json_node group = root.first_child(); group; group = group.next_sibling())
    {
        if (std::strcmp(group.name(), kNamePrefixKey) == 0 || group.type() != JSON_OBJECT)
            continue;
        // A group name that occurs twice in the file gets the same index both times.
        const int groupId = getGroupID(group.name(), true);
        for (json_node member = group.first_child(); member; member = member.next_sibling())
        {
            // Without a key the full name would be the bare prefix.
            if (*member.name() == '\0')
                continue;
            if (member.type() == JSON_OBJECT)
            {
                cNodeTemplate* made = readActorOrMesh(member);
                if (!made)
                    continue;
                // The id is taken before the class check, so an actor without a class still uses
                // one up: if the counter stands at 1 and such an actor comes first, the next
                // template gets 2. A member of unknown type uses none.
                made->setId(mNextId++);
                auto* actor = made->getType() == eNodeTemplateType::Actor
                                  ? static_cast<cNodeTemplate_Actor*>(made)
                                  : nullptr;
                if (actor && actor->mClassName.empty())
                {
                    delete made;
                    continue;
                }
                store(made, member.name(), groupId);
            }
            else if (member.type() == JSON_ARRAY)
            {
                auto* prefab = new cNodeTemplate_Prefab();
                prefab->setId(mNextId++);
                // Read before it is stored, so this prefab isn't yet in the package while its
                // elements look up their templates.
                readPrefab(*this, member, *prefab);
                store(prefab, member.name(), groupId);
            }
        }
    }
}

void cNodeTemplatePackage::store(cNodeTemplate* nodeTemplate, const char* key, int groupId)
{
    const std::string fullName = mNamePrefix + key;
    // Checked before the push, or the template would find itself. A duplicate is logged but stored
    // all the same; by name getTemplateByName() keeps returning the earlier one, while the later
    // one can still be reached by its id.
    if (findAnywhere(*this, fullName.c_str()))
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "template name redefinition: '%s' in %s", key, mFileName.c_str());
    // The second argument is the length of the prefix within the full name: prefix "a_" and key
    // "rock" give "a_rock" and 2.
    nodeTemplate->setFullName(fullName, static_cast<int>(mNamePrefix.size()));
    nodeTemplate->setGroupId(groupId);
    mTemplates.push_back(nodeTemplate);
}

void cNodeTemplatePackage::save(const char*) {}

cNodeTemplate* cNodeTemplatePackage::getTemplateByName(const char* fullName) const
{
    // Comparing a std::string with a null pointer is undefined, so null is answered here.
    if (!fullName)
        return nullptr;
    for (cNodeTemplate* nodeTemplate : mTemplates)
        if (nodeTemplate->getFullName() == fullName)
            return nodeTemplate;
    return nullptr;
}

cNodeTemplate* cNodeTemplatePackage::getTemplateByID(unsigned id) const
{
    for (cNodeTemplate* nodeTemplate : mTemplates)
        if (nodeTemplate->getId() == id)
            return nodeTemplate;
    return nullptr;
}

// Compares exactly, case included; a null name stands for the empty one. Names are only appended
// until clear(), so an index stays good for as long as the loaded content does.
int cNodeTemplatePackage::getGroupID(const char* name, bool create)
{
    const std::string wanted = name ? name : "";
    for (size_t i = 0; i < mGroupNames.size(); ++i)
        if (mGroupNames[i] == wanted)
            return static_cast<int>(i);
    if (!create)
        return -1;
    mGroupNames.push_back(wanted);
    return static_cast<int>(mGroupNames.size() - 1);
}

// The pointer leads into the stored list and may go stale when a group is added or the package is
// reloaded.
const char* cNodeTemplatePackage::getGroupName(int index) const
{
    if (index < 0 || index >= static_cast<int>(mGroupNames.size()))
        return kUncategorized;
    return mGroupNames[static_cast<size_t>(index)].c_str();
}

// Until it is renamed, the prefab's full name is the prefix alone. No group is set here.
cNodeTemplate_Prefab* cNodeTemplatePackage::addPrefab()
{
    auto* prefab = new cNodeTemplate_Prefab();
    prefab->setId(mNextId++);
    prefab->setFullName(mNamePrefix, static_cast<int>(mNamePrefix.size()));
    mTemplates.push_back(prefab);
    return prefab;
}

// A pointer that isn't in the list is neither deleted nor looked into, so null does nothing.
void cNodeTemplatePackage::removePrefab(cNodeTemplate_Prefab* prefab)
{
    auto found = std::find(mTemplates.begin(), mTemplates.end(), prefab);
    if (found == mTemplates.end())
        return;
    mTemplates.erase(found);
    delete prefab;
}
