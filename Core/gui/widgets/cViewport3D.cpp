#include "Core/gui/widgets/cViewport3D.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNodeCamera.h"

namespace Tovk
{

cViewport3D::cViewport3D()
{
    setAnchorPoint({0.5f, 0.5f});
}

cViewport3D::cViewport3D(cRenderNodeCamera* camera) : mCamera(camera)
{
    setAnchorPoint({0.5f, 0.5f});
    setStateEnabled(eWidgetFlags::Layout, true);
    setActive(false);
}

void cViewport3D::registerClass()
{
    Reflect::begin();
}

void cViewport3D::draw(cGuiRenderer* renderer)
{
    if (!mCamera)
        return;
    if (renderer->getFlags() & eGuiRendererFlags::ClearViewports)
    {
        renderer->clearScreen(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // Views run in id order: the camera's follow the GUI's current one, and reset() moves the GUI
    // past them, so the widgets before the viewport lie under the picture.
    mCamera->setStartViewID(renderer->getView() + 1);
    mCamera->render();
    renderer->reset();
}

} // namespace Tovk
