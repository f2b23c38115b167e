#pragma once
// The stitches one top-stitch style draws along a line: up to five entries side by side, each
// switched on by its "Use this Stitch" flag, each with its puckering band, a display name, the
// preset it came from and a preview of the whole set.

#include "Ingredient/Element.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace Tessaly {

class PuckeringProperty;
class SewingStyleStitchProperty;

class MultiStitchProperty : public Element
{
public:
    static constexpr int32_t kKind = 43;
    static constexpr int kEntryCount = 5;

    MultiStitchProperty();
    MultiStitchProperty(const MultiStitchProperty& other);
    MultiStitchProperty& operator=(const MultiStitchProperty&) = delete;
    ~MultiStitchProperty() override;

    void Reset();
    // Five default entries with their puckering bands.
    void Init(const QString& text);
    void CopyFrom(const MultiStitchProperty& source);
    static bool IsEqual(const MultiStitchProperty& a, const MultiStitchProperty& b);
    void Clear();
    SewingStyleStitchProperty* GetStitchProperty(int index) const;
    PuckeringProperty* GetPuckeringProperty(int index) const;

    bool WriteRecord(FILE* file) const;
    // Reads into a fresh set and takes it only when the whole record was read; false, with this set
    // unchanged, on a damaged record.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);
    bool SavePreset(const QString& path);
    bool LoadPreset(const QString& path);
    bool LoadFromFile(const QString& path) override { return LoadPreset(path); }
    void CollectFiles(std::set<QString>& files) const;
    void UpdatePreview(int width);
    void Rebuild() { UpdatePreview(36); }
    // The used entries first, each with its puckering band; the order within each group is kept.
    void SortUsedFirst();
    // Each of the first five entries keeps one default material.
    void ResetColorways();
    void CheckPuckeringKinds() const;

    QString name = QStringLiteral("None");
    int32_t presetIndex = 0;
    std::vector<SewingStyleStitchProperty*> stitches;
    std::vector<PuckeringProperty*> puckerings;
    std::unique_ptr<QPixmap> preview;

private:
    // Both lists emptied, deleting their entries.
    void DeleteEntries();
};

} // namespace Tessaly
