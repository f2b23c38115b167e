#pragma once
// A named seam-allowance preset; its visible effect is the puckering band it owns (kind 48).
// Presets are only read (".SAP"); top-stitch style records older than 262 carry one as well.

#include "Ingredient/Element.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace Tessaly {

class PuckeringProperty;

class SeamAllowanceProperty : public Element
{
public:
    static constexpr int32_t kKind = 47;

    SeamAllowanceProperty();
    SeamAllowanceProperty(const SeamAllowanceProperty&) = delete;
    SeamAllowanceProperty& operator=(const SeamAllowanceProperty&) = delete;
    ~SeamAllowanceProperty() override;

    // False on a damaged record; the fields read so far stay, so callers read into a fresh object.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);
    // Writes the record as ReadRecord takes it at the current version (test files and old style records).
    bool WriteRecord(FILE* file) const;
    // False, with the user told and this preset unchanged, when the file cannot be opened or
    // unpacked, holds no readable record, or its record is too new.
    bool LoadFromFile(const QString& path) override;

    QString presetName = QStringLiteral("None");
    int32_t puckeringSetting = 1;
    QString presetText;
    int32_t presetValues[5] = { 0, 3, 0, 0, 0 };
    std::unique_ptr<PuckeringProperty> puckeringProperty;
    float presetFloatA = 5.0f;
    float presetFloatB = 0.3f;
    bool presetFlag = false;
};

} // namespace Tessaly
