#pragma once
// The physical-property presets the physical page offers: whole-fabric presets and the partial
// presets of bond, skive and seam-taping regions, read once from their preset folders.

#include "PatternEditor/PatternPhysicalProperty.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Tessaly {

class PhysicalPresetList
{
public:
    // Every "*.ZFAB" and "*.PSP" file of the folder, in name order; unreadable files are skipped.
    void LoadFolder(const QString& folder);
    QStringList Names() const;
    // The first preset of that name, or -1.
    int IndexOf(const QString& name) const;

    std::vector<PatternPhysicalProperty> presets;
};

// Loaded on first use from the "pspFilePath" / "partialpspFilePath" folders (defaults inside the
// shipped assets).
const PhysicalPresetList& GetPhysicalPresets(bool partial);
// Forgets both lists; the next use reads the folders again.
void ResetPhysicalPresets();

} // namespace Tessaly
