#pragma once
// The fixture of the pattern record tests: a piece with a mesh, a hole, a base line and a memo, and
// readers of binary and text records into fresh pieces.

#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/PatternFixture.h"
#include "Support/PictureFolder.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Tessaly::Test {

// Every cut length is tried; the lengths are dealt round-robin to shards that CTest runs in parallel.
inline constexpr int kCutShards = 4;

inline std::string WrittenBy(Pattern& piece)
{
    RecordFile out("");
    if (!piece.Save(out.file))
        return {};
    return out.Written();
}

class PatternRecordTest : public PatternFixture
{
protected:
    // A 100 x 50 piece with a two-triangle mesh lifted off the plane, a hole, a
    // base line and a memo.
    std::unique_ptr<Pattern> MakePiece()
    {
        auto piece = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
        GiveSquareMesh(*piece, 0, 0, 50);
        for (size_t i = 0; i < piece->Mesh3D::positions.size(); ++i)
            piece->Mesh3D::positions[i].z = 10.0f * float(i + 1);
        auto* hole
            = new Shape2D(std::vector<Vector2> { { 40, 10 }, { 60, 10 }, { 60, 30 } }, piece.get(), true, true, false);
        piece->internalShapes.push_back(hole);
        piece->AddChild(hole);
        piece->dummyShapes.push_back(new DummyShape2D(std::vector<Vector2> { { 10, 40 }, { 90, 40 } }, { 0, 0 },
                                                      piece.get(), DummyShape2D::BaseLine, false));
        piece->RefreshListPairs();
        piece->allDummyShapes.assign(piece->dummyShapes.begin(), piece->dummyShapes.end());
        piece->AddMemo(QStringLiteral("hem 2 cm"), { 20, 20 });
        return piece;
    }

    // Reads the first length bytes (all with -1) into a fresh piece.
    bool Load(Pattern& piece, const std::string& bytes, int version, int32_t fabricOffset = 0, long length = -1,
              long* left = nullptr)
    {
        RecordFile in(length < 0 ? bytes : bytes.substr(0, size_t(length)));
        const bool ok = piece.Load(in.file, version, garmentPath, 0, false, fabrics, fabricOffset, 0, 0, 0, false);
        if (left) {
            const long here = std::ftell(in.file);
            std::fseek(in.file, 0, SEEK_END);
            *left = std::ftell(in.file) - here;
        }
        return ok;
    }

    // Reads a text record into a fresh piece; rest gets what follows it, blanks skipped.
    bool LoadText(Pattern& piece, const std::string& text, int version, std::string& rest)
    {
        RecordFile in(text);
        const bool ok = piece.Load(in.file, version, garmentPath, 0, false, fabrics, 0, 0, 0, 0, false);
        rest.clear();
        for (int c = std::fgetc(in.file); c != EOF; c = std::fgetc(in.file))
            if (!std::isspace(c))
                rest.push_back(char(c));
        return ok;
    }

    // The fixture piece with a textured print on a fabric of its own.
    std::unique_ptr<Pattern> MakePieceWithPrint()
    {
        auto piece = MakePiece();
        auto* print = new PrintTexture(piece.get(), 20.0f, 10.0f, { 0.0f, 0.0f }, false, false);
        GiveSquareMesh(*print, -10.0f, -5.0f, 10.0f);
        auto* texture = new Texture(pictures.Add(QStringLiteral("logo.png")), QString());
        library.textureList.push_back(texture);
        print->GetPrintMaterial()->SetTexture(texture);
        piece->printTextures.push_back(print);
        piece->AddChild(print);
        piece->RefreshListPairs();
        return piece;
    }

    // The colour texture of the front material the old records read into.
    Texture* FrontColorTexture() const { return fabric->GetFaceColorTexture(Material2D::Front); }

    std::vector<Fabric*> fabrics;
    PictureFolder pictures;
    QString garmentPath = QStringLiteral("/tmp/garment/shirt.pac");
};

} // namespace Tessaly::Test
