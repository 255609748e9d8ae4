/*
 * Renders a string on the CPU into an RGBA pixel buffer, uploads it as a texture and binds that to
 * the model's material. All of it happens in generateAndReplaceTexture, which create, the property
 * setters and the engine's graphics reload event call. Setters used before the model node exists
 * only store their value, and create then draws once with all of them. The glyphs are read from
 * the font's page image, which must therefore have its pixels in memory.
 */
#include "Game/Actors/Props/cActorText.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/gui/fonts/cFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Props/TextTexture.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* kLogCategory = "ActorText";

/// The font's page image with its pixels kept in memory, which the drawing reads; null without one.
Tovk::cImage* bufferedPage(Tovk::cFont& font)
{
    Tovk::cImage* page = font.getImage();
    if (!page)
        return nullptr;
    // The reload is needed because setBuffered alone leaves the pixels already dropped; the buffer
    // is tested again below, as the reload can fail or there may be no GUI manager.
    if (!page->getBuffer())
    {
        // Pages are sent to the GPU and let go of; the text needs them in memory once more.
        page->setBuffered(true);
        if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
            gui->reloadResource(page->getName());
    }
    return page->getBuffer() ? page : nullptr;
}

// Gives each drawing its own texture name, such as textactor/1 and then textactor/2, so neither
// two actors nor two drawings by one actor share a name.
int textureSerial()
{
    static int serial = 0;
    return ++serial;
}
} // namespace

void cActorText::registerClass()
{
    Reflect::begin();
    Reflect::property("Text", &cActorText::getText, &cActorText::setText);
    Reflect::property("FontFileName", &cActorText::getFontFileName, &cActorText::setFontFileName);
    Reflect::property("TextureWidth", &cActorText::getTextureWidth, &cActorText::setTextureWidth);
    Reflect::property("TextureHeight", &cActorText::getTextureHeight, &cActorText::setTextureHeight);
    Reflect::property("TextureSlotName", &cActorText::getTextureSlotName, &cActorText::setTextureSlotName);
}

cActorText::cActorText() = default;

cActorText::~cActorText() = default;

void cActorText::create(Tovk::cGameWorld* world)
{
    cActorMesh::create(world);
    generateAndReplaceTexture();
    // A graphics reload calls for the texture to be filled again, so the actor stays subscribed
    // until destroy.
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->mGraphicsReloadEvent.addHandler(this, &cActorText::generateAndReplaceTexture);
}

void cActorText::destroy()
{
    cActorMesh::destroy();
    // The event holds a delegate to this actor, so it has to be removed before the actor goes
    // away. The delegate is built from the same object and method as in create so that it matches.
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->mGraphicsReloadEvent.removeHandler(
            Tovk::cEvent<>::tDelegate(this, &cActorText::generateAndReplaceTexture));
}

void cActorText::setText(const char* text)
{
    mText = text ? text : "";
    // Only the bytes a to z change: "Exit 5" becomes "EXIT 5", and the bytes of accented UTF-8
    // letters stay as they are.
    for (char& c : mText)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (mNode)
        generateAndReplaceTexture();
}

void cActorText::setFontFileName(const char* name)
{
    mFontFileName = name ? name : "";
    if (mNode)
        generateAndReplaceTexture();
}

// Zero passes and means no texture at all; -1 or 2049 is logged and refused, and the setter then
// returns before changing anything.
bool cActorText::acceptSize(int size, const char* what) const
{
    if (size >= 0 && size <= kMaxTextureSize)
        return true;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory, "Invalid %s %d (0 to %d):%s",
                               what, size, kMaxTextureSize, mText.c_str());
    return false;
}

void cActorText::setTextureWidth(int width)
{
    if (!acceptSize(width, "TextureWidth"))
        return;
    mTextureWidth = width;
    if (mNode)
        generateAndReplaceTexture();
}

void cActorText::setTextureHeight(int height)
{
    if (!acceptSize(height, "TextureHeight"))
        return;
    mTextureHeight = height;
    if (mNode)
        generateAndReplaceTexture();
}

void cActorText::setTextureSlotName(const char* name)
{
    if (mNode)
    {
        // This step still needs the old slot name, so it must come before mTextureSlotName is
        // overwritten. The redraw below fetches the fresh material from the node and binds the
        // texture under the new name.
        Tovk::cRenderResMaterial material("", 0);
        mNode->setMaterial(material);
        material.setTexture(mTextureSlotName.c_str(), mTextTexture, 0, false);
    }
    mTextureSlotName = name ? name : "";
    if (mNode)
        generateAndReplaceTexture();
}

void cActorText::generateAndReplaceTexture()
{
    // With either side at 0 an empty texture replaces the old one, and the binding below still
    // runs, so the material does not keep the previous text.
    if (mTextureWidth == 0 || mTextureHeight == 0)
        mTextTexture = Tovk::cRenderResTexture();
    else
    {
        char name[48];
        std::snprintf(name, sizeof(name), "textactor/%d", textureSerial());
        mTextTexture = Tovk::cRenderResTexture(name, mTextureWidth, mTextureHeight, 0);
        // Four bytes per pixel, 65536 for the default 128 by 128. The buffer starts at zero, so a
        // missing font still uploads a blank image and not leftover memory.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(mTextureWidth) * mTextureHeight * 4, 0);
        Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
        Tovk::cFont* font = gui ? gui->loadResource<Tovk::cFont>(mFontFileName.c_str(), true) : nullptr;
        Tovk::cImage* page = font ? bufferedPage(*font) : nullptr;
        if (!page)
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "Invalid FontFileName:%s", mFontFileName.c_str());
        else
        {
            sGlyphImage glyphs;
            glyphs.mPixels = static_cast<const std::uint8_t*>(page->getBuffer());
            glyphs.mWidth = page->getWidth();
            glyphs.mHeight = page->getHeight();
            // Any format other than R8 is read as four bytes per pixel.
            glyphs.mBytesPerPixel = page->getFormat() == Tovk::eImageFormat::R8 ? 1 : 4;
            // The lines are broken against the texture's width, so a new width changes the
            // wrapping as well as the image.
            const std::vector<sTextLine> lines = TextTexture::breakLines(*font, mText, mTextureWidth);
            TextTexture::drawLines(*font, mText, lines, glyphs, pixels.data(), mTextureWidth, mTextureHeight);
        }
        if (void* image = mTextTexture.mapImage(0, false, true))
        {
            std::memcpy(image, pixels.data(), pixels.size());
            mTextTexture.unmap();
        }
    }
    if (!mNode)
        return;
    Tovk::cRenderResMaterial material = mNode->getMaterial();
    // A handle of zero means there is no material to bind to, so an empty one is put on the node
    // first.
    if (!material.getHandle())
    {
        material = Tovk::cRenderResMaterial("", 0);
        mNode->setMaterial(material);
    }
    material.setTexture(mTextureSlotName.c_str(), mTextTexture, 0, true);
}
