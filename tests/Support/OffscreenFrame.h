#pragma once

#include <GL/glew.h>

namespace Tessaly::Test {

// A square RGBA colour buffer bound as the frame to draw into, with the viewport over it. Make it
// while a context is current and let it go before the context does.
class OffscreenFrame
{
public:
    explicit OffscreenFrame(int size)
    {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colourBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
        glViewport(0, 0, size, size);
    }
    ~OffscreenFrame()
    {
        glDeleteRenderbuffers(1, &colourBuffer);
        glDeleteFramebuffers(1, &framebuffer);
    }
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool IsComplete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
};

} // namespace Tessaly::Test
