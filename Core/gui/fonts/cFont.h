#pragma once

#include "Core/gui/render/sGuiRenderQuad.h"
#include "Core/gui/resources/cGuiResource.h"

namespace Tovk
{

class cImage;

/// A GUI font: turns text into textured quads on its page image and measures it. Quads are in a
/// y-up line space whose bottom is at 0 and whose pen starts at x 0.
class cFont : public cGuiResource
{
public:
    /// Code point of a byte sequence that is not valid UTF-8.
    static constexpr unsigned kInvalidCodePoint = 0xFFFFFFFF;

    cFont(const char* name, eGuiResourceType::Enum type) : cGuiResource(name, type) {}

    /// Width in pixels of the first `count` characters.
    virtual int getWidth(const char* text, unsigned count) = 0;
    /// The line height.
    virtual int getHeight() = 0;
    /// Extra space between lines.
    virtual int getRowSpacing() = 0;
    /// The character position under a horizontal offset `x`: the first i whose width of the first
    /// i characters exceeds x, or the length of the text.
    virtual int getStringIndexAt(const char* text, int x);
    /// One quad per character, `count` in all; characters that draw nothing get cleared quads.
    virtual void processString(const char* text, sGuiRenderQuad* quads, unsigned count) = 0;
    virtual cImage* getImage() = 0;

    /// Decodes one UTF-8 sequence at `p` and returns the position after it. Invalid sequences and
    /// UTF-16 surrogates give kInvalidCodePoint. A sequence cut short by the text's terminator ends
    /// before the terminator, so that the caller stops there.
    static const unsigned char* utf8Codepoint(const unsigned char* p, unsigned* codePoint);
};

} // namespace Tovk
