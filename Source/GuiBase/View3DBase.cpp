// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "GuiBase/View3DBase.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/FrameHandler.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "Common/AssetFolder.h"
#include "Renderer/Framebuffer.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/Shader.h"
#include "Renderer/Text.h"

#include <QFile>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

// The draping ticks that follow the folding ones.
constexpr int kDrapeTicks = 40;
constexpr int kFoldTicks = 10;
// The frame-time table's rows and columns.
constexpr int kRows = 9;
constexpr int kColumns = 10;
// The radius the first frame shows around the avatar's centre, in millimetres.
constexpr float kAvatarFramingRadius = 1000.0f;

bool progressNoticeOpen()
{
    return g_progressManager && g_progressManager->m_pNoticeProgressWidget
        && g_progressManager->m_pNoticeProgressWidget->isVisible();
}

} // namespace

bool View3DBase::firstTick = true;

void FrameRateCounter::Advance(int64_t now, int64_t later)
{
    ++count;
    if (count < window) {
        updated = false;
        return;
    }
    current = now;
    const int64_t span = current - last;
    rate = span > 0 ? float(double(frequency) * window / double(span)) : 0.0f;
    last = later;
    count = 0;
    updated = true;
}

View3DBase::View3DBase()
    : camera(*currentCamera)
{
    const int64_t frequency = TheLibrary().stepTiming.counterFrequency;
    tickClock.frequency = frequency;
    tickRate.frequency = frequency;
    tickClock.last = TheLibrary().ReadCounter();
    tickRate.last = tickClock.last;
}

View3DBase::~View3DBase() = default;

void View3DBase::ReleaseGLResources()
{
    SceneGraph::ReleaseGLResources();
}

void View3DBase::CreateTimer()
{
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setInterval(kTickIntervalMs);
        QObject::connect(timer.get(), &QTimer::timeout, [this] { Tick(); });
    }
    SetTimerRunning(true);
}

void View3DBase::SetTimerRunning(bool run)
{
    if (!timer)
        return;
    if (run && !timer->isActive())
        timer->start();
    else if (!run)
        timer->stop();
}

bool View3DBase::IsTimerRunning() const
{
    return timer && timer->isActive();
}

void View3DBase::QueuePacket(std::unique_ptr<Kizket> packet)
{
    if (!packet)
        return;
    QMutexLocker lock(&queueMutex);
    packetQueue.push_back(std::move(packet));
}

size_t View3DBase::QueuedPacketCount()
{
    QMutexLocker lock(&queueMutex);
    return packetQueue.size();
}

QString View3DBase::FormatRemainTime(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("remain time: %1 : %2 : %3").arg(seconds / 3600).arg((seconds % 3600) / 60).arg(seconds % 60);
}

void View3DBase::RequestBatchSaveAtEnd(const QString& folder, int a, int b, float c, bool d, const QString& e, int f,
                                       int g)
{
    saveAtEnd = true;
    saveFolder = folder;
    saveArgA = a;
    saveArgB = b;
    saveArgC = c;
    saveArgD = d;
    saveArgE = e;
    saveArgF = f;
    saveArgG = g;
}

void View3DBase::Tick()
{
    ++tickCount;
    if (!frameDrawn)
        return;
    phaseF = phaseI = phaseP = phaseS = phaseO = 0.0;
    stepTime = 0.0;
    Library& library = TheLibrary();
    MainFrameBase* frame = mainFrame ? mainFrame : g_mainFrame;

    if (firstTick) {
        firstTick = false;
        // End only a report this tick began: a refused begin must not end someone else's.
        bool progress = g_progressManager && !progressNoticeOpen() && g_workingMode != kPhysicalPropertyEmulatorMode;
        if (progress) {
            const size_t depth = g_progressManager->m_statusStack.size();
            g_progressManager->Begin(true);
            progress = g_progressManager->m_statusStack.size() > depth;
        }
        if (frame) {
            frame->InitializeScene();
            frame->RefreshTopStitchStyleWidgets();
            frame->NotifyTopStitchStyleList3(0);
            frame->ApplyPreferences();
            frame->OpenAvatarEditor();
        }
        if (progress)
            g_progressManager->End();
        if (frame)
            frame->ShowWhatsNewNotice();
    }

    // At most one packet per tick, run after the queue is unlocked.
    if (!preparing) {
        std::unique_ptr<Kizket> packet;
        {
            QMutexLocker lock(&queueMutex);
            if (!packetQueue.empty()) {
                packet = std::move(packetQueue.front());
                packetQueue.erase(packetQueue.begin());
            }
        }
        if (packet && frame)
            frame->ExecuteKizket(packet.get());
    }

    ClothController* cloth = library.currentClothController;
    AnimationController& motion = library.animationController;
    if (g_workingMode == kSimulationMode) {
        if (cloth && cloth->IsActive()) {
            const float timeBefore = motion.currentTime;
            const int64_t start = library.ReadCounter();
            float frameEnd = 0.0f;
            StepSimulation(frameEnd);
            if (motion.currentTime != timeBefore && frame)
                frame->RefreshAnimationEditor();
            stepTime = double(library.ReadCounter() - start) / double(std::max<int64_t>(1, tickClock.frequency));
            if (saveAtEnd && motion.currentTime >= motion.endTime) {
                SetSimulationState(false, 1);
                if (frame)
                    frame->BatchSaveImage(saveFolder, saveArgA, saveArgB, saveArgC, saveArgD, saveArgE, saveArgF,
                                          saveArgG);
            }
            frameDrawn = false;
            Repaint(true);
        } else if (library.IsAnySkinControllerMoved()) {
            library.UpdateSkinControllers();
            frameDrawn = false;
            Repaint(true);
        }
    } else {
        if (cloth && cloth->IsActive() && motion.recording) {
            float frameEnd = 0.0f;
            StepSimulation(frameEnd);
            if (frame)
                frame->RefreshAnimationEditor();
            frameDrawn = false;
            Repaint(true);
        } else if (motion.IsActive() && motion.ContainsPlayableAnimation()) {
            const float timeBefore = motion.currentTime;
            const float dt = library.simulationProperties.stepTime;
            if (motion.Simulate(dt, 7))
                library.SimulateControllers(7, dt);
            if (motion.currentTime != timeBefore && frame)
                frame->RefreshAnimationEditor();
            frameDrawn = false;
            Repaint(true);
        }
    }

    if (camera.transitionDuration > 0) {
        frameDrawn = false;
        Repaint(true);
    }

    if (frame) {
        if (frame->ShouldCaptureVideoFrame()) {
            frame->CaptureVideoFrame(library.simulationProperties.stepTime);
        } else if (frame->IsVideoRecording()) {
            frame->SetVideoRecording(false);
            frame->FinishVideoCaptureAndPreview();
        }
    }

    const int64_t now = library.ReadCounter();
    tickRate.Advance(now, now);
    tickClock.current = now;
    double interval = double(tickClock.current - tickClock.last) / double(std::max<int64_t>(1, tickClock.frequency));
    tickClock.last = tickClock.current;
    if (interval == 0.0)
        interval = 0.00001;

    if (cloth) {
        if (sampleCount < uint32_t(kColumns)) {
            const double column[kRows] = { tickRate.rate, phaseF, phaseI, phaseP, phaseS, phaseO,
                                           library.stepTiming.skinSeconds, interval - stepTime, drawTime };
            for (int r = 0; r < kRows; ++r)
                samples[r][sampleCount] = column[r];
            ++sampleCount;
        }
        if (sampleCount >= uint32_t(kColumns)) {
            for (int r = 0; r < kRows; ++r) {
                double sum = 0.0;
                for (int c = 0; c < kColumns; ++c)
                    sum += samples[r][c];
                averages[r] = sum / kColumns;
            }
            sampleCount = 0;
        }
        statusText = QString::asprintf(
            "Speed: %2.2f fps F %3.0f I %3.0f P %3.0f S %3.0f O %3.0f A %3.0f R %3.0f(%3.0f) T %3.0f", averages[0],
            averages[1] * 10000.0, averages[2] * 10000.0, averages[3] * 10000.0, averages[4] * 10000.0,
            averages[5] * 10000.0, averages[6] * 10000.0, averages[7] * 10000.0, averages[8] * 10000.0,
            interval * 10000.0);
        if (g_workingMode == kAnimationMode && motion.recording && motion.ContainsPlayableAnimation()) {
            const float dt = std::max(library.simulationProperties.stepTime, 1e-6f);
            const int frames = int((motion.endTime - motion.currentTime) / dt);
            remainText = FormatRemainTime(int(double(frames) * interval));
        }
    }

    if (frame) {
        frame->UpdateActionStates();
        frame->Update3DViewPanels();
    }
}

void View3DBase::ShowPrepareProgress(const QString& text, int percent)
{
    prepareText = text;
    preparePercent = percent;
    if (g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode)
        g_progressManager->SetProgressText(text, percent);
}

void View3DBase::StepSimulation(float& frameEnd)
{
    Library& library = TheLibrary();
    ClothController* cloth = library.currentClothController;
    frameEnd = 0.0f;
    if (!cloth)
        return;
    const bool progressShown = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (!preparing && ClothNeedsPreparation(*cloth)) {
        preparing = true;
        prepareCount = 0;
        prepareProgressBegun = false;
        if (progressShown) {
            const size_t depth = g_progressManager->m_statusStack.size();
            g_progressManager->Begin(false);
            prepareProgressBegun = g_progressManager->m_statusStack.size() > depth;
        }
    }
    float dt = 0.0f;
    unsigned count = 1;
    library.ComputeStepLength(dt, count, frameEnd);
    const float frameStep = library.simulationProperties.stepTime;
    const unsigned n = std::max(1u, library.simulationProperties.subStepCount);

    if (preparing) {
        if (prepareCount == 0 && ClothHasUnfinishedFold(*cloth)) {
            SaveClothFoldStates(*cloth);
            foldTicks = kFoldTicks;
        } else if (prepareCount == 0) {
            foldTicks = ClothHasFoldAngle(*cloth) ? kFoldTicks : 0;
        }
        const int total = foldTicks + kDrapeTicks;
        if (prepareCount < foldTicks) {
            SimulateClothSteps(*cloth, n, frameStep / float(n), 0);
            ShowPrepareProgress(QStringLiteral("Folding"), prepareCount * 100 / total);
            ++prepareCount;
        } else if (prepareCount < total) {
            if (prepareCount == foldTicks && foldTicks != 0)
                RestoreClothFoldStates(*cloth);
            SimulateClothSteps(*cloth, n, 0.01f / float(n), 2);
            ShowPrepareProgress(QStringLiteral("Draping"), prepareCount * 100 / total);
            ++prepareCount;
        }
        if (prepareCount >= total) {
            MarkClothSewingDone(*cloth);
            preparing = false;
            if (prepareProgressBegun && g_progressManager)
                g_progressManager->End();
            prepareProgressBegun = false;
        }
    } else {
        MarkClothSewingDone(*cloth);
        bool ended = false;
        library.StepScene(count, dt, unsigned(g_workingMode), ended);
        if (ended && library.animationController.recording)
            library.animationController.recording = false;
    }
}

void View3DBase::SetSimulationState(bool start, int)
{
    Library& library = TheLibrary();
    ClothController* cloth = library.currentClothController;
    if (!cloth)
        return;
    if (cloth->IsActive() && preparing && prepareProgressBegun && g_progressManager && g_progressManager->IsShown()) {
        g_progressManager->End();
        prepareProgressBegun = false;
    }
    // A cloth read from a file holds no solver data yet: it is built from its pieces as they lie.
    if (start && !cloth->IsBuilt())
        cloth->BuildFromPatterns(cloth->collisionMeshes);
    cloth->SetActive(start);
    if (!start) {
        if (preparing)
            MarkClothSewingDone(*cloth);
        preparing = false;
    }
}

bool View3DBase::ClothNeedsPreparation(ClothController&)
{
    return false;
}

bool View3DBase::ClothHasUnfinishedFold(ClothController&)
{
    return false;
}

bool View3DBase::ClothHasFoldAngle(ClothController&)
{
    return false;
}

void View3DBase::SaveClothFoldStates(ClothController&) { }

void View3DBase::RestoreClothFoldStates(ClothController&) { }

void View3DBase::MarkClothSewingDone(ClothController&) { }

void View3DBase::SimulateClothSteps(ClothController& cloth, unsigned count, float dt, int mode)
{
    Q_UNUSED(mode);
    bool ended = false;
    if (cloth.IsBuilt())
        TheLibrary().StepScene(count, dt, unsigned(g_workingMode), ended);
}

void View3DBase::ClothCounts(ClothController& cloth, int& triangles, int& vertices)
{
    triangles = 0;
    vertices = 0;
    for (Pattern* pattern : cloth.patterns) {
        if (!pattern)
            continue;
        triangles += int(pattern->Mesh2D::triangleCount);
        vertices += int(pattern->Mesh3D::vertexCount);
    }
}

// ---- drawing ----

void View3DBase::DrawFrame(float width, float height)
{
    if (!g_drawEnabled)
        return;
    // The widget draws into a frame buffer of its own: that is the "default" one of this frame.
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBuffer);
    g_defaultFramebuffer = uint32_t(drawBuffer);
    if (!viewInitialized)
        InitializeView();
    // One size for the view and its scene: the drawn frame's.
    if (int32_t(width) != this->width || int32_t(height) != this->height)
        SetSize(int32_t(width), int32_t(height));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    FrameAvatar(this->width, this->height);
    // The current tool may wrap the scene's frame (hiding what it places, adding its guides).
    if (currentTool)
        currentTool->RenderScene(*this, this->width, this->height);
    else
        Render(uint32_t(std::max(0, this->width)), uint32_t(std::max(0, this->height)), stereo);
    glDisable(GL_SCISSOR_TEST);
    if (currentTool)
        currentTool->Draw();
    DrawStatusOverlay();
    glPopAttrib();
    frameDrawn = true;
}

void View3DBase::FrameAvatar(int width, int height)
{
    Avatar* avatar = TheLibrary().currentAvatar;
    // The whole avatar from the front, whatever the window's shape, when it first appears.
    if (!currentCamera || (cameraFramed && (!avatar || avatar == framedAvatar)))
        return;
    Camera& view = *currentCamera;
    view.SetViewport(0, 0, width, height);
    if (avatar && avatar->avatarNode) {
        std::vector<SkinController*> skins;
        avatar->avatarNode->CollectSkinMeshes(skins);
        for (SkinController* skin : skins)
            skin->UpdateBoundingBox();
    }
    view.SetFrontView(3000.0f);
    if (avatar && avatar->avatarNode)
        view.FocusOn(avatar->GetCenter(), -view.GetViewDirection(), kAvatarFramingRadius, false);
    cameraFramed = true;
    framedAvatar = avatar;
}

void View3DBase::DrawViewExtras()
{
    if (IsGridVisible())
        DrawGrid();
}

glShader* View3DBase::SceneProgram()
{
    return DrawingProgram();
}

void View3DBase::DrawGrid()
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glLineWidth(1.0f);
    glColor4f(gridShade / 255.0f, gridShade / 255.0f, gridShade / 255.0f, gridAlpha / 255.0f);
    glBegin(GL_LINES);
    for (int i = 0; i <= 30; ++i) {
        if (i == 15)
            continue;
        const float c = 100.0f * float(i) - 1500.0f;
        glVertex3f(-1500.0f, 0.0f, c);
        glVertex3f(1500.0f, 0.0f, c);
        glVertex3f(c, 0.0f, -1500.0f);
        glVertex3f(c, 0.0f, 1500.0f);
    }
    glEnd();
    glColor4f(axisShade / 255.0f, axisShade / 255.0f, axisShade / 255.0f, axisAlpha / 255.0f);
    glBegin(GL_LINES);
    glVertex3f(-1500.0f, 0.0f, 0.0f);
    glVertex3f(1500.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, -1500.0f);
    glVertex3f(0.0f, 0.0f, 1500.0f);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

void View3DBase::DrawStatusOverlay()
{
    const Text& font = GlobalText(kLabelFontSize3D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, std::max(1, width), 0.0, std::max(1, height), -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const bool animation = g_workingMode == kAnimationMode;
    ClothController* cloth = TheLibrary().currentClothController;
    if (showStatus && !font.HasError()) {
        glColor3f(0.0f, 0.0f, 0.0f);
        if (cloth) {
            int triangles = 0;
            int vertices = 0;
            ClothCounts(*cloth, triangles, vertices);
            const QByteArray count = PolyCountText(triangles, vertices).toLatin1();
            font.DrawText2D(10.0f, animation ? 50.0f : 30.0f, count.constData());
        }
        const QByteArray status = statusText.toLatin1();
        font.DrawText2D(10.0f, animation ? 30.0f : 10.0f, status.constData());
    }
    if (animation && TheLibrary().animationController.recording && !font.HasError()) {
        glColor3f(0.0f, 0.0f, 0.0f);
        const QByteArray remain = remainText.toLatin1();
        font.DrawText2D(10.0f, 10.0f, remain.constData());
    }
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

QString View3DBase::PolyCountText(int triangles, int vertices)
{
    return QStringLiteral("Poly Count: %1 tris, %2 verts").arg(triangles).arg(vertices);
}

} // namespace Tessaly
