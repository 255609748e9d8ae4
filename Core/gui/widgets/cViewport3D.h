#pragma once

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

class cRenderNodeCamera;

/// Draws a 3D camera's view where it stands in the GUI tree: widgets drawn before it lie under the 3D
/// picture, widgets after it over it. Its own position, size and colour play no part; the camera's
/// viewport says where the picture goes.
class cViewport3D : public cWidget
{
    TOVK_OBJECT(cViewport3D, cWidget)

public:
    /// No camera: draws nothing.
    cViewport3D();
    /// The camera stays its owner's; the viewport takes no input.
    explicit cViewport3D(cRenderNodeCamera* camera);

    static void registerClass();

    /// Renders the camera's scene in the views right after the GUI's current one, then restarts the
    /// GUI batches on top of it. With the renderer's ClearViewports flag it only clears the screen
    /// to transparent black.
    void draw(cGuiRenderer* renderer) override;

    cRenderNodeCamera* getCamera() const { return mCamera; }

private:
    cRenderNodeCamera* mCamera = nullptr; ///< Not owned.
};

} // namespace Tovk
