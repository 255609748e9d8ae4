/*
 * Parses material texts into MaterialResource objects and checks the shader, flag bits, samplers
 * and uniforms they leave, then the run-time setters, the numbered parameter interface, cloning
 * and the renewal of bgfx handles. The materials live in the fixture's resource manager, and the
 * shaders and textures that a text names become resources of the same manager, shared by reference
 * count. Errors show in two places, the log read by messages() and the flag read by
 * Modules::getError(), so leftovers have to be taken out before the calls under test.
 */
#include "ResourceFixture.h"

#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <cmath>

using r3dBgfx::MaterialResource;
using r3dBgfx::ResourceTypes;

namespace
{

class MaterialTest : public restest::ResourceTest
{
protected:
    MaterialResource* material(const std::string& name = "car.material")
    {
        return add<MaterialResource>(ResourceTypes::Material, name);
    }
};

struct SamplerCase
{
    std::string name;
    std::string map; ///< empty: no texture
    // -1 when the text gives no minLOD.
    int minLOD;
    // Low bits of the texture's resource flags: 0x4 for mipmaps = false, 0x40 for sRGB = true, and
    // 0 when both are left at their defaults.
    int textureFlags;
};

struct UniformCase
{
    std::string name;
    // Components that the text leaves out are expected as 0.
    float values[4];
};

struct GoodMaterial
{
    const char* text;
    const char* shader; ///< empty: none
    uint64_t flags;
    std::vector<SamplerCase> samplers;
    std::vector<UniformCase> uniforms;
};

TEST_F(MaterialTest, TextsGiveShaderFlagsSamplersAndUniformsInTextOrder)
{
    // The number in _Fnn_ counts from 1 and the bits from 0, so _F03_ is bit 2 and _F64_ the top
    // bit. The shifts need a 64-bit operand to get that far.
    const uint64_t fog = 1ull << 2;      // _F03_
    const uint64_t diffuse = 1ull << 15; // _F16_
    const uint64_t last = 1ull << 63;    // _F64_
    // The equals sign may be left out after a shader flag's or a sampler's name. A second Shader
    // entry replaces the first, the components of a float4 may be parted by commas or blanks, and
    // a flag whose name lacks the _Fnn_ form is accepted without setting a bit or logging
    // anything.
    const GoodMaterial cases[] = {
        {"Shader = \"shaders/model.shader\"", "shaders/model.shader", 0, {}, {}},
        {"Shader = a.shader Shader = b.shader", "b.shader", 0, {}, {}},
        {"ShaderFlag _F03_Fog = true ShaderFlag _F16_DiffuseColor true", "", fog | diffuse, {}, {}},
        {"ShaderFlag _F03_Fog = false", "", 0, {}, {}},
        {"ShaderFlag _F64_Last = TRUE ShaderFlag NotAFlag = true", "", last, {}, {}},
        {"float4 tint = [1, 0.5]", "", 0, {}, {{"tint", {1.0f, 0.5f, 0.0f, 0.0f}}}},
        {"float4 a = [1 2 3 4] float4 b = [-2.5e1]", "", 0, {}, {{"a", {1, 2, 3, 4}}, {"b", {-25, 0, 0, 0}}}},
        {"float4 empty = []", "", 0, {}, {{"empty", {0, 0, 0, 0}}}},
        {"Sampler albedoMap = { map = \"tex/car.png\" }", "", 0, {{"albedoMap", "tex/car.png", -1, 0}}, {}},
        {"Sampler s { map = t.png mipmaps = false sRGB = true minLOD = 2 }",
         "",
         0,
         {{"s", "t.png", 2, 0x4 | 0x40}},
         {}},
        {"Sampler s { mipmaps = true sRGB = false map = u.png }", "", 0, {{"s", "u.png", -1, 0}}, {}},
        {"Sampler empty {} Sampler second = { minLOD = 1 }",
         "",
         0,
         {{"empty", "", -1, 0}, {"second", "", 1, 0}},
         {}},
        // A block comment that is never closed ends the text without an error.
        {"// the car\nShader = s.shader /* tint = [1]", "s.shader", 0, {}, {}},
        {" \n", "", 0, {}, {}},
    };
    int index = 0;
    for (const GoodMaterial& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Numbered names give each round a material of its own, so nothing from an earlier text
        // can show up in a later one.
        MaterialResource* mat = material("good" + std::to_string(index++));
        ASSERT_TRUE(loadText(*mat, c.text));
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(mat->getShader() ? mat->getShader()->getName() : "", c.shader);
        if (mat->getShader())
        {
            EXPECT_EQ(mat->getShader()->getType(), ResourceTypes::Shader);
        }
        EXPECT_EQ(mat->getShaderFlags(), c.flags);
        // Parsing flags from a text leaves the mask full; only setShaderFlag() takes bits out of
        // it.
        EXPECT_EQ(mat->getShaderFlagMask(), ~0ull);
        ASSERT_EQ(mat->getSamplers().size(), c.samplers.size());
        for (size_t i = 0; i < c.samplers.size(); ++i)
        {
            const r3dBgfx::MatSampler& sampler = mat->getSamplers()[i];
            EXPECT_EQ(sampler.name, c.samplers[i].name);
            // The uniform handle belongs to the sampler's name, so it is valid even when no
            // texture is given.
            EXPECT_TRUE(bgfx::isValid(sampler.handle));
            EXPECT_EQ(sampler.minLOD, c.samplers[i].minLOD);
            if (c.samplers[i].map.empty())
            {
                EXPECT_FALSE(sampler.texture);
                continue;
            }
            ASSERT_TRUE(sampler.texture);
            EXPECT_EQ(sampler.texture.getBase()->getName(), c.samplers[i].map);
            EXPECT_EQ(sampler.texture.getBase()->getType(), ResourceTypes::Texture);
            // The comparison is limited to the low 12 bits, so bits above them do not matter here.
            EXPECT_EQ(sampler.texture.getBase()->getFlags() & 0xFFF, c.samplers[i].textureFlags);
        }
        ASSERT_EQ(mat->getUniforms().size(), c.uniforms.size());
        for (size_t i = 0; i < c.uniforms.size(); ++i)
        {
            EXPECT_EQ(mat->getUniforms()[i].name, c.uniforms[i].name);
            EXPECT_TRUE(bgfx::isValid(mat->getUniforms()[i].handle));
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(mat->getUniforms()[i].values[k], c.uniforms[i].values[k]);
        }
    }
}

TEST_F(MaterialTest, ParseErrorsEmptyTheMaterialAndAreLoggedWithItsName)
{
    struct Bad
    {
        const char* text;
        const char* error;
    };
    // The message depends on the block in which parsing stops: a sampler's body and name, the
    // float4 brackets, or anything else. The float4 cases all report the missing ']', even for a
    // fifth component or a missing equals sign. Booleans must be the words true or false, so both
    // maybe and 0 are refused.
    const Bad cases[] = {
        {"Shader = s.shader Texture = t.png", "Error while parsing material"},
        {"Shader s.shader", "Error while parsing material"},
        {"Shader =", "Error while parsing material"},
        {"ShaderFlag _F01_A = maybe", "Error while parsing material"},
        {"ShaderFlag 1bad = true", "Error while parsing material"},
        {"Sampler s { map = t.png filter = linear }", "Error while parsing sampler"},
        {"Sampler s { mipmaps = 0 }", "Error while parsing sampler"},
        {"Sampler s { map = t.png", "Error while parsing sampler"},
        {"Sampler { map = t.png }", "Error while parsing sampler"},
        {"float4 a = [1 2 3 4 5]", "Error while parsing float4. expected ']'"},
        {"float4 a = [1 2", "Error while parsing float4. expected ']'"},
        {"float4 a = [1 x]", "Error while parsing float4. expected ']'"},
        {"float4 a [1]", "Error while parsing float4. expected ']'"},
    };
    int index = 0;
    for (const Bad& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string name = "bad" + std::to_string(index++);
        MaterialResource* mat = material(name);
        // What came before the fault is dropped as well.
        ASSERT_FALSE(loadText(
            *mat, std::string("Shader = s.shader ShaderFlag _F02_X = true float4 u = [1] ") + c.text));
        // The list must hold exactly one entry, so a failed parse may not log follow-up errors.
        EXPECT_EQ(messages(), std::vector<std::string>{"Material resource '" + name + "': " + c.error});
        EXPECT_EQ(mat->getShader(), nullptr);
        EXPECT_EQ(mat->getShaderFlags(), 0u);
        EXPECT_TRUE(mat->getSamplers().empty());
        EXPECT_TRUE(mat->getUniforms().empty());
    }
}

TEST_F(MaterialTest, ReflectionParamsTakeTheReflectionMapsLevelWhenTheRuleIsOn)
{
    struct Case
    {
        const char* sampler;
        bool rule;
        // Expected third component of the first reflectionParams; 7 is the value written in the
        // text.
        float z;
    };
    // (6 - minLOD) / 6, clamped to 0..1; 1 without a minLOD; untouched with the rule off.
    const Case cases[] = {
        {"Sampler reflectionMap { minLOD = 3 }", true, 0.5f},
        {"Sampler reflectionMap { minLOD = 9 }", true, 0.0f},
        {"Sampler reflectionMap { minLOD = -6 }", true, 1.0f},
        {"Sampler reflectionMap { }", true, 1.0f},
        {"Sampler otherMap { minLOD = 3 }", true, 1.0f},
        {"Sampler reflectionMap { minLOD = 3 }", false, 7.0f},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sampler);
        // The rule has to be set before loadText(), as nothing after the load would apply it.
        r3dBgfx::Modules::config().ReflectionLodRule = c.rule;
        MaterialResource* mat = material("refl" + std::to_string(index++));
        // The sampler comes after the uniforms in the text, so its minLOD is not yet known when
        // reflectionParams is parsed. For minLOD 9 the formula gives -0.5, clamped to 0, and for
        // -6 it gives 2, clamped to 1.
        ASSERT_TRUE(loadText(
            *mat, std::string("float4 reflectionParams = [1 2 7 4] float4 reflectionParams = [0 0 7 0] ") +
                      c.sampler));
        EXPECT_EQ(mat->getUniforms()[0].values[2], c.z);
        // Only the third component is replaced; the fourth keeps the 4 from the text.
        EXPECT_EQ(mat->getUniforms()[0].values[3], 4.0f);
        EXPECT_EQ(mat->getUniforms()[1].values[2], 7.0f); // only the first one of that name
    }
}

TEST_F(MaterialTest, TexturesOfARendererThatLoadsNoneAreNeverOffered)
{
    // Has to be switched off before the text is parsed, because the texture resource gets its
    // flags when the sampler names it.
    r3dBgfx::Modules::config().LoadTextures = false;
    MaterialResource* mat = material();
    ASSERT_TRUE(loadText(*mat, "Sampler s { map = never.png mipmaps = false }"));
    r3dBgfx::Resource* texture = mat->getSamplers()[0].texture.getBase();
    // 0x4 comes from mipmaps = false; 0x1 is added because textures are not loaded.
    EXPECT_EQ(texture->getFlags() & 0xFFF, 0x1 | 0x4);
    // The index runs over the resources still waiting for data until a handle of 0 ends the list;
    // the texture must not be among them although it was never loaded.
    for (int i = 0; manager().queryUnloadedResource(i) != 0; ++i)
        EXPECT_NE(manager().queryUnloadedResource(i), texture->getHandle());
}

TEST_F(MaterialTest, MaterialsNamingOneTextureShareTheResourceOfTheFirst)
{
    MaterialResource* first = material("first");
    MaterialResource* second = material("second");
    ASSERT_TRUE(loadText(*first, "Sampler a { map = shared.png mipmaps = false }"));
    // The name differs only in case and still finds the same texture. The sRGB request has no
    // effect because the resource exists already: its flags stay 0x4 and do not gain 0x40.
    ASSERT_TRUE(loadText(*second, "Sampler b { map = SHARED.png sRGB = true }"));
    r3dBgfx::Resource* texture = first->getSamplers()[0].texture.getBase();
    EXPECT_EQ(second->getSamplers()[0].texture.getBase(), texture);
    EXPECT_EQ(texture->getFlags() & 0xFFF, 0x4);
    // One reference for each of the two samplers. References held by materials do not count as
    // user references, which stay at 0.
    EXPECT_EQ(texture->getRefCount(), 2);
    EXPECT_EQ(texture->getUserRefCount(), 0);
}

TEST_F(MaterialTest, RuntimeSettersActOnTheFirstEntryOfAName)
{
    MaterialResource* mat = material();
    // Repeated names are not merged by the parser: both entries stay, in text order.
    ASSERT_TRUE(
        loadText(*mat, "Sampler s { minLOD = 1 } Sampler s { minLOD = 2 } float4 u = [1] float4 u = [2]"));
    auto* texture = add<r3dBgfx::TextureResource>(ResourceTypes::Texture, "t.png");

    // The last argument says whether a missing entry may be added. With false an unknown name is
    // refused, with true it is appended, and a null texture is accepted for the new sampler.
    EXPECT_TRUE(mat->setSampler("s", texture, 4, false));
    EXPECT_EQ(mat->getSamplers()[0].texture.getBase(), texture);
    EXPECT_EQ(mat->getSamplers()[0].minLOD, 4);
    EXPECT_EQ(mat->getSamplers()[1].minLOD, 2);
    EXPECT_FALSE(mat->setSampler("missing", texture, 0, false));
    EXPECT_TRUE(mat->setSampler("added", nullptr, -1, true));
    ASSERT_EQ(mat->getSamplers().size(), 3u);
    EXPECT_TRUE(bgfx::isValid(mat->getSamplers()[2].handle));
    // Removes only the first "s"; the second one, with minLOD 2, moves to the front, and "added"
    // becomes the last of two.
    EXPECT_TRUE(mat->removeSampler("s"));
    ASSERT_EQ(mat->getSamplers().size(), 2u);
    EXPECT_EQ(mat->getSamplers()[0].minLOD, 2);
    EXPECT_FALSE(mat->removeSampler("missing"));
    EXPECT_EQ(texture->getRefCount(), 0); // the removed sampler let the texture go

    EXPECT_TRUE(mat->setUniform("u", 5, 6, 7, 8, false));
    EXPECT_EQ(mat->getUniforms()[0].values[3], 8.0f);
    EXPECT_EQ(mat->getUniforms()[1].values[0], 2.0f);
    // As with samplers, a missing uniform is created only when the last argument is true.
    EXPECT_FALSE(mat->setUniform("v", 1, 1, 1, 1, false));
    EXPECT_TRUE(mat->setUniform("v", 1, 2, 3, 4, true));
    ASSERT_EQ(mat->getUniforms().size(), 3u);
    EXPECT_EQ(mat->getUniforms()[2].values[1], 2.0f);
    EXPECT_TRUE(mat->removeUniform("u"));
    // The second "u", still holding 2, is now the first entry.
    EXPECT_EQ(mat->getUniforms()[0].values[0], 2.0f);
    EXPECT_FALSE(mat->removeUniform("w"));
}

TEST_F(MaterialTest, ShaderFlagsSetAtRunTimeLeaveTheOverrideMask)
{
    MaterialResource* mat = material();
    ASSERT_TRUE(loadText(*mat, "ShaderFlag _F01_A = true"));
    // A usable name needs the _Fnn_ prefix with a number from 1 to 64. A refused name returns
    // false and must leave the mask untouched.
    EXPECT_FALSE(mat->setShaderFlag("Diffuse", true));
    EXPECT_FALSE(mat->setShaderFlag("_F00_", true));
    EXPECT_FALSE(mat->setShaderFlag("_F65_", true));
    EXPECT_EQ(mat->getShaderFlagMask(), ~0ull);

    EXPECT_TRUE(mat->setShaderFlag("_F05_Light", true));
    // Bit 0 is from the text and bit 4 from _F05_, giving 0x11.
    EXPECT_EQ(mat->getShaderFlags(), 0x1u | 0x10u);
    EXPECT_TRUE(mat->setShaderFlag("_F01_A", false));
    EXPECT_EQ(mat->getShaderFlags(), 0x10u);
    // Setting and clearing both take the flag's bit out of the mask, so _F01_ and _F05_ together
    // remove 0x11, although only 0x10 is still set in the flags.
    EXPECT_EQ(mat->getShaderFlagMask(), ~0x11ull);
}

TEST_F(MaterialTest, ParametersReadAndWriteThroughTheResourceInterface)
{
    MaterialResource* mat = material();
    ASSERT_TRUE(
        loadText(*mat, "Shader = s.shader Sampler a { map = a.png } Sampler b {} float4 u = [1 2 3 4]"));
    auto* shader = add<r3dBgfx::ShaderResource>(ResourceTypes::Shader, "other.shader");
    auto* texture = add<r3dBgfx::TextureResource>(ResourceTypes::Texture, "b.png");
    // Called for its effect alone: the checks below expect no error, so one left by the set-up
    // must not reach them.
    r3dBgfx::Modules::getError();

    // Numbers 400 to 402 select the element lists (the material itself, its samplers, its
    // uniforms); 403 to 408 are parameters of those elements, read by element index and, for
    // floats, by component.
    EXPECT_EQ(mat->getElemCount(400), 1);
    EXPECT_EQ(mat->getElemCount(401), 2);
    EXPECT_EQ(mat->getElemCount(402), 1);
    EXPECT_EQ(mat->getParamI(403, 0), 0);
    EXPECT_EQ(mat->getParamI(404, 0), find(ResourceTypes::Shader, "s.shader")->getHandle());
    EXPECT_STREQ(mat->getParamStr(405, 1), "b");
    EXPECT_EQ(mat->getParamI(406, 0), find(ResourceTypes::Texture, "a.png")->getHandle());
    // A sampler without a texture reads as handle 0.
    EXPECT_EQ(mat->getParamI(406, 1), 0);
    EXPECT_STREQ(mat->getParamStr(407, 0), "u");
    EXPECT_EQ(mat->getParamF(408, 0, 2), 3.0f);
    mat->setParamF(408, 0, 3, -1.0f);
    EXPECT_EQ(mat->getUniforms()[0].values[3], -1.0f);
    EXPECT_FALSE(r3dBgfx::Modules::getError());

    mat->setParamI(404, 0, shader->getHandle());
    EXPECT_EQ(mat->getShader(), shader);
    mat->setParamI(406, 1, texture->getHandle());
    EXPECT_EQ(mat->getSamplers()[1].texture.getBase(), texture);
    // Handle 0 takes the shader away. For a sampler's texture the same value is refused, as the
    // last case below shows.
    mat->setParamI(404, 0, 0);
    EXPECT_EQ(mat->getShader(), nullptr);
    EXPECT_FALSE(r3dBgfx::Modules::getError());

    struct Refused
    {
        int param;
        int value;
        const char* message;
    };
    // A handle is refused both when nothing has it and when it belongs to a resource of another
    // type, such as a texture offered as the shader.
    const Refused refused[] = {
        {403, 1, "R3DMatRes::MatLinkI is not supported"},
        {404, texture->getHandle(), "Invalid handle in r3dSetResParamI for R3DMatRes::MatShaderI"},
        {404, 9999, "Invalid handle in r3dSetResParamI for R3DMatRes::MatShaderI"},
        {406, shader->getHandle(), "Invalid handle in r3dSetResParamI for R3DMatRes::SampTexResI"},
        {406, 0, "Invalid handle in r3dSetResParamI for R3DMatRes::SampTexResI"},
    };
    // Empties the log so that each round below finds just its own message.
    messages();
    for (const Refused& r : refused)
    {
        SCOPED_TRACE(r.message);
        // Element 1 is the sampler that received b.png above; the check after the loop relies on
        // that to show that refused calls changed nothing.
        mat->setParamI(r.param, 1, r.value);
        EXPECT_TRUE(r3dBgfx::Modules::getError());
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
    }
    EXPECT_EQ(mat->getSamplers()[1].texture.getBase(), texture);

    // Out of range falls to the base resource's errors.
    EXPECT_EQ(mat->getElemCount(403), 0);
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    // Components run from 0 to 3. Failed reads return a marker for the type: NaN for floats,
    // INT_MIN for integers and an empty string for text.
    EXPECT_TRUE(std::isnan(mat->getParamF(408, 0, 4)));
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    EXPECT_EQ(mat->getParamI(406, 2), INT_MIN);
    EXPECT_STREQ(mat->getParamStr(407, 1), "");
    EXPECT_TRUE(r3dBgfx::Modules::getError());
}

TEST_F(MaterialTest, CloneSharesShaderAndTexturesAndReleaseLetsThemGo)
{
    MaterialResource* mat = material();
    ASSERT_TRUE(loadText(*mat,
                         "Shader = s.shader ShaderFlag _F02_B = true Sampler a { map = a.png minLOD = 1 } "
                         "float4 u = [1 2 3 4]"));
    // Bit 2 was not set, so the flags stay 0x2, but it leaves the mask. The clone must therefore
    // copy the mask as well and not start with a full one.
    mat->setShaderFlag("_F03_C", false);
    r3dBgfx::Resource* shader = find(ResourceTypes::Shader, "s.shader");
    r3dBgfx::Resource* texture = find(ResourceTypes::Texture, "a.png");

    int cloneHandle = manager().cloneResource(*mat, "copy");
    // The manager hands back a base pointer; the cast relies on a clone having the type of its
    // source.
    auto* copy = static_cast<MaterialResource*>(manager().resolveResHandle(cloneHandle));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLoaded());
    EXPECT_EQ(copy->getShader(), mat->getShader());
    EXPECT_EQ(copy->getShaderFlags(), 0x2u);
    EXPECT_EQ(copy->getShaderFlagMask(), ~0x4ull);
    ASSERT_EQ(copy->getSamplers().size(), 1u);
    // bgfx keeps one uniform per name, so source and copy hold the same handle index.
    EXPECT_EQ(copy->getSamplers()[0].handle.idx, mat->getSamplers()[0].handle.idx);
    EXPECT_EQ(copy->getSamplers()[0].minLOD, 1);
    EXPECT_EQ(copy->getUniforms()[0].handle.idx, mat->getUniforms()[0].handle.idx);
    // The source and the copy each hold one reference.
    EXPECT_EQ(shader->getRefCount(), 2);
    EXPECT_EQ(texture->getRefCount(), 2);

    // The handle is shared but the values are not: changing the copy leaves the source at 1.
    copy->setUniform("u", 9, 9, 9, 9, false);
    EXPECT_EQ(mat->getUniforms()[0].values[0], 1.0f);

    // Unloading gives up the source's references only, so both counts go from 2 to 1 and the copy
    // keeps its shader and texture. The mask returns to full.
    mat->unload();
    EXPECT_FALSE(mat->isLoaded());
    EXPECT_EQ(mat->getShaderFlagMask(), ~0ull);
    EXPECT_TRUE(mat->getSamplers().empty());
    EXPECT_EQ(shader->getRefCount(), 1);
    EXPECT_EQ(texture->getRefCount(), 1);
}

TEST_F(MaterialTest, EmbeddedEntriesEndAtTheClosingBraceOfTheirBlock)
{
    // The text starts inside the block, after its opening brace, as the parser of an enclosing
    // file would hand it over.
    const char text[] = "Shader = s.shader float4 u = [1] } Mesh";
    r3dBgfx::Tokenizer tok(text, r3dBgfx::kFormatDelimiters);
    MaterialResource* mat = material("model.r3d#paint");
    ASSERT_TRUE(mat->load(tok));
    EXPECT_TRUE(mat->isLoaded());
    EXPECT_EQ(mat->getUniforms().size(), 1u);
    // The closing brace has been consumed, so an enclosing parser can go on with the token behind
    // it.
    EXPECT_STREQ(tok.currentToken(), "Mesh");
    EXPECT_FALSE(mat->load(tok)); // loaded already
}

TEST_F(MaterialTest, DeviceRebuildGivesEveryUniformANewHandleByName)
{
    MaterialResource* mat = material();
    ASSERT_TRUE(loadText(*mat, "Sampler albedo {} float4 tint = [1 0 0 1]"));
    // The order matters: true announces the loss while the device still exists, and false, once
    // bgfx runs again, has the uniforms created anew. Handles from before the shutdown mean
    // nothing to the new instance.
    r3dHandleBgfxReset(true);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    // Another uniform takes the first handle, so the old numbers would name the wrong uniforms.
    bgfx::UniformHandle other = bgfx::createUniform("other", bgfx::UniformType::Vec4, 1);
    ASSERT_TRUE(bgfx::isValid(other));
    r3dHandleBgfxReset(false);
    EXPECT_NE(mat->getUniforms()[0].handle.idx, other.idx);
    EXPECT_NE(mat->getSamplers()[0].handle.idx, other.idx);
    // Creating a uniform under an existing name returns the existing handle, so equal indices show
    // that the material's handle belongs to "tint".
    EXPECT_EQ(bgfx::createUniform("tint", bgfx::UniformType::Vec4, 1).idx, mat->getUniforms()[0].handle.idx);
    EXPECT_EQ(bgfx::createUniform("albedo", bgfx::UniformType::Int1, 1).idx,
              mat->getSamplers()[0].handle.idx);
    // The values are kept by the material and survive the loss of the device.
    EXPECT_EQ(mat->getUniforms()[0].values[0], 1.0f);
}

/// A shader file whose PARAMETERS section declares count samplers without texture units.
std::string shaderWithSamplers(int count)
{
    // The names s0, s1 and so on match those in the material's text. The empty contexts section
    // and the two bare main functions make up the rest of the file.
    std::string text = "[[PARAMETERS]]\n";
    for (int i = 0; i < count; ++i)
        text += "sampler2D s" + std::to_string(i) + " { }\n";
    return text + "[[CONTEXTS]]\n[[VS]]\nvoid main() {}\n[[FS]]\nvoid main() {}\n";
}

TEST_F(MaterialTest, MaterialsTakeAnyNumberOfSamplersButAShaderHasUnitsForTen)
{
    // 10 is the last count that fits and 11 the first that does not.
    for (int count : {10, 11})
    {
        SCOPED_TRACE(count);
        const std::string shaderName = "samplers" + std::to_string(count) + ".shader";
        std::string text = "Shader = " + shaderName + "\n";
        for (int i = 0; i < count; ++i)
            text += "Sampler s" + std::to_string(i) + " { map = tex" + std::to_string(i) + ".png }\n";
        MaterialResource* mat = material("samplers" + std::to_string(count));
        ASSERT_TRUE(loadText(*mat, text));
        // The limit belongs to the shader: the material with 11 samplers loads without a message
        // and keeps them all.
        EXPECT_EQ(mat->getElemCount(401), count);
        EXPECT_TRUE(messages().empty());

        // Parsing the material already created this shader resource by name, still without
        // content; its text is loaded into it here.
        r3dBgfx::ShaderResource* shader = mat->getShader();
        ASSERT_NE(shader, nullptr);
        const bool loaded = loadText(*shader, shaderWithSamplers(count));
        if (count == 10)
        {
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(messages().empty());
            // The rest of the loop body describes the refusal and applies to 11 samplers only.
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"Shader resource '" + shaderName +
                                           "': PARAMETERS: Too many samplers (not enough texture units "
                                           "available)"});
    }
}

} // namespace
