#pragma once
// A top-stitch (sewing) style and the library that lists the garment's styles. A style owns the
// multi-stitch set it draws and two small pictures; it is exchanged as ".sst" and ".sew" presets.

#include "Ingredient/ElementVector.h"

#include <QString>

#include <cstdio>
#include <memory>

class QPixmap;

namespace Tessaly {

class MultiStitchProperty;

class TopStitchStyleProperty : public Element
{
public:
    static constexpr int32_t kKind = 42;

    TopStitchStyleProperty();
    TopStitchStyleProperty(const TopStitchStyleProperty&) = delete;
    TopStitchStyleProperty& operator=(const TopStitchStyleProperty&) = delete;
    ~TopStitchStyleProperty() override;

    // For newly built styles: the name (or "Topstitch"), the element strings and a new empty set.
    void Reset(const QString& newName);
    void CopyFrom(const TopStitchStyleProperty& other);
    // Same name and equal stitch sets.
    bool IsEquivalentTo(const TopStitchStyleProperty& other) const;

    void UpdatePreviewPixmap(bool refresh);
    void Rebuild() { UpdatePreviewPixmap(true); }
    QPixmap* UpdateFilePixmap();

    // ".sst" and ".sew": false with the user told why; the target is unchanged on failure.
    bool SavePreset(const QString& path);
    // False, with the user told and this style unchanged, when the file cannot be opened or
    // unpacked, holds no readable record, or its record is too new.
    bool LoadFromFile(const QString& path) override;
    // False on a damaged record; callers read into a fresh style.
    bool ReadStyleRecord(FILE* file, const QString& folder, unsigned version);
    bool WriteStyleRecord(FILE* file) const;

    int CountUsedStitches() const;
    bool HasZeroOffsetEdgeStitch() const;
    bool HasNoVisibleStitch() const;

    static QString GetStyleBaseImagePath();
    static QString GetStyleFileBaseImagePath();

    std::unique_ptr<MultiStitchProperty> multiStitchProperty;
    std::unique_ptr<QPixmap> previewPixmap;
    std::unique_ptr<QPixmap> filePixmap;

private:
    void InitPreviewPixmap();
};

class TopStitchStylePropertyLibrary : public ElementPointerLibrary<TopStitchStyleProperty>
{
public:
    TopStitchStylePropertyLibrary()
        : ElementPointerLibrary<TopStitchStyleProperty>(false)
    { }

    // The base library's two slots: the second mark on the styles of the editor's selection, and
    // the in-use mark on every style a stitch line uses.
    void ClearChecks() override { MarkStylesInEditor(); }
    void UpdateInUse() override { UpdateUsedFlags(); }
    void MarkStylesInEditor();
    void UpdateUsedFlags();
};

} // namespace Tessaly
