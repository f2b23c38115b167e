#include "Ingredient/ProjectLoading.h"

#include "Common/FileInfoRecord.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/ZipContainer.h"
#include "GuiBase/ClothFileInfo.h"
#include "Ingredient/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>

#include <charconv>
#include <cstring>

namespace Tessaly {

namespace {

// A manifest is a few kilobytes; anything far larger is not one.
constexpr qint64 kManifestLimit = 4 * 1024 * 1024;
// A path or name field of the manifest holds at most this many bytes.
constexpr int kFieldLimit = 2047;
constexpr const char* kTerminator = "|^^|";
constexpr int32_t kFirstLinkVersion = 4;
constexpr int32_t kFirstTerminatedVersion = 5;
constexpr int32_t kFirstNewRecordVersion = 6;
constexpr int32_t kFirstEnvironmentVersion = 8;
constexpr int32_t kListedVersion = 9;
constexpr int32_t kLastOwnPoseVersion = 3;
constexpr int32_t kLastShortAnimationVersion = 2;

class Scanner
{
public:
    explicit Scanner(QByteArray bytes)
        : m_text(std::move(bytes))
    {
    }

    bool key(const char* text)
    {
        const qsizetype length = qsizetype(std::strlen(text));
        if (m_text.mid(m_pos, length) != QByteArray(text))
            return false;
        m_pos += length;
        return true;
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // A number of either kind, locale-free; a leading '+' is allowed as scanf allows it.
    template <typename Number>
    bool number(Number& value)
    {
        skipSpace();
        const char* begin = m_text.constData() + m_pos;
        const char* end = m_text.constData() + m_text.size();
        if (begin < end && *begin == '+')
            ++begin;
        const auto result = std::from_chars(begin, end, value);
        if (result.ec != std::errc())
            return false;
        m_pos = result.ptr - m_text.constData();
        return true;
    }
    bool integer(int32_t& value) { return number(value); }
    bool real(float& value) { return number(value); }
    bool flag(bool& value)
    {
        int32_t number = 0;
        if (!integer(number))
            return false;
        value = number != 0;
        return true;
    }
    // The longest run of characters other than "|" and "^"; empty or overlong values fail.
    bool field(QString& value)
    {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != '|' && m_text[end] != '^')
            ++end;
        if (end == m_pos || end - m_pos > kFieldLimit)
            return false;
        value = QString::fromLocal8Bit(m_text.mid(m_pos, end - m_pos));
        m_pos = end;
        return true;
    }
    bool restOfLine(QString& value)
    {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != '\n')
            ++end;
        QByteArray line = m_text.mid(m_pos, end - m_pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.size() > kFieldLimit)
            return false;
        value = QString::fromLocal8Bit(line);
        m_pos = end;
        return true;
    }
    bool word(QString& value)
    {
        skipSpace();
        qsizetype end = m_pos;
        while (end < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[end])))
            ++end;
        if (end == m_pos || end - m_pos > kFieldLimit)
            return false;
        value = QString::fromLocal8Bit(m_text.mid(m_pos, end - m_pos));
        m_pos = end;
        return true;
    }
    bool terminator() { return key(kTerminator); }
    bool startsWith(const char* text) const { return m_text.startsWith(text); }

private:
    QByteArray m_text;
    qsizetype m_pos = 0;
};

// "%f %d %d %d %d %d %d %d": accepted once the first value is read.
bool readModelParameter(Scanner& in, ModelParameter& out)
{
    if (!in.real(out.scale))
        return false;
    in.flag(out.autoUnit) && in.integer(out.sourceAxis[0]) && in.integer(out.sourceAxis[1]) && in.integer(out.sourceAxis[2])
        && in.flag(out.negate[0]) && in.flag(out.negate[1]) && in.flag(out.negate[2]);
    return true;
}

// "%f %d %d %d %d %d %d %d %f %f" (one trailing real in old versions).
bool readAnimationParameter(Scanner& in, ProjectManifest& m, int trailing)
{
    ModelParameter& p = m.animationParameters;
    if (!in.real(p.scale))
        return false;
    float ignored = 0.0f;
    bool ok = in.integer(p.sourceAxis[0]) && in.integer(p.sourceAxis[1]) && in.integer(p.sourceAxis[2]) && in.flag(p.negate[0])
        && in.flag(p.negate[1]) && in.flag(p.negate[2]) && in.flag(m.motionOption);
    for (int i = 0; ok && i < trailing; ++i)
        ok = in.real(ignored);
    return true;
}

QString metaFailure(const char* tail)
{
    return QObject::tr("Failed to read the Project meta file - ") + QLatin1String(tail);
}

// Records of versions 6 to 9; nothing may stand between a terminator and the next key.
bool readCurrentRecords(Scanner& in, ProjectManifest& m, QString& error)
{
    const auto fail = [&error](const QString& message) {
        error = message;
        return false;
    };
    const bool listed = m.version >= kListedVersion;
    if (!(in.key("Avatar link:") && in.integer(m.avatarLink) && in.terminator()))
        return fail(metaFailure("avatarLink"));
    const QString avtFailure = QObject::tr("Failed to read AVT file.");
    if (listed) {
        int32_t count = 0;
        if (!(in.key("Avatar Count:") && in.integer(count) && in.terminator() && in.key("AvatarModel:")))
            return fail(avtFailure);
        // A count below 1 is followed by one placeholder entry.
        for (int32_t i = 0; i < std::max(count, 1); ++i) {
            QString path;
            if (!(in.key(" ") && in.field(path) && in.terminator()))
                return fail(avtFailure);
            if (count >= 1)
                m.avatars.append(path);
        }
    } else {
        QString path;
        if (!(in.key("AvatarModel: ") && in.field(path) && in.terminator()))
            return fail(avtFailure);
        m.avatars.append(path);
    }
    if (!(in.key("Cloth link:") && in.integer(m.clothLink) && in.terminator()))
        return fail(metaFailure("clothLink"));
    if (!(in.key("ClothModel: ") && in.field(m.garment) && in.terminator()))
        return fail(metaFailure("clothModelPath"));
    if (!(in.key("SceneProp link:") && in.integer(m.scenePropLink) && in.terminator()))
        return fail(metaFailure("scenePropLink"));
    if (listed) {
        int32_t count = 0;
        if (!(in.key("SceneProp Count:") && in.integer(count) && in.terminator() && in.key("ScenePropModel:")))
            return fail(metaFailure("scenePropModelPath"));
        if (count < 1) {
            QString placeholder;
            if (!(in.key(" ") && in.field(placeholder) && in.terminator()))
                return fail(metaFailure("scenePropModelPath"));
        }
        for (int32_t i = 0; i < count; ++i) {
            ProjectPropEntry prop;
            if (!(in.key(" ") && in.field(prop.path) && in.terminator()))
                return fail(metaFailure("scenePropModelPath"));
            // The transform row by row, the parameters after it; read without further checks.
            for (int k = 0; k < 16; ++k) {
                float value = 0.0f;
                if (in.real(value))
                    prop.transform[(k % 4) * 4 + k / 4] = value;
            }
            in.terminator();
            if (in.key("ScenePropModelParameter:"))
                readModelParameter(in, prop.parameters);
            in.terminator();
            m.props.push_back(prop);
        }
    } else {
        ProjectPropEntry prop;
        if (!(in.key("ScenePropModel: ") && in.field(prop.path) && in.terminator()))
            return fail(metaFailure("scenePropModelPath"));
        if (!(in.key("ScenePropModelParameter:") && readModelParameter(in, m.propParameters) && in.terminator()))
            return fail(metaFailure("ScenePropModelParameter"));
        for (const QString& path : prop.path.split(QStringLiteral(", "))) {
            ProjectPropEntry entry;
            entry.path = path;
            entry.parameters = m.propParameters;
            m.props.push_back(entry);
        }
    }
    if (!(in.key("Animation link:") && in.integer(m.animationLink) && in.terminator()))
        return fail(metaFailure("animationLink"));
    if (!(in.key("Animation: ") && in.field(m.animation) && in.terminator()))
        return fail(metaFailure("animationPath"));
    if (!(in.key("AnimationParameter:") && readAnimationParameter(in, m, 2) && in.terminator()))
        return fail(metaFailure("AnimationParameter"));
    if (!(in.key("PointCacheShapeName: ") && in.field(m.pointCacheShapeName) && in.terminator()))
        return fail(metaFailure("pointCacheShapeName"));
    return true;
}

// Records of versions 1 to 5: newline-ended, "|^^|"-ended from version 5.
bool readOlderRecords(Scanner& in, ProjectManifest& m, QString& error)
{
    const bool terminated = m.version >= kFirstTerminatedVersion;
    const bool links = m.version >= kFirstLinkVersion;
    const auto end = [&]() {
        if (!terminated) {
            in.skipSpace();
            return true;
        }
        return in.terminator();
    };
    const auto value = [&](QString& out) { return terminated ? in.field(out) : in.restOfLine(out); };
    const auto link = [&](const char* key, int32_t& out) { return !links || (in.key(key) && in.integer(out) && end()); };
    const auto fail = [&error](const char* tail) {
        error = metaFailure(tail);
        return false;
    };
    QString avatar;
    if (!link("Avatar link:", m.avatarLink))
        return fail("avatarLink");
    if (!(in.key("AvatarModel: ") && value(avatar) && end()))
        return fail("avatarModelPath");
    m.avatars.append(avatar);
    if (!(in.key("AvatarModelParameter:") && readModelParameter(in, m.avatarParameters) && end()))
        return fail("AvatarModelParameter");
    if (!link("AvatarSize link:", m.avatarSizeLink))
        return fail("avatarSizeLink");
    if (!(in.key("AvatarSize: ") && value(m.avatarSize) && end()))
        return fail("avatarSizePath");
    if (m.version <= kLastOwnPoseVersion && !(in.key("AvatarPose: ") && in.restOfLine(m.pose) && end()))
        return fail("avatarPosePath");
    if (!link("Cloth link:", m.clothLink))
        return fail("clothLink");
    if (!(in.key("ClothModel: ") && value(m.garment) && end()))
        return fail("clothModelPath");
    if (!link("SceneProp link:", m.scenePropLink))
        return fail("scenePropLink");
    QString props;
    if (!(in.key("ScenePropModel: ") && value(props) && end()))
        return fail("scenePropModelPath");
    if (!(in.key("ScenePropModelParameter:") && readModelParameter(in, m.propParameters) && end()))
        return fail("ScenePropModelParameter");
    for (const QString& path : props.split(QStringLiteral(", "))) {
        ProjectPropEntry entry;
        entry.path = path;
        entry.parameters = m.propParameters;
        m.props.push_back(entry);
    }
    if (!link("Animation link:", m.animationLink))
        return fail("animationLink");
    if (!(in.key("Animation: ") && value(m.animation) && end()))
        return fail("animationPath");
    const int trailing = m.version <= kLastShortAnimationVersion ? 1 : 2;
    if (!(in.key("AnimationParameter:") && readAnimationParameter(in, m, trailing) && end()))
        return fail("AnimationParameter");
    if (!(in.key("PointCacheShapeName: ") && value(m.pointCacheShapeName) && end()))
        return fail("pointCacheShapeName");
    if (links) {
        if (!link("Pan link:", m.panLink))
            return fail("panLink");
        if (!(in.key("Pan: ") && value(m.pan) && end()))
            return fail("panPath");
        if (!link("Arrangement point link:", m.arrangementLink))
            return fail("arrangementLink");
        if (!(in.key("Arrangement point: ") && value(m.arrangement) && end()))
            return fail("arrangementPath");
    }
    return true;
}

void readLegacy(Scanner& in, ProjectManifest& m)
{
    m.version = 1;
    QString body;
    QString skin;
    if (in.key("body:") && in.word(body))
        m.avatars.append(body);
    in.skipSpace();
    if (in.key("motion:"))
        in.word(m.animation);
    in.skipSpace();
    if (in.key("pose:"))
        in.word(m.pose);
    in.skipSpace();
    if (in.key("skn:"))
        in.word(skin);
    in.skipSpace();
    if (in.key("cloth:"))
        in.word(m.garment);
}

} // namespace

bool ReadProjectManifest(const QString& path, ProjectManifest& manifest, QString& error)
{
    manifest = ProjectManifest();
    const QString unreadable = QObject::tr("Failed to read the Project file - ") + path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kManifestLimit) {
        error = unreadable;
        return false;
    }
    Scanner in(file.readAll());
    if (in.startsWith("body: ")) {
        readLegacy(in, manifest);
        return true;
    }
    if (!(in.key("OSW File Version:") && in.integer(manifest.version))) {
        error = unreadable;
        return false;
    }
    if (manifest.version > kProjectManifestVersion) {
        error = QObject::tr("Failed to load the Project file. The file was created in a higher version.");
        return false;
    }
    in.terminator();
    if (manifest.version < kFirstNewRecordVersion) {
        in.skipSpace();
        return readOlderRecords(in, manifest, error);
    }
    return readCurrentRecords(in, manifest, error);
}

namespace {

bool hasExtension(const QString& path, const char* extension)
{
    return QFileInfo(path).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

QString firstWithExtension(const QStringList& files, const char* extension)
{
    for (const QString& file : files)
        if (hasExtension(file, extension))
            return file;
    return QString();
}

// The extracted file of the same name, or empty.
QString extractedNamed(const QStringList& files, const QString& stored)
{
    const QString name = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    for (const QString& file : files)
        if (QFileInfo(file).fileName() == name)
            return file;
    return QString();
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && path != QLatin1String("NULL") && QFileInfo(path).isFile();
}

// A linked file is the extracted one of its name; an outside one stays and is reported when missing.
void resolve(QString& path, int32_t link, const QStringList& files, const char* missing)
{
    if (link != 0) {
        const QString inside = extractedNamed(files, path);
        if (!inside.isEmpty())
            path = inside;
    } else if (path != QLatin1String("NULL") && !QFileInfo(path).isFile()) {
        ShowMessageBox(QObject::tr(missing));
    }
}

} // namespace

bool LoadProjectMeta(const ProjectLoadRequest& request, const ProjectLoaders& loaders)
{
    if (!QFileInfo(request.archivePath).isFile()) {
        ShowMessageBox(QObject::tr("Failed to read the ZPrj file, %1 file is not exist.").arg(request.archivePath));
        return false;
    }
    // Always a fresh private folder: the archive's own folder is never written or emptied.
    QStringList files;
    QString folder;
    QString log;
    const bool unzipped = UnzipFiles(request.archivePath, files, folder, log, true);
    struct FolderRemover
    {
        ~FolderRemover()
        {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
        QString path;
    } remover { folder };
    if (!unzipped) {
        KT_REPORT_ERROR(QObject::tr("Failed to read the Project file : ")
                            + QStringLiteral("Unzip error - %1, log=%2").arg(folder, log),
                        QStringLiteral("W14009"));
        return false;
    }
    if (files.isEmpty())
        return false;
    const QString manifestPath = firstWithExtension(files, "osw");
    ProjectManifest m;
    QString error;
    if (manifestPath.isEmpty()) {
        ShowMessageBox(QObject::tr("Failed to read the Project file - ") + manifestPath);
        return false;
    }
    if (!ReadProjectManifest(manifestPath, m, error)) {
        ShowMessageBox(error);
        return false;
    }
    QString environmentPath;
    QString cameraPath;
    QString backgroundPath;
    QString simulationPath;
    if (m.version >= kFirstEnvironmentVersion) {
        environmentPath = firstWithExtension(files, "xml");
        cameraPath = firstWithExtension(files, "cmt");
        simulationPath = firstWithExtension(files, "smp");
        for (const QString& file : files) {
            if (!QImageReader::imageFormat(file).isEmpty()) {
                backgroundPath = file;
                break;
            }
        }
    }

    // Names resolve to the extracted files by their link flags.
    if (m.version >= kFirstLinkVersion) {
        QStringList avatars;
        for (const QString& avatar : m.avatars) {
            if (m.avatarLink != 0) {
                const QString inside = extractedNamed(files, avatar);
                if (!inside.isEmpty())
                    avatars.append(inside);
            } else if (avatar != QLatin1String("NULL")) {
                if (QFileInfo(avatar).isFile())
                    avatars.append(avatar);
                else
                    ShowMessageBox(QObject::tr("Invalid Avatar file path."));
            }
        }
        m.avatars = avatars;
        resolve(m.avatarSize, m.avatarSizeLink, files, "Invalid Avatar Size file path.");
        resolve(m.pan, m.panLink, files, "Invalid Arrangement Bounding Volume file path.");
        resolve(m.arrangement, m.arrangementLink, files, "Invalid Arrangement Point file path.");
        resolve(m.garment, m.clothLink, files, "Invalid Garment file path.");
        resolve(m.animation, m.animationLink, files, "Invalid Animation file path.");
        for (ProjectPropEntry& prop : m.props) {
            if (m.scenePropLink != 0) {
                const QString inside = extractedNamed(files, prop.path);
                if (!inside.isEmpty())
                    prop.path = inside;
            } else if (prop.path != QLatin1String("NULL") && !QFileInfo(prop.path).isFile()) {
                ShowMessageBox(QObject::tr("Invalid Scenes/Props file path."));
            }
        }
    }
    bool addGarment = true;
    bool addAvatars = true;
    if (request.merge) {
        addGarment = m.garment != QLatin1String("NULL");
        addAvatars = !m.avatars.isEmpty();
        if (!addGarment && !addAvatars) {
            ShowTypedMessageBox(QObject::tr("There is nothing to add as Avatar and Garment files do not exist."), 0);
            return false;
        }
    }

    Library& library = TheLibrary();
    bool anyAvatar = false;
    if (addAvatars && loaders.loadAvatarFile) {
        for (qsizetype i = 0; i < m.avatars.size(); ++i)
            if (isFile(m.avatars[i]) && loaders.loadAvatarFile(m.avatars[i], request.merge || i > 0))
                anyAvatar = true;
    }
    if (addGarment && isFile(m.garment)) {
        GarmentLoadRequest garment;
        garment.path = m.garment;
        garment.editor = request.editor;
        garment.add = request.merge;
        garment.history = request.history;
        garment.garmentText = request.garmentText;
        garment.inProject = true;
        garment.passThrough = request.garmentOption;
        garment.offset = request.offset;
        LoadGarmentFile(garment, loaders.garmentScene);
    }
    if (isFile(m.animation) && loaders.loadMotion)
        loaders.loadMotion(m.animation, m);
    if (!request.merge) {
        if (loaders.loadSceneProp)
            for (const ProjectPropEntry& prop : m.props)
                if (isFile(prop.path))
                    loaders.loadSceneProp(prop.path, prop.parameters, prop.transform);
        library.currentFiles[CurrentAnimationFile].SetFilePath(m.animation);
        if (m.version >= kFirstEnvironmentVersion) {
            if (loaders.setBackgroundImage)
                loaders.setBackgroundImage(backgroundPath);
            if (loaders.loadCameraTransformation && !cameraPath.isEmpty())
                loaders.loadCameraTransformation(cameraPath);
            ReadEnvironmentXml(environmentPath, loaders.environment);
            if (loaders.loadSimulationSettings && !simulationPath.isEmpty())
                loaders.loadSimulationSettings(simulationPath);
        }
    } else if (anyAvatar && loaders.moveAddedAvatars) {
        loaders.moveAddedAvatars(request.offset);
    }
    return true;
}

} // namespace Tessaly
