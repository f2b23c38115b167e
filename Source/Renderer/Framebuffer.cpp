// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Renderer/Framebuffer.h"

#include <algorithm>

namespace Tessaly {

uint32_t g_defaultFramebuffer = 0;

void BindDefaultFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, g_defaultFramebuffer);
}

namespace {

constexpr int32_t kDepthFormat = 5;

} // namespace

FramebufferTexture::FramebufferTexture(int32_t w, int32_t h, int32_t formatCode, int32_t targetCode)
    : width(w)
    , height(h)
    , format(formatCode)
    , target(targetCode)
{
    const GLenum glTarget = GetGLTarget();
    glGenTextures(1, &textureId);
    glBindTexture(glTarget, textureId);
    glTexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(glTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(glTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == kDepthFormat)
        glTexImage2D(glTarget, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    else
        glTexImage2D(glTarget, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(glTarget, 0);
}

FramebufferTexture::~FramebufferTexture()
{
    if (textureId)
        glDeleteTextures(1, &textureId);
}

uint32_t FramebufferTexture::GetGLTarget() const
{
    return target == 1 ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
}

Framebuffer::Framebuffer()
{
    glGenFramebuffers(1, &framebufferId);
    GLint maxAttachments = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &maxAttachments);
    colorAttachments.reserve(size_t(std::max(0, maxAttachments)));
}

Framebuffer::~Framebuffer()
{
    for (FramebufferTexture* texture : colorAttachments)
        delete texture;
    colorAttachments.clear();
    delete depthAttachment;
    delete depthStencilAttachment;
    BindDefaultFramebuffer();
    if (framebufferId)
        glDeleteFramebuffers(1, &framebufferId);
    framebufferId = 0;
}

void Framebuffer::SetColorAttachment(uint32_t slot, FramebufferTexture* texture)
{
    if (colorAttachments.size() <= slot)
        colorAttachments.resize(size_t(slot) + 1, nullptr);
    if (colorAttachments[slot] == texture)
        return;
    colorAttachments[slot] = texture;
    colorAttachmentsDirty = true;
}

void Framebuffer::SetDepthAttachment(FramebufferTexture* texture)
{
    depthAttachment = texture;
    dirtyAttachments |= 1;
}

void Framebuffer::UpdateAttachments()
{
    if (colorAttachmentsDirty) {
        std::vector<GLenum> buffers;
        for (size_t i = 0; i < colorAttachments.size(); ++i) {
            const FramebufferTexture* texture = colorAttachments[i];
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i),
                                   texture ? texture->GetGLTarget() : GL_TEXTURE_2D, texture ? texture->textureId : 0,
                                   0);
            buffers.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        }
        if (buffers.empty()) {
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        } else {
            glDrawBuffers(GLsizei(buffers.size()), buffers.data());
        }
        colorAttachmentsDirty = false;
    }
    if (dirtyAttachments & 1)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                               depthAttachment ? depthAttachment->GetGLTarget() : GL_TEXTURE_2D,
                               depthAttachment ? depthAttachment->textureId : 0, 0);
    if (dirtyAttachments & 2)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                               depthStencilAttachment ? depthStencilAttachment->GetGLTarget() : GL_TEXTURE_2D,
                               depthStencilAttachment ? depthStencilAttachment->textureId : 0, 0);
    dirtyAttachments = 0;
}

void Framebuffer::BindDrawBuffers()
{
    bool anyColour = false;
    std::vector<GLenum> buffers;
    for (size_t i = 0; i < colorAttachments.size(); ++i) {
        buffers.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        anyColour = anyColour || colorAttachments[i];
    }
    if (!anyColour) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        return;
    }
    glDrawBuffers(GLsizei(buffers.size()), buffers.data());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void Framebuffer::Resize(int32_t newWidth, int32_t newHeight)
{
    auto remade = [&](FramebufferTexture* texture) -> FramebufferTexture* {
        if (!texture || (texture->width == newWidth && texture->height == newHeight))
            return texture;
        const int32_t format = texture->format;
        const int32_t target = texture->target;
        delete texture;
        return new FramebufferTexture(newWidth, newHeight, format, target);
    };
    for (FramebufferTexture*& slot : colorAttachments)
        slot = remade(slot);
    depthAttachment = remade(depthAttachment);
    depthStencilAttachment = remade(depthStencilAttachment);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebufferId);
    glGenFramebuffers(1, &framebufferId);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferId);
    colorAttachmentsDirty = true;
    dirtyAttachments = 3;
    UpdateAttachments();
    BindDefaultFramebuffer();
    glFinish();
}

uint32_t Framebuffer::CheckStatus()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferId);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

} // namespace Tessaly
