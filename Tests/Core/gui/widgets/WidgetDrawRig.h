#pragma once
// For the concrete widgets: a renderer that keeps every quad and primitive the widgets hand it, and a
// font of fixed metrics, so that sizes, layouts and texture coordinates can be checked by arithmetic.

#include "WidgetRig.h"

#include "Core/gui/fonts/cFont.h"

#include <cstring>
#include <vector>

namespace widgettest
{

/// One quad call: its quads, already moved by the model transform's translation, and what it drew with.
struct sQuadCall
{
    std::vector<Tovk::sGuiRenderQuad> quads;
    Tovk::cImage* image = nullptr;
    Tovk::sGuiColor3f color;
    float opacity = 1.0f;
    sGuiTransform model;
};

/// One primitive call: its raw vertex words.
struct sPrimitiveCall
{
    Tovk::eGuiPrimitive::Enum primitive = Tovk::eGuiPrimitive::Points;
    unsigned count = 0;
    unsigned format = 0;
    std::vector<float> words;
    Tovk::cImage* layerImage = nullptr;
    float color[4] = {};
};

class cQuadRecorder : public cRecordingRenderer
{
public:
    void draw(Tovk::sGuiRenderQuad* quads, unsigned count, Tovk::cImage* image, Tovk::sGuiColor3f color,
              float opacity, Tovk::cGuiMaterial*, float) override
    {
        quadCalls.push_back(
            {std::vector<Tovk::sGuiRenderQuad>(quads, quads + count), image, color, opacity, model.back()});
    }
    void draw(Tovk::eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format) override
    {
        unsigned words = 0;
        for (unsigned bit : {2u, 4u, 8u, 16u})
            if (format & bit)
                words += bit == 4u ? 1u : 2u;
        sPrimitiveCall call{primitive, count, format, {}, layer, {}};
        call.words.resize(std::size_t(count) * words);
        std::memcpy(call.words.data(), vertices, call.words.size() * sizeof(float));
        std::copy(std::begin(colorSet), std::end(colorSet), call.color);
        primitiveCalls.push_back(call);
    }
    void setLayerImage(int, Tovk::cImage* image) override { layer = image; }
    void setColor(float r, float g, float b, float a) override
    {
        colorSet[0] = r;
        colorSet[1] = g;
        colorSet[2] = b;
        colorSet[3] = a;
    }

    std::vector<sQuadCall> quadCalls;
    std::vector<sPrimitiveCall> primitiveCalls;
    Tovk::cImage* layer = nullptr;
    float colorSet[4] = {};
};

/// Every code point (counted as bytes: the tests write ASCII) advances by `advance`; a glyph's quad
/// covers its advance and the line height, and its texture rectangle is the glyph's index along a
/// strip of `strip` glyphs.
class cStubFont : public Tovk::cFont
{
public:
    cStubFont(int advance, int height, int rowSpacing, Tovk::cImage* page = nullptr)
        : cFont("stub.fnt", Tovk::eGuiResourceType::BMFont), mAdvance(advance), mHeight(height),
          mRowSpacing(rowSpacing), mPage(page)
    {
        setLoaded(true);
    }
    bool load(void*, unsigned) override { return false; }
    bool unload() override { return true; }
    int getWidth(const char* text, unsigned count) override
    {
        return mAdvance * int(std::min<std::size_t>(count, std::strlen(text)));
    }
    int getHeight() override { return mHeight; }
    int getRowSpacing() override { return mRowSpacing; }
    void processString(const char* text, Tovk::sGuiRenderQuad* quads, unsigned count) override
    {
        const std::size_t length = std::strlen(text);
        for (unsigned i = 0; i < count; ++i)
        {
            if (i >= length)
            {
                quads[i] = {};
                continue;
            }
            const float x = float(mAdvance) * float(i);
            quads[i] = {
                x,   0.0f, float(i) / 16.0f, 0.0f, x + float(mAdvance), float(mHeight), float(i + 1) / 16.0f,
                1.0f};
        }
    }
    Tovk::cImage* getImage() override { return mPage.get(); }

private:
    int mAdvance;
    int mHeight;
    int mRowSpacing;
    Tovk::shared_ptr<Tovk::cImage> mPage;
};

/// The widget rig with the quad recorder as its renderer.
class WidgetDrawRig : public WidgetRig
{
protected:
    void SetUp() override
    {
        WidgetRig::SetUp();
        recorder = new cQuadRecorder();
        manager->setRenderer(recorder);
        renderer = recorder;
    }

    /// A loaded image of that size, known to the manager by name.
    Tovk::cImage* image(const char* name, int width, int height)
    {
        Tovk::cImage* picture = manager->addResource<Tovk::cImage>(name);
        picture->load(nullptr, 0, unsigned(width), unsigned(height), Tovk::eImageFormat::RGBA8);
        return picture;
    }

    /// Draws the tree once and gives the quad calls it made.
    const std::vector<sQuadCall>& drawQuads()
    {
        recorder->quadCalls.clear();
        recorder->primitiveCalls.clear();
        root->drawHier(recorder);
        return recorder->quadCalls;
    }

    /// Sends an event into the tree the way the manager routes it (y already upwards).
    bool send(sGuiEvent event) { return root->handleEventHier(event); }

    static sGuiEvent key(int type, int code)
    {
        sGuiEvent event;
        event.type = type;
        event.setInt(0, code);
        return event;
    }
    static sGuiEvent controller(int type, int button)
    {
        sGuiEvent event;
        event.type = type;
        event.setInt(0, 0);
        event.setInt(1, button);
        return event;
    }

    cQuadRecorder* recorder = nullptr;
};

/// Expects the quad's corners and texture rectangle.
inline void expectQuad(const Tovk::sGuiRenderQuad& q, float x0, float y0, float x1, float y1, float s0,
                       float t0, float s1, float t1)
{
    EXPECT_NEAR(q.x0, x0, 1e-4f);
    EXPECT_NEAR(q.y0, y0, 1e-4f);
    EXPECT_NEAR(q.x1, x1, 1e-4f);
    EXPECT_NEAR(q.y1, y1, 1e-4f);
    EXPECT_NEAR(q.s0, s0, 1e-5f);
    EXPECT_NEAR(q.t0, t0, 1e-5f);
    EXPECT_NEAR(q.s1, s1, 1e-5f);
    EXPECT_NEAR(q.t1, t1, 1e-5f);
}

} // namespace widgettest
