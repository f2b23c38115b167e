#pragma once
// A multisampled off-screen render target: colour and depth render buffers with the current
// context's sample count, resolved by a blit into the texture of an ordinary frame buffer.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

class Framebuffer;

class PartialPhysicalPropertyHelper
{
public:
    // Null when the driver reports the configuration unsupported. The sample count is the current
    // context's, whatever is asked.
    static std::unique_ptr<PartialPhysicalPropertyHelper> Create(int32_t width, int32_t height, int32_t samples);
    PartialPhysicalPropertyHelper(int32_t width, int32_t height, int32_t samples);
    virtual ~PartialPhysicalPropertyHelper();
    PartialPhysicalPropertyHelper(const PartialPhysicalPropertyHelper&) = delete;
    PartialPhysicalPropertyHelper& operator=(const PartialPhysicalPropertyHelper&) = delete;

    void Resize(int32_t newWidth, int32_t newHeight);
    void BindForDrawing();
    // Binds, then clears colour to opaque black and depth.
    void BindAndClear();
    void BeginPass() { BindAndClear(); }
    // Copies the colour attachments into the resolve target's textures.
    void Resolve();
    // The resolve texture's GL name, 0 without one.
    uint32_t GetResolvedTexture() const;

    uint32_t framebuffer = 0;
    std::vector<uint32_t> colorRenderbuffers;
    uint32_t depthRenderbuffer = 0;
    std::unique_ptr<Framebuffer> resolveTarget;
    uint32_t colorAttachmentCount = 1;
    int32_t samples = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool usable = true;

private:
    void BuildAttachments();
    void DeleteAttachments();
};

} // namespace Tessaly
