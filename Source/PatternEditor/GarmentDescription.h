#pragma once
// The garment description the pattern editor keeps and garment files store: seven texts and
// whether the description page is shown when the garment is opened.

#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>

namespace Tessaly {

// Garment files carry the texts from this version on, and the show flag from the second one on.
inline constexpr int32_t kGarmentDescriptionTextsVersion = 267;
inline constexpr int32_t kGarmentDescriptionFlagVersion = 270;

class GarmentDescription
{
public:
    // The texts in file order.
    enum Text { Number, Name, Note0, Section1, Note1, Section2, Note2, TextCount };

    GarmentDescription() = default;
    virtual ~GarmentDescription() = default;

    // All seven texts empty; the flag is not looked at.
    bool IsEmpty() const;
    // The count 7, the seven texts as length-prefixed strings, the flag byte. The record stays as it
    // is, so writing twice gives the same bytes.
    bool Write(FILE* file) const;
    // Older versions leave the record as it is. At most seven texts are kept and further ones are
    // skipped within the bytes left; a negative count or a short record fails with the message in
    // error and changes nothing.
    bool Read(FILE* file, int32_t version, QString* error = nullptr);

    std::array<QString, TextCount> texts;
    bool showWhenLoaded = true;
};

} // namespace Tessaly
