#pragma once

#include "Core/shell/EGLViewProtocol.h"

namespace shell
{

/// The view of the Java GL surface. The Java side owns the surface and swaps its buffers, so
/// this class only answers for the frame and forwards keyboard and mouse requests to Java.
class EGLView : public EGLViewProtocol
{
public:
    /// The one view, created on first use; the director owns it once it is given to it.
    static EGLView* sharedOpenGLView();

    ~EGLView() override;

    void end() override;
    /// True once both frame dimensions are known.
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    void captureMouse(bool capture) override;

private:
    EGLView() = default;
};

} // namespace shell
