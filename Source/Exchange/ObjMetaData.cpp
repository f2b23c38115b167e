#include "Exchange/ObjMetaData.h"

#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricShape2D.h"
#include "Renderer/MatShape.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

#include <map>

namespace Tessaly {

namespace {

QString real(float value)
{
    return QString::number(double(value), 'g', 6);
}

} // namespace

QString ObjMetaDataPath(const QString& objPath)
{
    const QFileInfo info(objPath);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return info.path() + QLatin1Char('/') + (dot < 0 ? name : name.left(dot)) + QStringLiteral("_meta_data.xml");
}

QByteArray ObjMetaDataText(const QString& objPath, const FabricLibrary& fabrics, const std::vector<MatShape*>& shapes,
                           const std::vector<ExportShape>& exported)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("MetaData"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("ObjFileName"), QFileInfo(objPath).fileName());

    std::map<const Fabric*, QString> uniqueNames;
    QStringList seen;
    xml.writeStartElement(QStringLiteral("PhysicalPropertyList"));
    for (const Fabric* fabric : fabrics) {
        if (!fabric)
            continue;
        const PatternPhysicalProperty& p = fabric->physicalProperty;
        int earlier = 0;
        for (const QString& name : seen)
            if (name.compare(p.name, Qt::CaseInsensitive) == 0)
                ++earlier;
        const QString unique = p.name + QLatin1Char('_') + QString::number(earlier);
        xml.writeEmptyElement(QStringLiteral("PhysicalProperty"));
        xml.writeAttribute(QStringLiteral("PhysicalPropertyName"), unique);
        xml.writeAttribute(QStringLiteral("Stretch-Weft"), real(p.stretchWeft));
        xml.writeAttribute(QStringLiteral("Stretch-Warp"), real(p.stretchWarp));
        xml.writeAttribute(QStringLiteral("Shear"), real(p.shear));
        xml.writeAttribute(QStringLiteral("Bending-Weft"), real(p.bendingWeft));
        xml.writeAttribute(QStringLiteral("Bending-Warp"), real(p.bendingWarp));
        xml.writeAttribute(QStringLiteral("BucklingRatio-Weft"), real(p.bucklingRatioWeft));
        xml.writeAttribute(QStringLiteral("BucklingRatio-Warp"), real(p.bucklingRatioWarp));
        xml.writeAttribute(QStringLiteral("InternalDamping"), real(p.internalDamping));
        xml.writeAttribute(QStringLiteral("BucklingStiffness-Weft"), real(p.bucklingStiffnessWeft));
        xml.writeAttribute(QStringLiteral("BucklingStiffness-Warp"), real(p.bucklingStiffnessWarp));
        xml.writeAttribute(QStringLiteral("Density"), real(p.density));
        xml.writeAttribute(QStringLiteral("FrictionCoefficient"), real(p.friction));
        uniqueNames[fabric] = unique;
        seen.append(p.name);
    }
    xml.writeEndElement();

    // Texture-coordinate numbers run on over all shapes, as in the OBJ.
    xml.writeStartElement(QStringLiteral("MeshList"));
    uint32_t vt = 0;
    for (std::size_t i = 0; i < exported.size() && i < shapes.size(); ++i) {
        const uint32_t count = uint32_t(exported[i].texCoords.size());
        const FabricShape2D* piece = shapes[i] ? shapes[i]->fabricShape : nullptr;
        if (exported[i].pattern && piece) {
            xml.writeEmptyElement(QStringLiteral("Mesh"));
            xml.writeAttribute(QStringLiteral("MeshStartIndex"), QString::number(vt + 1));
            xml.writeAttribute(QStringLiteral("MeshEndIndex"), QString::number(vt + count));
            const auto found = uniqueNames.find(piece->fabric);
            xml.writeAttribute(QStringLiteral("PhysicalPropertyName"),
                               found == uniqueNames.end() ? QString() : found->second);
        }
        vt += count;
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("SeamLinePairList"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace Tessaly
