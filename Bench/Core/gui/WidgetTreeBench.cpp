/*
 * Times three things a GUI manager does over a tree of plain widgets, drawing it, routing a touch
 * and stepping its tweens, and counts the allocations of each. Every run builds its own screen,
 * whose constructor gives the manager a renderer that only keeps stacks and then hangs panels and
 * their items under a root widget. The allocation count is taken after this setup and read again
 * straight after the loop, so building the tree is not charged to the result. The drawing and
 * tween runs also make one pass before counting, to keep first-time growth out of it.
 */
#include "../../Support/AllocationCounter.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/cWidget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Tovk;

namespace
{

/// Keeps the model transform and alpha stacks and draws nothing: what remains is the tree's own cost.
class cStackRenderer : public cGuiRenderer
{
public:
    cImage* createImage(const char*) override { return nullptr; }
    cGuiMaterial* createMaterial(const char*) override { return nullptr; }
    void begin(const sGuiRectanglei&, const sGuiVec2&) override { reset(); }
    // Leaves one default transform at the bottom, which the transform calls rely on: they use
    // back() without a check, so begin() or reset() must come first. Both vectors keep their
    // capacity, so a repeated frame of the same depth allocates nothing here.
    void reset() override
    {
        mModel.assign(1, sGuiTransform());
        mAlpha.clear();
    }
    void end() override {}
    void clearScreen(float, float, float, float) override {}
    // The kind of transform is ignored: one stack serves all kinds, so pushes and pops of
    // different kinds must nest.
    void setTransform(eGuiTransform::Enum, const sGuiTransform& t) override { mModel.back() = t; }
    void mulTransform(eGuiTransform::Enum, const sGuiTransform& t) override { mModel.back() *= t; }
    // The argument refers into the vector itself, which push_back handles even when it has to
    // reallocate.
    void pushTransform(eGuiTransform::Enum) override { mModel.push_back(mModel.back()); }
    void popTransform(eGuiTransform::Enum) override { mModel.pop_back(); }
    void set3DTransform(const float*, unsigned) override {}
    void set3DDepthTexture(unsigned) override {}
    void setView(unsigned char) override {}
    void pushScissor(const sGuiRectanglei*) override {}
    void popScissor() override {}
    void setColor2(float, float, float, float) override {}
    // Stores the product with what is already in force, so the top is the whole alpha: pushing 0.5
    // twice gives 0.25. A pop then just drops the entry, with no division that a multiplier of 0
    // would break.
    void pushColorAlphaMultiplier(float m) override { mAlpha.push_back(m * getColorAlphaMultiplier()); }
    void popColorAlphaMultiplier() override { mAlpha.pop_back(); }
    // With nothing pushed the alpha is 1, which also gives the first push its neutral factor.
    float getColorAlphaMultiplier() override { return mAlpha.empty() ? 1.0f : mAlpha.back(); }
    void setMaterial(cGuiMaterial*, bool) override {}
    void invalidateMaterial() override {}
    void setLayerImage(int, cImage*) override {}
    void setColor(float, float, float, float) override {}
    void draw(eGuiPrimitive::Enum, void*, unsigned, unsigned) override {}
    void draw(eGuiPrimitive::Enum, void*, unsigned, unsigned, unsigned short*, unsigned) override {}
    void draw(sGuiRenderQuad*, unsigned, cImage*, sGuiColor3f, float, cGuiMaterial*, float) override {}
    void uploadMaterialData() override {}
    void applyMaterial() override {}
    void setFlags(int) override {}
    int getFlags() override { return 0; }
    unsigned char getView() override { return 0; }
    const float* getTransform() override { return nullptr; }
    void onDeviceReset() override {}

private:
    std::vector<sGuiTransform> mModel;
    std::vector<float> mAlpha;
};

/// A screen of `count` widgets: panels of ten, every panel moved, scaled and some turned.
struct sScreen
{
    // The members' initialisers run before this body, so the renderer already exists when the
    // manager receives it.
    explicit sScreen(int count)
    {
        manager.setRenderer(renderer);
        root = new cWidget();
        manager.setRootWidget(root);
        // The panel counts as one of its ten widgets. A count of 25 makes panels at 0, 10 and 20
        // with 9, 9 and 4 items, 25 widgets in all; the root comes on top of that.
        for (int made = 0; made < count; made += 10)
        {
            cWidget* panel = new cWidget();
            panel->setPosition({float(made % 1500), float(made % 1000)});
            // As made goes up in tens, this turns every third panel: 0, 30, 60 and so on.
            panel->setRotation(made % 3 == 0 ? 0.1f : 0.0f);
            panel->setScale(1.5f);
            // The second argument runs from -3 to 3 and does not simply rise: the first four
            // panels get -3, 0, 3 and -1.
            root->addChild(panel, made % 7 - 3);
            for (int i = 1; i < 10 && made + i < count; ++i)
            {
                cWidget* item = new cWidget();
                item->setPosition({float(i * 20), 0});
                item->setContentSize({16, 16});
                item->setAnchorPoint({0.5f, 0.5f});
                panel->addChild(item, i);
                items.push_back(item);
            }
        }
    }

    cGuiManager manager;
    cStackRenderer* renderer = new cStackRenderer();
    cWidget* root = nullptr;
    // Plain pointers for reaching the items again, without the panels; they are valid only while
    // the tree lives.
    std::vector<cWidget*> items;
};

// Call it straight after the loop. The count is read before state.counters is touched, because
// adding a counter can itself allocate.
void reportAllocations(benchmark::State& state, std::uint64_t before)
{
    const auto made = static_cast<double>(AllocationCounter::count() - before);
    state.counters["allocations_per_iteration"] = made / static_cast<double>(state.iterations());
}

/// One frame of drawing a screen of `range(0)` widgets.
void WidgetTreeDraw(benchmark::State& state)
{
    sScreen screen(static_cast<int>(state.range(0)));
    // The renderer's stacks grow to the depth of the tree in this draw, so the counted ones find
    // the room ready.
    screen.manager.draw();
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        screen.manager.draw();
    reportAllocations(state, before);
    // The library divides the total by the elapsed time, so runs with different screen sizes can
    // be compared per widget.
    state.counters["widgets_per_second"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WidgetTreeDraw)->Arg(100)->Arg(1000);

/// A touch that no widget takes, routed through every widget of the screen.
void WidgetTreeRouteUnclaimedTouch(benchmark::State& state)
{
    sScreen screen(static_cast<int>(state.range(0)));
    sGuiEvent touch;
    touch.type = eGuiEventType::TouchMove;
    // The screen and the event are built by now, so only the pushes are counted.
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        touch.setFloat(2, 500.0f);
        screen.manager.pushEvent(touch);
    }
    reportAllocations(state, before);
}
BENCHMARK(WidgetTreeRouteUnclaimedTouch)->Arg(100)->Arg(1000);

/// A frame of the GUI update while every item of the screen runs a position tween that never ends.
void WidgetTreeUpdateTweens(benchmark::State& state)
{
    sScreen screen(static_cast<int>(state.range(0)));
    // Each item gets an action object of its own. The endless repeat keeps the tweens running
    // however many iterations the library chooses; a single pass would end and leave later updates
    // with nothing to do.
    for (cWidget* item : screen.items)
        item->runAction(new cGuiRepeatForever(GuiLinearBy(
            0.5f, cWidget::getPropertyPosition(), sGuiVec2{4, 0}, eGuiEaseFunction::InOutPower, 2.0f)));
    // Takes the actions through their first step before the count, so what they set up on starting
    // is left out.
    screen.manager.update(0.016f);
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        screen.manager.update(0.016f);
    reportAllocations(state, before);
    // Lower than the benchmark's argument, because panels run no tween: 90 for a screen of 100 and
    // 900 for one of 1000.
    state.counters["actions"] = double(screen.items.size());
}
BENCHMARK(WidgetTreeUpdateTweens)->Arg(100)->Arg(1000);

} // namespace
