#include "PatternEditor/PhysicalPresets.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "PatternEditor/Fabric.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace Tessaly {

namespace {

std::unique_ptr<PhysicalPresetList> g_whole;
std::unique_ptr<PhysicalPresetList> g_partial;

QString PresetFolder(bool partial)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    const QString configured =
        settings.value(partial ? QStringLiteral("partialpspFilePath") : QStringLiteral("pspFilePath")).toString();
    if (!configured.isEmpty() && QFileInfo(configured).isDir())
        return configured;
    return GetAssetFolder() + (partial ? QStringLiteral("Preset/Bond_SeamTaping/") : QStringLiteral("Preset/Physical_Property/"));
}

} // namespace

void PhysicalPresetList::LoadFolder(const QString& folder)
{
    presets.clear();
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({ QStringLiteral("*.ZFAB"), QStringLiteral("*.zfab"), QStringLiteral("*.PSP"), QStringLiteral("*.psp") },
                          QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        PatternPhysicalProperty read;
        if (file.suffix().compare(QLatin1String("psp"), Qt::CaseInsensitive) == 0) {
            if (!read.LoadPreset(file.absoluteFilePath()))
                continue;
        } else {
            Fabric fabric;
            if (!fabric.LoadFromFile(file.absoluteFilePath(), QString(), true))
                continue;
            read = fabric.physicalProperty;
        }
        presets.push_back(read);
    }
}

QStringList PhysicalPresetList::Names() const
{
    QStringList names;
    for (const PatternPhysicalProperty& preset : presets)
        names << preset.name;
    return names;
}

int PhysicalPresetList::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
            return int(i);
    return -1;
}

const PhysicalPresetList& GetPhysicalPresets(bool partial)
{
    std::unique_ptr<PhysicalPresetList>& list = partial ? g_partial : g_whole;
    if (!list) {
        list = std::make_unique<PhysicalPresetList>();
        list->LoadFolder(PresetFolder(partial));
    }
    return *list;
}

void ResetPhysicalPresets()
{
    g_whole.reset();
    g_partial.reset();
}

} // namespace Tessaly
