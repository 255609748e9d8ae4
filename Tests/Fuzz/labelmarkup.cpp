// Label texts come from the game data and from the player's names: any bytes, colour codes cut off
// anywhere, broken UTF-8 and any line breaks must lay out and build their vertices without harm, at
// any wrapping width, line limit and alignment. The input is four setting bytes, then the text.
#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

// Narrow and wide glyphs, a kerned pair and a glyph beyond Latin; the page is never found.
constexpr const char* kFont = R"(<?xml version="1.0"?>
<font>
  <common lineHeight="20" base="16"/>
  <pages><page id="0" file="page.png"/></pages>
  <chars count="5">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
    <char id="65" x="0" y="0" width="10" height="12" xoffset="1" yoffset="4" xadvance="11"/>
    <char id="86" x="10" y="0" width="9" height="12" xoffset="0" yoffset="4" xadvance="10"/>
    <char id="105" x="20" y="0" width="2" height="12" xoffset="0" yoffset="4" xadvance="3"/>
    <char id="8364" x="30" y="0" width="12" height="14" xoffset="0" yoffset="2" xadvance="13"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

/// Takes every call and draws nothing.
class cNullRenderer : public Tovk::cGuiRenderer
{
public:
    Tovk::cImage* createImage(const char*) override { return nullptr; }
    Tovk::cGuiMaterial* createMaterial(const char*) override { return nullptr; }
    void begin(const Tovk::sGuiRectanglei&, const Tovk::sGuiVec2&) override {}
    void reset() override {}
    void end() override {}
    void clearScreen(float, float, float, float) override {}
    // Transforms, scissors and colours are dropped rather than stored, so the draw calls get the
    // vertices just as the label built them, with nothing clipped or moved.
    void setTransform(Tovk::eGuiTransform::Enum, const Tovk::sGuiTransform&) override {}
    void mulTransform(Tovk::eGuiTransform::Enum, const Tovk::sGuiTransform&) override {}
    void pushTransform(Tovk::eGuiTransform::Enum) override {}
    void popTransform(Tovk::eGuiTransform::Enum) override {}
    void set3DTransform(const float*, unsigned) override {}
    void set3DDepthTexture(unsigned) override {}
    void setView(unsigned char) override {}
    void pushScissor(const Tovk::sGuiRectanglei*) override {}
    void popScissor() override {}
    void setColor2(float, float, float, float) override {}
    void pushColorAlphaMultiplier(float) override {}
    void popColorAlphaMultiplier() override {}
    // Pushed multipliers are ignored, so the answer stays at 1, which leaves alpha unchanged
    // however deep the pushes go.
    float getColorAlphaMultiplier() override { return 1.0f; }
    void setMaterial(Tovk::cGuiMaterial*, bool) override {}
    void invalidateMaterial() override {}
    void setLayerImage(int, Tovk::cImage*) override {}
    void setColor(float, float, float, float) override {}
    void draw(Tovk::eGuiPrimitive::Enum, void* vertices, unsigned count, unsigned) override
    {
        // Read what the label hands over, as the real renderer copies it.
        const auto* words = static_cast<const volatile uint32_t*>(vertices);
        // A vertex is read as five 32-bit words, 20 bytes: a count of 6 reads 30 words, or 120
        // bytes. A count larger than the array behind it therefore reads out of bounds here, where
        // a memory checker can see it. The volatile pointer keeps the compiler from dropping the
        // reads.
        for (unsigned i = 0; i < count * 5; ++i)
            sink += words[i];
    }
    void draw(Tovk::eGuiPrimitive::Enum, void*, unsigned, unsigned, unsigned short*, unsigned) override {}
    void draw(Tovk::sGuiRenderQuad* quads, unsigned count, Tovk::cImage*, Tovk::sGuiColor3f, float,
              Tovk::cGuiMaterial*, float) override
    {
        for (unsigned i = 0; i < count; ++i)
            sink += uint32_t(quads[i].x1);
    }
    void uploadMaterialData() override {}
    void applyMaterial() override {}
    void setFlags(int) override {}
    int getFlags() override { return 0; }
    unsigned char getView() override { return 0; }
    const float* getTransform() override { return nullptr; }
    void onDeviceReset() override {}

    // The renderer is static, so this sum runs on across inputs; being unsigned, it may wrap
    // without harm. Its value is never checked.
    uint32_t sink = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tovk::cGuiManager* manager = new Tovk::cGuiManager();
    static cNullRenderer renderer;
    static Tovk::shared_ptr<Tovk::cBMFont> font;
    // The font text is constant, so it is parsed once and shared by later runs; only the settings
    // and the label text vary between inputs.
    if (!font)
    {
        font = new Tovk::cBMFont("fonts/fuzz.fnt");
        std::string text = kFont;
        font->load(text.data(), unsigned(text.size()));
    }
    // Guards the four setting bytes and the size - 4 below, which would wrap for a shorter input.
    // Exactly four bytes give an empty text.
    if (size < 4)
        return 0;
    // The byte maps to -20 up to 490 in steps of 2, so negative and zero widths are tried too: 0
    // gives -20, 10 gives 0 and 255 gives 490.
    const float maxWidth = float(data[0]) * 2.0f - 20.0f;
    const unsigned maxLines = data[1] % 4;
    const auto alignment = Tovk::eMultiLabelAlign::Enum(data[2] % 3);
    // The top bit shares its byte with the alignment, yet each alignment occurs with the flag on:
    // 0x80 is 128, and 128 % 3 = 2, while 0x81 gives 0 and 0x82 gives 1.
    const bool contentWidth = (data[2] & 0x80) != 0;
    // Values from 0 to 254 are plain counts, which may be larger than the number of characters in
    // the text.
    const unsigned visible = data[3] == 0xFF ? Tovk::cMultiLabel::kAllCharacters : data[3];
    // The copy adds the terminating zero that the raw input lacks. The labels get it through
    // c_str(), which carries no length, so a zero byte inside the input marks the end of the text
    // for a reader of that pointer.
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    {
        Tovk::shared_ptr<Tovk::cMultiLabel> label =
            new Tovk::cMultiLabel(Tovk::cLocalizedString(text.c_str(), Tovk::FromFLOC), maxWidth, font.get());
        label->setMaxLineCount(maxLines);
        label->setAlignment(alignment);
        label->setMaxWidthIsContentWidth(contentWidth);
        label->setVisibleCharCount(visible);
        label->draw(&renderer);
        // The second and third components lie outside 0..1, and the change comes after a draw, so
        // the next draw has to cope with both a label already laid out and a colour out of range.
        label->setColor({0.5f, 2.0f, -1.0f});
        label->draw(&renderer);
        // Halving the width after two draws tests a change of wrapping on a label already in use:
        // a first byte of 30 wraps at 40, then at 20. Negative widths stay negative.
        label->setMaxWidth(maxWidth * 0.5f);
        label->draw(&renderer);
    }
    {
        // The single-line label gets the same text and font but none of the setting bytes, so its
        // result depends on the text alone.
        Tovk::shared_ptr<Tovk::cLabel> label =
            new Tovk::cLabel(Tovk::cLocalizedString(text.c_str(), Tovk::FromFLOC), font.get());
        label->draw(&renderer);
    }
    // This has to follow both blocks: their shared pointers are gone by now, whereas inside a
    // block its label would still be referenced.
    Tovk::cWidget::deleteUnreferencedWidgets();
    (void)manager;
    return 0;
}
