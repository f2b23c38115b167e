#pragma once
// One OpenGL frame buffer object with the textures attached to it, which it owns: colour slots, a
// depth texture and a depth-stencil texture. Attachments are applied lazily to the bound object.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

// A texture made for a frame buffer: its GL name, size, format code and target.
class FramebufferTexture
{
public:
    // Format codes: 2 colour (RGBA8), 5 depth. Target 0 GL_TEXTURE_2D, 1 GL_TEXTURE_RECTANGLE.
    FramebufferTexture(int32_t width, int32_t height, int32_t format, int32_t target);
    ~FramebufferTexture();
    FramebufferTexture(const FramebufferTexture&) = delete;
    FramebufferTexture& operator=(const FramebufferTexture&) = delete;

    uint32_t GetGLTarget() const;

    uint32_t textureId = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int32_t target = 0;
};

class Framebuffer
{
public:
    Framebuffer();
    virtual ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // The slot takes the texture over; the one it held before is not deleted here.
    void SetColorAttachment(uint32_t slot, FramebufferTexture* texture);
    void SetDepthAttachment(FramebufferTexture* texture);
    // Applies pending slot changes to the bound frame buffer object.
    void UpdateAttachments();
    // Selects the draw and read buffers of the colour slots (none without colour).
    void BindDrawBuffers();
    // Replaces textures of another size, rebuilds the object; leaves the default frame buffer bound.
    void Resize(int32_t width, int32_t height);
    // GL_FRAMEBUFFER_COMPLETE or the reason it is not; binds the object.
    uint32_t CheckStatus();

    uint32_t framebufferId = 0;
    std::vector<FramebufferTexture*> colorAttachments;
    FramebufferTexture* depthAttachment = nullptr;
    FramebufferTexture* depthStencilAttachment = nullptr;
    // Bit 1: the depth slot changed; bit 2: the depth-stencil slot changed.
    int32_t dirtyAttachments = 0;
    bool colorAttachmentsDirty = true;
};

// The frame buffer the window presents: the widget's own, or 0. The 3D view sets it before drawing.
extern uint32_t g_defaultFramebuffer;
void BindDefaultFramebuffer();

} // namespace Tessaly
