// Environment descriptions (ReadEnvironmentXml): the XML document of a project's scene settings.
#include "FuzzSupport.h"

#include "Ingredient/EnvironmentReading.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/Transformer.h"

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::WriteSeed(seeds, "full",
                    "<Environment Version=\"2.0\"><IsWindActivated Value=\"true\"/><WindPosition X=\"1\" Y=\"2\" "
                    "Z=\"3\"/><Light><IsLightOn Value=\"true\"/><LightMatrix M11=\"1\" M44=\"1\"/><LightAmbient "
                    "R=\"1\" G=\"2\" B=\"3\" A=\"4\"/></Light><GroundHeight Value=\"-5\"/><BackgroundColor R=\"1\" "
                    "G=\"2\" B=\"3\" A=\"4\"/></Environment>");
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const QString path = Fuzz::WriteScratchFile("In.xml", std::string(reinterpret_cast<const char*>(data), size));
    Transformer3D root;
    float background[4] = {};
    bool shown = false;
    float ground = 0.0f;
    ReadEnvironmentXml(path, EnvironmentTarget { &root, background, &shown, &ground, nullptr });
    const std::vector<Transformer*> children = root.children;
    for (Transformer* child : children) {
        root.RemoveChild(child);
        delete child;
    }
}
