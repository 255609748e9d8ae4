// Model files on their way to the 3D layer: path macros, embedded materials and XML models.
#include "Core/render/cRenderRoot.h"

#include "Core/files/cFileManager.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace Tovk
{

namespace
{

constexpr std::string_view kMaterialsOpen = "<Materials>";
constexpr std::string_view kMaterialsClose = "</Materials>";
constexpr std::string_view kMaterialOpen = "<Material";
constexpr std::string_view kMaterialClose = "</Material>";
/// A material element shorter than this cannot hold a name.
constexpr size_t kMinMaterialRemainder = 22;
constexpr size_t kMaxMaterialName = 1023;

const char* attribute(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).value();
}

bool isTrue(const char* value)
{
    return std::strcmp(value, "true") == 0 || std::strcmp(value, "1") == 0;
}

/// The material text form of one <Material> element.
std::string materialText(const pugi::xml_node& material)
{
    std::string text;
    char line[2048];
    const auto append = [&](const char* format, auto... values)
    {
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    // A "link" attribute is not written: material text has no link entry, and a line the material
    // reader does not know would fail the whole material and leave it empty.
    for (pugi::xml_node child = material.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        if (name == "ShaderFlag")
            append("ShaderFlag %s=true\n", attribute(child, "name"));
        else if (name == "Shader")
            append("Shader=\"%s\"\n", attribute(child, "source"));
        else if (name == "Sampler")
        {
            append("Sampler %s{", attribute(child, "name"));
            if (pugi::xml_attribute map = child.attribute("map"))
                append(" map=\"%s\"", map.value());
            if (pugi::xml_attribute minLod = child.attribute("minLOD"))
                append(" minLOD=%s", minLod.value());
            if (pugi::xml_attribute mipmaps = child.attribute("mipmaps"))
                append(" mipmaps=%s", isTrue(mipmaps.value()) ? "true" : "false");
            if (pugi::xml_attribute srgb = child.attribute("sRGB"))
                append(" sRGB=%s", isTrue(srgb.value()) ? "true" : "false");
            text += "}\n";
        }
        else if (name == "Uniform")
            append("float4 %s=[%s %s %s %s]\n", attribute(child, "name"), attribute(child, "a"),
                   attribute(child, "b"), attribute(child, "c"), attribute(child, "d"));
    }
    return text;
}

void loadMaterial(const char* modelName, std::string_view element)
{
    const size_t firstQuote = element.find('"');
    const size_t secondQuote =
        firstQuote == std::string_view::npos ? firstQuote : element.find('"', firstQuote + 1);
    const std::string materialName(element.substr(firstQuote + 1, secondQuote - firstQuote - 1));

    char resourceName[kMaxMaterialName + 1];
    std::snprintf(resourceName, sizeof(resourceName), "%s#%s", modelName, materialName.c_str());
    const int handle = r3dAddResource(eRenderResourceType::Material, resourceName, 0);

    pugi::xml_document doc;
    doc.load_buffer(element.data(), element.size());
    const std::string text = materialText(doc.child("Material"));
    r3dLoadResource(handle, text.c_str(), int(text.size()) + 1);
    // The model's meshes name the material when the model loads right after, and keep it alive.
    r3dRemoveResource(handle);
}

bool startsWithNumber(const char* value)
{
    return (value[0] >= '0' && value[0] <= '9') || value[0] == '-';
}

void writeElement(const pugi::xml_node& element, std::string& out)
{
    out += '\n';
    out += element.name();
    out += " \"";
    out += element.attribute("name").value();
    out += "\" { ";
    for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute())
    {
        if (std::strcmp(attr.name(), "name") == 0)
            continue;
        out += attr.name();
        out += startsWithNumber(attr.value()) ? "=" : "=\"";
        out += attr.value();
        out += startsWithNumber(attr.value()) ? " " : "\" ";
    }
    bool first = true;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        // Materials were split off before: a Materials sibling closes the level.
        if (!first && std::strcmp(child.name(), "Materials") == 0)
            break;
        first = false;
        writeElement(child, out);
    }
    out += "}\n";
}

} // namespace

void cRenderRoot::processPathMacro(const std::string& foundPath, const char* text, unsigned length,
                                   char*& out, unsigned& outLength)
{
    std::string folder, name;
    cFileManager::splitPath(foundPath, &folder, &name, nullptr);
    const std::string_view macros[2] = {"$path$", "$path_and_name$"};
    const std::string values[2] = {folder, folder + "/" + name};

    const std::string_view input(text, length);
    // The counting pass walks the text exactly as the copy does. Counting each macro on its own
    // would also count an occurrence that overlaps one the copy replaces first ("$path_and_name$"
    // ends in the "$" that starts "$path$"), and with a value shorter than its macro the copy
    // would then run past the buffer.
    const auto forEachReplacement = [&](auto&& visit)
    {
        // The next occurrence of each macro is kept until the walk passes it, so the text is
        // searched once per macro rather than once per replacement.
        size_t next[2] = {input.find(macros[0]), input.find(macros[1])};
        size_t read = 0;
        for (;;)
        {
            const int which = next[1] < next[0] ? 1 : 0; // equal positions: the earlier macro
            const size_t at = next[which];
            if (at == std::string_view::npos)
                return read;
            visit(read, at, which);
            read = at + macros[which].size();
            for (int m = 0; m < 2; ++m)
                if (next[m] != std::string_view::npos && next[m] < read)
                    next[m] = input.find(macros[m], read);
        }
    };

    long long size = length;
    forEachReplacement([&](size_t, size_t, int which)
                       { size += (long long)values[which].size() - (long long)macros[which].size(); });

    outLength = unsigned(size);
    out = new char[outLength + 1];
    char* write = out;
    const size_t rest = forEachReplacement(
        [&](size_t read, size_t at, int which)
        {
            std::memcpy(write, text + read, at - read);
            write += at - read;
            std::memcpy(write, values[which].data(), values[which].size());
            write += values[which].size();
        });
    std::memcpy(write, text + rest, length - rest);
    out[outLength] = '\0';
}

void cRenderRoot::processEmbeddedMaterials(const char* modelName, char*& text, unsigned& length)
{
    const std::string_view input(text, length);
    const size_t open = input.find(kMaterialsOpen);
    if (open == std::string_view::npos)
        return;
    const size_t close = input.find(kMaterialsClose, open + kMaterialsOpen.size());
    if (close == std::string_view::npos)
        return;
    const size_t blockEnd = close + kMaterialsClose.size();

    // Each element is read as its own copy, bounded by the block: writing into the model text would
    // cut the first byte of a material that directly follows, and a text form longer than its
    // element would run past it.
    size_t at = open + kMaterialsOpen.size();
    while (blockEnd - at > kMinMaterialRemainder)
    {
        const size_t start = input.find(kMaterialOpen, at);
        if (start == std::string_view::npos || start >= close)
            break;
        const size_t end = input.find(kMaterialClose, start + kMaterialOpen.size());
        if (end == std::string_view::npos || end >= blockEnd)
            break;
        const std::string_view element = input.substr(start, end + kMaterialClose.size() - start);
        const size_t firstQuote = element.find('"');
        if (firstQuote == std::string_view::npos ||
            element.find('"', firstQuote + 1) == std::string_view::npos)
            break;
        loadMaterial(modelName, element);
        at = start + element.size();
    }

    const unsigned newLength = length - unsigned(blockEnd - open);
    char* stripped = new char[newLength];
    std::memcpy(stripped, text, open);
    std::memcpy(stripped + open, text + blockEnd, length - blockEnd);
    delete[] text;
    text = stripped;
    length = newLength;
}

std::string cRenderRoot::convertXmlModel(const char* xml, unsigned length)
{
    pugi::xml_document doc;
    // The length counts the terminating NUL, which is no part of the document.
    const size_t size = length && xml[length - 1] == '\0' ? length - 1 : length;
    if (!doc.load_buffer(xml, size))
        return std::string();
    std::string out;
    bool first = true;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        if (!first && std::strcmp(node.name(), "Materials") == 0)
            break;
        first = false;
        writeElement(node, out);
    }
    return out;
}

} // namespace Tovk
