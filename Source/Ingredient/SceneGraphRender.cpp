// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Ingredient/SceneGraph.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/AssetFolder.h"
#include "Common/KTMessage.h"
#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/PartialPhysicalPropertyHelper.h"
#include "Renderer/Framebuffer.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/Shader.h"

#include <QFile>

#include <GL/glu.h>

#include <algorithm>

namespace Tessaly {

namespace {

// The programs' sources inside the application's shipped files.
const char* const kMainVertexShader = "Source/Shader/KTVertexShader.h";
const char* const kMainFragmentShader = "Source/Shader/KTFragmentShader.h";
const char* const kCartoonFragmentShader = "Source/Shader/KTFragmentShaderForCartoon.h";
const char* const kNormalMapVertexShader = "Source/Shader/PartialPhysicalPropertyVertexShader.h";
const char* const kNormalMapFragmentShader = "Source/Shader/PartialPhysicalPropertyFragmentShader.h";
// Program kind tags.
constexpr int32_t kMainProgramKind = 0;
constexpr int32_t kNormalMapProgramKind = 1;
constexpr int32_t kCartoonProgramKind = 3;
constexpr int kMaterialTextureUnits = 4;
// The shadow map: the first size tried, and the smallest size still tried.
constexpr int32_t kShadowMapSize = 4092;
constexpr int32_t kSmallestShadowMapSize = 32;
constexpr int32_t kDepthTextureFormat = 5;
// The light's box of the shadow projection.
constexpr double kShadowExtent = 1500.0;
constexpr double kShadowNear = 2000.0;
constexpr double kShadowFar = 7000.0;
// Eye-space depth of the background quad beyond the near plane.
constexpr float kBackgroundDepthOffset = 0.0001f;
// The most GL lights a frame sets.
constexpr int kMaxLights = 8;

bool ShadersOn()
{
    return GraphicOptions::Instance().useShader;
}

bool ShadowsOn()
{
    const GraphicOptions& options = GraphicOptions::Instance();
    return options.viewShadow && options.useShader;
}

bool NormalMapsOn()
{
    const GraphicOptions& options = GraphicOptions::Instance();
    return options.useNormalBump && options.useShader;
}

Vector3 AvatarCentre()
{
    Avatar* avatar = TheLibrary().currentAvatar;
    return avatar && avatar->avatarNode ? avatar->GetCenter() : Vector3 {};
}

QByteArray ShaderPath(const char* relative)
{
    return QFile::encodeName(GetAssetFolder() + QLatin1String(relative));
}

void ShadowLookAt(const Light& light)
{
    const Vector3 centre = AvatarCentre();
    float position[4];
    light.GetLightPosition(position);
    gluLookAt(centre.x + position[0], centre.y + position[1], centre.z + position[2], centre.x, centre.y, centre.z,
              0.0, 1.0, 0.0);
}

void ShadowProjection()
{
    glOrtho(-kShadowExtent, kShadowExtent, -kShadowExtent, kShadowExtent, kShadowNear, kShadowFar);
}

// Nodes the scene draws although the loaders have not hung them into the tree.
std::vector<Transformer3D*> LooseNodes(const Transformer3D& root)
{
    std::vector<Transformer3D*> nodes;
    Library& library = TheLibrary();
    if (library.currentAvatar && library.currentAvatar->avatarNode)
        nodes.push_back(library.currentAvatar->avatarNode);
    if (library.currentClothController && library.currentClothController->renderNode)
        nodes.push_back(library.currentClothController->renderNode);
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [&root](Transformer3D* node) { return root.ContainsNode(node); }),
                nodes.end());
    return nodes;
}

} // namespace

// ---- set-up ----

void SceneGraph::InitializeView()
{
    glewExperimental = GL_TRUE;
    InitializeGLExtensions();
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &g_graphicLimits.maxVertexAttributes);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &g_graphicLimits.maxTextureImageUnits);
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &g_graphicLimits.maxColorAttachments);
    glGetIntegerv(GL_MAX_SAMPLES, &g_graphicLimits.maxSamples);
    glGetError();
    g_graphicLimits.shadowMapUnit = std::max(0, std::min(g_graphicLimits.maxTextureImageUnits - 1, 7));
    g_graphicLimits.normalMapUnit = std::max(0, std::min(g_graphicLimits.maxTextureImageUnits - 2, 6));
    SetupRenderState();
    if (!backgroundTexture) {
        if (Texture* texture = TheLibrary().AddTexture(GetAssetFolder() + QLatin1String(kDefaultBackgroundImage),
                                                       QString())) {
            texture->PlusRefer();
            backgroundTexture = texture;
        }
    }
    if (!shaderManager) {
        shaderManager = std::make_unique<glShaderManager>();
        g_shaderManager = shaderManager.get();
    }
    glFrontFace(GL_CCW);
    glEnable(GL_SCISSOR_TEST);
    viewInitialized = true;
    TheLibrary().CheckGraphicCapabilities(*this);
}

void SceneGraph::ReleaseGLResources()
{
    if (!MakeCurrent())
        return;
    if (backgroundTexture) {
        backgroundTexture->MinusRefer();
        backgroundTexture = nullptr;
    }
    mainProgram = cartoonProgram = normalMapProgram = nullptr;
    if (g_shaderManager == shaderManager.get())
        g_shaderManager = nullptr;
    shaderManager.reset();
    shadowFramebuffer.reset();
    delete g_normalMapBuffer;
    g_normalMapBuffer = nullptr;
    viewInitialized = false;
}

void SceneGraph::SetupRenderState()
{
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float ambient[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.01f);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
}

void SceneGraph::SetSize(int32_t newWidth, int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    if (NormalMapsOn() && g_normalMapBuffer
        && (g_normalMapBuffer->width != newWidth || g_normalMapBuffer->height != newHeight))
        g_normalMapBuffer->Resize(std::max(1, newWidth), std::max(1, newHeight));
}

QString SceneGraph::GetGLVendor() const
{
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    return vendor ? QString::fromLatin1(vendor) : QString();
}

// ---- GPU resources ----

void SceneGraph::CreateShaders()
{
    ktAssert(shaderManager != nullptr, "Source/Ingredient/SceneGraph", __LINE__);
    if (!shaderManager)
        return;
    if (!mainProgram) {
        mainProgram = shaderManager->LoadFromFiles(ShaderPath(kMainVertexShader).constData(),
                                                   ShaderPath(kMainFragmentShader).constData());
        if (mainProgram) {
            mainProgram->kind = kMainProgramKind;
            mainProgram->Use();
            for (int unit = 0; unit < kMaterialTextureUnits; ++unit)
                mainProgram->SetUniform1i(QByteArray("sTexture").append(QByteArray::number(unit)).constData(), unit);
            glEnable(GL_VERTEX_PROGRAM_TWO_SIDE);
            glFogf(GL_FOG_START, 0.0f);
            glUseProgram(0);
        }
    }
    if (!cartoonProgram) {
        cartoonProgram = shaderManager->LoadFromFiles(ShaderPath(kMainVertexShader).constData(),
                                                      ShaderPath(kCartoonFragmentShader).constData());
        if (cartoonProgram)
            cartoonProgram->kind = kCartoonProgramKind;
    }
    if (!normalMapProgram) {
        normalMapProgram = shaderManager->LoadFromFiles(ShaderPath(kNormalMapVertexShader).constData(),
                                                        ShaderPath(kNormalMapFragmentShader).constData());
        if (normalMapProgram) {
            normalMapProgram->kind = kNormalMapProgramKind;
            normalMapProgram->Use();
            normalMapProgram->SetUniform1i("sNormalMapTexture", 0);
            glUseProgram(0);
        }
    }
    frameDrawn = false;
}

void SceneGraph::ReleaseShaders()
{
    for (glShader** program : { &cartoonProgram, &mainProgram, &normalMapProgram }) {
        if (*program && shaderManager)
            shaderManager->Free(*program);
        *program = nullptr;
    }
}

void SceneGraph::CreateShadowBuffer()
{
    if (shadowFramebuffer || !GLEW_EXT_framebuffer_object)
        return;
    for (int32_t size = kShadowMapSize; size > kSmallestShadowMapSize; size /= 2) {
        auto* depth = new FramebufferTexture(size, size, kDepthTextureFormat, 0);
        glBindTexture(GL_TEXTURE_2D, depth->textureId);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (GLEW_ARB_shadow_ambient)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FAIL_VALUE_ARB, 0.5f);
        glBindTexture(GL_TEXTURE_2D, 0);
        auto framebuffer = std::make_unique<Framebuffer>();
        framebuffer->SetDepthAttachment(depth);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->framebufferId);
        framebuffer->UpdateAttachments();
        framebuffer->BindDrawBuffers();
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        BindDefaultFramebuffer();
        if (complete) {
            shadowFramebuffer = std::move(framebuffer);
            break;
        }
    }
    while (glGetError() != GL_NO_ERROR) { }
}

void SceneGraph::CreateNormalMapBuffer(int32_t bufferWidth, int32_t bufferHeight)
{
    if (g_normalMapBuffer || !GLEW_EXT_framebuffer_object)
        return;
    g_normalMapBuffer
        = PartialPhysicalPropertyHelper::Create(std::max(1, bufferWidth), std::max(1, bufferHeight), 0).release();
    while (glGetError() != GL_NO_ERROR) { }
}

void SceneGraph::TestShadowMapSupport(bool& supported)
{
    supported = false;
    if (!GLEW_ARB_framebuffer_object)
        return;
    CreateShaders();
    CreateShadowBuffer();
    supported = shadowFramebuffer != nullptr;
    ReleaseShaders();
    shadowFramebuffer.reset();
}

void SceneGraph::TestNormalMapSupport(bool& supported)
{
    supported = false;
    if (!GLEW_ARB_framebuffer_object)
        return;
    CreateShaders();
    CreateNormalMapBuffer(1, 1);
    supported = g_normalMapBuffer != nullptr;
    ReleaseShaders();
    delete g_normalMapBuffer;
    g_normalMapBuffer = nullptr;
}

void SceneGraph::TestVertexBufferSupport(bool& supported)
{
    supported = GLEW_ARB_vertex_buffer_object && !GetGLVendor().contains(QLatin1String("intel"), Qt::CaseInsensitive);
}

// ---- a frame ----

void SceneGraph::FitViewport(float frameWidth, float frameHeight, bool integerHalf, int32_t out[4]) const
{
    float w = frameWidth;
    float h = frameHeight;
    if (fixedSize && fixedWidth > 0.0f && fixedHeight > 0.0f) {
        if (frameWidth > fixedWidth && frameHeight > fixedHeight) {
            w = fixedWidth;
            h = fixedHeight;
        } else if (frameWidth == fixedWidth && frameHeight == fixedHeight) {
            w = frameWidth;
            h = frameHeight;
        } else {
            h = fixedHeight / fixedWidth * frameWidth;
            if (h > frameHeight) {
                h = frameHeight;
                w = fixedWidth / fixedHeight * frameHeight;
            } else {
                w = frameWidth;
            }
        }
    }
    out[2] = int32_t(w);
    out[3] = int32_t(h);
    out[0] = 0;
    out[1] = 0;
    if (fixedSize && centerFixedSize) {
        if (integerHalf) {
            out[0] = int32_t(frameWidth) / 2 - int32_t(w / 2.0f);
            out[1] = int32_t(frameHeight) / 2 - int32_t(h / 2.0f);
        } else {
            out[0] = int32_t(frameWidth / 2.0f - w / 2.0f);
            out[1] = int32_t(frameHeight / 2.0f - h / 2.0f);
        }
    }
}

glShader* SceneGraph::DrawingProgram() const
{
    if (!ShadersOn())
        return nullptr;
    glShader* program = cartoon ? cartoonProgram : mainProgram;
    return program && program->linked ? program : nullptr;
}

void SceneGraph::Render(uint32_t frameWidth, uint32_t frameHeight, bool stereo)
{
    if (ShadersOn() && shaderManager && CheckGLSLSupport())
        CreateShaders();
    else
        ReleaseShaders();
    if (ShadowsOn())
        CreateShadowBuffer();
    else
        shadowFramebuffer.reset();
    if (NormalMapsOn()) {
        CreateNormalMapBuffer(int32_t(frameWidth), int32_t(frameHeight));
    } else {
        delete g_normalMapBuffer;
        g_normalMapBuffer = nullptr;
    }
    SetSize(int32_t(frameWidth), int32_t(frameHeight));
    if (captureBlend && GLEW_VERSION_2_0)
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    if (ShadowsOn()) {
        if (shadowFramebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer->framebufferId);
            shadowFramebuffer->BindDrawBuffers();
        }
        DrawShadowMap();
        if (shadowFramebuffer)
            BindDefaultFramebuffer();
    }
    // The whole window is cleared whatever part the viewport covers.
    glScissor(0, 0, GLsizei(frameWidth), GLsizei(frameHeight));
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    if (!root->children.empty() && currentCamera) {
        if (autoAim) {
            const Vector3 centre = AvatarCentre();
            currentCamera->SetPosition({ 0.0f, 1300.0f, centre.z + 3600.0f });
            currentCamera->RotateInPlace({ 1.0f, 0.0f, 0.0f }, -0.08f);
            currentCamera->RotateAround(0.7f, centre, { 0.0f, 1.0f, 0.0f });
        }
        if (stereo) {
            glDrawBuffer(GL_BACK);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawScene(float(frameWidth), float(frameHeight), true, false, true);
            glScissor(0, 0, GLsizei(frameWidth), GLsizei(frameHeight));
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawScene(float(frameWidth), float(frameHeight), true, false, false);
        } else {
            BindDefaultFramebuffer();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            int32_t viewport[4];
            FitViewport(float(frameWidth), float(frameHeight), true, viewport);
            currentCamera->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            currentCamera->ApplyProjection(true);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            DrawBackground();
            DrawScene(float(frameWidth), float(frameHeight), false, false, false);
        }
    }
    const GLenum lastUnit = GLenum(GL_TEXTURE0 + std::max(0, g_graphicLimits.maxTextureImageUnits - 1));
    if (g_graphicLimits.maxTextureImageUnits > 0) {
        glActiveTexture(lastUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    if (captureBlend && GLEW_VERSION_2_0)
        glBlendEquation(GL_FUNC_ADD);
}

void SceneGraph::DrawScene(float frameWidth, float frameHeight, bool stereo, bool keepColors, bool leftEye)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    if (stereo && !keepColors) {
        if (leftEye)
            glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
        else
            glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    int32_t viewport[4];
    FitViewport(frameWidth, frameHeight, false, viewport);
    currentCamera->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    currentCamera->ApplyProjection(true);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    currentCamera->ApplyView(stereo, leftEye, true);
    if (ShadowsOn())
        SetupShadowTexture(stereo, leftEye);
    if (NormalMapsOn() && g_normalMapBuffer) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        g_normalMapBuffer->BeginPass();
        const bool useProgram = ShadersOn() && normalMapProgram && normalMapProgram->linked;
        if (useProgram)
            normalMapProgram->Use();
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        root->Draw(5, useProgram ? normalMapProgram : nullptr);
        glPopAttrib();
        if (useProgram)
            glUseProgram(0);
        g_normalMapBuffer->Resolve();
        BindDefaultFramebuffer();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
        glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    }
    DrawPasses();
    frameDrawn = true;
    if (ShadowsOn()) {
        glActiveTexture(GLenum(GL_TEXTURE0 + g_graphicLimits.shadowMapUnit));
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    glPopAttrib();
}

void SceneGraph::DrawPasses()
{
    glShader* program = DrawingProgram();
    if (program) {
        program->Use();
        program->SetUniform1i("bUseLight", 1);
        program->SetUniform1i("bUseDoubleSidedLighting", doubleSided ? 1 : 0);
        program->SetShadowMapUniforms(ShadowsOn() && shadowFramebuffer, g_graphicLimits.shadowMapUnit);
        SetFogRenderCode(0, nullptr);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, doubleSided ? GL_TRUE : GL_FALSE);
    if (root) {
        const std::vector<Transformer3D*> loose = LooseNodes(*root);
        auto drawPass = [&](int32_t pass) {
            root->Draw(pass, program);
            for (Transformer3D* node : loose)
                node->Draw(pass, program);
        };
        SetLightUniforms(program);
        drawPass(3);
        if (program) {
            program->SetUniform1i("bUseLight", 0);
            SetFogRenderCode(0, nullptr);
        }
        DrawGround();
        DrawViewExtras();
        if (IsOverlayOn())
            Draw2DOverlay();
        if (program)
            program->SetUniform1i("bUseLight", 1);
        glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        drawPass(1);
        glCullFace(GL_BACK);
        drawPass(2);
        if (Avatar* avatar = TheLibrary().currentAvatar)
            avatar->Draw(program);
        glPopAttrib();
    }
    if (program)
        glUseProgram(0);
}

void SceneGraph::SetLightUniforms(glShader* program)
{
    int lightsOn = 0;
    int shadowIndex = -1;
    for (int i = 0; i < kMaxLights; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    for (Light* light : GetLights()) {
        if (!light->on || lightsOn >= kMaxLights)
            continue;
        light->ApplyToGL(lightsOn, currentCamera);
        if (light->shadow)
            shadowIndex = lightsOn;
        ++lightsOn;
    }
    if (program && CheckGLSLSupport()) {
        program->SetUniform1i("uLightCount", lightsOn);
        program->SetUniform1i("uShadowLightIndex", shadowIndex);
    }
}

void SceneGraph::DrawBackground()
{
    if (!showBackgroundTexture || !currentCamera)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (backgroundTexture && backgroundTexture->image) {
        backgroundTexture->Bind(0);
        glEnable(GL_TEXTURE_2D);
    } else {
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
    }
    const Camera& camera = *currentCamera;
    float left = -camera.halfWidth;
    float right = camera.halfWidth;
    float bottom = -camera.halfHeight;
    float top = camera.halfHeight;
    if (camera.projectionMode == Camera::kFrustum) {
        left = camera.frustumLeft;
        right = camera.frustumRight;
        bottom = camera.frustumBottom;
        top = camera.frustumTop;
    }
    if (backgroundExtentsOverride) {
        left = backgroundLeft;
        right = backgroundRight;
        top = backgroundTop;
        bottom = backgroundBottom;
    }
    const float z = -camera.nearPlane - kBackgroundDepthOffset;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, bottom, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(left, top, z);
    glEnd();
    // The texture matrix Bind loaded stays with this quad.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void SceneGraph::DrawGround()
{
    if (!showGround)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-groundHalfWidth, groundHeight, groundNearZ);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(groundHalfWidth, groundHeight, groundNearZ);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(groundHalfWidth, groundHeight, groundFarZ);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-groundHalfWidth, groundHeight, groundFarZ);
    glEnd();
    glPopAttrib();
}

Light* SceneGraph::FindShadowLight() const
{
    for (Light* light : GetLights())
        if (light->on && light->shadow)
            return light;
    return nullptr;
}

void SceneGraph::DrawShadowMap()
{
    Light* light = FindShadowLight();
    if (!light || !shadowFramebuffer || !shadowFramebuffer->depthAttachment)
        return;
    const int32_t size = shadowFramebuffer->depthAttachment->width;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.5f, 10.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glViewport(0, 0, size, size);
    glScissor(0, 0, size, size);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    ShadowProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    ShadowLookAt(*light);
    DrawGround();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    root->Draw(4, nullptr);
    for (Transformer3D* node : LooseNodes(*root))
        node->Draw(4, nullptr);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopAttrib();
}

bool SceneGraph::SetupShadowTexture(bool stereo, bool leftEye)
{
    Light* light = FindShadowLight();
    if (!light || !shadowFramebuffer || !shadowFramebuffer->depthAttachment || !currentCamera)
        return false;
    glActiveTexture(GLenum(GL_TEXTURE0 + g_graphicLimits.shadowMapUnit));
    const float planes[4][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
    const GLenum coordinates[4] = { GL_S, GL_T, GL_R, GL_Q };
    const GLenum generators[4] = { GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q };
    for (int i = 0; i < 4; ++i) {
        glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coordinates[i], GL_EYE_PLANE, planes[i]);
        glEnable(generators[i]);
    }
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    ShadowProjection();
    ShadowLookAt(*light);
    const Matrix4 eyePlacement
        = stereo ? currentCamera->GetStereoEyePlacement(leftEye) : currentCamera->GetPlacement();
    glMultMatrixf(eyePlacement.m);
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, shadowFramebuffer->depthAttachment->textureId);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace Tessaly
