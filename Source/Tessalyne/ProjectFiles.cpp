#include "Tessalyne/ProjectFiles.h"

#include "Common/PrivateTemporaryFolder.h"
#include "Common/SaveFile.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

namespace Tessaly {

namespace {

// Qt's formatting ignores the process's locale: "%f" always writes a point.
QByteArray Format(const char* format, auto... values)
{
    return QString::asprintf(format, values...).toUtf8();
}

// Texts of the manifest and the meta text go in the local 8-bit encoding.
QByteArray Local(const QString& text)
{
    return text.toLocal8Bit();
}

const char* Flag(bool value)
{
    return value ? "true" : "false";
}

int Channel(float value)
{
    return int(value * 255.0f);
}

QByteArray ColourLine(const char* indent, const char* element, const float (&c)[4])
{
    return indent + Format("<%s R=\"%d\" G=\"%d\" B=\"%d\" A=\"%d\" />", element, Channel(c[0]), Channel(c[1]),
                           Channel(c[2]), Channel(c[3]));
}

QString FileNameOf(const QString& path)
{
    if (path == QLatin1String("NULL"))
        return path;
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QByteArray ParameterValues(const ModelImportParameter& p)
{
    return Format("%f %d %d %d %d %d %d %d", double(p.scale), int(p.autoScale), p.axisSource[0], p.axisSource[1],
                  p.axisSource[2], int(p.invert[0]), int(p.invert[1]), int(p.invert[2]));
}

} // namespace

QByteArray EnvironmentXmlText(const EnvironmentDescription& e)
{
    QByteArray text;
    auto line = [&text](const QByteArray& content) { text += content + '\n'; };
    line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line("<Environment Version=\"2.0\">");
    if (e.wind) {
        const EnvironmentWind& w = *e.wind;
        line(Format("  <IsWindActivated Value=\"%s\" />", Flag(w.activated)));
        line(Format("  <IsWindPlanar Value=\"%s\" />", Flag(w.planar)));
        line(Format("  <WindPosition X=\"%f\" Y=\"%f\" Z=\"%f\" />", double(w.position[0]), double(w.position[1]),
                    double(w.position[2])));
        line(Format("  <WindDirection X=\"%f\" Y=\"%f\" Z=\"%f\" />", double(w.direction[0]), double(w.direction[1]),
                    double(w.direction[2])));
        line(Format("  <WindStrength Value=\"%f\" />", double(w.strength)));
        line(Format("  <WindDecay Value=\"%f\" />", double(w.decay)));
        line(Format("  <WindFrequency Value=\"%f\" />", double(w.frequency)));
        line(Format("  <WindTurbulence Value=\"%f\" />", double(w.turbulence)));
        line("");
    }
    for (const EnvironmentLight& l : e.lights) {
        // Attribute Mrc is element (c - 1) * 4 + (r - 1) of the column-major matrix.
        auto m = [&l](int r, int c) { return double(l.matrix[size_t((c - 1) * 4 + (r - 1))]); };
        line("  <Light>");
        line(Format("    <IsLightDirectional Value=\"%s\" />", Flag(l.directional)));
        line(Format("    <IsLightOn Value=\"%s\" />", Flag(l.on)));
        line(Format("    <IsLightAttachedOnCamera Value=\"%s\" />", Flag(l.attachedOnCamera)));
        line(Format("    <IsLightShadow Value=\"%s\" />", Flag(l.shadow)));
        line(Format("    <LightMatrix M11=\"%f\" M12=\"%f\" M13=\"%f\" M14=\"%f\"", m(1, 1), m(1, 2), m(1, 3), m(1, 4)));
        line(Format("                 M21=\"%f\" M22=\"%f\" M23=\"%f\" M24=\"%f\"", m(2, 1), m(2, 2), m(2, 3), m(2, 4)));
        line(Format("                 M31=\"%f\" M32=\"%f\" M33=\"%f\" M34=\"%f\"", m(3, 1), m(3, 2), m(3, 3), m(3, 4)));
        line(Format("                 M41=\"%f\" M42=\"%f\" M43=\"%f\" M44=\"%f\" />", m(4, 1), m(4, 2), m(4, 3),
                    m(4, 4)));
        line(ColourLine("    ", "LightAmbient", l.ambient));
        line(ColourLine("    ", "LightDiffuse", l.diffuse));
        line(ColourLine("    ", "LightSpecular", l.specular));
        line("  </Light>");
        line("");
    }
    line(Format("  <DoesHandleGroundCollision Value=\"%s\" />", Flag(e.groundCollision)));
    line(Format("  <GroundHeight Value=\"%f\" />", double(e.groundHeight)));
    line("");
    line(Format("  <IsBackgroundTextureShown Value=\"%s\" />", Flag(e.backgroundShown)));
    line(ColourLine("  ", "BackgroundColor", e.backgroundColor));
    text += "</Environment>";
    return text;
}

QByteArray ProjectManifestText(const ProjectManifestContent& m)
{
    QByteArray text;
    text += Format("OSW File Version: %d|^^|", ProjectManifestContent::kVersion);
    text += Format("Avatar link: %d|^^|", 1);
    text += Format("Avatar Count: %d|^^|", int(m.avatarNames.size()));
    text += "AvatarModel:";
    if (m.avatarNames.isEmpty())
        text += " NULL|^^|";
    for (const QString& name : m.avatarNames)
        text += " " + Local(FileNameOf(name)) + "|^^|";
    text += Format("Cloth link: %d|^^|", 1);
    text += "ClothModel: " + Local(FileNameOf(m.garmentPath)) + "|^^|";
    text += Format("SceneProp link: %d|^^|", 1);
    text += Format("SceneProp Count: %d|^^|", int(m.props.size()));
    text += "ScenePropModel:";
    if (m.props.empty())
        text += " NULL|^^|";
    for (const ManifestProp& prop : m.props) {
        text += " " + Local(prop.fileName) + "|^^|";
        QByteArray matrix;
        // Written row by row: e0 e4 e8 e12, e1 e5 e9 e13 ...
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix += Format(" %f", double(prop.matrix[size_t(c * 4 + r)]));
        text += matrix + "|^^|";
        text += "ScenePropModelParameter: " + ParameterValues(prop.parameter) + "|^^|";
    }
    text += Format("Animation link: %d|^^|", 1);
    text += "Animation: " + Local(FileNameOf(m.animationPath)) + "|^^|";
    const CacheImportParameter& c = m.cacheParameter;
    text += Format("AnimationParameter: %f %d %d %d %d %d %d %d %f %f|^^|", double(c.axes.scale), c.axes.axisSource[0],
                   c.axes.axisSource[1], c.axes.axisSource[2], int(c.axes.invert[0]), int(c.axes.invert[1]),
                   int(c.axes.invert[2]), int(c.motionOption), double(c.framesPerSecond), double(c.timeFactor));
    text += "PointCacheShapeName: " + QByteArray(m.pointCacheImported ? "PLZ" : "NULL") + "|^^|";
    text += "SimulationProperties: " + Local(m.simulationPath) + "|^^|";
    return text;
}

QByteArray SimulationSettingsText(float stepTime, int subSteps, const QByteArray& solverLine)
{
    QByteArray text = "Version: 5|^^|";
    text += Format("%f %d|^^|", double(stepTime), subSteps);
    text += solverLine;
    if (!text.endsWith('\n'))
        text += '\n';
    return text;
}

QByteArray AvatarMetaText(const AvatarMeta& a)
{
    QByteArray text;
    text += Format("Version: %d|^^|", AvatarMeta::kVersion);
    text += "AvatarID: " + Local(a.avatarId) + "|^^|";
    text += Format("UseOldPose: %d|^^|", int(a.useOldPose));
    text += Format("ExportOBJ: %d|^^|", int(a.exportModel));
    text += "Model: " + Local(FileNameOf(a.model)) + "|^^|";
    text += "ModelParameter: " + ParameterValues(a.parameter) + "|^^|";
    text += Format("Property: %f %f %f|^^|", double(a.skinOffset), double(a.staticFriction),
                   double(a.kineticFriction));
    text += "Size: " + Local(FileNameOf(a.size)) + "|^^|";
    text += "Pose: " + Local(FileNameOf(a.pose)) + "|^^|";
    text += "ArrangementBV: " + Local(FileNameOf(a.arrangementVolumes)) + "|^^|";
    text += "ArrangementPoint: " + Local(FileNameOf(a.arrangementPoints)) + "|^^|";
    for (int i = 0; i < 3; ++i)
        text += Format("Accessory: %d ", i) + Local(FileNameOf(a.accessories[i])) + "|^^|";
    text += "Measure: " + Local(FileNameOf(a.measures)) + "|^^|";
    text += "AvatarTape: " + Local(FileNameOf(a.tapes)) + "|^^|";
    return text;
}

QString ProjectMemberName(const QString& target, const QString& extension)
{
    const QString name = FileNameOf(target);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + extension;
}

QString ProjectAvatarStem(const QString& target)
{
    const QString name = FileNameOf(target);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// ---- containers ----

ContainerWriter::ContainerWriter(int typedKind)
    : typedKind(typedKind)
{ }

QString ContainerWriter::UniqueName(const QString& fileName) const
{
    auto taken = [this](const QString& name) {
        for (const QString& other : names)
            if (other.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!taken(fileName))
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot <= 0 ? fileName : fileName.left(dot);
    const QString suffix = dot <= 0 ? QString() : fileName.mid(dot);
    for (int n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

QString ContainerWriter::Add(ContainerMember member)
{
    QString name = FileNameOf(member.name.isEmpty() ? member.sourcePath : member.name);
    // A member name is a bare file name: nothing may lead out of the archive's folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("member");
    name = UniqueName(name);
    names << name;
    member.name = name;
    members.push_back(std::move(member));
    return name;
}

void ContainerWriter::AddLate(const QString& name, std::function<QByteArray()> bytes)
{
    const QString unique = UniqueName(FileNameOf(name));
    names << unique;
    late.emplace_back(unique, std::move(bytes));
}

bool ContainerWriter::Write(const QString& target, const QPixmap& thumbnail, QString& error)
{
    auto allowed = [this](Step step) { return !stepAllowed || stepAllowed(step); };
    const QString privateFolder = PrivateTemporaryFolder();
    if (privateFolder.isEmpty()) {
        error = QStringLiteral("no private temporary folder");
        return false;
    }
    QTemporaryDir work(QDir(privateFolder).filePath(QStringLiteral("container-XXXXXX")));
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("members"))) {
        error = QStringLiteral("no working folder");
        return false;
    }
    const QDir folder(work.filePath(QStringLiteral("members")));
    std::set<QString> paths;
    for (const ContainerMember& member : members) {
        const QString path = folder.filePath(member.name);
        bool made = allowed(MakeMember);
        if (made && member.writer)
            made = member.writer(path) && QFileInfo(path).isFile();
        else if (made && !member.sourcePath.isEmpty())
            made = QFile::copy(member.sourcePath, path);
        else if (made)
            made = SaveFileContents(path, member.bytes);
        if (made) {
            paths.insert(path);
            continue;
        }
        QFile::remove(path);
        if (!member.optional) {
            failedStep = MakeMember;
            error = QStringLiteral("member %1 could not be made").arg(member.name);
            return false;
        }
    }
    for (const auto& [name, bytes] : late) {
        const QString path = folder.filePath(name);
        if (!allowed(MakeMember) || !SaveFileContents(path, bytes())) {
            failedStep = MakeMember;
            error = QStringLiteral("member %1 could not be written").arg(name);
            return false;
        }
        paths.insert(path);
    }
    const QString archive = work.filePath(QStringLiteral("body.zip"));
    if (!allowed(MakeArchive) || !MakeZipFile(archive, paths)) {
        failedStep = MakeArchive;
        error = QStringLiteral("the archive could not be made");
        return false;
    }
    TypedFile typed(target, TypedFile::QFileBackEnd, typedKind, QStringLiteral("w"));
    if (!thumbnail.isNull())
        typed.SetThumbnail(thumbnail);
    if (!typed.TakeBodyFromFile(archive) || !allowed(WriteTarget) || !typed.WriteWithQFile()) {
        failedStep = WriteTarget;
        error = QStringLiteral("the file could not be written");
        return false;
    }
    return true;
}

} // namespace Tessaly
