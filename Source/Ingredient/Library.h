#pragma once
// The one global model object: the element lists of the open garment and scene, the current
// controllers and settings, and the scene step.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Common/FileInfoRecord.h"
#include "Ingredient/AnimationController.h"
#include "Ingredient/Arrangement.h"
#include "Ingredient/Camera.h"
#include "Ingredient/ElementVector.h"
#include "Ingredient/Image.h"
#include "Ingredient/Material.h"
#include "Ingredient/Pan.h"
#include "Ingredient/SelectedElement.h"
#include "Ingredient/Shape.h"
#include "Geometry/GroundTriangle.h"
#include "Ingredient/RenderProperties.h"
#include "Ingredient/SceneProp.h"
#include "Ingredient/SimulationProperties.h"
#include "Ingredient/Texture.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/GrainLineInfo.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QColor>

class QPixmap;

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace Tessaly {

class Avatar;
class Editor2D;
class SceneGraph;
class MainFrameBase;
class WindController;

using ControllerLibrary = ElementVector<Controller*>;

// One colourway of the garment: the pattern model keeps its grain-line placements here.
struct ColorWay
{
    // One per pattern of the garment, in pattern order.
    std::vector<GrainLineInfo> grainLines;
    // ---- print textures ----
    // This colourway's entry of every print's fabric, in pattern and print order; null for a
    // fabric without entries.
    std::vector<ColorwayInfo*> printTextures;
};

// Timing of the scene step's skin pass, from a counter that tests can replace.
struct StepTiming
{
    int64_t previousCounter = 0;
    int64_t currentCounter = 0;
    int64_t counterFrequency = 1000000000;
    double skinSeconds = 0.0;
};

// The slots of Library::currentFiles: the current or last file of each kind.
enum CurrentFile : size_t {
    CurrentAvatarFile,
    CurrentGarmentFile,
    CurrentAvatarModelFile,
    CurrentAvatarSizeFile,
    CurrentPoseFile,
    CurrentAnimationFile,
    CurrentPanFile,
    CurrentArrangementFile,
    CurrentHairFile,
    CurrentShoeFile1,
    CurrentShoeFile2,
    CurrentMeasureFile,
    CurrentFabricFile,
    CurrentTextureImageFile,
    CurrentButtonFile,
    CurrentButtonHoleFile,
    CurrentTapeFile,
    CurrentProjectFile,
    CurrentFileCount
};

class Library
{
public:
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    virtual ~Library();

    virtual void ReleaseVector(std::vector<Element*>& elements);

    void InitializeMembers();
    // Once at application start: the start-up counters and the top-stitch style store.
    void StartUp();
    // Once when the 3D scene starts: GL resources, preset lists, default elements, root names.
    void SetUpScene();
    void CreateGLResources();
    void LoadPresetLists();
    void CreateDefaultElements();
    // Once per run: which graphic features the device has; each missing one is switched off with
    // its message.
    void CheckGraphicCapabilities(SceneGraph& scene);
    // Empties every list, deleting what the lists own; run at quit and again by the destructor.
    void ReleaseAll();

    // ---- render and simulation settings ----
    // The size preset / simulation preset of that name, -1 when none.
    int32_t FindRenderPresetIndex(const QString& presetName) const;
    void ApplyRenderPreset(int32_t index);
    int32_t FindSimulationPresetIndex(const QString& presetName) const;
    void ApplySimulationPreset(int32_t index);
    void LoadSimulationPresets();
    void LoadRenderPresets();

    // Loads a picture as a texture of the texture list; null when it cannot be read.
    Texture* AddTexture(const QString& path, const QString& textureName);

    // ---- scene props ----
    void RegisterSceneProp(int32_t id, const QString& path);
    void ClearSceneProps();
    // The element id of the index-th prop's node in id order; 0 past the end.
    int32_t GetScenePropIdAt(int32_t index) const;

    Editor2D* GetPatternEditor() const;

    void DeleteUnreferencedElements();
    void DeleteUnreferencedResources();
    void CopyTopStitchStyles(std::vector<Element*>& out) const;
    void SetTopStitchStyles(const std::vector<Element*>& styles);
    void RefreshTopStitchStyles();

    void CollectSelectedElements(std::vector<SelectedElement>& out) const;

    // ---- Arrangement volumes and points ----
    // Removes the given entries (at most as many as the list holds); the rest are shown.
    void RemovePans(const std::vector<Pan*>& pans);
    void RemoveArrangements(const std::vector<Arrangement*>& arrangements);
    // The first volume bearing exactly that name, or null.
    Pan* FindPanByName(const QString& panName) const;
    void ShowPans(bool show);
    bool ArePansShown() const;
    void ShowArrangements(bool show);
    bool AreArrangementsShown() const;
    void DrawPans();
    void DrawArrangements();
    // Puts the volumes hung between two joints back onto the current avatar's skeleton.
    void ReattachPans();
    // ".pan" and ".arr" files. A load reads the whole file first: a damaged file shows its message
    // and leaves the lists as they were.
    bool SavePanFile(const QString& path);
    bool LoadPanFile(const QString& path, bool undoable);
    bool SaveArrangementFile(const QString& path);
    bool LoadArrangementFile(const QString& path, bool undoable);
    // Clears the avatar side: every avatar root, the arrangement volumes and points, the avatar
    // files' current-file records and the editor's avatar commands. The scene's own parts (its
    // imported cameras, its FBX importer) are the scene graph's.
    void ResetAvatarScene();

    // Scene controllers and the scene step.
    void AddController(Controller* controller);
    // Appends the piece to the pattern list; nothing for null.
    void AddPattern(Pattern* pattern);
    void ComputeStepLength(float& dt, unsigned& subSteps, float& targetTime) const;
    void StepScene(unsigned subSteps, float dt, unsigned mode, bool& animationEnded);
    void SimulateControllers(int kind, float dt);
    void UpdateSkinControllers();
    bool IsAnySkinControllerMoved() const;
    void RemoveClothController(ClothController* cloth);
    bool IsClothBuilt() const;
    bool IsClothActive() const;

    // The high-resolution counter of the step timing and the millisecond clock of the autosave.
    using CounterSource = std::function<int64_t()>;
    void SetCounterSource(CounterSource counter, int64_t frequency);
    int64_t ReadCounter() const;
    double ElapsedMilliseconds() const;

    Transformer root;
    Material* defaultMaterial = nullptr;
    SceneObjectVector<Camera*> cameraList;
    SceneObjectVector<MatShape*> renderShapeList;
    ImageLibrary imageLibrary;
    ElementVector<Shape*> shapeList;
    ControllerLibrary controllerList;
    ElementVector<Material*> materialList;
    Fabric* currentFabric = nullptr;
    FabricLibrary fabricList;
    FabricLibrary visibleFabricList;
    FabricLibrary savedFabricList;
    FabricLibrary wizardFabricList;
    ButtonHeadStyleLibrary buttonHeadStyleLibrary;
    ButtonHeadStyleLibrary visibleButtonHeadStyleList;
    ButtonHeadStyleLibrary savedButtonHeadStyleList;
    ButtonHoleStyleLibrary buttonHoleStyleLibrary;
    ButtonHoleStyleLibrary visibleButtonHoleStyleList;
    ButtonHoleStyleLibrary savedButtonHoleStyleList;
    std::unique_ptr<ElementPointerLibrary<TopStitchStyleProperty>> topStitchStyleStore;
    TopStitchStylePropertyLibrary topStitchStyleLibrary;
    SimulationProperties simulationProperties;
    SimulationProperties savedSimulationProperties;
    std::vector<SimulationProperties> simulationPresets;
    RenderProperties renderProperties;
    std::vector<RenderProperties> renderPresets;
    // The ground plane the cloth collides with.
    GroundTriangle groundTriangle;
    // The start-up values: the working-folder counter and the second start-up value.
    int32_t workingFolderCounter = 0;
    int32_t startUpValue = 0;
    // Graphic features found by the once-per-run check: shader, shadow map, normal map, vertex buffer.
    bool graphicCapabilities[4] = { false, false, false, false };
    bool graphicCapabilitiesChecked = false;
    // The loaded props by id, with the file each came from.
    std::map<int32_t, std::unique_ptr<SceneProp>> sceneProps;
    std::map<int32_t, FileInfoRecord> scenePropFiles;
    StepTiming stepTiming;
    AnimationController recordingAnimationController;
    int arrangementType = 1;
    float arrangementPointRadius = 18.0f;
    float particleDistance = 20.0f;
    std::array<FileInfoRecord, CurrentFileCount> currentFiles;
    QString currentGarmentName;
    int animationCounter = 0;
    unsigned applicationMode = 1;
    unsigned current3DTool = 0;
    int sketchMode = 25;
    MainFrameBase* mainFrame = nullptr;
    Transformer3D* sketchRoot = nullptr;
    ClothControllerDisplayState clothDisplayState;
    unsigned patternCounter = 0;
    unsigned lengthUnit = 4;
    PatternList patternList;
    SeamLinePairList seamLinePairList;
    ElementVector<Texture*> textureList;
    ClothController* currentClothController = nullptr;
    // The avatar the garment is placed around; not owned, null without one.
    Avatar* currentAvatar = nullptr;
    // The avatar's arrangement volumes and points, in list order. The second lists own what the last
    // direct (not undoable) file load made, until the next one.
    ElementVector<Pan*> panList;
    ElementVector<Pan*> panList2 { true };
    ElementVector<Arrangement*> arrangementList;
    ElementVector<Arrangement*> arrangementList2 { true };
    WindController* currentWindController = nullptr;
    AnimationController animationController;
    Editor2D* currentEditor = nullptr;
    bool drawEnabled = true;
    double startTime = 0.0;
    unsigned currentColorwayIndex = 0;
    ButtonHeadStyle* currentButtonHeadStyle = nullptr;
    ButtonHoleStyle* currentButtonHoleStyle = nullptr;
    int gizmoMode = 0;
    // ---- input state of the views ----
    // Qt modifier bits of the last mouse event and the key codes held down (W is 87).
    int mouseModifiers = 0;
    std::set<int> keysDown;
    int32_t topStitchStyleLoadOffset = 0;
    // The options of the last vertex-cache import whose data file opened; projects store them.
    struct CacheImportRecord
    {
        ModelParameter parameters;
        float framesPerSecond = 30.0f;
        float timeScale = 1.0f;
        QString shapeName = QStringLiteral("NULL");
    } lastCacheImport;

    // Colourways as the pattern model sees them: their count and order, and per colourway the
    // grain-line placements of every pattern.
    unsigned GetColorwayCount() const { return static_cast<unsigned>(colorwayList.size()); }
    // Makes a colourway current and binds every piece's and print's render meshes to its materials.
    // With rebuild the top-stitch previews are redrawn and the switch is recorded for undo; with
    // refreshLists the main frame's fabric, button and top-stitch lists follow. Nothing happens
    // without a pattern editor.
    void SetCurrentColorway(unsigned index, bool rebuild, bool refreshLists);
    void StoreColorwayGrainLines();
    std::vector<ColorWay> colorwayList = std::vector<ColorWay>(1);

    // ---- fabrics and prints ----
    // Refills every colourway's print entries from the prints of the garment's patterns.
    void StoreColorwayPrintTextures();
    // The first visible fabric of the list equivalent to the fabric, or null.
    Fabric* FindEquivalentFabric(const Fabric* fabric, const std::vector<Fabric*>& fabrics) const;
    // The name of a new element of the kind: for fabrics (34) "Default_Fabric" while the list is
    // empty, else "FABRIC_" and one more than the largest number among the visible fabrics' names.
    // Other kinds give empty text.
    QString MakeDefaultName(int kind) const;
    // Appends the fabric to the working and visible lists. Only the form without an undo record
    // exists: the selection and the current fabric stay as they were.
    void AddFabric(Fabric* fabric, bool undoable);
    // The swatch of fabric files: the shipped base picture textured with the picture (when a path
    // is given) and tinted by the colour, under the shipped cover. Null when a picture is missing.
    QPixmap* MakeFabricThumbnail(const QString& texturePath, const float (&colour)[3], bool colourChange) const;

    // The thumbnail of stitch presets: the stitch picture reduced to a tenth, tinted by the thread
    // colour and repeated ten times across; null for an empty path, a missing or unreadable picture.
    static QPixmap* MakeStitchThumbnail(const QString& path, const float colour[3], bool colorChange);

    // ---- label fonts ----
    // Loads the process-wide text objects of 10, 12, 15, 20 and 30 points (part of start-up).
    void CreateTextObjects();

private:
    void SweepControllers();

    CounterSource m_counter;
};

// The global Library, built on first use and destroyed at exit.
Library& TheLibrary();

// Spans a read that may add materials, textures and images to the global Library. Unless kept,
// it deletes on leaving the entries added meanwhile that nobody references, so that a failed read
// leaves those lists as they were.
class LibraryReadScope
{
public:
    LibraryReadScope();
    ~LibraryReadScope();
    LibraryReadScope(const LibraryReadScope&) = delete;
    LibraryReadScope& operator=(const LibraryReadScope&) = delete;

    void Keep() { kept = true; }

private:
    std::vector<Material*> materials;
    std::vector<Texture*> textures;
    std::vector<Image*> images;
    bool kept = false;
};

// The colours of numbered items (lines, stitches): item n takes entry n mod 23.
const std::array<QColor, 23>& LinePalette();
QColor LinePaletteColor(unsigned itemNumber);

} // namespace Tessaly
