/*
 * Drives a GUI manager by hand and checks what comes out. Events are pushed in and read back from
 * a sink widget, windows and frames are checked on the rig's renderer, and time passes as the
 * seconds handed to update. The two rig-based fixtures share root, renderer and manager from
 * WidgetRig, so their SetUp runs the rig's first; one then hangs a sink under the root, the other
 * gives the manager a loader that serves files from a map. The last fixture does without the rig:
 * it writes real files into a test folder and reads them back through the cFile loader.
 */
#include "../widgets/WidgetRig.h"

#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/fonts/cFixFont.h"
#include "Core/gui/manager/cGuiResourceLoader.h"
#include "Core/gui/manager/cGuiResourceLoader_cFile.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/gui/resources/cImageAtlas.h"
#include "Support/GameFolders.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace widgettest
{
namespace
{

namespace eGuiResourceType = Tovk::eGuiResourceType;
namespace eType = Tovk::eGuiEventType;

/// Files from memory; counts what it was asked for.
class cMemoryLoader : public Tovk::cGuiResourceLoader
{
public:
    Tovk::shared_ptr<Tovk::cFile> loadResource(eGuiResourceType::Enum, const char* name) override
    {
        // Counted before the look-up, so a name without a file is recorded as well. The localized
        // reload test depends on this, since none of its resources has a file.
        ++requests[name];
        const auto found = files.find(name);
        // A null result stands for a missing file; the manager then keeps the resource, but
        // unloaded.
        if (found == files.end())
            return nullptr;
        Tovk::cFile* file = new Tovk::cFile();
        file->copyData(found->second.data(), static_cast<unsigned>(found->second.size()));
        return file;
    }
    // Bytes under the name the manager asks for, which is the name without its path prefix:
    // "look.gmt" is found although the Material prefix is "engine/gui/".
    std::map<std::string, std::string> files;
    // Requests per name since the last clear. Tests compare the whole map to prove that other
    // names were not asked for.
    std::map<std::string, int> requests;
};

/// Remembers the last event that reached it.
class cEventSink : public cWidget
{
public:
    // Accepts whatever reaches it, so a count that stays at 0 shows that the manager itself held
    // the event back.
    bool handleEvent(sGuiEvent& event) override
    {
        // A copy of the event as delivered, with the manager's changes in it, such as the flipped
        // y or Escape turned into Back.
        last = event;
        ++count;
        return true;
    }
    sGuiEvent last;
    int count = 0;
};

class GuiManager : public WidgetRig
{
protected:
    void SetUp() override
    {
        WidgetRig::SetUp();
        sink = new cEventSink();
        root->addChild(sink, 0);
    }

    // Fills the first three integer slots; their meaning depends on the type. Mouse buttons use
    // button, x, y, while MouseMoved uses x, y from slot 0. Controller events start with the id,
    // key events with the key.
    static sGuiEvent event(int type, int a = 0, int b = 0, int c = 0)
    {
        sGuiEvent e;
        e.type = type;
        e.setInt(0, a);
        e.setInt(1, b);
        e.setInt(2, c);
        return e;
    }

    // Hangs under root from SetUp on. The pad test takes it out of the tree and does not touch the
    // pointer afterwards.
    cEventSink* sink = nullptr;
};

// Events come in with y counted from the top of the window and are delivered as height minus y, so
// a touch at y 0 in a window 768 high arrives at 768. x is passed on unchanged.
TEST_F(GuiManager, EventsArriveWithYGrowingUpwards)
{
    manager->setWindow({1024, 768}, {}, 0);
    sGuiEvent begin = touch(eType::TouchBegin, 10, 0);
    Tovk::GuiPushEvent(begin);
    EXPECT_FLOAT_EQ(sink->last.getFloat(2), 768);
    EXPECT_FLOAT_EQ(sink->last.getFloat(1), 10);

    manager->setWindow({1280, 720.7f}, {}, 0); // the height is truncated for the whole-pixel events
    // 720.7 is cut to 720, and 720 - 100 gives 620.
    sGuiEvent press = event(eType::MouseButtonDown, 1, 30, 100);
    Tovk::GuiPushEvent(press);
    EXPECT_EQ(sink->last.getInt(2), 620);
    EXPECT_EQ(sink->last.getInt(1), 30);

    // A move has its y in slot 1, not 2, so that is the slot to flip: 720 - 700 = 20. The manager
    // remembers the flipped position too.
    sGuiEvent move = event(eType::MouseMoved, 40, 700);
    Tovk::GuiPushEvent(move);
    EXPECT_EQ(sink->last.getInt(1), 20);
    EXPECT_EQ(manager->getMousePosition(), (sGuiVec2{40, 20}));
}

TEST_F(GuiManager, APressWhileTheMouseIsCapturedOnlyReleasesTheCapture)
{
    sGuiEvent captured = event(eType::CapturedMouseDown, 1, 5, 5);
    Tovk::GuiPushEvent(captured);
    EXPECT_EQ(sink->count, 0);

    // These values are distances, not positions. Taking them from the window height would turn a
    // small step of -2 into a huge one.
    sGuiEvent capturedMove = event(eType::CapturedMouseMoved, 3, -2);
    Tovk::GuiPushEvent(capturedMove);
    EXPECT_EQ(sink->count, 1);
    EXPECT_EQ(sink->last.getInt(1), -2) << "relative moves are not flipped";
}

// Both the press and the release are translated, so a widget sees a matching pair of Back events.
// Confirm shows that other keys pass unchanged.
TEST_F(GuiManager, EscapeIsDeliveredAsBack)
{
    for (int type : {eType::KeyDown, eType::KeyUp})
    {
        sGuiEvent key = event(type, Tovk::eGuiKey::Escape);
        Tovk::GuiPushEvent(key);
        EXPECT_EQ(sink->last.getInt(0), Tovk::eGuiKey::Back);
    }
    sGuiEvent confirm = event(eType::KeyDown, Tovk::eGuiKey::Confirm);
    Tovk::GuiPushEvent(confirm);
    EXPECT_EQ(sink->last.getInt(0), Tovk::eGuiKey::Confirm);
}

// The event is dropped before the manager does its own bookkeeping, so even the controller list
// stays empty.
TEST_F(GuiManager, EventsWithoutARootChangeNothing)
{
    manager->setRootWidget(nullptr);
    sGuiEvent connect = event(eType::ControllerConnected, 4, 1);
    Tovk::GuiPushEvent(connect);
    EXPECT_TRUE(manager->getControllers().empty());
}

// Slot 0 holds the controller's id, slot 1 its type or button. The id alone identifies a
// controller: a repeated connect neither adds an entry nor changes the stored type.
TEST_F(GuiManager, ControllersAreKnownOnceAndTheLastButtonPicksTheActiveOne)
{
    sGuiEvent connect = event(eType::ControllerConnected, 4, 1);
    manager->pushEvent(connect);
    connect = event(eType::ControllerConnected, 4, 2);
    manager->pushEvent(connect);
    connect = event(eType::ControllerConnected, 9, 1);
    manager->pushEvent(connect);
    ASSERT_EQ(manager->getControllers().size(), 2u);
    EXPECT_EQ(manager->getControllers()[0].type, 1) << "the second connect of id 4 added nothing";

    // A press makes its controller the active one and sets the clock back to zero; update then
    // adds its seconds to that clock.
    sGuiEvent button = event(eType::ControllerButtonDown, 9, 1);
    manager->pushEvent(button);
    EXPECT_EQ(manager->getActiveController(), 9);
    EXPECT_EQ(manager->getSecondsSinceControllerButton(), 0.0f);
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(manager->getSecondsSinceControllerButton(), 0.5f);

    // Id 4 was the first entry, so after its removal id 9 moves up to index 0.
    sGuiEvent gone = event(eType::ControllerDisconnected, 4);
    manager->pushEvent(gone);
    ASSERT_EQ(manager->getControllers().size(), 1u);
    EXPECT_EQ(manager->getControllers()[0].id, 9);
}

// The inactive seconds add up over the updates, and the limit itself is not enough: 5 + 5 = 10
// leaves the root inactive, 10.25 brings it back.
TEST_F(GuiManager, AnInactiveRootIsActivatedAgainAfterMoreThanTenSeconds)
{
    root->setActive(false);
    manager->update(5.0f);
    manager->update(5.0f);
    EXPECT_FALSE(root->getActive());
    manager->update(0.25f);
    EXPECT_TRUE(root->getActive());

    manager->update(0.1f); // an update that finds the root active restarts the count
    root->setActive(false);
    // If the count had not restarted, these 9 seconds on top of the earlier 10.25 would activate
    // the root at once.
    manager->update(9.0f);
    EXPECT_FALSE(root->getActive());
}

// Pushing an event only notes the input; the mode is read after an update. A recent touch holds
// the mode against keys, and recent keys hold it against a controller.
TEST_F(GuiManager, InputModePrefersRecentTouchOverKeysOverController)
{
    namespace eGuiInputState = Tovk::eGuiInputState;
    sGuiEvent key = event(eType::KeyDown, 'a');
    manager->pushEvent(key);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Keys);

    sGuiEvent mouseTouch = touch(eType::TouchBegin, 1, 1);
    // Slot 3 tells the source of the touch. With 1 in it the event does not count as touch input,
    // and the mode stays with the keys.
    mouseTouch.setInt(3, 1); // not a finger
    manager->pushEvent(mouseTouch);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Keys);

    sGuiEvent finger = touch(eType::TouchBegin, 1, 1);
    manager->pushEvent(finger);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Touch);

    manager->pushEvent(key); // within 5 s of the touch: the mode stays
    manager->update(4.0f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Touch);

    manager->update(1.0f); // touch, 4.1 s old, still holds the mode
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Touch);
    // The touch is now 0.1 + 4.0 + 1.0 = 5.1 s old, past the 5 s, so a fresh key takes the mode
    // over.
    manager->pushEvent(key);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Keys);

    sGuiEvent button = event(eType::ControllerButtonDown, 2, 1);
    manager->pushEvent(button);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Keys);
    // The key is 0.1 + 0.1 + 5.0 = 5.2 s old after this, so the next button press is no longer
    // held off by it.
    manager->update(5.0f);
    manager->pushEvent(button);
    manager->update(0.1f);
    EXPECT_EQ(manager->getInputState().getMode(), eGuiInputState::Controller);
}

/// Consumes a touch that begins inside its rectangle and, from then on, every event of that touch.
class cCapturingPad : public cWidget
{
public:
    // Returning false lets the event go on to the widget below; returning true ends its way here.
    bool handleEvent(sGuiEvent& event) override
    {
        if (!event.isTouch())
            return false;
        const int id = event.getInt(0);
        if (event.type == eType::TouchBegin)
        {
            // The position arrives in the coordinates of the window, so it is made local before
            // the test against the size. For a pad at x 50, a touch at 75 becomes 25 and is
            // inside, a touch at 20 becomes -30 and is refused. The edges count as inside.
            const sGuiVec2 local = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
            const sGuiVec2 size = getContentSize();
            if (local.x < 0 || local.y < 0 || local.x > size.x || local.y > size.y)
                return false;
            captured = id;
        }
        // Past the begin, the id alone decides and the position is no longer looked at. This is
        // what keeps a touch with its pad after it has left the rectangle.
        if (id != captured)
            return false;
        // Noted before the capture is released, so the closing End or Cancel is in the list as
        // well.
        seen.push_back(event.type);
        if (event.type == eType::TouchEnd || event.type == eType::TouchCancel)
            captured = -1;
        return true;
    }
    // Id of the touch being followed, one at a time; -1 means none, so touch ids must not be -1.
    int captured = -1;
    std::vector<int> seen;
};

TEST_F(GuiManager, TheTopmostPadTakesATouchOnBeginAndKeepsItOutsideItself)
{
    manager->setWindow({200, 100}, {}, 0);
    // The sink accepts every event it gets, so it is removed to leave the decision to the pads.
    sink->removeFromParent();
    cCapturingPad* lower = new cCapturingPad();
    cCapturingPad* upper = new cCapturingPad();
    for (cCapturingPad* pad : {lower, upper})
    {
        pad->setContentSize({100, 100});
        root->addChild(pad, 0);
    }
    upper->setPosition({50, 0}); // the pads overlap from x 50 to 100

    // yDown counts from the top; with a window 100 high, 10 arrives as 90 and 90 as 10, both
    // within the height of the pads.
    auto push = [this](int type, float x, float yDown, int id)
    {
        sGuiEvent e = touch(type, x, yDown, id);
        manager->pushEvent(e);
    };
    push(eType::TouchBegin, 75, 50, 0); // both pads: the upper one, added later, is on top
    push(eType::TouchMove, 190, 50, 0); // outside the lower pad, still the upper one's
    push(eType::TouchBegin, 20, 10, 1); // only the lower pad
    push(eType::TouchMove, 160, 90, 1);
    // Ending touch 0 frees the upper pad only. Touch 1 is still the lower pad's, and its cancel
    // passes through the upper one, which does not follow that id.
    push(eType::TouchEnd, 190, 50, 0);
    push(eType::TouchCancel, 160, 90, 1);

    EXPECT_EQ(upper->seen, (std::vector<int>{eType::TouchBegin, eType::TouchMove, eType::TouchEnd}));
    EXPECT_EQ(lower->seen, (std::vector<int>{eType::TouchBegin, eType::TouchMove, eType::TouchCancel}));
}

// Size, insets and DPI are compared together. The first call differs from the old window and the
// second from nothing, which gives 1; then one changed inset and a changed DPI raise the event
// once each, which gives 3.
TEST_F(GuiManager, SetWindowRaisesItsEventOnlyOnAChange)
{
    struct sCounter : cWidget
    {
        void changed() { ++count; }
        int count = 0;
    };
    sCounter* counter = new sCounter();
    root->addChild(counter, 0);
    manager->mOnWindowChanged.addHandler(counter, &sCounter::changed);
    const Tovk::sGuiVec4 insets{10, 0, 20, 0};
    manager->setWindow({800, 600}, insets, 160);
    manager->setWindow({800, 600}, insets, 160);
    EXPECT_EQ(counter->count, 1);
    manager->setWindow({800, 600}, Tovk::sGuiVec4{10, 0, 20, 1}, 160);
    manager->setWindow({800, 600}, Tovk::sGuiVec4{10, 0, 20, 1}, 320);
    EXPECT_EQ(counter->count, 3);
    EXPECT_EQ(manager->getDPI(), 320);
}

TEST_F(GuiManager, DrawCoversTheWindowUnlessTheRendererSkipsTheGui)
{
    manager->setWindow({640.9f, 480}, {}, 0);
    // A left-over value that shows whether draw cleared the statistics: it survives the skipped
    // draw and is gone after the real one.
    manager->getStatistics()->drawCalls = 12;
    renderer->setFlags(Tovk::eGuiRendererFlags::SkipGuiDraw);
    manager->draw();
    EXPECT_EQ(renderer->begun, 0);
    EXPECT_FLOAT_EQ(manager->getStat(Tovk::eGuiStat::DrawCalls), 12);

    renderer->setFlags(0);
    cLogWidget* drawn = add(root, "drawn", 0);
    manager->draw();
    EXPECT_EQ(renderer->begun, 1);
    EXPECT_EQ(renderer->ended, 1);
    // The viewport is in whole pixels, so 640.9 is cut to 640, while the logical size keeps the
    // fraction.
    EXPECT_EQ(renderer->viewport, (Tovk::sGuiRectanglei{0, 0, 640, 480}));
    EXPECT_EQ(renderer->logicalSize, (sGuiVec2{640.9f, 480}));
    EXPECT_EQ(names(), (std::vector<std::string>{"drawn"}));
    EXPECT_FLOAT_EQ(manager->getStat(Tovk::eGuiStat::DrawCalls), 0) << "cleared before drawing";

    manager->clearScreen();
    EXPECT_EQ(renderer->clearedAlpha, 0.0f);
    (void)drawn;
}

class GuiResources : public WidgetRig
{
protected:
    void SetUp() override
    {
        WidgetRig::SetUp();
        // Handed to the manager; the member is kept so that tests can add files and read the
        // request counts.
        loader = new cMemoryLoader();
        manager->setResourceLoader(loader);
    }
    cMemoryLoader* loader = nullptr;
};

// Font is a request, not a final type: the ".fixfnt" extension in either case gives a FixFont, and
// the other names here, even one without an extension, give a BMFont.
TEST_F(GuiResources, AFontAskedForByNameIsFixedOrBitmapByItsExtension)
{
    struct sRow
    {
        const char* name;
        eGuiResourceType::Enum expected;
    };
    const sRow rows[] = {
        {"fonts/small.fixfnt", eGuiResourceType::FixFont},
        {"fonts/LOUD.FIXFNT", eGuiResourceType::FixFont},
        {"fonts/title.fnt", eGuiResourceType::BMFont},
        {"fonts/noextension", eGuiResourceType::BMFont},
    };
    for (const sRow& row : rows)
    {
        Tovk::cGuiResource* font = manager->loadResource(eGuiResourceType::Font, row.name, false);
        ASSERT_NE(font, nullptr) << row.name;
        EXPECT_EQ(font->getType(), row.expected) << row.name;
        EXPECT_FALSE(font->isLoaded()) << "no file: unloaded, but kept";
        // The look-up goes by name, so asking for an Image still finds the font.
        EXPECT_EQ(manager->findResource(eGuiResourceType::Image, row.name), font);
    }
}

TEST_F(GuiResources, ANameHeldByOneKindIsNoOtherKind)
{
    Tovk::cGuiResource* font = manager->loadResource(eGuiResourceType::Font, "ui.fnt", false);
    EXPECT_EQ(manager->loadResource(eGuiResourceType::ImageAtlas, "ui.fnt", false), font)
        << "the untyped look-up gives whatever has the name";
    // The typed calls check the class of what holds the name: its own class and the base cFont
    // match, the others give null instead of a wrongly cast pointer.
    EXPECT_EQ(manager->loadResource<Tovk::cBMFont>("ui.fnt", false), font);
    EXPECT_NE(manager->loadResource<Tovk::cFont>("ui.fnt", false), nullptr);
    EXPECT_EQ(manager->loadResource<Tovk::cImageAtlas>("ui.fnt", false), nullptr);
    EXPECT_EQ(manager->loadResource<Tovk::cFixFont>("ui.fnt", false), nullptr);
    EXPECT_EQ(manager->findResource<Tovk::cImage>("ui.fnt"), nullptr);
    EXPECT_EQ(manager->loadResource(eGuiResourceType::Image, "", false), nullptr);
    EXPECT_EQ(manager->loadResource(eGuiResourceType::Image, nullptr, false), nullptr);
    // Font is tried separately because its kind is chosen from the name, which is null here.
    EXPECT_EQ(manager->loadResource(eGuiResourceType::Font, nullptr, false), nullptr);
}

TEST_F(GuiResources, ResourcesLoadFromTheLoaderAndAreSharedByName)
{
    loader->files["plain.gmt"] = "{}";
    auto* material = manager->loadResource<Tovk::cGuiMaterial>("plain.gmt", false);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->isLoaded());
    // The rig's materials are cTextMaterial objects that keep the text they were loaded from, so
    // the cast shows which bytes arrived.
    EXPECT_EQ(static_cast<cTextMaterial*>(material)->text, "{}");
    EXPECT_EQ(manager->loadResource<Tovk::cGuiMaterial>("plain.gmt", false), material);
    EXPECT_EQ(loader->requests["plain.gmt"], 1);

    manager->setResourceLoader(nullptr);
    Tovk::cGuiResource* orphan = manager->loadResource(eGuiResourceType::Material, "other.gmt", false);
    ASSERT_NE(orphan, nullptr) << "without a loader the resource is still made";
    EXPECT_FALSE(orphan->isLoaded());
}

TEST_F(GuiResources, ReleasingKeepsMaterialsAndWhatIsStillHeld)
{
    manager->loadResource(eGuiResourceType::Material, "keep.gmt", false);
    // This reference is all that sets "held.png" apart from "loose.png", and it is enough to keep
    // the image through the release.
    Tovk::shared_ptr<Tovk::cGuiResource> held =
        manager->loadResource(eGuiResourceType::Image, "held.png", false);
    manager->loadResource(eGuiResourceType::Image, "loose.png", false);
    manager->loadResource(eGuiResourceType::Font, "loose.fnt", false);

    manager->releaseUnusedResources();
    EXPECT_NE(manager->findResource(eGuiResourceType::Image, "keep.gmt"), nullptr);
    EXPECT_EQ(manager->findResource(eGuiResourceType::Image, "held.png"), held.get());
    EXPECT_EQ(manager->findResource(eGuiResourceType::Image, "loose.png"), nullptr);
    EXPECT_EQ(manager->findResource(eGuiResourceType::Image, "loose.fnt"), nullptr);

    manager->loadResource(eGuiResourceType::Material, "gen/a.gmt", false);
    manager->loadResource(eGuiResourceType::Image, "gen/b.png", false);
    manager->loadResource(eGuiResourceType::Image, "other/c.png", false);
    // The prefix is tidied before it is compared: the leading spaces go and the backslash becomes
    // a slash, so it matches as "gen/". Unlike the general release, this one drops materials too.
    manager->releaseUnusedResourcesWithPrefix("  gen\\");
    EXPECT_EQ(manager->findResource(eGuiResourceType::Image, "gen/a.gmt"), nullptr) << "materials too";
    EXPECT_EQ(manager->findResource(eGuiResourceType::Image, "gen/b.png"), nullptr);
    EXPECT_NE(manager->findResource(eGuiResourceType::Image, "other/c.png"), nullptr);
}

TEST_F(GuiResources, TheWhiteImageCountsInTheImageMemory)
{
    Tovk::cImage* white = manager->getWhiteImage();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getWidth(), 4);
    EXPECT_EQ(white->getFormat(), Tovk::eImageFormat::RGBA8);
    EXPECT_TRUE(white->isBuffered());
    // The statistic adds up the images in the resource table, so the white image, which is kept
    // outside it, leaves it at zero.
    EXPECT_FLOAT_EQ(manager->getStat(Tovk::eGuiStat::ImageMemory), 0.0f) << "it is not in the table";

    cSizeImage* picture = static_cast<cSizeImage*>(manager->addResource<Tovk::cImage>("p.png"));
    // No pixels are needed, as the size and format give the memory: 512 x 256 x 4 = 524288 bytes,
    // which is 0.5 in units of 1024 x 1024 bytes.
    picture->load(nullptr, 0, 512, 256, Tovk::eImageFormat::RGBA8);
    EXPECT_FLOAT_EQ(manager->getStat(Tovk::eGuiStat::ImageMemory), 0.5f); // 512 x 256 x 4 bytes
    EXPECT_FLOAT_EQ(manager->getStat(static_cast<Tovk::eGuiStat::Enum>(7)), 0.0f);
}

TEST_F(GuiResources, AChangedFileReloadsItsResourceAlsoUnderItsPrefix)
{
    manager->setPathPrefix(eGuiResourceType::Material, "engine/gui/");
    loader->files["look.gmt"] = "first";
    auto* material =
        static_cast<cTextMaterial*>(manager->loadResource<Tovk::cGuiMaterial>("look.gmt", false));
    loader->files["look.gmt"] = "second";
    // The path includes the prefix, but the resource is stored as "look.gmt", so the prefix has to
    // be removed to find it.
    manager->reloadResource("engine/gui/look.gmt");
    EXPECT_EQ(material->text, "second");
    manager->reloadResource("engine/gui/");
    manager->reloadResource("unknown.gmt");
    // The first load and the one real reload make 2; the bare prefix and the unknown name led to
    // no request.
    EXPECT_EQ(loader->requests["look.gmt"], 2);
}

TEST_F(GuiResources, GraphicsReloadResetsTheRendererAndReloadsWhatCannotReupload)
{
    loader->files["look.gmt"] = "text";
    manager->loadResource(eGuiResourceType::Material, "look.gmt", false);
    manager->reloadGraphicsResources();
    EXPECT_EQ(renderer->deviceResets, 1);
    EXPECT_EQ(loader->requests["look.gmt"], 1) << "the test material keeps its data over a reset";
}

TEST_F(GuiResources, LocalizedReloadTakesFontsAtlasesAndPlainImagesAgain)
{
    manager->loadResource(eGuiResourceType::Font, "title.fnt", false);
    manager->loadResource(eGuiResourceType::ImageAtlas, "atlas.json", false);
    manager->loadResource(eGuiResourceType::Image, "plain.png", false);
    manager->loadResource(eGuiResourceType::Image, "kept.png", false);
    // A buffered image is left out of the localized reload, which is the one difference between
    // "kept.png" and "plain.png".
    static_cast<Tovk::cImage*>(manager->findResource(eGuiResourceType::Image, "kept.png"))->setBuffered(true);
    manager->loadResource(eGuiResourceType::Material, "look.gmt", false);
    manager->loadResource(eGuiResourceType::Font, "small.fixfnt", false);
    // Forgets the requests of the first loads, so that the map holds those of the reload alone.
    loader->requests.clear();

    manager->reloadLocalizedResources();
    // Comparing the whole map also proves that the buffered image, the material and the fixed font
    // were left alone.
    EXPECT_EQ(loader->requests,
              (std::map<std::string, int>{{"atlas.json", 1}, {"plain.png", 1}, {"title.fnt", 1}}));

    loader->requests.clear();
    manager->loadUnloadedResources(); // nothing has a file here, so all of them are asked again
    EXPECT_EQ(loader->requests.size(), 6u);
}

class GuiFileLoader : public ::testing::Test
{
protected:
    void write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders.data() / name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a loader opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Declared first, so the folders exist before the manager and the loader are built and outlive
    // them both.
    testsupport::GameFolders folders{"guiloader"};
    Tovk::cGuiManager manager;
    Tovk::cGuiResourceLoader_cFile loader;
};

TEST_F(GuiFileLoader, APngNameFindsTheJpegOnlyForImages)
{
    // The loader is not handed the manager, yet this prefix is what leads it from "photo.png" into
    // the images folder.
    manager.setPathPrefix(eGuiResourceType::Image, "images/");
    write("images/photo.jpg", "JPEG");
    write("images/both.png", "PNG");
    write("images/both.jpg", "JPEG");
    // Lies where a font named "fonts.png" would find its JPEG if the fallback applied to fonts, so
    // "none" below comes from the type and not from a missing file.
    write("fonts.jpg", "JPEG");

    // Turns a missing file into "none", so one comparison covers both outcomes without reading
    // through a null pointer.
    auto text = [](const Tovk::shared_ptr<Tovk::cFile>& file)
    { return file ? std::string(reinterpret_cast<const char*>(file->getData()), file->getSize()) : "none"; };
    EXPECT_EQ(text(loader.loadResource(eGuiResourceType::Image, "photo.png")), "JPEG");
    // With both files present the exact name wins; the JPEG is a fallback only.
    EXPECT_EQ(text(loader.loadResource(eGuiResourceType::Image, "both.png")), "PNG");
    EXPECT_EQ(text(loader.loadResource(eGuiResourceType::BMFont, "fonts.png")), "none");
    EXPECT_EQ(text(loader.loadResource(eGuiResourceType::Image, "gone.png")), "none");
}

} // namespace
} // namespace widgettest
