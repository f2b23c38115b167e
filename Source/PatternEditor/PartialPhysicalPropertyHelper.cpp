// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "PatternEditor/PartialPhysicalPropertyHelper.h"

#include "Renderer/Framebuffer.h"

namespace Tessaly {

namespace {

constexpr int32_t kColorFormat = 2;

} // namespace

std::unique_ptr<PartialPhysicalPropertyHelper> PartialPhysicalPropertyHelper::Create(int32_t width, int32_t height,
                                                                                      int32_t samples)
{
    auto helper = std::make_unique<PartialPhysicalPropertyHelper>(width, height, samples);
    if (!helper->usable)
        return nullptr;
    return helper;
}

PartialPhysicalPropertyHelper::PartialPhysicalPropertyHelper(int32_t w, int32_t h, int32_t)
    : width(w)
    , height(h)
{
    GLint contextSamples = 0;
    glGetIntegerv(GL_SAMPLES, &contextSamples);
    samples = contextSamples;
    BuildAttachments();
    resolveTarget = std::make_unique<Framebuffer>();
    for (uint32_t i = 0; i < colorAttachmentCount; ++i)
        resolveTarget->SetColorAttachment(i, new FramebufferTexture(width, height, kColorFormat, 0));
    glBindFramebuffer(GL_FRAMEBUFFER, resolveTarget->framebufferId);
    resolveTarget->UpdateAttachments();
    resolveTarget->BindDrawBuffers();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_UNSUPPORTED)
        usable = false;
    BindDefaultFramebuffer();
}

PartialPhysicalPropertyHelper::~PartialPhysicalPropertyHelper()
{
    DeleteAttachments();
    resolveTarget.reset();
}

void PartialPhysicalPropertyHelper::BuildAttachments()
{
    colorRenderbuffers.assign(colorAttachmentCount, 0);
    glGenRenderbuffers(GLsizei(colorAttachmentCount), colorRenderbuffers.data());
    for (uint32_t renderbuffer : colorRenderbuffers) {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    glGenRenderbuffers(1, &depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (uint32_t i = 0; i < colorAttachmentCount; ++i)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, colorRenderbuffers[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
    // Only an unsupported configuration is refused; other states are left to the driver.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_UNSUPPORTED)
        usable = false;
    BindDefaultFramebuffer();
}

void PartialPhysicalPropertyHelper::DeleteAttachments()
{
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!colorRenderbuffers.empty())
        glDeleteRenderbuffers(GLsizei(colorRenderbuffers.size()), colorRenderbuffers.data());
    colorRenderbuffers.clear();
    if (depthRenderbuffer)
        glDeleteRenderbuffers(1, &depthRenderbuffer);
    depthRenderbuffer = 0;
    BindDefaultFramebuffer();
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

void PartialPhysicalPropertyHelper::Resize(int32_t newWidth, int32_t newHeight)
{
    DeleteAttachments();
    width = newWidth;
    height = newHeight;
    BuildAttachments();
    if (resolveTarget) {
        resolveTarget->Resize(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveTarget->framebufferId);
        resolveTarget->BindDrawBuffers();
    }
    BindDefaultFramebuffer();
    glFinish();
}

void PartialPhysicalPropertyHelper::BindForDrawing()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<GLenum> buffers;
    for (uint32_t i = 0; i < colorAttachmentCount; ++i)
        buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
    glDrawBuffers(GLsizei(buffers.size()), buffers.data());
}

void PartialPhysicalPropertyHelper::BindAndClear()
{
    BindForDrawing();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PartialPhysicalPropertyHelper::Resolve()
{
    if (!resolveTarget)
        return;
    for (uint32_t i = 0; i < colorAttachmentCount; ++i) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0 + i);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget->framebufferId);
        glDrawBuffer(GL_COLOR_ATTACHMENT0 + i);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}

uint32_t PartialPhysicalPropertyHelper::GetResolvedTexture() const
{
    if (!resolveTarget || resolveTarget->colorAttachments.empty() || !resolveTarget->colorAttachments[0])
        return 0;
    return resolveTarget->colorAttachments[0]->textureId;
}

} // namespace Tessaly
