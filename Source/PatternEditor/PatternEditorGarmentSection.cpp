// The pattern editor's section of a garment file.

#include "PatternEditor/Editor2D.h"

#include "Common/BinaryFile.h"
#include "Common/BugReport.h"
#include "Common/DXFLoadOptions.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QDir>
#include <QObject>

#include <algorithm>
#include <memory>

namespace Tessaly {

namespace {

// The versions at which records join the garment section.
constexpr int kColorwaySectionVersion = 249;
constexpr int kFabricSectionVersion = 202;
constexpr int kButtonStyleSectionVersion = 243;
constexpr int kTopStitchSectionVersion = 228;
constexpr int kSubLayerSectionVersion = 94;
constexpr int kPipingSectionVersion = 235;
constexpr int kTackSectionVersion = 237;
constexpr int kFirstDummyShapeVersion = 240;
constexpr int kLastDummyShapeVersion = 262;
constexpr int kUvGuideSectionVersion = 264;
// Far more colourways than any garment holds; a larger count is a damaged record.
constexpr int32_t kMaxColorways = 4096;

// A style or texture name stored in a garment resolves only inside the garment's folder.
bool isNameInsideFolder(const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return false;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// What a garment section read before it is handed to the editor. Whatever is still held when it
// goes was not handed over and is taken back out of the Library and deleted.
struct StagedGarment
{
    explicit StagedGarment(Library& lib)
        : library(lib)
        , colorways(lib.colorwayList)
        , currentColorway(lib.currentColorwayIndex)
        , fabrics(lib.fabricList)
        , visibleFabrics(lib.visibleFabricList)
        , topStitchOffset(lib.topStitchStyleLoadOffset)
    {
    }
    ~StagedGarment()
    {
        if (committed)
            return;
        // Pairs before patterns: a pair names its patterns' lines.
        auto& libraryPairs = library.seamLinePairList;
        for (SeamLinePair* pair : pairs) {
            libraryPairs.erase(std::remove(libraryPairs.begin(), libraryPairs.end(), pair), libraryPairs.end());
            delete pair;
        }
        auto& libraryPatterns = library.patternList;
        for (Pattern* pattern : patterns) {
            libraryPatterns.erase(std::remove(libraryPatterns.begin(), libraryPatterns.end(), pattern),
                                  libraryPatterns.end());
            delete pattern;
        }
        static_cast<std::vector<Fabric*>&>(library.fabricList) = fabrics;
        static_cast<std::vector<Fabric*>&>(library.visibleFabricList) = visibleFabrics;
        for (Fabric* fabric : createdFabrics)
            delete fabric;
        library.colorwayList = colorways;
        library.currentColorwayIndex = currentColorway;
        library.topStitchStyleLoadOffset = topStitchOffset;
        // The lists forget what they held; nothing of theirs is deleted twice.
        static_cast<std::vector<Pattern*>&>(patterns).clear();
        pairs.clear();
    }

    Library& library;
    const std::vector<ColorWay> colorways;
    const unsigned currentColorway;
    const std::vector<Fabric*> fabrics;
    const std::vector<Fabric*> visibleFabrics;
    const int32_t topStitchOffset;
    std::vector<Fabric*> createdFabrics;
    std::vector<std::unique_ptr<TopStitchStyleProperty>> topStitchStyles;
    GarmentDescription description;
    PatternList patterns;
    SeamLinePairList pairs;
    std::vector<SubLayer> subLayers;
    Vector2 uvGuide[2];
    bool uvGuideShown = false;
    bool hasUvGuide = false;
    int32_t colorwayIndex = 0;
    bool committed = false;
};

} // namespace

bool PatternEditor::LoadPatterns(FILE* file, unsigned version, const DXFLoadOptions& options, bool /*offerSizes*/,
                                 bool interactive)
{
    if (options.kind == 1)
        return ImportDxfPatterns(options, interactive);
    if (!file || options.kind != 0)
        return false;
    // With merge the garment read joins the open one as one undoable step.
    const bool merge = options.addToGarment;
    const int v = int(version);
    const QString folder = GetFolderOfFile(options.path);
    const auto fail = [interactive] {
        if (interactive)
            ShowMessageBox(QObject::tr("Failed to load. Corrupted file."));
        return false;
    };
    Library& library = TheLibrary();
    DeselectAllIn(patterns);
    StagedGarment staged(library);

    // 1. The description.
    if (!staged.description.Read(file, v))
        return fail();

    // 2. Colourways: their count and the current one; the fabrics read next carry one entry each.
    if (v >= kColorwaySectionVersion) {
        int32_t count = 0;
        if (!ReadI32(file, count) || !ReadI32(file, staged.colorwayIndex) || count < 1 || count > kMaxColorways)
            return fail();
        if (!merge) {
            library.colorwayList.assign(size_t(count), ColorWay());
            library.currentColorwayIndex = 0;
        }
    }

    // 4. Fabrics. The fabric panel starts again from the Library's first fabric; a first stored
    // fabric equal to it stands for it, so pattern indices are not shifted.
    int32_t fabricShift = 0;
    if (v >= kFabricSectionVersion) {
        auto& working = static_cast<std::vector<Fabric*>&>(library.fabricList);
        auto& visible = static_cast<std::vector<Fabric*>&>(library.visibleFabricList);
        if (!merge) {
            working.clear();
            visible.clear();
            if (!staged.fabrics.empty()) {
                working.push_back(staged.fabrics.front());
                visible.push_back(staged.fabrics.front());
            }
        }
        int32_t count = 0;
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
            return fail();
        fabricShift = int32_t(working.size());
        for (int32_t i = 0; i < count; ++i) {
            auto fabric = std::make_unique<Fabric>();
            if (!fabric->ReadFromStream(file, folder, version))
                return fail();
            // Added beside an open garment every fabric is new, after those present.
            if (!merge && i == 0 && !working.empty() && fabric->IsEquivalent(*working.front())) {
                fabricShift = 0;
                continue;
            }
            staged.createdFabrics.push_back(fabric.get());
            library.AddFabric(fabric.release(), false);
        }
    }

    // 5. Button styles: files beside the garment, named in the section.
    if (v >= kButtonStyleSectionVersion) {
        const struct
        {
            const char* message;
            const char* code;
        } kinds[] = { { "Failed to load the Button Head file(.btn).", "W14010" },
                      { "Failed to load the Button Hole file(.bth).", "W14011" } };
        for (const auto& kind : kinds) {
            int32_t count = 0;
            if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
                return fail();
            for (int32_t i = 0; i < count; ++i) {
                QString name;
                if (!ReadLengthPrefixedString(file, name))
                    return fail();
                // No style file reader is built yet: the style is skipped as one that cannot be loaded.
                const QString path = isNameInsideFolder(name) ? folder + name : name;
                KT_REPORT_ERROR(QObject::tr(kind.message) + QStringLiteral(" : ") + path, QLatin1String(kind.code));
            }
        }
    }

    // 6. Top-stitch styles.
    if (v >= kTopStitchSectionVersion) {
        int32_t count = 0;
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 4))
            return fail();
        for (int32_t i = 0; i < count; ++i) {
            auto style = std::make_unique<TopStitchStyleProperty>();
            if (!style->ReadStyleRecord(file, folder, version))
                return fail();
            staged.topStitchStyles.push_back(std::move(style));
        }
    }

    // The stitch readers of an added garment number its top-stitch styles after those present.
    if (merge)
        library.topStitchStyleLoadOffset = int32_t(library.topStitchStyleLibrary.size());
    // 8. The pattern list.
    if (!staged.patterns.Load(file, v, nullptr, options.path, 0, 0, false, staged.createdFabrics, fabricShift, 0, 0,
                              interactive))
        return false;

    // 11. Seam-line pairs, 12. sub-layers.
    if (!staged.pairs.Read(file, v, staged.patterns, 0))
        return fail();
    if (v >= kSubLayerSectionVersion) {
        int32_t count = 0;
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 9))
            return fail();
        for (int32_t i = 0; i < count; ++i) {
            int32_t upper = 0;
            int32_t lower = 0;
            uint8_t reserved = 0;
            if (!ReadI32(file, upper) || !ReadI32(file, lower) || !ReadValue(file, reserved))
                return fail();
            staged.subLayers.emplace_back(upper, lower);
            // An added garment's links are renumbered after the open pieces, so they must name its own.
            if (merge
                && (upper < 0 || lower < 0 || upper >= int32_t(staged.patterns.size())
                    || lower >= int32_t(staged.patterns.size())))
                return fail();
        }
    }

    // 14, 15. Pipings and tacks have no record reader yet: a garment holding any is refused
    // rather than opened without them.
    for (int gate : { kPipingSectionVersion, kTackSectionVersion }) {
        int32_t count = 0;
        if (v >= gate && (!ReadI32(file, count) || count != 0))
            return fail();
    }
    // 16. Dummy shapes of these versions are read and dropped.
    if (v >= kFirstDummyShapeVersion && v <= kLastDummyShapeVersion) {
        DummyShape2DList dropped(true);
        if (!dropped.Read(file, version, nullptr, folder))
            return fail();
    }
    // 17. Button links: no record reader yet, as for pipings.
    if (v >= kButtonStyleSectionVersion) {
        int32_t count = 0;
        if (!ReadI32(file, count) || count != 0)
            return fail();
    }
    // 18. The UV guide frame.
    if (v >= kUvGuideSectionVersion) {
        float corners[4] = {};
        for (float& value : corners)
            if (!ReadF32(file, value))
                return fail();
        if (!ReadFlag(file, staged.uvGuideShown))
            return fail();
        staged.uvGuide[0] = Vector2(corners[0], corners[1]);
        staged.uvGuide[1] = Vector2(corners[2], corners[3]);
        staged.hasUvGuide = true;
    }

    if (merge) {
        // The read fabrics join the Library through the recorded change, which adds them again.
        staged.committed = true;
        static_cast<std::vector<Fabric*>&>(library.fabricList) = staged.fabrics;
        static_cast<std::vector<Fabric*>&>(library.visibleFabricList) = staged.visibleFabrics;
        const auto forget = [](auto& list, const auto& items) {
            for (const auto* item : items)
                list.erase(std::remove(list.begin(), list.end(), item), list.end());
        };
        forget(library.patternList, staged.patterns);
        forget(library.seamLinePairList, staged.pairs);

        ClothItems added;
        added.patterns.owns = added.seamLinePairs.owns = false;
        for (Pattern* pattern : staged.patterns)
            added.patterns.push_back(pattern);
        for (SeamLinePair* pair : staged.pairs)
            added.seamLinePairs.push_back(pair);
        const int32_t shift = int32_t(patterns.size());
        for (const SubLayer& layer : staged.subLayers)
            added.subLayers.emplace_back(layer.upperPattern + shift, layer.lowerPattern + shift);
        FabricLibrary addedFabrics;
        addedFabrics.owns = false;
        for (Fabric* fabric : staged.createdFabrics)
            addedFabrics.push_back(fabric);
        TopStitchStylePropertyLibrary addedStyles;
        addedStyles.owns = false;
        for (auto& style : staged.topStitchStyles) {
            if (!library.topStitchStyleStore)
                library.topStitchStyleStore = std::make_unique<ElementPointerLibrary<TopStitchStyleProperty>>(true);
            TopStitchStyleProperty* kept = style.release();
            library.topStitchStyleStore->push_back(kept);
            addedStyles.push_back(kept);
        }
        // Added pieces that are twins of each other stay twins.
        SymmetricPairList twins;
        for (Pattern* pattern : staged.patterns)
            if (auto* twin = pattern ? dynamic_cast<Pattern*>(pattern->twin) : nullptr)
                if (staged.patterns.Contains(twin) && pattern < twin)
                    twins.emplace_back(pattern, twin);
        static_cast<std::vector<Pattern*>&>(staged.patterns).clear();
        staged.pairs.clear();

        for (Pattern* pattern : added.patterns)
            if (pattern)
                pattern->UpdateStitchMeshes();
        SetMode(ToolMode::EditPattern);
        RecordPatternChange(added, addedFabrics, addedStyles, twins, true, nullptr);
        patterns.UpdateIndices();
        ClearPendingSyncLevels(false);
        static_cast<std::vector<Pattern*>&>(added.patterns).clear();
        added.seamLinePairs.clear();
        static_cast<std::vector<Fabric*>&>(addedFabrics).clear();
        static_cast<std::vector<TopStitchStyleProperty*>&>(addedStyles).clear();
        displayFlags |= kShowFabricTexture;
        for (Fabric* fabric : library.visibleFabricList)
            if (fabric)
                fabric->ApplyMaterialsToPatterns();
        if (mainFrame)
            mainFrame->RebuildFabricList();
        library.StoreColorwayGrainLines();
        library.StoreColorwayPrintTextures();
        return true;
    }

    // Everything is read: the open garment gives way. The new fabrics are held first, so the sweep
    // after the old garment's release keeps them.
    staged.committed = true;
    loadedContents.Clear(true);
    for (Fabric* fabric : loadedFabrics)
        if (fabric)
            fabric->MinusRefer();
    loadedFabrics.clear();
    for (Fabric* fabric : staged.createdFabrics) {
        fabric->PlusRefer();
        loadedFabrics.push_back(fabric);
    }
    // Fabrics of the former garment stay in the fabric library, after the new ones.
    for (size_t i = 1; i < staged.fabrics.size(); ++i)
        if (std::find(library.fabricList.begin(), library.fabricList.end(), staged.fabrics[i]) == library.fabricList.end())
            library.fabricList.push_back(staged.fabrics[i]);
    ClothItems old(*this);
    ClearGarment();
    old.DeleteContents();

    garmentDescription = staged.description;
    for (Pattern* pattern : staged.patterns) {
        patterns.push_back(pattern);
        if (pattern)
            static_cast<Transformer2D*>(this)->AddChild(pattern);
    }
    patterns.sizeNames = staged.patterns.sizeNames;
    patterns.currentSizeIndex = staged.patterns.currentSizeIndex;
    static_cast<std::vector<Pattern*>&>(staged.patterns).clear();
    for (SeamLinePair* pair : staged.pairs)
        seamLinePairs.push_back(pair);
    staged.pairs.clear();
    fixedSeamLineCount = int32_t(seamLinePairs.size());
    subLayers = staged.subLayers;
    if (staged.hasUvGuide) {
        uvGuideFrame[0] = staged.uvGuide[0];
        uvGuideFrame[1] = staged.uvGuide[1];
        showUVGuide = staged.uvGuideShown;
    }
    if (v >= kTopStitchSectionVersion) {
        library.topStitchStyleLibrary.clear();
        for (auto& style : staged.topStitchStyles) {
            if (style->name == QLatin1String("Default_Sewing_Style") && style->multiStitchProperty
                && style->multiStitchProperty->name == QLatin1String("None")) {
                library.topStitchStyleLoadOffset = int32_t(library.topStitchStyleLibrary.size());
                continue;
            }
            if (!library.topStitchStyleStore)
                library.topStitchStyleStore = std::make_unique<ElementPointerLibrary<TopStitchStyleProperty>>(true);
            TopStitchStyleProperty* kept = style.release();
            library.topStitchStyleStore->push_back(kept);
            library.topStitchStyleLibrary.push_back(kept);
        }
    }

    // 13. Indices and the meshes that hang on them.
    patterns.UpdateIndices();
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->UpdateStitchMeshes();
    }
    displayFlags |= kShowFabricTexture;

    loadedContents.Append(*this);
    pendingSyncLevel = 0;
    savedStackPos = stackPos;

    for (Fabric* fabric : library.visibleFabricList)
        if (fabric)
            fabric->ApplyMaterialsToPatterns();
    if (mainFrame)
        mainFrame->RebuildFabricList();
    library.StoreColorwayGrainLines();
    library.StoreColorwayPrintTextures();
    library.currentColorwayIndex
        = staged.colorwayIndex >= 0 && unsigned(staged.colorwayIndex) < library.GetColorwayCount()
        ? unsigned(staged.colorwayIndex)
        : 0u;
    return true;
}

bool PatternEditor::WriteGarmentSection(FILE* file)
{
    if (!file)
        return false;
    // Pipings, bastings and button links have no record writer yet: a garment holding any of them
    // is refused rather than written without them.
    if (!pipings.empty() || !bastings.empty() || !buttonLinks.empty())
        return false;
    if (!patterns.Save(file))
        return false;
    bool ok = WriteValue(file, int32_t(seamLinePairs.size()));
    for (SeamLinePair* pair : seamLinePairs)
        ok = ok && pair && pair->WriteBinary(file);
    ok = ok && WriteValue(file, int32_t(subLayers.size()));
    for (const SubLayer& layer : subLayers) {
        ok = ok && WriteValue(file, int32_t(layer.upperPattern)) && WriteValue(file, int32_t(layer.lowerPattern))
            && WriteValue(file, uint8_t(0));
    }
    // Pipings, bastings, button links: none.
    ok = ok && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0));
    // The UV guide frame (maximum corner, minimum corner) and its flag.
    const float frame[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (float value : frame)
        ok = ok && WriteValue(file, value);
    ok = ok && WriteValue(file, uint8_t(0));
    return ok;
}

} // namespace Tessaly
