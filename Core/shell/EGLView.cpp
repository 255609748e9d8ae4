#include "Core/shell/EGLView.h"

#include "Core/shell/JniWrappers.h"

namespace shell
{

namespace
{
EGLView* gSharedView = nullptr;
}

EGLView* EGLView::sharedOpenGLView()
{
    if (!gSharedView)
        gSharedView = new EGLView();
    return gSharedView;
}

EGLView::~EGLView()
{
    if (gSharedView == this)
        gSharedView = nullptr;
}

// The activity ends the process from the Java side; the view has nothing to release.
void EGLView::end() {}

bool EGLView::isOpenGLReady()
{
    return mFrameSize.width != 0.0f && mFrameSize.height != 0.0f;
}

// The Java surface view swaps after each frame.
void EGLView::swapBuffers() {}

void EGLView::setIMEKeyboardState(bool open)
{
    setKeyboardStateJNI(open);
}

void EGLView::captureMouse(bool capture)
{
    captureMouseJNI(capture);
}

} // namespace shell
