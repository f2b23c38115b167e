#include "Ingredient/GarmentLoading.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryFile.h"
#include "Common/DXFLoadOptions.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Common/ZipContainer.h"
#include "GuiBase/ClothFileInfo.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatShape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cstdio>
#include <cstring>
#include <memory>

namespace Tessaly {

namespace {

// Container kinds of OpenGarmentFile.
constexpr int kPlainBody = 0;
constexpr int kGzipBody = 2;
constexpr int kZipBody = 3;
constexpr int kRefusedBody = 4;
// Files up to this version mark the solver block with a text line.
constexpr int32_t kLastSolverMarkerVersion = 49;
// Files before this version may need their arrangement initialised again.
constexpr int32_t kVeryInitialVersion = 43;
constexpr int kLineLimit = 256;

void progress(const QString& text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(text, percent);
}

bool hasSuffix(const QString& path, const char* suffix)
{
    return path.right(4).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// One text line of at most kLineLimit bytes, without its line feed (and a CR before it).
bool readLine(FILE* file, QByteArray& line)
{
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return false;
        if (c == '\n')
            break;
        if (line.size() >= kLineLimit)
            return false;
        line.append(char(c));
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

// "<prefix><number>" with nothing after the number.
bool readNumberLine(FILE* file, const char* prefix, int32_t& value)
{
    QByteArray line;
    if (!readLine(file, line) || !line.startsWith(prefix))
        return false;
    bool ok = false;
    value = line.mid(int(std::strlen(prefix))).toInt(&ok);
    return ok;
}

// The temporary files and folders of one load, removed when it ends whatever the outcome. Only
// folders this load made are removed, never the folder of the user's file.
struct LoadScratch
{
    ~LoadScratch()
    {
        if (stream)
            std::fclose(stream);
        for (const QString& file : files)
            QFile::remove(file);
        for (const QString& folder : folders)
            if (!folder.isEmpty())
                QDir(folder).removeRecursively();
    }
    void addFolderOf(const QString& path, const QString& userPath)
    {
        const QString folder = QFileInfo(path).absolutePath();
        if (folder != QFileInfo(userPath).absolutePath())
            folders.append(folder);
    }
    FILE* stream = nullptr;
    QStringList files;
    QStringList folders;
};

void showOpenFailure(const QString& bodyPath)
{
    FILE* file = std::fopen(QFile::encodeName(bodyPath).constData(), "rb");
    if (!file) {
        ShowMessageBox(QObject::tr("Failed to load file."));
        return;
    }
    unsigned char bytes[2] = {};
    const size_t got = std::fread(bytes, 1, 2, file);
    std::fclose(file);
    if (got < 2)
        return;
    if (bytes[0] == 0x1F && bytes[1] == 0x8B)
        ShowMessageBox(QObject::tr("Failed to load PAC file."));
    else if (bytes[0] == 'P' && bytes[1] == 'K')
        ShowMessageBox(QObject::tr("Failed to load ZPAC file."));
    else if (bytes[0] == 's' && bytes[1] == 'a')
        ShowMessageBox(QObject::tr("This feature is not available in the current version."));
}

} // namespace

bool LoadGarmentFile(const GarmentLoadRequest& request, const GarmentScene& scene)
{
    LoadScratch scratch;
    // 1. The body without the typed header.
    QString bodyPath;
    bool extracted = false;
    QString log;
    if (!ExtractTypedFileBody(request.path, kGarmentTypedKind, bodyPath, extracted, log)) {
        KT_REPORT_ERROR(QStringLiteral("Failed to read the ZPac file - unzip error - %1, log=%2").arg(bodyPath, log),
                        QStringLiteral("E12013"));
        return false;
    }
    if (extracted) {
        scratch.files.append(bodyPath);
        scratch.addFolderOf(bodyPath, request.path);
    }
    PatternEditor* editor = request.editor;
    if (!editor)
        return false;
    // Adding to an empty editor is opening; adding beside open patterns is not built.
    if (request.add && !editor->patterns.empty())
        return false;
    progress(QObject::tr("Loading Cloth"), 1);

    // 2, 3. The container. Archives always go into a fresh private folder.
    QString tempPath;
    GetTempFilePathFor(bodyPath, tempPath);
    scratch.files.append(tempPath);
    scratch.addFolderOf(tempPath, request.path);
    int kind = kPlainBody;
    QStringList entries;
    QString archiveFolder;
    const bool opened = OpenGarmentFile(bodyPath, tempPath, kind, entries, archiveFolder, true);
    if (kind == kZipBody && !archiveFolder.isEmpty())
        scratch.folders.append(archiveFolder);
    if (!opened || kind == kRefusedBody) {
        showOpenFailure(bodyPath);
        return false;
    }

    // 4. The stream.
    QString streamPath = bodyPath;
    QString posePath;
    if (kind == kGzipBody) {
        streamPath = tempPath;
    } else if (kind == kZipBody) {
        streamPath.clear();
        for (const QString& entry : entries) {
            if (hasSuffix(entry, ".pac"))
                streamPath = entry;
            else if (hasSuffix(entry, ".pos"))
                posePath = entry;
        }
    }
    scratch.stream = streamPath.isEmpty() ? nullptr : std::fopen(QFile::encodeName(streamPath).constData(), "rb");
    FILE* file = scratch.stream;
    if (!file) {
        ShowMessageBox(QObject::tr("Failed to load file."));
        return false;
    }
    const auto corrupted = [] {
        ShowMessageBox(QObject::tr("Failed to load. Corrupted file."));
        return false;
    };

    // 5. The version.
    int32_t version = 0;
    if (kind == kGzipBody ? !readNumberLine(file, "Tessaly Pattern and Cloth File Format ", version)
                          : !ReadI32(file, version))
        return corrupted();
    if (version > kGarmentFileVersion) {
        ShowMessageBox(QObject::tr("Failed to load. The file was created in a higher version."));
        return false;
    }
    if (version < 0)
        return corrupted();

    // 6, 7. State, information text and history, kept aside until the patterns are read.
    int32_t state = 0;
    if (version >= kGarmentStateVersion && !ReadI32(file, state))
        return corrupted();
    QString garmentText;
    if (version >= kGarmentTextVersion && !ReadLengthPrefixedString(file, garmentText))
        return corrupted();
    std::vector<ClothFileInfo> history;
    if (version < kFirstHistoryVersion) {
        ClothFileInfo record;
        record.author = QStringLiteral("KIZ");
        record.patternCount = 1;
        history.push_back(record);
    } else {
        int32_t count = 0;
        if (version < kFirstBinaryVersion ? !readNumberLine(file, "History ", count) : !ReadI32(file, count))
            return corrupted();
        if (count < 0 || !CountFits(file, uint64_t(count), 4))
            return corrupted();
        for (int32_t i = 0; i < count; ++i) {
            ClothFileInfo record;
            if (!record.Read(file, unsigned(version))) {
                ShowMessageBox(QObject::tr("Corrupted file."));
                return false;
            }
            if (!record.author.isEmpty())
                history.push_back(record);
        }
    }
    // 8.
    if (version < kVeryInitialVersion)
        ShowMessageBox(QObject::tr(
            "This file was created in very initial version. For safety drape again patterns using \"Initilalize "
            "Pattern Arrangement\" function if they include inner shapes like pockets or buttons."));

    // 9 - 11. The pattern part: the open garment stays unless all of it is read.
    const QString referencePath = kind == kZipBody ? streamPath : extracted ? request.path : bodyPath;
    DXFLoadOptions options;
    options.addToGarment = false;
    options.kind = 0;
    options.path = referencePath;
    Library& library = TheLibrary();
    if (!editor->LoadPatterns(file, unsigned(version), options, false, request.passThrough))
        return false;
    if (ClothController* old = library.currentClothController) {
        // The former cloth leaves the scene with its pieces' shapes.
        if (old->renderNode)
            for (Pattern* pattern : old->patterns)
                if (pattern && pattern->matShape && pattern->matShape->sceneParent == old->renderNode) {
                    old->renderNode->RemoveSceneObject(pattern->matShape);
                    pattern->matShape->MinusRefer();
                }
        library.RemoveClothController(old);
    }
    editor->garmentState = state;
    if (request.garmentText)
        *request.garmentText = garmentText;
    if (request.history)
        *request.history = history;
    progress(QObject::tr("Loading Cloth"), 40);
    if (version <= kLastSolverMarkerVersion) {
        // The record before may stop at its line end.
        int c = std::fgetc(file);
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            c = std::fgetc(file);
        if (c != EOF)
            std::ungetc(c, file);
        QByteArray line;
        if (!readLine(file, line) || line != "DeforTessal")
            return corrupted();
    }

    // 12. The cloth.
    bool cannotFit = false;
    ClothController* cloth = nullptr;
    if (!editor->patterns.empty()) {
        auto made = std::make_unique<ClothController>();
        const std::vector<InteractiveMesh*> bodies
            = scene.collectCollisionMeshes ? scene.collectCollisionMeshes() : std::vector<InteractiveMesh*>();
        if (!made->ReadFromStream(file, version, *editor, bodies, &library.simulationProperties.solverParameters,
                                  library.clothDisplayState, request.fitToAvatar, cannotFit))
            return false;
        cloth = made.release();
        library.AddController(cloth);
        if (scene.simulationRoot)
            scene.simulationRoot->AddController(cloth);
        cloth->BuildSewingPairs(false);
        progress(QObject::tr("Loading Cloth"), 70);
        for (Pattern* pattern : editor->patterns)
            if (pattern)
                pattern->clothController = cloth;
        // The pieces' scene shapes hang under the "Cloth" node.
        cloth->renderNode = scene.clothNode;
        for (Pattern* pattern : editor->patterns)
            if (pattern && !pattern->matShape && pattern->GetVertexCount() > 0)
                cloth->CreatePatternRenderShape(pattern);
        cloth->UpdateRenderShapes(std::vector<Pattern*>(editor->patterns.begin(), editor->patterns.end()));
    }
    // Sketch editors: none can be read yet, so a file holding any is read without them.
    if (cloth && version >= kSketchEditorVersion) {
        uint32_t sketches = 0;
        int32_t current = -1;
        if (!ReadU32(file, sketches) || (sketches == 0 && !ReadI32(file, current)))
            return corrupted();
    }

    // 13. An added garment goes to its place.
    if (request.add && cloth) {
        for (Pattern* pattern : editor->patterns)
            if (pattern)
                for (Vector3& position : pattern->Mesh3D::positions)
                    position = position + request.offset;
        cloth->SyncClothFromPatterns();
        cloth->UpdateRenderShapes(std::vector<Pattern*>(editor->patterns.begin(), editor->patterns.end()));
    }

    // 14 - 17.
    if (cannotFit && library.currentAvatar)
        ShowMessageBox(QObject::tr("Cannot fit the garment to Avatar. Avatar Size data not found. Please load the "
                                   "Avatar Size data."));
    progress(QObject::tr("Loading Cloth"), 90);
    if (!request.add)
        library.currentFiles[CurrentGarmentFile].SetFilePath(request.inProject ? QStringLiteral("NULL") : request.path);
    if (cloth)
        cloth->ClearSimulationData();

    // 18, 19.
    if (!posePath.isEmpty())
        QFile::remove(posePath);
    if (MainFrameBase* frame = library.mainFrame) {
        frame->RebuildFabricList();
        frame->SelectPlacementTab(request.add);
    }
    progress(QObject::tr("Complete"), 100);
    return true;
}

} // namespace Tessaly
