/*
 * Runs widget trees without a graphics device: drawing calls end in cRecordingRenderer, which
 * keeps a stack of model transforms, a stack of alpha products and a few counters. When a
 * cLogWidget is drawn it copies the tops of both stacks into the fixture's log, and when it is
 * asked about an event it appends its name there too. Draws and events therefore share one ordered
 * list, which a test clears between phases and compares through names(). Log widgets must be drawn
 * with the recording renderer, because their draw casts to it unchecked.
 */
#pragma once
// What the widget, manager and action tests share: a GUI manager, a renderer that records what the
// tree asks of it, and widgets that log their drawing and their events.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace widgettest
{

using Tovk::cWidget;
using Tovk::sGuiEvent;
using Tovk::sGuiTransform;
using Tovk::sGuiVec2;

/// An image that only keeps its size, and stands for a system-memory copy while it is buffered.
class cSizeImage : public Tovk::cImage
{
public:
    using cImage::cImage;
    // The buffer is four zero bytes whatever the image's size, so a caller can test it for null
    // but must not read width times height pixels from it.
    void* getBuffer() override { return isBuffered() ? mCopy : nullptr; }
    bool load(void*, unsigned) override { return false; }
    bool unload() override
    {
        setLoaded(false);
        return true;
    }
    // Never looks at the pixels: loading 64 by 32 just sets the rectangle to {0, 0, 64, 32}, so a
    // null data pointer works as well.
    bool load(void*, unsigned, unsigned width, unsigned height, Tovk::eImageFormat::Enum format) override
    {
        mRect = {0, 0, static_cast<int>(width), static_cast<int>(height)};
        mFormat = format;
        setLoaded(true);
        return true;
    }
    bool load(cImage*, const Tovk::sGuiRectanglei&) override { return false; }

private:
    unsigned char mCopy[4] = {};
};

/// A material whose file is remembered as text.
class cTextMaterial : public Tovk::cGuiMaterial
{
public:
    using cGuiMaterial::cGuiMaterial;
    bool isValid() const override { return isLoaded(); }
    bool load(void* data, unsigned size) override
    {
        // Copies by length, so the data needs no terminating zero and may be freed after the call.
        text.assign(static_cast<const char*>(data), size);
        setLoaded(true);
        return true;
    }
    bool unload() override
    {
        // Clears the loaded flag and with it isValid(), but leaves the text readable.
        setLoaded(false);
        return true;
    }
    std::string text;
};

/// Keeps the model transform and alpha stacks as the real renderer does, and counts frames.
class cRecordingRenderer : public Tovk::cGuiRenderer
{
public:
    // Puts the first entry on the model stack, so that transform calls made before any begin()
    // have a back() to work on.
    cRecordingRenderer() { reset(); }

    Tovk::cImage* createImage(const char* name) override { return new cSizeImage(name); }
    Tovk::cGuiMaterial* createMaterial(const char* name) override { return new cTextMaterial(name); }
    void begin(const Tovk::sGuiRectanglei& view, const sGuiVec2& size) override
    {
        viewport = view;
        logicalSize = size;
        ++begun;
        reset();
    }
    void reset() override
    {
        // The model stack always starts with one default transform, while an empty alpha stack is
        // a valid state that reads as 1.
        model.assign(1, sGuiTransform());
        alpha.clear();
    }
    void end() override { ++ended; }
    void clearScreen(float, float, float, float a) override { clearedAlpha = a; }
    void setTransform(Tovk::eGuiTransform::Enum which, const sGuiTransform& t) override
    {
        // Calls for other transform kinds are dropped here and in the three methods below, so
        // their pushes and pops leave the model stack alone.
        if (which == Tovk::eGuiTransform::Model)
            model.back() = t;
    }
    void mulTransform(Tovk::eGuiTransform::Enum which, const sGuiTransform& t) override
    {
        if (which == Tovk::eGuiTransform::Model)
            model.back() *= t;
    }
    void pushTransform(Tovk::eGuiTransform::Enum which) override
    {
        // Duplicates the top, so a child multiplies onto its parent's transform and the matching
        // pop brings the parent's back. A pop without a push would empty the stack and leave
        // back() undefined.
        if (which == Tovk::eGuiTransform::Model)
            model.push_back(model.back());
    }
    void popTransform(Tovk::eGuiTransform::Enum which) override
    {
        if (which == Tovk::eGuiTransform::Model)
            model.pop_back();
    }
    void set3DTransform(const float*, unsigned) override {}
    void set3DDepthTexture(unsigned) override {}
    void setView(unsigned char) override {}
    void pushScissor(const Tovk::sGuiRectanglei*) override {}
    void popScissor() override {}
    void setColor2(float, float, float, float) override {}
    // Stores the running product rather than the factor: pushing 0.5 twice leaves 0.5 and 0.25, so
    // the getter just reads the top and a pop needs no division.
    void pushColorAlphaMultiplier(float m) override { alpha.push_back(m * getColorAlphaMultiplier()); }
    void popColorAlphaMultiplier() override { alpha.pop_back(); }
    float getColorAlphaMultiplier() override { return alpha.empty() ? 1.0f : alpha.back(); }
    void setMaterial(Tovk::cGuiMaterial*, bool) override {}
    void invalidateMaterial() override {}
    void setLayerImage(int, Tovk::cImage*) override {}
    void setColor(float, float, float, float) override {}
    void draw(Tovk::eGuiPrimitive::Enum, void*, unsigned, unsigned) override {}
    void draw(Tovk::eGuiPrimitive::Enum, void*, unsigned, unsigned, unsigned short*, unsigned) override {}
    void draw(Tovk::sGuiRenderQuad*, unsigned, Tovk::cImage*, Tovk::sGuiColor3f, float, Tovk::cGuiMaterial*,
              float) override
    {
    }
    void uploadMaterialData() override {}
    void applyMaterial() override {}
    void setFlags(int value) override { flags = value; }
    int getFlags() override { return flags; }
    unsigned char getView() override { return 0; }
    const float* getTransform() override { return nullptr; }
    void onDeviceReset() override { ++deviceResets; }

    std::vector<sGuiTransform> model;
    std::vector<float> alpha;
    Tovk::sGuiRectanglei viewport;
    sGuiVec2 logicalSize;
    int begun = 0;
    int ended = 0;
    int flags = 0;
    int deviceResets = 0;
    // Stays at -1 until the first clearScreen, which tells a clear with alpha 0 from no clear at
    // all. begin() does not set it back.
    float clearedAlpha = -1.0f;
};

/// What a logging widget saw: its name and, for a draw, the transform and alpha it was drawn with.
struct sLogEntry
{
    std::string name;
    sGuiTransform model;
    float alpha = 1.0f;
};

/// A widget that writes its drawing and events into a shared log; it consumes the events it is told to.
class cLogWidget : public cWidget
{
    TOVK_OBJECT(cLogWidget, cWidget)

public:
    cLogWidget(std::string widgetName, std::vector<sLogEntry>* widgetLog)
        : name(std::move(widgetName)), log(widgetLog)
    {
        ++sAlive;
    }
    ~cLogWidget() override { --sAlive; }

    void draw(Tovk::cGuiRenderer* renderer) override
    {
        auto* recorder = static_cast<cRecordingRenderer*>(renderer);
        log->push_back({name, recorder->model.back(), recorder->getColorAlphaMultiplier()});
    }
    bool handleEvent(sGuiEvent& event) override
    {
        // Logged before the handler runs, so a widget that removes itself or its parent still has
        // its entry. Event entries carry a default transform and alpha 1.
        log->push_back({name, {}, 1.0f});
        // With consumes set, onEvent is not called.
        return consumes || (onEvent && onEvent(this, event));
    }

    std::string name;
    // Not owned; it must outlive any draw or event that reaches the widget.
    std::vector<sLogEntry>* log;
    bool consumes = false;
    // A plain function pointer, so a lambda given here cannot capture; it has to reach other
    // widgets through its first argument.
    bool (*onEvent)(cLogWidget*, sGuiEvent&) = nullptr;

    // Shared by all tests in the process, so a test compares it with a value taken at its own
    // start, not with zero.
    static inline int sAlive = 0;
};

/// A GUI manager with a recording renderer and a root widget.
class WidgetRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = std::make_unique<Tovk::cGuiManager>();
        renderer = new cRecordingRenderer();
        manager->setRenderer(renderer);
        root = new cWidget();
        manager->setRootWidget(root);
    }
    // Ends the manager while the log still exists. Members are destroyed in reverse order, so the
    // fixture's destructor alone would destroy the log first.
    void TearDown() override { manager.reset(); }

    /// A logging widget added to `parent` at z.
    cLogWidget* add(cWidget* parent, const char* name, int z)
    {
        // The returned pointer is borrowed: it holds no reference, and after a removal it is good
        // only until the widget is deleted.
        auto* widget = new cLogWidget(name, &log);
        parent->addChild(widget, z);
        return widget;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const sLogEntry& entry : log)
            result.push_back(entry.name);
        return result;
    }

    // Fills the argument slots of a touch: 0 is the id, 1 and 2 are x and y, and 3 is the source.
    static sGuiEvent touch(int type, float x, float y, int id = 0)
    {
        sGuiEvent event;
        event.type = type;
        event.setInt(0, id);
        event.setFloat(1, x);
        event.setFloat(2, y);
        event.setInt(3, sGuiEvent::kFingerSource);
        return event;
    }

    std::unique_ptr<Tovk::cGuiManager> manager;
    cRecordingRenderer* renderer = nullptr;
    cWidget* root = nullptr;
    std::vector<sLogEntry> log;
};

} // namespace widgettest
