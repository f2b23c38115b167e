#pragma once
// A scene without a view: no context, no overlay. The capability probes answer what the test says.

#include "Ingredient/SceneGraph.h"

namespace Tessaly::Test {

class BareScene : public SceneGraph
{
public:
    bool MakeCurrent() override { return false; }
    void SwapBuffers() override { }
    QOpenGLContext* GetContext() override { return nullptr; }
    void Draw2DOverlay() override { }
    bool IsOverlayOn() const override { return false; }

    void CreateShaders() override { ++shaderBuilds; }
    void TestShadowMapSupport(bool& supported) override { supported = shadow; }
    void TestNormalMapSupport(bool& supported) override { supported = normal; }
    void TestVertexBufferSupport(bool& supported) override { supported = vertexBuffer; }

    int shaderBuilds = 0;
    bool shadow = true;
    bool normal = true;
    bool vertexBuffer = true;
};

} // namespace Tessaly::Test
