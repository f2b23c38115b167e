// The scene's avatar loaders: avatar files and body models, accessories (hair and shoes) and props.
// A model is read whole before the scene changes, so a damaged file leaves the scene as it was.

#include "Ingredient/SceneGraph.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Cloth/ClothController.h"
#include "Common/BinaryFile.h"
#include "Common/ColladaLoader/ColladaLoader.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/RecordScanner.h"
#include "Common/VectorMath.h"
#include "Common/ZipContainer.h"
#include "Exchange/ObjLoader.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/ProjectLoading.h"
#include "Ingredient/Texture.h"
#include "Renderer/MatMesh.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <memory>

namespace Tessaly {

namespace {

// The typed-file kinds of avatar and accessory files.
constexpr int kAvatarTypedKind = 2;
constexpr int kAccessoryTypedKind = 23;
// The newest avatar meta and accessory meta/map versions this program reads.
constexpr int32_t kAvatarMetaVersion = 6;
constexpr uint32_t kAccessoryVersion = 1;
// A meta text is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMetaTextLimit = 1024 * 1024;
// The distance of the front view a loaded avatar is shown from.
constexpr float kFrontViewDistance = 3000.0f;
// Accessory part codes kept on the accessory nodes, and the kinds handed to the avatar.
constexpr int32_t kHairPart = 1;
constexpr int32_t kRightShoePart = 2;
constexpr int32_t kLeftShoePart = 3;
constexpr int32_t kHairKind = 0;
constexpr int32_t kShoesKind = 1;
constexpr int32_t kOtherKind = 2;

const QString kNull = QStringLiteral("NULL");

QString Tr(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

void ShowStep(const QString& text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(text, percent);
}

void FinishProgress()
{
    if (g_progressManager)
        g_progressManager->SetProgress(100);
}

// The last four characters, without regard to case.
bool HasSuffix(const QString& path, const char* suffix)
{
    return path.right(4).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

QString FirstWithExtension(const QStringList& files, const char* extension)
{
    for (const QString& file : files)
        if (QFileInfo(file).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return file;
    return QString();
}

// A name from a meta record names a file inside the extraction folder, never beside it.
QString InsideFolder(const QString& folder, const QString& name)
{
    if (name == kNull)
        return kNull;
    return folder + QFileInfo(name).fileName();
}

bool IsFileOfRecord(const QString& path, CurrentFile role)
{
    return TheLibrary().currentFiles[role].IsSameFile(QFileInfo(path));
}

// The unpacked form of an avatar or accessory file; the temporary body and the private extraction
// folder go when it does.
struct UnpackedArchive
{
    ~UnpackedArchive()
    {
        if (extracted && !bodyPath.isEmpty())
            QFile::remove(bodyPath);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
    QString bodyPath;
    bool extracted = false;
    QString folder;
    QStringList files;
};

enum class UnpackResult { Unpacked, Failed, Empty };

UnpackResult Unpack(const QString& path, int typedKind, const QString& typedMessage, const QString& unzipMessage,
                    UnpackedArchive& archive)
{
    QString log;
    if (!ExtractTypedFileBody(path, typedKind, archive.bodyPath, archive.extracted, log)) {
        KT_REPORT_ERROR(typedMessage.arg(archive.bodyPath, log), QStringLiteral("E12013"));
        return UnpackResult::Failed;
    }
    // Always a fresh private folder: nothing beside the file is written.
    if (!UnzipFiles(archive.bodyPath, archive.files, archive.folder, log, true)) {
        KT_REPORT_ERROR(unzipMessage + QStringLiteral(" - %1, log=%2").arg(archive.bodyPath, log),
                        QStringLiteral("W14009"));
        return UnpackResult::Failed;
    }
    if (!archive.folder.isEmpty() && !archive.folder.endsWith(QLatin1Char('/')))
        archive.folder += QLatin1Char('/');
    return archive.files.isEmpty() ? UnpackResult::Empty : UnpackResult::Unpacked;
}

// ---- avatar meta text ----

struct AvatarMeta
{
    int32_t version = -1;
    QString avatarId = kNull;
    bool useOldPose = true;
    bool exportObj = true;
    QString model;
    bool hasParameters = false;
    ModelParameter parameters;
    // Skin offset, static and kinetic friction; negative values are not applied.
    float properties[3] = { -1.0f, -1.0f, -1.0f };
    QString size;
    QString pose;
    QString pan;
    QString arrangement;
    QString hair;
    QString leftShoe;
    QString rightShoe;
    QString measure;
    QString tape;
};

// One record at the read position; on a mismatch the position goes back and the fields read so
// far are dropped by the caller's defaults.
template<typename Read> bool Record(RecordScanner& scanner, Read read)
{
    const qsizetype mark = scanner.pos;
    if (read())
        return true;
    scanner.pos = mark;
    return false;
}

bool FieldRecord(RecordScanner& scanner, const char* label, QString& value)
{
    QString read;
    if (!Record(scanner, [&] { return scanner.Literal(label) && scanner.Field(read) && scanner.Literal("|^^|"); }))
        return false;
    value = read;
    return true;
}

bool FlagRecord(RecordScanner& scanner, const char* label, bool& value)
{
    int32_t read = 0;
    if (!Record(scanner, [&] { return scanner.Literal(label) && scanner.Int(read) && scanner.Literal("|^^|"); }))
        return false;
    value = read != 0;
    return true;
}

void ReadAvatarMeta(const QByteArray& text, AvatarMeta& meta)
{
    RecordScanner s(text);
    Record(s, [&] { return s.Literal(" Version: ") && s.Int(meta.version) && s.Literal("|^^|"); });
    if (meta.version > kAvatarMetaVersion)
        return;
    if (meta.version >= 6) {
        FieldRecord(s, " AvatarID: ", meta.avatarId);
        FlagRecord(s, " UseOldPose: ", meta.useOldPose);
    }
    if (meta.version >= 3)
        FlagRecord(s, " ExportOBJ: ", meta.exportObj);
    FieldRecord(s, " Model: ", meta.model);
    // The parameters' terminator is a record of its own.
    {
        ModelParameter& p = meta.parameters;
        int32_t values[7] = {};
        const qsizetype mark = s.pos;
        if (!(s.Literal(" ModelParameter: ") && s.Real(p.scale))) {
            s.pos = mark;
        } else {
            meta.hasParameters = true;
            int read = 0;
            while (read < 7 && s.Int(values[read]))
                ++read;
            p.autoUnit = read > 0 && values[0] != 0;
            for (int a = 0; a < 3; ++a) {
                if (read > 1 + a)
                    p.sourceAxis[a] = std::clamp(values[1 + a], 0, 2);
                if (read > 4 + a)
                    p.negate[a] = values[4 + a] != 0;
            }
            Record(s, [&] { return s.Literal(" |^^|"); });
        }
    }
    float properties[3] = {};
    if (Record(s, [&] {
            return s.Literal(" Property: ") && s.Real(properties[0]) && s.Real(properties[1]) && s.Real(properties[2])
                && s.Literal("|^^|");
        }))
        std::copy(std::begin(properties), std::end(properties), meta.properties);
    FieldRecord(s, " Size: ", meta.size);
    FieldRecord(s, " Pose: ", meta.pose);
    FieldRecord(s, " ArrangementBV: ", meta.pan);
    FieldRecord(s, " ArrangementPoint: ", meta.arrangement);
    FieldRecord(s, " Accessory: 0 ", meta.hair);
    FieldRecord(s, " Accessory: 1 ", meta.leftShoe);
    FieldRecord(s, " Accessory: 2 ", meta.rightShoe);
    if (meta.version >= 2)
        FieldRecord(s, " Measure: ", meta.measure);
    if (meta.version >= 5)
        FieldRecord(s, " AvatarTape: ", meta.tape);
}

// ---- accessory meta ----

struct AccessoryMeta
{
    int32_t category = 0;
    QString model;
    bool hasMap = false;
    QString map;
    QStringList avatarIds;
    int32_t jointCount = 0;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    bool hasSkinTexture = false;
    QString skinTexture;
    float offset = 0.0f;
};

enum class MetaResult { Read, Unreadable, Newer };

MetaResult ReadAccessoryMeta(const QString& path, AccessoryMeta& meta)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file)
        return MetaResult::Unreadable;
    FILE* f = file.get();
    uint32_t version = 0;
    if (!ReadU32(f, version))
        return MetaResult::Unreadable;
    if (version > kAccessoryVersion)
        return MetaResult::Newer;
    uint8_t hasMap = 0;
    uint8_t hasSkinTexture = 0;
    int32_t idCount = 0;
    if (!ReadI32(f, meta.category) || !ReadLengthPrefixedString(f, meta.model) || !ReadValue(f, hasMap))
        return MetaResult::Unreadable;
    meta.hasMap = hasMap != 0;
    if (meta.hasMap && !ReadLengthPrefixedString(f, meta.map))
        return MetaResult::Unreadable;
    if (!ReadI32(f, idCount) || idCount < 0 || !CountFits(f, uint64_t(idCount), 4))
        return MetaResult::Unreadable;
    for (int32_t i = 0; i < idCount; ++i) {
        QString id;
        if (!ReadLengthPrefixedString(f, id))
            return MetaResult::Unreadable;
        meta.avatarIds.append(id);
    }
    if (!ReadI32(f, meta.jointCount) || !ReadI32(f, meta.vertexCount) || !ReadI32(f, meta.faceCount)
        || !ReadValue(f, hasSkinTexture))
        return MetaResult::Unreadable;
    meta.hasSkinTexture = hasSkinTexture != 0;
    if (meta.hasSkinTexture && !ReadLengthPrefixedString(f, meta.skinTexture))
        return MetaResult::Unreadable;
    if (!ReadF32(f, meta.offset))
        return MetaResult::Unreadable;
    return MetaResult::Read;
}

// The ankle names of each side: a shoe node's own names, then the joints it hangs on.
const QStringList kLeftShoeNames = { QStringLiteral("shoes_l"), QStringLiteral("Shoes_l") };
const QStringList kRightShoeNames = { QStringLiteral("shoes_r"), QStringLiteral("Shoes_r") };
const QStringList kLeftAnkles = { QStringLiteral("j_l_ankle"), QStringLiteral("Character_LeftFoot"),
                                  QStringLiteral("LeftFoot") };
const QStringList kRightAnkles = { QStringLiteral("j_r_ankle"), QStringLiteral("Character_RightFoot"),
                                   QStringLiteral("RightFoot") };

Transformer3D* FindNodeNamed(Transformer3D* root, const QStringList& names)
{
    std::vector<Transformer3D*> nodes;
    root->CollectNodes(nodes);
    for (Transformer3D* node : nodes)
        if (names.contains(node->name))
            return node;
    return nullptr;
}

std::vector<MatShape*> ShapesOf(Transformer3D* node)
{
    std::map<uint32_t, MatShape*> shapes;
    node->CollectMatShapes(shapes, false);
    std::vector<MatShape*> out;
    for (const auto& [id, shape] : shapes)
        out.push_back(shape);
    return out;
}

SkinController* SkinOf(MatShape* shape)
{
    return shape && shape->shape ? dynamic_cast<SkinController*>(shape->shape->driver) : nullptr;
}

// The body skin a text map names by its first record: a skin of that name, searched from the last
// avatar, else the body of an avatar of that name.
SkinController* FindMapBody(Avatar& manager, const QString& name)
{
    std::vector<AvatarRoot*> roots;
    manager.GetAvatarRoots(roots);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        std::vector<SkinController*> skins;
        (*it)->CollectSkinMeshes(skins);
        for (SkinController* skin : skins)
            if (skin->name == name)
                return skin;
        if ((*it)->name == name && (*it)->mainSkinController)
            return (*it)->mainSkinController;
    }
    return nullptr;
}

// One render shape over everything an OBJ reader read: its positions and one triangle list per
// mesh; null when no triangle indexes the positions.
MatShape* MakeObjShape(ObjLoader& reader, const QString& shapeName)
{
    reader.TriangulateAll();
    const size_t n = reader.positions.size();
    if (n == 0 || n > UINT32_MAX / 3)
        return nullptr;
    auto* shape = new Shape;
    shape->Init();
    auto* positions = new float[3 * n];
    for (size_t i = 0; i < n; ++i) {
        positions[3 * i] = reader.positions[i].x;
        positions[3 * i + 1] = reader.positions[i].y;
        positions[3 * i + 2] = reader.positions[i].z;
    }
    shape->sources.push_back(new Source(3, uint32_t(n), positions));
    shape->SetPositionSource(0);
    shape->sources.push_back(new Source(3, uint32_t(n), new float[3 * n]()));
    shape->SetNormalSource(1);
    for (const ObjMesh& mesh : reader.meshes) {
        std::vector<uint32_t> corners;
        corners.reserve(mesh.positionIndices.size());
        for (size_t k = 0; k + 2 < mesh.positionIndices.size(); k += 3) {
            const int* t = &mesh.positionIndices[k];
            if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= n || size_t(t[1]) >= n || size_t(t[2]) >= n)
                continue;
            corners.insert(corners.end(), { uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2]) });
        }
        if (!corners.empty())
            shape->meshes.push_back(new IndexedMesh(shape, 4, uint32_t(corners.size()), corners.data(), false));
    }
    if (shape->meshes.empty()) {
        delete shape;
        return nullptr;
    }
    shape->UpdateNormals(true, true);
    TheLibrary().shapeList.push_back(shape);
    auto* matShape = new MatShape(shape, nullptr, nullptr);
    matShape->name = shapeName;
    return matShape;
}

// The shape hangs on the node, listed with the Library's render shapes.
void HoldShape(Transformer3D* node, MatShape* shape)
{
    node->AddSceneObject(shape);
    shape->PlusRefer();
    TheLibrary().renderShapeList.push_back(shape);
}

// A carrier node and what it still holds go; what was attached elsewhere stays.
void DiscardNode(Transformer3D* node)
{
    if (node)
        DeleteAvatarNode(node);
}

} // namespace

// ---- the avatar manager and its node ----

Avatar& SceneGraph::GetAvatarManager()
{
    Library& library = TheLibrary();
    if (!library.currentAvatar) {
        ownedAvatar = std::make_unique<Avatar>();
        library.currentAvatar = ownedAvatar.get();
    }
    return *library.currentAvatar;
}

Transformer3D* SceneGraph::EnsureAvatarNode()
{
    Avatar& manager = GetAvatarManager();
    if (!manager.avatarNode) {
        manager.avatarNode = new Transformer3D(QStringLiteral("Avatar"));
        manager.avatarNode->drawsMarker = true;
    }
    if (!manager.avatarNode->parent)
        AddNode(manager.avatarNode);
    return manager.avatarNode;
}

void SceneGraph::RemoveAllAvatars()
{
    Library& library = TheLibrary();
    if (library.currentAvatar) {
        std::vector<AvatarRoot*> roots;
        library.currentAvatar->GetAvatarRoots(roots);
        for (AvatarRoot* avatarRoot : roots)
            DeleteAccessoryNodes(avatarRoot);
    }
    library.ResetAvatarScene();
    if (library.mainFrame)
        library.mainFrame->ResetAvatarScene();
    fbxLoader.reset();
    RemoveImportedCameras();
}

void SceneGraph::RemoveImportedCameras()
{
    View3DBase* view = TheLibrary().mainFrame ? TheLibrary().mainFrame->Get3DView() : nullptr;
    std::vector<Camera*> imported;
    for (Camera* camera : cameras) {
        if (camera->importedWithScene)
            imported.push_back(camera);
        else if (view)
            currentCamera = camera;
    }
    for (Camera* camera : imported) {
        cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
        if (currentCamera == camera)
            currentCamera = nullptr;
        camera->DetachFromParent();
    }
    for (Camera* camera : imported)
        delete camera;
}

// ---- models ----

Transformer3D* SceneGraph::LoadColladaModel(Transformer3D* parent, const QString& path, bool makeSkins, float scale,
                                            bool skipOptimisation)
{
    ColladaLoader loader;
    Transformer3D* node = loader.Load(path, makeSkins, scale, skipOptimisation) ? loader.root : nullptr;
    if (parent && node) {
        parent->AddChild(node);
        node->UpdateWorldTransform();
        std::vector<SkinController*> skins;
        node->CollectSkinMeshes(skins);
        for (SkinController* skin : skins)
            skin->UpdateSkin(true);
    }
    ShowStep(Tr("Complete"), 100);
    return node;
}

bool SceneGraph::LoadAvatarModel(const QString& path, const ModelParameter& parameters, float skinOffset,
                                 float staticFriction, float kineticFriction, bool keepAvatars,
                                 const QString& avatarId, bool exportObj, bool useOldPose)
{
    Library& library = TheLibrary();
    if (View3DBase* view = library.mainFrame ? library.mainFrame->Get3DView() : nullptr)
        view->SetSimulationState(false, 1);
    Avatar& manager = GetAvatarManager();
    struct DisplayKeeper
    {
        ~DisplayKeeper()
        {
            manager.SetDisplayMode(mode);
            manager.SetXRay(xRay);
            FinishProgress();
        }
        Avatar& manager;
        int32_t mode;
        bool xRay;
    } keeper { manager, manager.displayMode, manager.avatarNode && manager.avatarNode->xRay };

    if (keepAvatars)
        for (CurrentFile role : { CurrentPanFile, CurrentArrangementFile, CurrentAnimationFile, CurrentPoseFile,
                                  CurrentAvatarSizeFile, CurrentAvatarModelFile, CurrentAvatarFile, CurrentHairFile,
                                  CurrentShoeFile1, CurrentShoeFile2 })
            library.currentFiles[role].SetFilePath(kNull);

    if (HasSuffix(path, ".avt")) {
        // The avatar file's own model load removes the avatars once it has a body.
        if (!keepAvatars)
            for (CurrentFile role : { CurrentAvatarModelFile, CurrentAvatarFile })
                library.currentFiles[role].SetFilePath(kNull);
        return LoadAvatarFile(path, keepAvatars, Vector3());
    }

    // The model is read first: a file that cannot be read leaves the avatars as they were.
    AvatarRoot* node = nullptr;
    if (HasSuffix(path, ".dae")) {
        node = dynamic_cast<AvatarRoot*>(LoadColladaModel(nullptr, path, true, parameters.scale, false));
    } else if (HasSuffix(path, ".obj") || HasSuffix(path, ".zip")) {
        ShowStep(Tr("Loading OBJ"), 10);
        const ModelParameter& p = parameters;
        ObjLoader reader(path, p.scale, true, p.autoUnit, p.sourceAxis[0], p.sourceAxis[1], p.sourceAxis[2],
                         p.negate[0], p.negate[1], p.negate[2], false);
        MatShape* shape = reader.loaded ? MakeObjShape(reader, QStringLiteral("Obj_Avatar_Shape")) : nullptr;
        if (shape) {
            node = new AvatarRoot(path);
            HoldShape(node, shape);
            // A bare mesh has no skeleton: its skin follows the node rigidly.
            for (MatShape* each : ShapesOf(node)) {
                if (SkinOf(each))
                    continue;
                auto* skin = new SkinController;
                skin->BindSkinSource(each);
                each->sceneParent->AddController(skin);
                skin->PlusRefer();
                library.AddController(skin);
            }
            ShowStep(Tr("Loading OBJ"), 90);
        }
    }
    if (!node) {
        ShowTypedMessageBox(Tr("Failed to Load Avatar."), 2);
        return false;
    }
    if (!node->FindMainSkinController()) {
        ShowTypedMessageBox(Tr("Failed to Load Avatar - No Body Skin Controller."), 2);
        DiscardNode(node);
        return false;
    }
    if (!keepAvatars)
        RemoveAllAvatars();
    EnsureAvatarNode()->AddChild(node);
    node->CompleteLoadedAvatar(path, avatarId);
    node->exportObj = exportObj;
    node->useOldPose = useOldPose;
    static_cast<ModelParameter&>(*node) = parameters;
    manager.editedAvatar = node;
    if (HasSuffix(path, ".dae")) {
        const QString pan = ChangeFileExtension(path, QStringLiteral("pan"));
        if (QFileInfo(pan).isFile())
            library.LoadPanFile(pan, false);
    }
    library.currentFiles[CurrentAvatarModelFile].SetFilePath(path);
    node->SetSkinOffset(skinOffset);
    node->SetStaticFriction(staticFriction);
    node->SetKineticFriction(kineticFriction);
    if (currentCamera)
        currentCamera->SetFrontView(kFrontViewDistance);
    return true;
}

bool SceneGraph::LoadAvatarFile(const QString& path, bool keepAvatars, const Vector3& offset)
{
    Library& library = TheLibrary();
    UnpackedArchive archive;
    switch (Unpack(path, kAvatarTypedKind, QStringLiteral("Failed to read the Avatar file - unzip error - %1, log=%2"),
                   Tr("Failed to read the Avatar file - unzip error"), archive)) {
    case UnpackResult::Failed:
    case UnpackResult::Empty:
        return false;
    case UnpackResult::Unpacked:
        break;
    }
    AvatarMeta meta;
    QString metaPath = FirstWithExtension(archive.files, "acs");
    ResolveFilePath(metaPath);
    QFile metaFile(metaPath);
    if (!metaPath.isEmpty() && metaFile.size() <= kMetaTextLimit && metaFile.open(QIODevice::ReadOnly)) {
        ReadAvatarMeta(metaFile.readAll(), meta);
        metaFile.close();
        if (meta.version > kAvatarMetaVersion) {
            ShowMessageBox(Tr("Failed to load. The file was created in a higher version."));
            return false;
        }
        if (!meta.hasParameters) {
            ShowMessageBox(Tr("Failed to read the Avatar meta file - avatarModelPath"));
            return false;
        }
    }

    // Names become files of the archive; a missing one is reported and left out.
    const QString& folder = archive.folder;
    struct Named
    {
        QString* name;
        const char* message;
        bool dropWhenMissing;
    };
    const Named named[] = {
        { &meta.model, "Invalid Avatar file path.", true },
        { &meta.hair, "Invalid Avatar Hair file path.", true },
        { &meta.leftShoe, "Invalid Avatar Left Shoe file path.", true },
        { &meta.rightShoe, "Invalid Avatar Right Shoe file path.", true },
        { &meta.size, "Invalid Avatar Size file path.", false },
        { &meta.pan, "Invalid Arrangement Bounding Volume file path.", false },
        { &meta.arrangement, "Invalid Arrangement Point file path.", false },
        { &meta.pose, "Invalid Pose file path.", false },
    };
    for (const Named& entry : named) {
        if (*entry.name == kNull)
            continue;
        *entry.name = InsideFolder(folder, *entry.name);
        if (!IsExistingFile(*entry.name)) {
            ShowMessageBox(Tr(entry.message));
            if (entry.dropWhenMissing)
                *entry.name = kNull;
        }
    }
    auto exists = [](const QString& file) { return file != kNull && IsExistingFile(file); };
    // The body is a model, never another avatar file (which could name this one again).
    if (!exists(meta.model) || HasSuffix(meta.model, ".avt") || IsFileOfRecord(meta.model, CurrentAvatarModelFile)) {
        ShowTypedMessageBox(Tr("No Avatar found."), 2);
        return false;
    }
    if (!LoadAvatarModel(meta.model, meta.parameters, meta.properties[0], meta.properties[1], meta.properties[2],
                         keepAvatars, meta.avatarId, meta.exportObj, meta.useOldPose))
        return false;
    if (library.mainFrame)
        library.mainFrame->LoadAvatarInEditor(meta.model, meta.hair, meta.leftShoe);
    AvatarRoot* avatarRoot = GetAvatarManager().GetCurrentAvatarRoot();
    KT_ASSERT(avatarRoot);
    if (!avatarRoot)
        return false;

    if (exists(meta.hair) && !IsFileOfRecord(meta.hair, CurrentHairFile))
        LoadAccessoryFile(meta.hair, meta.parameters, avatarRoot);
    if (meta.leftShoe.compare(meta.rightShoe, Qt::CaseInsensitive) == 0) {
        if (exists(meta.leftShoe) && !IsFileOfRecord(meta.leftShoe, CurrentShoeFile1))
            LoadAccessoryFile(meta.leftShoe, meta.parameters, avatarRoot);
    } else {
        if (exists(meta.leftShoe) && !IsFileOfRecord(meta.leftShoe, CurrentShoeFile1))
            LoadAccessoryFile(meta.leftShoe, meta.parameters, avatarRoot);
        if (exists(meta.rightShoe) && !IsFileOfRecord(meta.rightShoe, CurrentShoeFile2))
            LoadAccessoryFile(meta.rightShoe, meta.parameters, avatarRoot);
    }
    if (exists(meta.pan) && !IsFileOfRecord(meta.pan, CurrentPanFile)) {
        library.LoadPanFile(meta.pan, false);
        library.currentFiles[CurrentPanFile].SetFilePath(meta.pan);
    }
    if (exists(meta.arrangement) && !IsFileOfRecord(meta.arrangement, CurrentArrangementFile)) {
        library.LoadArrangementFile(meta.arrangement, false);
        library.currentFiles[CurrentArrangementFile].SetFilePath(meta.arrangement);
    }

    library.currentFiles[CurrentAvatarFile].SetFilePath(path);
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        avatarRoot->Translate(offset);
        avatarRoot->UpdateSkins();
    }
    if (currentCamera)
        currentCamera->SetFrontView(kFrontViewDistance);
    return true;
}

// ---- accessories ----

void SceneGraph::LoadAccessoryFile(const QString& path, const ModelParameter& parameters, AvatarRoot* target)
{
    Library& library = TheLibrary();
    Avatar* manager = library.currentAvatar;
    if (!manager || !manager->avatarNode) {
        ShowTypedMessageBox(Tr("Avatar data not found."), 2);
        return;
    }
    const bool olderForm = HasSuffix(path, ".dae");
    const bool accessoryFile = !olderForm
        && QFileInfo(path).suffix().compare(QLatin1String("zacs"), Qt::CaseInsensitive) == 0;
    const QString failed = Tr("Failed to load Accessory.");
    if (!olderForm && !accessoryFile) {
        ShowTypedMessageBox(failed, 2);
        return;
    }

    Transformer3D* top = nullptr;
    int32_t kind = kOtherKind;
    int32_t part = 0;
    bool useMap = false;
    QString mapPath;
    AccessoryMeta meta;
    UnpackedArchive archive;
    if (olderForm) {
        top = LoadColladaModel(nullptr, path, true, parameters.scale, true);
        if (top && top->children.empty()) {
            DiscardNode(top);
            top = nullptr;
        }
        if (!top) {
            ShowTypedMessageBox(failed, 2);
            return;
        }
        const QString first = top->children.front()->name;
        if (first == QLatin1String("KT_Hair") || first == QLatin1String("hair")) {
            kind = kHairKind;
            part = kHairPart;
        } else if (first == QLatin1String("shoes_l") || first == QLatin1String("shoes_r")) {
            kind = kShoesKind;
            part = first == QLatin1String("shoes_l") ? kLeftShoePart : kRightShoePart;
            useMap = true;
        }
        mapPath = ChangeFileExtension(path, QStringLiteral("acc"));
    } else {
        switch (Unpack(path, kAccessoryTypedKind, QStringLiteral("Failed to read the ZACS file - unzip error - %1, log=%2"),
                       Tr("Failed to read the Accessory file - unzip error"), archive)) {
        case UnpackResult::Failed:
        case UnpackResult::Empty:
            return;
        case UnpackResult::Unpacked:
            break;
        }
        QString metaPath = FirstWithExtension(archive.files, "amf");
        ResolveFilePath(metaPath);
        const MetaResult read = metaPath.isEmpty() ? MetaResult::Unreadable : ReadAccessoryMeta(metaPath, meta);
        if (read != MetaResult::Read) {
            if (read == MetaResult::Newer)
                ShowMessageBox(Tr("Failed to load. The file was created in a higher version."));
            ShowTypedMessageBox(failed, 2);
            return;
        }
        meta.model = meta.model.isEmpty() ? QString() : InsideFolder(archive.folder, meta.model);
        mapPath = meta.hasMap ? InsideFolder(archive.folder, meta.map) : QString();
        meta.skinTexture = meta.hasSkinTexture ? InsideFolder(archive.folder, meta.skinTexture) : QString();
        if (!target)
            target = manager->FindAvatarForAccessory(meta.avatarIds, meta.jointCount, meta.vertexCount,
                                                     meta.faceCount);
        if (!target) {
            ShowMessageBox(Tr("No matching Avatar."));
            if (!meta.hasSkinTexture)
                ShowTypedMessageBox(failed, 2);
            return;
        }
        if (!meta.model.isEmpty()) {
            top = LoadColladaModel(nullptr, meta.model, true, parameters.scale, true);
            if (!top && !meta.hasSkinTexture) {
                ShowTypedMessageBox(failed, 2);
                return;
            }
        }
        kind = meta.category == 0 ? kHairKind : meta.category == 1 ? kShoesKind : kOtherKind;
        useMap = meta.hasMap;
    }

    // Every map is read before anything is attached: a damaged map changes nothing.
    struct Prepared
    {
        Transformer3D* child;
        int32_t part;
        Transformer3D* ankle = nullptr;
        std::vector<std::pair<SkinController*, std::vector<Vector3>>> bindings;
    };
    std::vector<Prepared> prepared;
    if (top) {
        top->UpdateWorldTransform();
        std::unique_ptr<FILE, int (*)(FILE*)> binaryMap(nullptr, &std::fclose);
        std::unique_ptr<RecordScanner> textMap;
        if (useMap) {
            QFile mapFile(mapPath);
            bool opened = false;
            if (olderForm) {
                opened = mapFile.size() <= kMetaTextLimit * 64 && mapFile.open(QIODevice::ReadOnly);
                if (opened)
                    textMap = std::make_unique<RecordScanner>(mapFile.readAll());
            } else {
                binaryMap.reset(mapPath.isEmpty() ? nullptr : std::fopen(QFile::encodeName(mapPath).constData(), "rb"));
                opened = binaryMap != nullptr;
            }
            if (!opened) {
                ShowTypedMessageBox(Tr("Invalid ACC file path."), 0);
                DiscardNode(top);
                return;
            }
            if (binaryMap) {
                uint32_t version = 0;
                if (!ReadU32(binaryMap.get(), version) || version > kAccessoryVersion) {
                    ShowMessageBox(version > kAccessoryVersion
                                       ? Tr("Failed to load. The file was created in a higher version.")
                                       : failed);
                    DiscardNode(top);
                    return;
                }
            }
        }
        for (Transformer* child : top->children) {
            auto* node = dynamic_cast<Transformer3D*>(child);
            if (!node)
                continue;
            Prepared entry { node, kind == kHairKind ? kHairPart : part };
            if (useMap) {
                for (MatShape* shape : ShapesOf(node)) {
                    SkinController* skin = SkinOf(shape);
                    if (!skin)
                        continue;
                    skin->hasAccessoryMap = true;
                    if (accessoryFile)
                        skin->accessoryOffset = meta.offset;
                    ShowStep(Tr("Loading ACC Map"), 78);
                    QString bodyName;
                    bool read = textMap ? skin->ReadAccessoryMap(*textMap, &bodyName)
                                        : skin->ReadAccessoryMap(binaryMap.get());
                    SkinController* body = nullptr;
                    if (read && olderForm) {
                        body = FindMapBody(*manager, bodyName);
                        target = body ? manager->FindAvatarRoot(body) : nullptr;
                    } else if (read) {
                        body = target ? target->mainSkinController : nullptr;
                    }
                    for (const SkinController::AccessoryMapEntry& mapped : skin->accessoryMap)
                        read = read && body && uint32_t(mapped.bodyVertex) < body->GetVertexCount();
                    if (!read || !target) {
                        ShowTypedMessageBox(failed, 2);
                        DiscardNode(top);
                        return;
                    }
                    skin->mapBodySkin = body;
                    const bool left = kLeftShoeNames.contains(node->name);
                    const bool right = kRightShoeNames.contains(node->name);
                    entry.ankle = left || right ? FindNodeNamed(target, left ? kLeftAnkles : kRightAnkles) : nullptr;
                    if (left || right)
                        entry.part = left ? kLeftShoePart : kRightShoePart;
                    const Vector3* positions = skin->GetPositions();
                    entry.bindings.emplace_back(skin,
                                                std::vector<Vector3>(positions, positions + skin->GetVertexCount()));
                }
            } else if (olderForm) {
                target = manager->GetCurrentAvatarRoot();
            }
            prepared.push_back(std::move(entry));
        }
    }

    for (Prepared& entry : prepared) {
        if (!target)
            break;
        if (!entry.bindings.empty() && !entry.ankle) {
            // A shoe needs its ankle: without one the child is refused.
            ShowTypedMessageBox(Tr("Invalid file. Mismatched joint name."), 2);
            continue;
        }
        Transformer3D* jointRoot = target->jointRootId >= 0 ? target->GetJointRoot() : target;
        for (auto& [skin, world] : entry.bindings)
            skin->BindToJoint(entry.ankle, jointRoot, world);
        entry.child->accessoryType = entry.part;
        DeleteAccessoriesOfType(target, entry.part);
        if (!AttachAccessoryToJoint(target, entry.child, kind))
            continue;
        if (kind == kHairKind) {
            target->hairPath = path;
            library.currentFiles[CurrentHairFile].SetFilePath(path);
        } else if (olderForm) {
            if (entry.child->name == QLatin1String("shoes_l")) {
                target->leftShoePath = path;
                library.currentFiles[CurrentShoeFile1].SetFilePath(path);
            } else if (entry.child->name == QLatin1String("shoes_r")) {
                target->rightShoePath = path;
                library.currentFiles[CurrentShoeFile2].SetFilePath(path);
            }
        } else {
            target->leftShoePath = target->rightShoePath = path;
            library.currentFiles[CurrentShoeFile1].SetFilePath(path);
            library.currentFiles[CurrentShoeFile2].SetFilePath(path);
        }
        for (Controller* controller : library.controllerList)
            if (auto* skin = dynamic_cast<SkinController*>(controller))
                skin->UpdateSkin(true);
        if (ClothController* cloth = library.currentClothController) {
            std::vector<SkinController*> skins;
            entry.child->CollectSkinMeshes(skins);
            for (SkinController* skin : skins)
                if (skin->collisionMesh)
                    cloth->collisionMeshes.push_back(skin->collisionMesh);
            cloth->UpdatePinFlags();
        }
    }
    // The carrier goes with whatever was not attached.
    if (top)
        DiscardNode(top);
    else if (!meta.hasSkinTexture)
        ShowTypedMessageBox(failed, 2);

    // A hair accessory may bring the skin of the face.
    if (accessoryFile && kind == kHairKind && target && meta.hasSkinTexture) {
        if (!top)
            DeleteAccessoriesOfType(target, kHairPart);
        std::vector<MatShape*> bodyShapes;
        target->CollectBodyShapes(bodyShapes);
        for (MatShape* shape : bodyShapes) {
            for (MatMesh* mesh : shape->meshes) {
                Material* material = mesh ? mesh->material : nullptr;
                if (!material)
                    continue;
                const std::vector<Texture*> textures = material->textures;
                for (Texture* old : textures) {
                    if (!old || !old->GetFilePath().contains(QLatin1String("face"), Qt::CaseInsensitive))
                        continue;
                    Texture* skinTexture = library.AddTexture(meta.skinTexture, QString());
                    if (!skinTexture)
                        continue;
                    skinTexture->kind = old->kind;
                    material->SetTexture(skinTexture);
                }
            }
        }
        library.currentFiles[CurrentHairFile].SetFilePath(path);
    }
    FinishProgress();
}

// ---- props ----

Transformer3D* SceneGraph::LoadSceneProp(const QString& path, const ModelParameter& parameters,
                                         const float (&transform)[16])
{
    Library& library = TheLibrary();
    Transformer3D* node = nullptr;
    if (HasSuffix(path, ".dae")) {
        node = new Transformer3D;
        node->name = QStringLiteral("Scene Prop %1").arg(node->id);
        if (!LoadColladaModel(node, path, false, parameters.scale, false)) {
            delete node;
            node = nullptr;
        }
    }
    if (HasSuffix(path, ".obj") || HasSuffix(path, ".zip")) {
        const ModelParameter& p = parameters;
        ObjLoader reader(path, p.scale, true, p.autoUnit, p.sourceAxis[0], p.sourceAxis[1], p.sourceAxis[2],
                         p.negate[0], p.negate[1], p.negate[2], false);
        if (MatShape* shape = reader.loaded ? MakeObjShape(reader, QFileInfo(path).completeBaseName()) : nullptr) {
            node = new Transformer3D;
            node->name = QStringLiteral("Scene Prop %1").arg(node->id);
            HoldShape(node, shape);
        }
    }
    if (!node) {
        ShowTypedMessageBox(Tr("Failed to Load Avatar."), 2);
        return nullptr;
    }
    AddNode(node);
    library.RegisterSceneProp(int32_t(node->id), path);
    SceneProp* prop = library.sceneProps[int32_t(node->id)].get();
    KT_ASSERT(prop);
    prop->node = node;
    prop->SetTransform(transform);
    static_cast<ModelParameter&>(*prop) = parameters;
    return node;
}

// ---- a project's avatar side ----

void SceneGraph::SetAvatarLoaders(ProjectLoaders& loaders)
{
    // A project's avatars are avatar files or models; the later ones are added to the first.
    loaders.loadAvatarFile = [this](const QString& path, bool add) {
        const bool loaded = LoadAvatarModel(path, ModelParameter(), kDefaultSkinOffset, kDefaultStaticFriction,
                                            kDefaultKineticFriction, add, QString(), true, true);
        addedAvatars += loaded ? 1 : 0;
        return loaded;
    };
    loaders.loadSceneProp = [this](const QString& path, const ModelParameter& parameters,
                                   const float (&transform)[16]) { LoadSceneProp(path, parameters, transform); };
    addedAvatars = 0;
    loaders.moveAddedAvatars = [this](const Vector3& offset) {
        std::vector<AvatarRoot*> roots;
        GetAvatarManager().GetAvatarRoots(roots);
        const size_t moved = std::min(addedAvatars, roots.size());
        for (size_t i = roots.size() - moved; i < roots.size(); ++i) {
            roots[i]->Translate(offset);
            roots[i]->UpdateSkins();
        }
    };
}

} // namespace Tessaly
