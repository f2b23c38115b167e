#pragma once
// Pattern records of older garment versions written by hand, binary and text, with the fields each
// version carries.

#include "Common/Vector.h"
#include "Common/VectorMath.h"
#include "Ingredient/Material.h"
#include "Support/GarmentRecordTestFile.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Tessaly::Test {

struct OldPieceFields
{
    int version = 0;
    float visualThickness = 3.0f;
    int notchPoints = 0;
    // The picture of the old material's colour texture, a full path; none when empty.
    QString picture {};
    float textureOffset[2] = { 4.0f, 6.0f };
    float textureScale[2] = { 2.0f, 4.0f };
    float textureRotation = 30.0f;
    float initialTextureSize[2] = { 100.0f, 200.0f };
    // The outline's points in its own frame, and the frame's rotation (degrees) and translation.
    std::vector<Vector2> outline {};
    float rotation = 0.0f;
    Vector2 translation {};
    // Before 202 only, up to two prints (text records from 47): the first a 40 x 20 rectangle about
    // the piece's origin, the second a 30 x 10 hole moved by (5, 5) and not folded. From 49 (text)
    // each carries the piece's material.
    int prints = 0;
    // The first print gets a mesh of two triangles on the piece's one triangle: four vertices placed
    // by triangle points at (1, 1), (5, 1), (5, 3) and (1, 3) of the piece's mesh.
    bool printMesh = false;
    // Text records: the piece's outline gets its four lines.
    bool outlineLines = false;
    // Text records from 48: notch positions in world coordinates.
    std::vector<Vector2> worldNotches {};
};

// The weights of the first print's vertices on the piece's triangle (0, 0), (10, 0), (0, 10).
inline const float kPrintMeshWeights[4][3]
    = { { 0.8f, 0.1f, 0.1f }, { 0.4f, 0.5f, 0.1f }, { 0.2f, 0.5f, 0.3f }, { 0.6f, 0.1f, 0.3f } };
inline const uint32_t kPrintMeshIndices[6] = { 0, 1, 2, 0, 2, 3 };

struct OldPrintFields
{
    std::vector<Vector2> outline;
    Vector2 translation;
    bool hole = false;
    bool folded = true;
};

OldPrintFields OldPrint(int index);

// A 100 x 50 outline at (10, 20) in a frame turned by 90 degrees and moved to (200, 300), with a
// texture of the picture whose placement is offset (4, 6) at 30 degrees.
OldPieceFields TurnedPiece(int version, const QString& picture);

void AppendString(std::string& bytes, const std::string& text);

std::string Number(float value);

// The outline record: header, matrix, points, no lines, and the tails of the version.
std::string OldOutline(int v, const std::vector<Vector2>& outline, float rotation, const Vector2& translation,
                       bool hole = false, bool folded = true);

// The material a piece stored before fabrics were shared: default colours with one colour texture
// when a picture is given.
std::string OldMaterial(const OldPieceFields& f);

// The dynamics section: the form of 50 to 199 with the fabric's values, later the pattern's own.
std::string OldDynamics(int v);

// A binary pattern record of version 50 or later: from 202 a fabric-shape section with a
// one-triangle mesh, before it the old material and the mesh with the vertex data; no companions;
// three 3D positions with z = 5, 10, 15; the default arrangement point; a matrix with 33 at m12;
// name "Old piece", GID 99, strengthening, category "Tops" and quantity 7 where present.
std::string OldBinaryPattern(const OldPieceFields& f);

// The text material: grey colours with one colour texture when a picture is given.
std::string OldTextMaterial(const OldPieceFields& f);

// The text lines of an outline after its header: transform, points, and the closing lines when
// asked for (each without mesh points, springs or elasticity).
std::string OldTextOutline(int v, const std::vector<Vector2>& outline, float rotation,
                           const Vector2& translation, bool withLines);

// The text print record of versions 47 to 49.
std::string OldTextPrint(const OldPieceFields& f, int index);

// A text pattern record (version 49 and older) with the same content where the form has it: the
// dynamics line, the old material, the outline, the prints asked for and no other companions, one
// triangle, the arrangement point named "Chest" and a matrix with 33 at m12.
std::string OldTextPattern(const OldPieceFields& f);

} // namespace Tessaly::Test
