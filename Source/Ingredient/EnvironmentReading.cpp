#include "Ingredient/EnvironmentReading.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/Transformer.h"
#include "Ingredient/WindController.h"

#include <QDomDocument>
#include <QFile>

#include <vector>

namespace Tessaly {

namespace {

constexpr int kLightType = 13;
// Documents before this version carry no light colours of their own.
constexpr float kLightColourVersion = 2.0f;

bool boolValue(const QDomElement& element)
{
    return element.attribute(QStringLiteral("Value")) == QLatin1String("true");
}

// Numbers that do not parse, and missing ones, read as 0.
float floatAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const float value = element.attribute(name).toFloat(&ok);
    return ok ? value : 0.0f;
}

int intAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok);
    return ok ? value : 0;
}

void readColour(const QDomElement& element, float (&out)[4])
{
    const char* names[4] = { "R", "G", "B", "A" };
    for (int i = 0; i < 4; ++i)
        out[i] = float(intAttribute(element, QLatin1String(names[i]))) / 255.0f;
}

void setGrey(float (&out)[4], int grey)
{
    out[0] = out[1] = out[2] = float(grey) / 255.0f;
    out[3] = 1.0f;
}

Light* readLight(const QDomElement& lightElement, float version, const EnvironmentTarget& target)
{
    bool directional = true;
    bool on = true;
    bool attached = true;
    bool shadow = true;
    Matrix4 matrix;
    std::fill(std::begin(matrix.m), std::end(matrix.m), 0.0f);
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    for (QDomElement child = lightElement.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("IsLightDirectional"))
            directional = boolValue(child);
        else if (tag == QLatin1String("IsLightOn"))
            on = boolValue(child);
        else if (tag == QLatin1String("IsLightAttachedOnCamera"))
            attached = boolValue(child);
        else if (tag == QLatin1String("IsLightShadow"))
            shadow = boolValue(child);
        else if (tag == QLatin1String("LightMatrix")) {
            // Mrc is stored column by column.
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c)
                    matrix.m[4 * (c - 1) + (r - 1)] = floatAttribute(child, QStringLiteral("M%1%2").arg(r).arg(c));
        } else if (tag == QLatin1String("LightAmbient"))
            readColour(child, ambient);
        else if (tag == QLatin1String("LightDiffuse"))
            readColour(child, diffuse);
        else if (tag == QLatin1String("LightSpecular"))
            readColour(child, specular);
    }
    if (version < kLightColourVersion) {
        setGrey(ambient, 140);
        setGrey(diffuse, attached ? 210 : 110);
        setGrey(specular, attached ? 70 : 60);
    }
    const float position[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    auto* light = new Light(position, ambient, diffuse, specular, attached, shadow);
    light->SetLocalMatrix(matrix);
    light->on = on;
    light->directional = directional;
    if (target.frame)
        light->visible = target.frame->IsOptionChecked();
    return light;
}

} // namespace

bool ReadEnvironmentXml(const QString& path, const EnvironmentTarget& target)
{
    if (path.isEmpty())
        return false;
    QDomDocument document;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        if (!document.setContent(&file, true))
            return false;
    }
    const QDomElement root = document.documentElement();
    bool versionOk = false;
    float version = root.attribute(QStringLiteral("Version")).toFloat(&versionOk);
    if (!versionOk)
        version = 0.0f;

    Library& library = TheLibrary();
    bool lightsReplaced = false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!library.currentWindController) {
            auto* wind = new WindController();
            library.AddController(wind);
            if (target.simulationRoot)
                target.simulationRoot->AddController(wind);
        }
        WindController* wind = library.currentWindController;
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        const QString tag = element.tagName();
        if (tag == QLatin1String("IsWindActivated")) {
            wind->windActivated = boolValue(element);
        } else if (tag == QLatin1String("IsWindPlanar")) {
            wind->windPlanar = boolValue(element);
        } else if (tag == QLatin1String("WindPosition") || tag == QLatin1String("WindDirection")) {
            float* values = tag == QLatin1String("WindPosition") ? wind->windPosition : wind->windDirection;
            values[0] = floatAttribute(element, QStringLiteral("X"));
            values[1] = floatAttribute(element, QStringLiteral("Y"));
            values[2] = floatAttribute(element, QStringLiteral("Z"));
            wind->RebuildFrame();
        } else if (tag == QLatin1String("WindStrength")) {
            wind->windStrength = floatAttribute(element, QStringLiteral("Value"));
        } else if (tag == QLatin1String("WindDecay")) {
            wind->windDecay = floatAttribute(element, QStringLiteral("Value"));
        } else if (tag == QLatin1String("WindFrequency")) {
            wind->windFrequency = floatAttribute(element, QStringLiteral("Value"));
        } else if (tag == QLatin1String("WindTurbulence")) {
            wind->windTurbulence = floatAttribute(element, QStringLiteral("Value"));
        } else if (tag == QLatin1String("Light")) {
            if (!target.simulationRoot)
                continue;
            if (!lightsReplaced) {
                // The document's lights replace the scene's.
                lightsReplaced = true;
                const std::vector<Transformer*> children = target.simulationRoot->children;
                for (Transformer* child : children) {
                    if (child && child->type == kLightType) {
                        target.simulationRoot->RemoveChild(child);
                        delete child;
                    }
                }
            }
            target.simulationRoot->AddChild(readLight(element, version, target));
        } else if (tag == QLatin1String("DoesHandleGroundCollision")) {
            library.simulationProperties.solverParameters.groundCollision = boolValue(element);
            library.groundTriangle.collision = boolValue(element);
        } else if (tag == QLatin1String("GroundHeight")) {
            const float height = floatAttribute(element, QStringLiteral("Value"));
            library.simulationProperties.solverParameters.groundHeight = height;
            library.groundTriangle.SetHeight(height);
            if (target.groundHeight)
                *target.groundHeight = height;
        } else if (tag == QLatin1String("IsBackgroundTextureShown")) {
            if (target.showBackgroundTexture)
                *target.showBackgroundTexture = boolValue(element);
        } else if (tag == QLatin1String("BackgroundColor")) {
            if (target.backgroundColor) {
                const char* names[4] = { "R", "G", "B", "A" };
                for (int i = 0; i < 4; ++i)
                    target.backgroundColor[i] = float(intAttribute(element, QLatin1String(names[i]))) / 255.0f;
            }
        }
    }
    return true;
}

} // namespace Tessaly
