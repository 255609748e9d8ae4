// The 3D text actor's lines and glyphs (with a font of fixed ten-pixel characters), its sizes and
// capitals, the texture it binds in the world of a drive, and the rope's winch and dragged end.

#include "Game/Actors/Props/TextTexture.h"
#include "Game/Actors/Props/cActorRope.h"
#include "Game/Actors/Props/cActorText.h"

#include "Core/gui/fonts/cFont.h"
#include "Core/physics/BulletSoftBody.h"
#include "Core/render/cRenderNode.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Tovk::vec3;

namespace
{

/// Every character is 10 pixels wide; a line is 20 high with 4 between lines. Each glyph is the
/// 2 x 2 block at the page's top left corner, drawn at the character's pen position.
class tFixedFont : public Tovk::cFont
{
public:
    tFixedFont() : Tovk::cFont("fixed", Tovk::eGuiResourceType::BMFont) {}
    bool load(void*, unsigned) override { return true; }
    bool unload() override { return true; }
    int getWidth(const char*, unsigned count) override { return 10 * static_cast<int>(count); }
    int getHeight() override { return 20; }
    int getRowSpacing() override { return 4; }
    void processString(const char*, Tovk::sGuiRenderQuad* quads, unsigned count) override
    {
        for (unsigned i = 0; i < count; ++i)
        {
            quads[i] = Tovk::sGuiRenderQuad();
            quads[i].x0 = 10.0f * static_cast<float>(i);
            quads[i].x1 = quads[i].x0 + 2.0f;
            quads[i].y1 = 2.0f;
        }
    }
    Tovk::cImage* getImage() override { return nullptr; }
};

struct sLine
{
    unsigned start, count;
    int width;
};

void expectLines(const std::vector<sTextLine>& lines, const std::vector<sLine>& expected)
{
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].mStart, expected[i].start);
        EXPECT_EQ(lines[i].mCount, expected[i].count);
        EXPECT_EQ(lines[i].mWidth, expected[i].width);
    }
}

std::array<int, 4> pixelAt(const std::vector<std::uint8_t>& texture, int width, int x, int row)
{
    const std::uint8_t* p = &texture[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(TextTexture, LinesBreakAtLineEndsAfterSpacesAndInsideWordsTooLongForTheTexture)
{
    tFixedFont font;
    struct
    {
        const char* text;
        int textureWidth;
        std::vector<sLine> lines;
    } const cases[] = {
        // Limit 54: the sixth letter overflows and starts the next line; the kept width counts it.
        {"ABCDEFGHIJ", 64, {{0, 5, 60}, {5, 5, 50}}},
        // The space stays on the first line, which is as wide as its word alone.
        {"AB CD", 40, {{0, 3, 20}, {3, 2, 20}}},
        {"AB CD", 128, {{0, 5, 50}}},
        // A line feed after a carriage return starts a line of its own; the other way round does not.
        {"A\r\nB", 128, {{0, 2, 10}, {2, 1, 0}, {3, 1, 10}}},
        {"A\n\rB", 128, {{0, 3, 10}, {3, 1, 10}}},
        {"", 128, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.textureWidth);
        expectLines(TextTexture::breakLines(font, c.text, c.textureWidth), c.lines);
    }
    EXPECT_EQ(TextTexture::firstLineTop(3, 20, 4, 128), 28); // (128 - 72) / 2
}

TEST(TextTexture, GlyphsBlendCentredWithTheTexturesBottomRowFirstAndThoseThatDoNotFitAreDropped)
{
    tFixedFont font;
    // The glyph: half-covered red, empty; opaque green, opaque grey-blue.
    const std::uint8_t page[] = {255, 0, 0, 128, 0, 0, 0, 0, 0, 255, 0, 255, 10, 20, 30, 255};
    sGlyphImage glyphs;
    glyphs.mPixels = page;
    glyphs.mWidth = 2;
    glyphs.mHeight = 2;

    constexpr int kSide = 32;
    std::vector<std::uint8_t> texture(kSide * kSide * 4, 0);
    const std::string text = "A";
    TextTexture::drawLines(font, text, TextTexture::breakLines(font, text, kSide), glyphs, texture.data(),
                           kSide, kSide);
    // Line at x = floor((32 - 10) / 2) = 11, top y = (32 - 24) / 2 = 4; the glyph's top row at
    // 4 + (20 - 2) = 22, stored as texture row 31 - 22 = 9.
    EXPECT_EQ(pixelAt(texture, kSide, 11, 9), (std::array<int, 4>{127, 0, 0, 64}));
    EXPECT_EQ(pixelAt(texture, kSide, 12, 9), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(texture, kSide, 11, 8), (std::array<int, 4>{0, 254, 0, 254}));
    EXPECT_EQ(pixelAt(texture, kSide, 12, 8), (std::array<int, 4>{9, 19, 29, 254}));
    int touched = 0;
    for (std::uint8_t byte : texture)
        touched += byte != 0;
    EXPECT_EQ(touched, 2 + 2 + 4) << "only the bytes of the glyph's three covered pixels";

    // An 8-pixel texture: the line starts at x = -1, so its glyph would leave the texture.
    std::vector<std::uint8_t> narrow(8 * 32 * 4, 0);
    TextTexture::drawLines(font, text, TextTexture::breakLines(font, text, 8), glyphs, narrow.data(), 8, 32);
    EXPECT_EQ(narrow, std::vector<std::uint8_t>(narrow.size(), 0));
}

TEST(TextActor, TextIsStoredInCapitalsAndSizesOutsideWhatATextureCanBeAreRefused)
{
    cActorText text;
    text.setText("cinder pit {1} `a-z` \xe9");
    EXPECT_EQ(text.getText(), "CINDER PIT {1} `A-Z` \xe9");
    for (int refused : {-1, -128, cActorText::kMaxTextureSize + 1, 1 << 30})
    {
        text.setTextureWidth(refused);
        text.setTextureHeight(refused);
        EXPECT_EQ(text.getTextureWidth(), 128) << refused;
        EXPECT_EQ(text.getTextureHeight(), 128) << refused;
    }
    text.setTextureWidth(0);
    text.setTextureHeight(cActorText::kMaxTextureSize);
    EXPECT_EQ(text.getTextureWidth(), 0);
    EXPECT_EQ(text.getTextureHeight(), cActorText::kMaxTextureSize);
}

TEST(TextActor, ASignBindsItsTextureToTheSlotAndAMissingFontStillBindsAClearOne)
{
    testsupport::GameplayWorldRig rig("text-actor");
    cGameWorldFreeRoam& world = rig.makeWorld();
    for (const char* font : {"fonts/font_billboard.fnt", "fonts/no_such_font.fnt"})
    {
        SCOPED_TRACE(font);
        auto* sign = new cActorText();
        sign->setRenderModelFilename("models/Destructibles/sign.r3d");
        sign->setFontFileName(font);
        sign->setText("keep off");
        sign->setPosition(vec3(3.0f, 6.0f, 6.0f));
        rig.addActor(sign);
        ASSERT_NE(sign->getNode(), nullptr);
        const int texture = sign->getTextTexture().getHandle();
        EXPECT_NE(texture, 0);
        EXPECT_EQ(sign->getTextTexture().getWidth(0), 128);
        EXPECT_EQ(sign->getNode()->getMaterial().getTexture("albedoMap"), texture);

        sign->setTextureSlotName("detailMap"); // Drawn again, into a new texture on the new slot.
        EXPECT_NE(sign->getTextTexture().getHandle(), texture);
        EXPECT_EQ(sign->getNode()->getMaterial().getTexture("detailMap"), sign->getTextTexture().getHandle());
        sign->setTextureWidth(0); // Size 0: an empty texture is bound.
        EXPECT_EQ(sign->getTextTexture().getHandle(), 0);
        world.releaseActor(sign);
        rig.step();
    }
}

TEST(Rope, ItHangsBetweenTheWorldsFixedPointsItsWinchStopsAtZeroAndItsFirstNodeFollowsTheActor)
{
    testsupport::GameplayWorldRig rig("rope");
    cGameWorldFreeRoam& world = rig.makeWorld();
    auto* rope = new cActorRope();
    rope->setPosition(vec3(40.0f, 9.0f, 40.0f)); // Before create: ignored.
    rig.addActor(rope);
    ASSERT_NE(rope->getSoftBody(), nullptr);
    btSoftBody* body = rope->getSoftBody()->getBulletBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->m_nodes.size(), 10); // Eight segments' inner points and both ends.
    EXPECT_EQ(rope->getBalls().size(), 10u);
    EXPECT_FLOAT_EQ(body->m_nodes[0].m_x.x(), 0.0f);
    EXPECT_FLOAT_EQ(body->m_nodes[9].m_x.x(), 5.0f);
    EXPECT_TRUE(rope->hasRenderNode(rope->getBalls()[3]));
    EXPECT_EQ(body->m_cfg.piterations, cActorRope::kPositionIterations);

    const float segment = 5.0f / 9.0f;
    ASSERT_NEAR(body->m_links[0].m_rl, segment, 1e-5f);
    rope->update(0.25f);
    EXPECT_NEAR(body->m_links[0].m_rl, segment - 0.25f, 1e-5f);
    EXPECT_NEAR(body->m_links[0].m_c1, (segment - 0.25f) * (segment - 0.25f), 1e-5f);
    rope->update(0.25f);
    rope->update(0.25f); // 0.056 left, less than the step: it stops at 0.
    EXPECT_FLOAT_EQ(body->m_links[0].m_rl, 0.0f);
    EXPECT_FLOAT_EQ(body->m_links[0].m_c1, 0.0f);
    rope->update(0.25f);
    EXPECT_FLOAT_EQ(body->m_links[0].m_rl, 0.0f);
    for (int i = 1; i < body->m_links.size(); ++i)
        EXPECT_NEAR(body->m_links[i].m_rl, segment, 1e-5f) << i;

    rope->setPosition(vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body->m_nodes[0].m_x, btVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body->m_nodes[0].m_q, btVector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(body->m_nodes[9].m_x.x(), 5.0f);
    world.releaseActor(rope);
    rig.step();
}
