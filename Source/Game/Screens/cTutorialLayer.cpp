/*
 * Draws the overlay of a hint and routes its input. The two fake-child lists hold weak references:
 * draw paints the dim and then each listed widget over it, while handleEvent offers input to the
 * event list before its own handler. Both skip entries whose widget is gone, so a highlighted
 * widget may be destroyed while listed.
 */
#include "Game/Screens/cTutorialLayer.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"

using namespace Tovk;

cTutorialLayer::cTutorialLayer()
{
    initDim();
}

cTutorialLayer::cTutorialLayer(eDockLayout::Enum mode, const sGuiVec2& designSize)
    : cDockLayout(mode, designSize, true)
{
    initDim();
}

void cTutorialLayer::initDim()
{
    setColor({0.0f, 0.0f, 0.0f});
    setOpacity(kDimOpacity);
}

void cTutorialLayer::show()
{
    if (cGuiManager* manager = cGuiManager::mSingleton)
        if (cWidget* root = manager->getRootWidget())
            root->addChild(this, kTopZOrder);
}

void cTutorialLayer::addFakeChild(cWidget* widget, bool receivesEvents)
{
    mDrawnWidgets.emplace_back(widget);
    if (receivesEvents)
        mEventWidgets.emplace_back(widget);
}

void cTutorialLayer::removeAllFakeChildren()
{
    mDrawnWidgets.clear();
    mEventWidgets.clear();
}

void cTutorialLayer::draw(cGuiRenderer* renderer)
{
    const cGuiManager* manager = cGuiManager::mSingleton;
    const float e = kDimExtent;
    float quad[4][4] = {{-e, -e, 0.0f, 1.0f}, {e, -e, 1.0f, 1.0f}, {-e, e, 0.0f, 0.0f}, {e, e, 1.0f, 0.0f}};
    const sGuiColor3f colour = getColor();
    renderer->setMaterial(_getMaterialToUse(), false);
    renderer->setLayerImage(0, manager ? manager->getWhiteImage() : nullptr);
    renderer->setColor(colour.r, colour.g, colour.b, getOpacity());
    renderer->draw(eGuiPrimitive::Quads, quad, 4, eGuiVertexFormat::Position | eGuiVertexFormat::TexCoord0);

    // Drawing may add to the list, so it is walked by index.
    for (std::size_t i = 0; i < mDrawnWidgets.size(); ++i)
    {
        cWidget* widget = mDrawnWidgets[i].get();
        if (!widget)
            continue;
        // drawHier starts in mid-tree here, so the parent's world transform is set first to put
        // the widget where it stands on screen; the pop restores the model transform for the next
        // one.
        cWidget* parent = widget->getParent();
        if (parent)
        {
            renderer->pushTransform(eGuiTransform::Model);
            renderer->setTransform(eGuiTransform::Model, parent->getNodeToWorldTransform());
        }
        widget->drawHier(renderer);
        if (parent)
            renderer->popTransform(eGuiTransform::Model);
    }
}

bool cTutorialLayer::handleEvent(sGuiEvent& event)
{
    if (mInOwnHandler)
        return false;
    // Widgets are asked in order of adding, and the first that takes the event ends the search.
    for (std::size_t i = 0; i < mEventWidgets.size(); ++i)
        if (cWidget* widget = mEventWidgets[i].get())
            if (widget->handleEventHier(event))
                return true;
    // The overlay's own handler, when one is set, sees what no highlighted widget took.
    mInOwnHandler = true;
    _handleEvent(event);
    mInOwnHandler = false;
    return true;
}

bool cTutorialLayer::handleEventHier(sGuiEvent& event)
{
    // While hidden or inactive the overlay takes nothing and reports the event as not handled;
    // otherwise handleEvent decides.
    if (!getVisible() || !getActive())
        return false;
    return handleEvent(event);
}
