// The system label over the real Java VM: ShellBitmap draws the text, the label keeps it as its own
// GUI image and draws it like a sprite, with or without its shadow.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSysLabel.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/shell/ShellExports.h"
#include "Support/JavaVm.h"
#include "WidgetDrawRig.h"

#include <memory>
#include <string>

namespace
{

using namespace Tovk;
using testsupport::JavaVm;

// Each test starts with the Java side ready and then gets the widget rig's manager, root and quad
// recorder, so a label can be made and drawn from the first line of a test body.
class SysLabel : public widgettest::WidgetDrawRig
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        // The constructor already draws the text, since the tests read getImage() straight after
        // it, so the native method has to be bound before a label is made. The signature stands
        // for two ints and a byte array, returning void.
        JavaVm::registerNatives(
            "com/velmoragames/shell/ShellBitmap",
            {JNINativeMethod{
                const_cast<char*>("nativeInitBitmapDC"), const_cast<char*>("(II[B)V"),
                reinterpret_cast<void*>(&Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC)}});
        WidgetDrawRig::SetUp();
    }
};

TEST_F(SysLabel, ShowsTheTextJavaDrew)
{
    auto* label = new cSysLabel("PLAY", 24);
    root->addChild(label, 0);
    cImage* image = label->getImage();
    ASSERT_NE(image, nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_EQ(std::string(image->getName()).rfind(cSysLabel::kImagePrefix, 0), 0u);
    EXPECT_TRUE(image->isBuffered());
    EXPECT_EQ(image->getFormat(), eImageFormat::RGBA8);
    // Bold 24-point capitals: wider than 24 pixels for four letters, taller than 20.
    EXPECT_GT(image->getWidth(), 48);
    EXPECT_GT(image->getHeight(), 20);
    // Clearing the lowest bit rounds each side down to an even number, 61 to 60 for example, so
    // half of it, where the centre anchor lies, is a whole number.
    EXPECT_EQ(label->getContentSize(),
              (sGuiVec2{float(image->getWidth() & ~1), float(image->getHeight() & ~1)}));
    EXPECT_FALSE(label->getActive());
    EXPECT_EQ(label->getAnchorPoint(), (sGuiVec2{0.5f, 0.5f}));

    // Read before the font size changes, because the same image object is redrawn and its old
    // width is then gone.
    const int width = image->getWidth();
    label->setFontSize(48);
    EXPECT_EQ(label->getImage(), image) << "the label keeps its image";
    EXPECT_GT(image->getWidth(), width * 3 / 2) << "twice the size, drawn again";

    // The reference is to the recorder's own list, which the next drawQuads() clears and fills
    // again.
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].image, image);
    // The quad spans the image's full size, not the content size rounded down to even, so the
    // texture maps one texel to one unit.
    widgettest::expectQuad(calls[0].quads[0], 0, 0, float(image->getWidth()), float(image->getHeight()), 0, 0,
                           1, 1);
}

TEST_F(SysLabel, TheShadowIsDrawnFirstInBlackAndTheColourCarriesTheOpacity)
{
    auto* label = new cSysLabel("Go", 20);
    root->addChild(label, 0);
    label->setOpacity(0.5f);
    label->setColor({1.0f, 0.5f, 0.25f});
    label->setDropShadowParams(-2.0f, -2.0f, 0.5f);
    EXPECT_EQ(drawQuads().size(), 1u) << "the shadow waits for mDropShadow";
    label->mDropShadow = true;

    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].color, (sGuiColor3f{0, 0, 0}));
    // The shadow's own opacity times the label's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(calls[0].opacity, 0.25f);
    // Subtracting the two translations cancels the label's own placement and leaves the shadow
    // offset alone.
    EXPECT_FLOAT_EQ(calls[0].model.m02 - calls[1].model.m02, -2.0f);
    EXPECT_FLOAT_EQ(calls[0].model.m12 - calls[1].model.m12, -2.0f);
    // Each channel times 0.5: 1, 0.5 and 0.25 become 0.5, 0.25 and 0.125, all exact in floats, so
    // plain equality holds.
    EXPECT_EQ(calls[1].color, (sGuiColor3f{0.5f, 0.25f, 0.125f})) << "premultiplied by the opacity";
    EXPECT_FLOAT_EQ(calls[1].opacity, 0.5f);
}

TEST_F(SysLabel, WithoutAPictureTheLabelDropsItsImageAndKeepsItsSize)
{
    auto* first = new cSysLabel("One", 16);
    auto* second = new cSysLabel("Two", 16);
    root->addChild(first, 0);
    root->addChild(second, 0);
    ASSERT_NE(first->getImage(), nullptr);
    ASSERT_NE(second->getImage(), nullptr);
    EXPECT_NE(first->getImage(), second->getImage());
    EXPECT_STRNE(first->getImage()->getName(), second->getImage()->getName());

    // Copied into a string because the image that owns the name is gone after setText("").
    const std::string name = first->getImage()->getName();
    const sGuiVec2 size = first->getContentSize();
    first->setText("");
    EXPECT_EQ(first->getImage(), nullptr);
    EXPECT_EQ(first->getContentSize(), size);
    EXPECT_EQ(manager->findResource<cImage>(name.c_str()), nullptr) << "nothing else held it";
    EXPECT_NE(manager->findResource<cImage>(second->getImage()->getName()), nullptr);
    // Both labels are still in the tree, but the empty one adds no quad call, so the single call
    // is the second label's.
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].image, second->getImage());

    first->setTextIfChanged("One");
    EXPECT_NE(first->getImage(), nullptr) << "a new picture, a new image";

    std::string lonely;
    {
        // This label never joins the tree, so the shared_ptr is the only reference the test holds,
        // and it ends with the block.
        const shared_ptr<cSysLabel> label(new cSysLabel("Lone", 16));
        ASSERT_NE(label->getImage(), nullptr);
        lonely = label->getImage()->getName();
    }
    cWidget::deleteUnreferencedWidgets();
    EXPECT_EQ(manager->findResource<cImage>(lonely.c_str()), nullptr) << "a deleted label lets its image go";
    // The sweep must spare the first label, which the tree still holds, along with its new image.
    EXPECT_NE(manager->findResource<cImage>(first->getImage()->getName()), nullptr);
}

// Both widgets that bring other renderers into the tree are reflected under cWidget with no
// properties of their own, and made by their default constructors.
TEST_F(SysLabel, BothForeignRendererWidgetsAreReflectedUnderWidget)
{
    const cClassInfo* widget = cClassManager::getClassInfo("cWidget");
    ASSERT_NE(widget, nullptr);
    for (const char* name : {"cSysLabel", "cViewport3D"})
    {
        SCOPED_TRACE(name);
        const cClassInfo* info = cClassManager::getClassInfo(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getParent(), widget);
        EXPECT_EQ(info->getProperties().size(), widget->getProperties().size());
        // Owned before the check, so a failed assertion, which returns at once, still releases the
        // object. The cast gives null for anything that is not a cWidget.
        const shared_ptr<cWidget> made(dynamic_cast<cWidget*>(cClassManager::create(name)));
        ASSERT_NE(made.get(), nullptr);
        EXPECT_EQ(made->getClass()->getName(), name);
        EXPECT_EQ(made->getAnchorPoint(), (sGuiVec2{0.5f, 0.5f}));
    }
    const shared_ptr<cSysLabel> label(dynamic_cast<cSysLabel*>(cClassManager::create("cSysLabel")));
    EXPECT_EQ(label->getFontSize(), 10);
    EXPECT_EQ(label->getAlignment(), eSysLabelAlign::Center);
    EXPECT_EQ(label->getImage(), nullptr) << "an empty label draws no text";
    EXPECT_FALSE(label->getActive());
    EXPECT_FALSE(label->mDropShadow);
    EXPECT_FLOAT_EQ(label->getShadowOpacity(), 1.0f);
    // m02 and m12 hold the translation, so the default shadow lies one unit off on both axes at
    // full opacity, though it stays off until mDropShadow is set.
    EXPECT_EQ(label->getShadowTransform().m02, -1.0f);
    EXPECT_EQ(label->getShadowTransform().m12, -1.0f);
    const shared_ptr<cViewport3D> viewport(dynamic_cast<cViewport3D*>(cClassManager::create("cViewport3D")));
    EXPECT_EQ(viewport->getCamera(), nullptr);
}

} // namespace
