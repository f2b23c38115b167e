#pragma once
// The drawable window the 3D scene draws into: its size and an optional off-screen render target.
// The 3D view supplies the context-bound half (current context, overlay).

#include <cstdint>
#include <memory>

class QOpenGLContext;

namespace Tessaly {

class Window;

// An off-screen target a window may draw through instead of its own frame buffer.
class OffscreenRenderTarget
{
public:
    virtual ~OffscreenRenderTarget() = default;
    // Brings the target's buffers to the window's size and draws the window's scene into them.
    virtual void Render(Window& window) = 0;
    // Resolves the multisampled picture for reading.
    virtual void Resolve() = 0;
};

class IWindow
{
public:
    virtual ~IWindow() = default;
    // Makes the view's GL context current; false when it cannot.
    virtual bool MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
    // Draws through the off-screen target, when one is attached.
    virtual void RenderScene() = 0;
    virtual void OnWindowChanged() { }
    virtual QOpenGLContext* GetContext() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void ResolveRenderTarget() = 0;
    virtual void Draw2DOverlay() = 0;
    virtual bool IsOverlayOn() const = 0;
};

class Window : public IWindow
{
public:
    Window() = default;
    ~Window() override = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    void ResolveRenderTarget() override
    {
        if (renderTarget)
            renderTarget->Resolve();
    }

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<OffscreenRenderTarget> renderTarget;
};

} // namespace Tessaly
