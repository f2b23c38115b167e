// The main frame's 3D exports: OBJ and MTL (single files and frame sequences), the three vertex
// caches and the FBX file, all from the render shapes the options list.

#include "GuiBase/MainFrameBase.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/SaveFile.h"
#include "Common/ZipContainer.h"
#include "Exchange/FBXWriter.h"
#include "Exchange/ObjExport.h"
#include "Exchange/ObjMetaData.h"
#include "Exchange/VertexCacheWriter.h"
#include "Ingredient/Animation.h"
#include "Ingredient/Library.h"
#include "Renderer/MatShape.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Tessaly {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MainFrameBase", text);
}

void progressText(const char* text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(tr(text), percent);
}

void progress(int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgress(percent);
}

bool validRange(const DeformableBodyAnimation* animation, int firstFrame, int lastFrame)
{
    return animation && !animation->keyTimes.empty() && !animation->keyFrames.empty() && firstFrame >= 0
           && firstFrame <= lastFrame && std::size_t(lastFrame) < animation->keyTimes.size();
}

// The mapped positions of the shapes, in the order of the reference OBJ's "v" lines.
void collectPoints(const std::vector<MatShape*>& shapes, const ExportOptions& options, std::vector<float>& points)
{
    for (const ExportShape& shape : BuildExportShapes(shapes))
        for (const Vector3& p : shape.positions) {
            const float in[3] = { p.x, p.y, p.z };
            float out[3];
            options.MapPosition(in, out);
            points.insert(points.end(), { out[0], out[1], out[2] });
        }
}

} // namespace

void MainFrameBase::ApplyExportFrame(DeformableBodyAnimation* animation, float time, float dt)
{
    if (animation)
        animation->Apply(time, dt, nullptr);
}

int MainFrameBase::GetExportLengthUnit()
{
    return int(TheLibrary().lengthUnit);
}

void MainFrameBase::CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials)
{
    materials = CollectShapeMaterials(BuildExportShapes(shapes));
}

bool MainFrameBase::WriteObjFile(const QString& objPath, const QString& mtlFileName, const ExportOptions& options)
{
    const std::vector<ExportShape> shapes = BuildExportShapes(options.shapes);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        progressText("Exporting OBJ", int(90.0 * double(i) / double(shapes.size())));
    if (!SaveFileContents(objPath, ObjFileText(mtlFileName, shapes, options)))
        return false;
    bool garment = false;
    for (const ExportShape& shape : shapes)
        garment = garment || shape.pattern;
    if (options.metaData && garment)
        return SaveFileContents(ObjMetaDataPath(objPath),
                                ObjMetaDataText(objPath, TheLibrary().fabricList, options.shapes, shapes));
    return true;
}

bool MainFrameBase::WriteMtlFile(const QString& path, const std::vector<Material*>& materials,
                                 std::set<QString>& textures, const ExportOptions& options)
{
    return SaveFileContents(path, MtlFileText(materials, textures, options));
}

bool MainFrameBase::WriteMtlFiles(const QString& mtlPath, std::set<QString>& textures, QStringList& written,
                                  const ExportOptions& options)
{
    std::vector<Material*> materials;
    CollectExportMaterials(options.shapes, materials);
    bool ok = WriteMtlFile(mtlPath, materials, textures, options);
    if (ok)
        written.append(mtlPath);
    Library& library = TheLibrary();
    const unsigned remembered = library.currentColorwayIndex;
    for (unsigned i = 0; i < library.GetColorwayCount(); ++i) {
        // The render meshes take that colourway's materials, which the MTL file then describes.
        library.SetCurrentColorway(i, false, false);
        CollectExportMaterials(options.shapes, materials);
        const QString path = MtlColorwayPath(mtlPath, int(i));
        if (WriteMtlFile(path, materials, textures, options))
            written.append(path);
        else
            ok = false;
    }
    library.SetCurrentColorway(remembered, false, false);
    return ok;
}

bool MainFrameBase::ExportObj(const QString& path, DeformableBodyAnimation* animation, int firstFrame, int lastFrame,
                              const ExportOptions& options)
{
    progressText("Exporting OBJ", 0);
    const QString mtlPath = ChangeFileExtension(path, QStringLiteral("mtl"));
    const QString mtlFileName = GetFileName(mtlPath);
    bool ok = true;
    QString objPath;
    if (animation) {
        if (!validRange(animation, firstFrame, lastFrame))
            return false;
        const float fps = GetAnimationFrameRate();
        const int n = lastFrame - firstFrame + 1;
        for (int i = firstFrame; i <= lastFrame; ++i) {
            progress((i - firstFrame) * 90 / n);
            ApplyExportFrame(animation, animation->keyTimes[std::size_t(i)], 1.0f / fps);
            ok = WriteObjFile(ObjSequenceFramePath(path, i), mtlFileName, options) && ok;
        }
    } else {
        objPath = options.compress ? ChangeFileExtension(path, QStringLiteral("obj")) : path;
        ok = WriteObjFile(objPath, mtlFileName, options);
    }
    progressText("Exporting MTL", 90);
    std::set<QString> textures;
    QStringList written;
    ok = WriteMtlFiles(mtlPath, textures, written, options) && ok;
    // A sequence has no one OBJ to pack with its libraries; its files stay as they are.
    if (options.compress && !animation && ok)
        ok = MakeZipFileFromList(objPath, written, textures);
    return ok;
}

// ---- vertex caches ----

namespace {

struct CacheExport
{
    CacheRange range;
    CacheFrameSource frames;
};

} // namespace

static bool prepareCache(MainFrameBase& frame, const QString& cachePath, DeformableBodyAnimation* animation,
                         int firstFrame, int lastFrame, const ExportOptions& options, CacheExport& out)
{
    if (!validRange(animation, firstFrame, lastFrame))
        return false;
    progressText("Exporting Vertex Cache", 0);
    if (options.targetKind != 1) {
        const QString objPath = ChangeFileExtension(cachePath, QStringLiteral("obj"));
        const QString mtlPath = ChangeFileExtension(cachePath, QStringLiteral("mtl"));
        frame.WriteObjFile(objPath, GetFileName(mtlPath), options);
        std::set<QString> textures;
        QStringList written;
        frame.WriteMtlFiles(mtlPath, textures, written, options);
        if (options.compress)
            MakeZipFileFromList(objPath, written, textures);
    }
    const float fps = frame.GetAnimationFrameRate();
    out.range.fps = fps;
    out.range.timeScale = options.timeScale;
    for (int i = firstFrame; i <= lastFrame; ++i)
        out.range.times.push_back(animation->keyTimes[std::size_t(i)]);
    const int span = lastFrame - firstFrame;
    out.frames = [&frame, animation, firstFrame, span, fps, &options](int k, std::vector<float>& points) {
        // One frame has no span to divide.
        frame.ApplyExportFrame(animation, animation->keyTimes[std::size_t(firstFrame + k)], 1.0f / fps);
        progress(span > 0 ? k * 80 / span + 20 : 100);
        collectPoints(options.shapes, options, points);
        return true;
    };
    return true;
}

static bool saveCache(const QString& path, bool built, const QByteArray& bytes, const QString& message)
{
    if (!built) {
        if (!message.isEmpty())
            ShowTypedMessageBox(message, 2);
        return false;
    }
    return SaveFileContents(path, bytes);
}

bool MainFrameBase::ExportMayaCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame,
                                    int lastFrame, bool version2010, const ExportOptions& options)
{
    Q_UNUSED(version2010); // both Maya kinds read the same files
    CacheExport cache;
    if (!prepareCache(*this, cachePath, animation, firstFrame, lastFrame, options, cache))
        return false;
    QStringList channels;
    for (const MatShape* shape : options.shapes)
        if (shape)
            channels.append(MayaChannelName(shape->name));
    QByteArray data;
    QString message;
    const bool built = BuildMayaCacheData(cache.range, channels.value(0), cache.frames, data, message);
    if (!built)
        return saveCache(cachePath, false, data, message);
    if (!SaveFileContents(ChangeFileExtension(cachePath, QStringLiteral("xml")),
                          MayaCacheDescription(cache.range, channels)))
        return false;
    return saveCache(cachePath, true, data, message);
}

bool MainFrameBase::ExportPointCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame,
                                     int lastFrame, const ExportOptions& options)
{
    CacheExport cache;
    if (!prepareCache(*this, cachePath, animation, firstFrame, lastFrame, options, cache))
        return false;
    QByteArray data;
    QString message;
    const bool built = BuildPointCache(cache.range, cache.frames, data, message);
    return saveCache(cachePath, built, data, message);
}

bool MainFrameBase::ExportMddCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame,
                                   int lastFrame, bool restFrame, const ExportOptions& options)
{
    CacheExport cache;
    if (!prepareCache(*this, cachePath, animation, firstFrame, lastFrame, options, cache))
        return false;
    QByteArray data;
    QString message;
    const bool built = BuildMddCache(cache.range, restFrame, cache.frames, data, message);
    return saveCache(cachePath, built, data, message);
}

// ---- FBX ----

bool MainFrameBase::ExportFbx(const QString& path, const ExportOptions& options, bool animation, bool vertexCache,
                              DeformableBodyAnimation* recorded)
{
    Q_UNUSED(animation); // avatar animation needs the avatar's FBX scene, which is never reused here
    FBXWriter writer(path, options, false);
    if (!writer.Open(GetExportLengthUnit()))
        return false;
    writer.ExportObjects(BuildExportShapes(options.shapes));
    if (vertexCache && recorded && !recorded->keyTimes.empty()) {
        QString cachePath = path;
        cachePath.replace(QRegularExpression(QStringLiteral("\\.fbx"), QRegularExpression::CaseInsensitiveOption),
                          QStringLiteral(".mc"));
        const QString descriptionPath = ChangeFileExtension(cachePath, QStringLiteral("xml"));
        const bool hadCache = QFileInfo::exists(cachePath);
        const bool hadDescription = QFileInfo::exists(descriptionPath);
        ExportOptions cacheOptions = options;
        cacheOptions.targetKind = 1;
        const bool wrote = ExportMayaCache(cachePath, recorded, 0, int(recorded->keyTimes.size()) - 1, true,
                                           cacheOptions);
        if (wrote && !writer.AddVertexCache(cachePath)) {
            // Only files this export created go; one that stood there before is left.
            if (!hadCache)
                QFile::remove(cachePath);
            if (!hadDescription)
                QFile::remove(descriptionPath);
        }
    }
    return writer.Export();
}

} // namespace Tessaly
