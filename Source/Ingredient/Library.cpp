#include "Ingredient/Library.h"

#include "Avatar/ColladaSceneBuilder.h"
#include "Avatar/SkinController.h"
#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Animation.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/Editor2D.h"
#include "Avatar/SkinMesh.h"
#include "PatternEditor/Pattern.h"
#include "Solver/InteractiveMesh.h"

#include <algorithm>
#include <chrono>

namespace Tessaly {

namespace {
constexpr float kMinimumStepLength = 3.33333e-4f;
constexpr float kTimeTolerance = 1e-5f;

int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool listContains(const ControllerLibrary& list, const Controller* controller)
{
    return std::find(list.begin(), list.end(), controller) != list.end();
}
} // namespace

void Library::StoreColorwayGrainLines()
{
    for (size_t c = 0; c < colorwayList.size(); ++c) {
        std::vector<GrainLineInfo>& lines = colorwayList[c].grainLines;
        lines.clear();
        for (Pattern* pattern : patternList)
            if (pattern && c < pattern->entries.size())
                lines.push_back(pattern->entries[c]);
    }
}

Library& TheLibrary()
{
    static Library library;
    return library;
}

const std::array<QColor, 23>& LinePalette()
{
    static const std::array<QColor, 23> palette {
        QColor(184, 38, 71),  QColor(11, 109, 183), QColor(249, 105, 55),  QColor(22, 170, 82),  QColor(109, 27, 67),
        QColor(241, 91, 91),  QColor(0, 181, 227),  QColor(156, 73, 152),  QColor(159, 73, 76),  QColor(0, 166, 208),
        QColor(46, 103, 78),  QColor(45, 122, 255), QColor(186, 65, 96),   QColor(255, 70, 217), QColor(68, 140, 203),
        QColor(219, 78, 156), QColor(246, 58, 8),   QColor(105, 121, 187), QColor(154, 107, 49), QColor(93, 52, 98),
        QColor(24, 180, 233), QColor(111, 96, 110), QColor(49, 182, 117)
    };
    return palette;
}

QColor LinePaletteColor(unsigned itemNumber)
{
    return LinePalette()[itemNumber % 23];
}

Library::Library()
    : m_counter(steadyNanoseconds)
{
    InitializeMembers();
    CreateTextObjects();
    RegisterColladaSceneBuilder();
}

Library::~Library()
{
    ReleaseAll();
}

void Library::AddPattern(Pattern* pattern)
{
    if (!pattern)
        return;
    patternList.push_back(pattern);
}

void Library::ReleaseVector(std::vector<Element*>& elements)
{
    std::vector<Element*>().swap(elements);
}

void Library::InitializeMembers()
{
    for (auto* owns :
         { &renderShapeList.owns, &textureList.owns, &imageLibrary.owns, &shapeList.owns, &controllerList.owns,
           &materialList.owns, &cameraList.owns, &patternList.owns, &seamLinePairList.owns, &fabricList.owns,
           &wizardFabricList.owns, &buttonHeadStyleLibrary.owns, &buttonHoleStyleLibrary.owns })
        *owns = true;
    currentFabric = nullptr;
    currentClothController = nullptr;
    currentWindController = nullptr;
    currentEditor = nullptr;
    mainFrame = nullptr;
    currentGarmentName = QStringLiteral("Default");
    mouseModifiers = 0;
    keysDown.clear();
    for (FileInfoRecord& record : currentFiles)
        record.SetFilePath(QStringLiteral("NULL"));
    startTime = ElapsedMilliseconds();
    buttonHeadStyleLibrary.clear();
    buttonHoleStyleLibrary.clear();
}

void Library::ReleaseAll()
{
    currentClothController = nullptr;
    currentWindController = nullptr;
    currentFabric = nullptr;
    currentEditor = nullptr;
    currentButtonHeadStyle = nullptr;
    currentButtonHoleStyle = nullptr;
    // The default material is the Library's own unless a list took it over.
    if (defaultMaterial
        && std::find(materialList.begin(), materialList.end(), defaultMaterial) == materialList.end())
        delete defaultMaterial;
    defaultMaterial = nullptr;
    if (sketchRoot) {
        sketchRoot->DeleteDescendants();
        sketchRoot->DetachFromParent();
        delete sketchRoot;
        sketchRoot = nullptr;
    }
    simulationPresets.clear();
    renderPresets.clear();
    ClearSceneProps();
    topStitchStyleLibrary.clear();
    panList.Clear(false);
    panList2.Clear(true);
    arrangementList.Clear(false);
    arrangementList2.Clear(true);
    if (topStitchStyleStore)
        topStitchStyleStore->Clear(true);
    topStitchStyleStore.reset();
    // The element lists that only point into others forget their entries first.
    visibleFabricList.clear();
    savedFabricList.clear();
    visibleButtonHeadStyleList.clear();
    savedButtonHeadStyleList.clear();
    visibleButtonHoleStyleList.clear();
    savedButtonHoleStyleList.clear();
    controllerList.Clear(false);
    seamLinePairList.Clear(false);
    patternList.Clear(false);
    fabricList.Clear(false);
    wizardFabricList.Clear(false);
    buttonHeadStyleLibrary.Clear(false);
    buttonHoleStyleLibrary.Clear(false);
    renderShapeList.Clear(false);
    shapeList.Clear(false);
    cameraList.Clear(false);
    materialList.Clear(false);
    textureList.Clear(false);
    imageLibrary.Clear(false);
}

Editor2D* Library::GetPatternEditor() const
{
    for (Transformer* child : root.children) {
        if (auto* editor = dynamic_cast<PatternEditor*>(child))
            return editor;
    }
    return nullptr;
}

void Library::DeleteUnreferencedElements()
{
    SweepControllers();
    patternList.DeleteUnreferenced();
    seamLinePairList.DeleteUnreferenced();
    fabricList.DeleteUnreferenced();
    wizardFabricList.DeleteUnreferenced();
    buttonHeadStyleLibrary.DeleteUnreferenced();
    buttonHoleStyleLibrary.DeleteUnreferenced();
    renderShapeList.DeleteUnreferenced();
    shapeList.DeleteUnreferenced();
    materialList.DeleteUnreferenced();
    textureList.DeleteUnreferenced();
    imageLibrary.DeleteUnreferenced();
    cameraList.DeleteUnreferenced();
    if (topStitchStyleStore)
        topStitchStyleStore->DeleteUnreferenced();
}

void Library::DeleteUnreferencedResources()
{
    fabricList.DeleteUnreferenced();
    wizardFabricList.DeleteUnreferenced();
    materialList.DeleteUnreferenced();
    textureList.DeleteUnreferenced();
    imageLibrary.DeleteUnreferenced();
}

LibraryReadScope::LibraryReadScope()
    : materials(TheLibrary().materialList.begin(), TheLibrary().materialList.end())
    , textures(TheLibrary().textureList.begin(), TheLibrary().textureList.end())
    , images(TheLibrary().imageLibrary.begin(), TheLibrary().imageLibrary.end())
{ }

LibraryReadScope::~LibraryReadScope()
{
    if (kept)
        return;
    // Materials first: each releases its textures, and textures their images.
    Library& library = TheLibrary();
    library.materialList.DeleteUnreferencedExcept(std::move(materials));
    library.textureList.DeleteUnreferencedExcept(std::move(textures));
    library.imageLibrary.DeleteUnreferencedExcept(std::move(images));
}

void Library::CopyTopStitchStyles(std::vector<Element*>& out) const
{
    out.clear();
    for (TopStitchStyleProperty* style : topStitchStyleLibrary)
        out.push_back(style);
}

void Library::SetTopStitchStyles(const std::vector<Element*>& styles)
{
    topStitchStyleLibrary.Clear(topStitchStyleLibrary.owns);
    for (Element* element : styles) {
        if (auto* style = dynamic_cast<TopStitchStyleProperty*>(element))
            topStitchStyleLibrary.push_back(style);
    }
}

void Library::RefreshTopStitchStyles()
{
    if (!topStitchStyleStore)
        return;
    topStitchStyleStore->DeleteUnreferenced();
    topStitchStyleLibrary.clear();
    for (TopStitchStyleProperty* style : *topStitchStyleStore) {
        if (style)
            topStitchStyleLibrary.push_back(style);
    }
}

void Library::CollectSelectedElements(std::vector<SelectedElement>& out) const
{
    Element::ForEachRegistered([&out](Element* element) { element->AppendSelectedSnapshot(out); });
}

void Library::AddController(Controller* controller)
{
    if (!controller)
        return;
    controllerList.push_back(controller);
    if (auto* cloth = dynamic_cast<ClothController*>(controller))
        currentClothController = cloth;
    else if (auto* wind = dynamic_cast<WindController*>(controller))
        currentWindController = wind;
}

void Library::ComputeStepLength(float& dt, unsigned& subSteps, float& targetTime) const
{
    const float stepTime = simulationProperties.stepTime;
    // A preset with no sub-steps would divide by zero; it runs one.
    const unsigned count = std::max(1u, simulationProperties.subStepCount);
    dt = stepTime / float(count);
    subSteps = count;
    targetTime = 0.0f;
    if (animationController.play) {
        float start = 0.0f;
        float target = 0.0f;
        if (animationController.ContainsPlayableAnimation()) {
            start = animationController.currentTime;
            target = animationController.NextStepTime(stepTime);
        } else {
            start = recordingAnimationController.currentTime;
            target = start + stepTime;
        }
        targetTime = target;
        const float ahead = target - start;
        if (ahead > kTimeTolerance) {
            const float regular = stepTime / float(count);
            if (regular > ahead) {
                dt = ahead;
                subSteps = 1;
            } else {
                subSteps = std::max(1u, unsigned(ahead / regular));
                dt = ahead / float(subSteps);
            }
        }
    }
    dt = std::max(dt, kMinimumStepLength);
}

bool Library::IsClothBuilt() const
{
    return currentClothController && currentClothController->IsBuilt();
}

bool Library::IsClothActive() const
{
    return IsClothBuilt() && currentClothController->IsActive();
}

void Library::StepScene(unsigned subSteps, float dt, unsigned mode, bool& animationEnded)
{
    Q_UNUSED(mode);
    animationEnded = false;
    if (IsClothActive())
        currentClothController->PrepareCollision();

    for (unsigned step = 0; step < subSteps; ++step) {
        ClothController* cloth = currentClothController;
        const bool built = IsClothBuilt();
        const bool active = IsClothActive();

        if (built) {
            for (InteractiveMesh* mesh : cloth->collisionMeshes)
                mesh->ResetMovingFlag();
            animationController.MarkMovingRecordedMeshes(dt);
        }

        const bool timeMoved = animationController.Simulate(dt, 1);
        if (animationController.ContainsPlayableAnimation() && animationController.IsActive() && !timeMoved)
            animationEnded = true;

        if (cloth) {
            for (Controller* controller : controllerList) {
                auto* skin = controller->type == 7 ? dynamic_cast<SkinController*>(controller) : nullptr;
                if (skin && skin->IsPoseChanged() && skin->collisionMesh)
                    skin->collisionMesh->movingNext = true;
            }
            if (active) {
                for (InteractiveMesh* mesh : cloth->collisionMeshes) {
                    if (auto* skinMesh = dynamic_cast<SkinMesh*>(mesh))
                        skinMesh->SavePreviousPositions();
                }
            }
        }

        float& now = animationController.currentTime;
        const float start = animationController.startTime;
        const float end = animationController.endTime;
        if (now < start - kTimeTolerance)
            now = start;
        else if (now > end + kTimeTolerance)
            now = end;
        else if (std::fabs(now - end) <= kTimeTolerance)
            now = end;
        else if (std::fabs(now - start) <= kTimeTolerance)
            now = start;

        std::vector<std::pair<DeformableBodyAnimation*, float>> recorded;
        for (const AnimationInstance& instance : animationController.instances) {
            auto* animation = dynamic_cast<DeformableBodyAnimation*>(instance.animation);
            if (animation && animation->isRecordedGarment)
                recorded.emplace_back(animation, instance.startTime);
        }
        for (const auto& [animation, instanceStart] : recorded) {
            bool changed = false;
            animation->Apply(now - instanceStart, dt, &changed);
        }
        for (const auto& entry : recorded)
            entry.first->ResetFrameState();

        stepTiming.previousCounter = ReadCounter();
        SimulateControllers(7, dt);
        stepTiming.currentCounter = ReadCounter();
        stepTiming.skinSeconds = double(stepTiming.currentCounter - stepTiming.previousCounter)
            / double(std::max<int64_t>(1, stepTiming.counterFrequency));

        if (active) {
            for (InteractiveMesh* mesh : cloth->collisionMeshes) {
                if (auto* skinMesh = dynamic_cast<SkinMesh*>(mesh))
                    skinMesh->UpdateMotion(dt);
            }
        }

        SimulateControllers(11, dt);
        SimulateControllers(8, dt);

        if (built) {
            for (InteractiveMesh* mesh : cloth->collisionMeshes)
                mesh->CommitMovingFlag();
        }

        for (Controller* controller : controllerList) {
            if (controller->type != 7)
                continue;
            if (auto* skin = dynamic_cast<SkinController*>(controller)) {
                skin->updatedThisStep = false;
                skin->changedFlag = false;
                skin->ClearPoseChanged();
            }
        }
    }
}

void Library::SimulateControllers(int kind, float dt)
{
    for (size_t i = 0; i < controllerList.size(); ++i) {
        Controller* controller = controllerList[i];
        if (!controller || controller->type != kind)
            continue;
        if (kind == 8) {
            DeforTessalProperty parameters(simulationProperties.solverParameters);
            parameters.wind
                = currentWindController ? static_cast<const WindProperty&>(*currentWindController) : WindProperty();
            controller->Simulate(dt, &parameters);
        } else {
            controller->Simulate(dt, nullptr);
        }
    }
}

void Library::UpdateSkinControllers()
{
    std::vector<SkinController*> updated;
    for (Controller* controller : controllerList) {
        if (!controller || controller->type != 7)
            continue;
        auto* skin = dynamic_cast<SkinController*>(controller);
        KT_ASSERT(skin);
        if (!skin)
            continue;
        if (!skin->IsPoseChanged()) {
            skin->updatedThisStep = false;
            skin->changedFlag = false;
                skin->ClearPoseChanged();
        } else if (skin->Simulate(0.0f, nullptr)) {
            updated.push_back(skin);
        }
    }
    for (SkinController* skin : updated) {
        skin->updatedThisStep = false;
        skin->changedFlag = false;
                skin->ClearPoseChanged();
    }
}

bool Library::IsAnySkinControllerMoved() const
{
    for (Controller* controller : controllerList) {
        auto* skin = controller && controller->type == 7 ? dynamic_cast<SkinController*>(controller) : nullptr;
        if (skin && skin->IsPoseChanged())
            return true;
    }
    return false;
}

void Library::RemoveClothController(ClothController* cloth)
{
    if (!cloth)
        return;
    if (cloth == currentClothController) {
        clothDisplayState.CopyFrom(cloth->displayState);
        recordingAnimationController.RemoveRecordedAnimations();
        animationController.RemoveRecordedAnimations();
        currentClothController = nullptr;
    }
    cloth->DetachFromParent();
    SweepControllers();
}

// The sweep may delete the current wind or garment cloth; the Library must not keep pointing at them.
void Library::SweepControllers()
{
    if (currentClothController && currentClothController->referCount == 0
        && listContains(controllerList, currentClothController))
        currentClothController = nullptr;
    if (currentWindController && currentWindController->referCount == 0
        && listContains(controllerList, currentWindController))
        currentWindController = nullptr;
    controllerList.DeleteUnreferenced();
}

void Library::SetCounterSource(CounterSource counter, int64_t frequency)
{
    if (counter) {
        m_counter = std::move(counter);
        stepTiming.counterFrequency = std::max<int64_t>(1, frequency);
    } else {
        m_counter = steadyNanoseconds;
        stepTiming.counterFrequency = 1000000000;
    }
}

int64_t Library::ReadCounter() const
{
    return m_counter();
}

double Library::ElapsedMilliseconds() const
{
    return double(ReadCounter()) * 1000.0 / double(std::max<int64_t>(1, stepTiming.counterFrequency));
}

} // namespace Tessaly
