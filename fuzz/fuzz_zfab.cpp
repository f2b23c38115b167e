// ".zfab" files (Fabric::LoadFromFile): a typed "FAB" file whose body is a zip of a ".fab" record
// and its pictures, or the zip alone.
#include "FuzzSupport.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"

#include <QFile>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& seeds)
{
    Fuzz::ResetLibrary();
    Fabric fabric;
    fabric.name = QStringLiteral("Seed");
    const QString path = Fuzz::ScratchFolder() + QStringLiteral("Seed.zfab");
    QFile saved(path);
    if (fabric.SaveToFile(path) && saved.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = saved.readAll();
        Fuzz::WriteSeed(seeds, QStringLiteral("seed"), bytes.toStdString());
    }
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const QString path = Fuzz::WriteScratchFile("In.zfab", std::string(reinterpret_cast<const char*>(data), size));
    Fabric fabric;
    fabric.LoadFromFile(path);
}
