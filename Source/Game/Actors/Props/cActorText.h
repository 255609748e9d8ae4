#pragma once

#include "Core/render/cRenderResource.h"
#include "Core/world/cActorMesh.h"

#include <string>

/// A short text on a model in the world (a sign, a board): drawn with one of the GUI's bitmap fonts
/// into a texture of its own, word-wrapped to the texture's width and centred on it, and bound to a
/// named sampler of the model's material. Every change of a property draws it again.
class cActorText : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorText, Tovk::cActorMesh)
public:
    static void registerClass();

    /// Sides a level may ask for; larger or negative sizes are refused and the old size kept.
    static constexpr int kMaxTextureSize = 2048;

    cActorText();
    ~cActorText() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;

    /// Draws the text into a new texture and binds it to the model's material.
    void generateAndReplaceTexture();

    std::string getText() const { return mText; }
    /// Stored with the letters a to z in capitals.
    void setText(const char* text);
    std::string getFontFileName() const { return mFontFileName; }
    void setFontFileName(const char* name);
    int getTextureWidth() const { return mTextureWidth; }
    void setTextureWidth(int width);
    int getTextureHeight() const { return mTextureHeight; }
    void setTextureHeight(int height);
    std::string getTextureSlotName() const { return mTextureSlotName; }
    /// The model gets a fresh material and the texture moves to the new slot.
    void setTextureSlotName(const char* name);

    const Tovk::cRenderResTexture& getTextTexture() const { return mTextTexture; }

private:
    /// Whether a level's size is one a texture can have.
    bool acceptSize(int size, const char* what) const;

    std::string mText = "HELLO WORLD!";
    std::string mFontFileName;
    int mTextureWidth = 128;
    int mTextureHeight = 128;
    std::string mTextureSlotName = "albedoMap";
    Tovk::cRenderResTexture mTextTexture;
};
