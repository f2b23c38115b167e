#include "OldPatternRecords.h"

#include "Common/BinaryFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Tessaly::Test {

OldPrintFields OldPrint(int index)
{
    if (index == 0)
        return { { { -20, -10 }, { 20, -10 }, { 20, 10 }, { -20, 10 } }, {}, false, true };
    return { { { -15, -5 }, { 15, -5 }, { 15, 5 }, { -15, 5 } }, { 5, 5 }, true, false };
}

OldPieceFields TurnedPiece(int version, const QString& picture)
{
    OldPieceFields f;
    f.version = version;
    f.picture = picture;
    f.outline = { { 10, 20 }, { 110, 20 }, { 110, 70 }, { 10, 70 } };
    f.rotation = 90.0f;
    f.translation = { 200, 300 };
    return f;
}

void AppendString(std::string& bytes, const std::string& text)
{
    AppendU32(bytes, uint32_t(text.size()));
    bytes += text;
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string OldOutline(int v, const std::vector<Vector2>& outline, float rotation, const Vector2& translation, bool hole, bool folded)
{
    std::string b;
    b.push_back(hole ? 1 : 0);
    b.push_back(folded ? 1 : 0);
    AppendF32(b, 1.0f);
    AppendF32(b, 0.0f);
    AppendU32(b, 0); // bending wings
    const float radians = rotation * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (float m : { c, s, 0.0f, -s, c, 0.0f, translation.x, translation.y, 1.0f })
        AppendF32(b, m);
    AppendU32(b, uint32_t(outline.size()));
    for (const Vector2& p : outline) {
        AppendF32(b, p.x);
        AppendF32(b, p.y);
        if (v >= 91)
            AppendU32(b, 0);
    }
    AppendU32(b, 0); // lines
    if (v >= 53 && v <= 264)
        AppendU32(b, 0); // notches
    if (v >= 76)
        AppendU32(b, 0); // stitches
    if (v >= 228)
        AppendU32(b, 0);
    if (v >= 83) {
        AppendF32(b, 1.0f);
        for (int k = 0; k < 4; ++k)
            AppendF32(b, 0.0f);
        AppendU32(b, 0);
        b.push_back(0);
    }
    if (v >= 87)
        b.push_back(0); // comment leader
    if (v >= 251)
        b.push_back(0); // own fabric
    return b;
}

std::string OldMaterial(const OldPieceFields& f)
{
    RecordFile out("");
    Material material;
    if (!material.WriteToStream(out.file))
        return {};
    const std::string current = out.Written();
    // Colours, then the base colour block from 74; the trailer only comes with later versions.
    std::string b = current.substr(0, 164);
    if (f.version >= 74)
        b += current.substr(164, 24);
    AppendU32(b, f.picture.isEmpty() ? 0 : 1);
    if (!f.picture.isEmpty()) {
        AppendString(b, f.picture.toStdString());
        for (uint32_t value : { 0u, 0x2901u, 0x2901u, 0x2703u, 0x2601u })
            AppendU32(b, value);
        for (int k = 0; k < 4; ++k)
            AppendF32(b, 0.0f);
        for (float value :
             { f.textureOffset[0], f.textureOffset[1], f.textureScale[0], f.textureScale[1], f.textureRotation })
            AppendF32(b, value);
    }
    return b;
}

std::string OldDynamics(int v)
{
    std::string b;
    if (v < 200) {
        AppendString(b, "Linen");
        AppendU32(b, 2); // preset kind
        for (float value : { 4e-4f, 2e5f, 3e5f, 2e4f, 300.0f })
            AppendF32(b, value);
        if (v >= 68)
            AppendF32(b, 400.0f);
        for (float value : { 5e-4f, 1.25f, 0.75f, 0.6f })
            AppendF32(b, value);
        AppendU32(b, 1); // layer
        b.push_back(1); // active
        AppendF32(b, 3.0f);
        if (v >= 66)
            AppendF32(b, 0.2f);
        if (v >= 67)
            AppendF32(b, 0.35f);
        if (v >= 71)
            b.push_back(0);
        if (v >= 73)
            AppendF32(b, 6.0f);
        return b;
    }
    AppendF32(b, 1.0f);
    AppendF32(b, 1.0f);
    AppendU32(b, 0);
    b.push_back(1);
    AppendF32(b, 3.0f);
    b.push_back(0);
    if (v >= 207)
        AppendF32(b, 0.0f);
    return b;
}

std::string OldBinaryPattern(const OldPieceFields& f)
{
    const int v = f.version;
    std::string b;
    if (v >= 202) {
        AppendU32(b, uint32_t(-1));
        for (float value : { 1.0f, 2.0f, 30.0f })
            AppendF32(b, value);
        if (v < 210) {
            AppendF32(b, 1.0f);
            AppendF32(b, 1.0f);
        }
        AppendU32(b, 3);
        AppendU32(b, 1);
        for (uint32_t corner : { 0u, 1u, 2u })
            AppendU32(b, corner);
        if (v >= 239)
            AppendU32(b, 0);
        for (int k = 0; k < 6; ++k)
            AppendF32(b, 0.0f);
        if (v < 227)
            b += std::string(32, '\0');
        for (float value : { 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f })
            AppendF32(b, value);
    }
    b += OldDynamics(v);
    if (v >= 54) {
        AppendString(b, "Old piece");
    } else if (v >= 51) {
        std::string name = "Old piece";
        name.resize(128, '\0');
        b += name;
    }
    b.push_back(0);
    AppendF32(b, 20.0f);
    AppendF32(b, f.visualThickness);
    if (v >= 64)
        AppendU32(b, 99);
    if (v < 202)
        b += OldMaterial(f);
    b += OldOutline(v, f.outline, f.rotation, f.translation);
    AppendU32(b, 0); // internal shapes
    AppendU32(b, 0); // dummy shapes
    AppendU32(b, uint32_t(f.prints));
    for (int k = 0; k < f.prints; ++k) {
        // The print record of the versions that kept a material per print.
        const OldPrintFields print = OldPrint(k);
        b += OldOutline(v, print.outline, 0.0f, print.translation, print.hole, print.folded);
        b += OldMaterial(f);
        AppendF32(b, 1.0f); // texture size
        AppendF32(b, 1.0f);
        const bool mesh = k == 0 && f.printMesh;
        AppendU32(b, mesh ? 4 : 0);
        for (int i = 0; mesh && i < 8; ++i)
            AppendF32(b, -1.0f); // dropped
        // Up to 57 the count is of indices.
        AppendU32(b, mesh ? (v <= 57 ? 6 : 2) : 0);
        for (int i = 0; mesh && i < 6; ++i)
            AppendU32(b, kPrintMeshIndices[i]);
        AppendU32(b, mesh ? 4 : 0);
        for (int i = 0; mesh && i < 4; ++i) {
            for (uint32_t corner : { 0u, 0u, 1u, 2u })
                AppendU32(b, corner);
            for (float weight : kPrintMeshWeights[i])
                AppendF32(b, weight);
            AppendU32(b, 0);
        }
    }
    if (v < 214) {
        AppendU32(b, uint32_t(f.notchPoints));
        for (int k = 0; k < f.notchPoints; ++k) {
            AppendF32(b, 5.0f * float(k));
            AppendF32(b, 1.0f);
        }
    }
    AppendF32(b, f.initialTextureSize[0]);
    AppendF32(b, f.initialTextureSize[1]);
    if (v <= 58) {
        AppendU32(b, 2); // old boundary points
        for (int k = 0; k < 2; ++k) {
            AppendU32(b, uint32_t(-1));
            AppendU32(b, uint32_t(k));
            AppendF32(b, 0.5f);
        }
    }
    if (v <= 204)
        AppendU32(b, 3);
    for (int vertex = 0; vertex < 3; ++vertex) {
        if (v < 200)
            AppendU32(b, uint32_t(40 + vertex)); // cloth vertex index
        if (v < 202) {
            AppendF32(b, -1.0f); // old texture coordinate
            AppendF32(b, -1.0f);
            AppendF32(b, vertex == 1 ? 10.0f : 0.0f);
            AppendF32(b, vertex == 2 ? 10.0f : 0.0f);
        } else if (v <= 204) {
            for (int k = 0; k < 4; ++k)
                AppendF32(b, -1.0f);
        }
        AppendF32(b, float(vertex));
        AppendF32(b, 0.0f);
        AppendF32(b, 5.0f * float(vertex + 1));
    }
    if (v <= 204) {
        AppendU32(b, 0);
        AppendU32(b, 1);
        for (uint32_t corner : { 0u, 1u, 2u })
            AppendU32(b, corner);
    }
    // The arrangement point: name, volume, type, position, offset, orientation, reverse flags, wrap.
    AppendString(b, "Arrangement Point");
    AppendString(b, "");
    AppendU32(b, 1);
    for (int k = 0; k < 4; ++k)
        AppendF32(b, 0.0f);
    b.push_back(0);
    b.push_back(0);
    if (v >= 88)
        AppendU32(b, 1);
    for (int k = 0; k < 16; ++k)
        AppendF32(b, k == 12 ? 33.0f : 0.0f);
    if (v >= 63 && v <= 221) {
        AppendString(b, "old a");
        AppendString(b, "old b");
    }
    if (v >= 70)
        AppendU32(b, 0);
    if (v >= 208)
        b.push_back(1);
    if (v >= 229 && v <= 264)
        AppendString(b, "old");
    if (v >= 229) {
        AppendString(b, "Tops");
        AppendU32(b, 7);
    }
    if (v >= 259)
        AppendU32(b, 0);
    if (v >= 265)
        AppendU32(b, 0);
    return b;
}

std::string OldTextMaterial(const OldPieceFields& f)
{
    std::string t = "Material:";
    for (int k = 0; k < 32; ++k)
        t += " 0.5";
    t += " 5 5 770 771 0 0 0 1 0\n";
    t += "TextureCount: " + std::string(f.picture.isEmpty() ? "0" : "1") + "\n";
    if (!f.picture.isEmpty()) {
        t += "\"" + f.picture.toStdString() + "\" 0 10497 10497 9987 9729 0 0 0 0 " + Number(f.textureOffset[0]) + " "
            + Number(f.textureOffset[1]) + " " + Number(f.textureScale[0]) + " " + Number(f.textureScale[1]) + " "
            + Number(f.textureRotation) + "\n";
    }
    return t;
}

std::string OldTextOutline(int v, const std::vector<Vector2>& outline, float rotation, const Vector2& translation, bool withLines)
{
    const float radians = rotation * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // m0, m3, m6, m1, m4, m7.
    std::string t = "Transformer: " + Number(c) + " " + Number(-s) + " " + Number(translation.x) + " " + Number(s) + " "
        + Number(c) + " " + Number(translation.y) + "\n";
    t += "PointCount: " + std::to_string(outline.size()) + "\n";
    for (const Vector2& p : outline)
        t += Number(p.x) + " " + Number(p.y) + " ";
    const size_t lines = withLines ? outline.size() : 0;
    t += "\nLineCount: " + std::to_string(lines) + "\n";
    for (size_t k = 0; k < lines; ++k)
        t += "LINE " + std::to_string(k) + " " + std::to_string((k + 1) % lines)
            + (v >= 35 ? " 0 0 0 0 0\n" : " 0 0 0 0\n");
    return t;
}

std::string OldTextPrint(const OldPieceFields& f, int index)
{
    const int v = f.version;
    const OldPrintFields print = OldPrint(index);
    std::string t = "PrintTexture[" + std::to_string(index) + "]\n";
    t += "IsHole: " + std::string(print.hole ? "1" : "0") + "\n";
    if (v >= 43)
        t += "Folded: " + std::string(print.folded ? "1" : "0") + "\n";
    if (v >= 49) {
        t += OldTextMaterial(f);
        t += "InitTextureSize: 7 8\n";
        const bool mesh = index == 0 && f.printMesh;
        t += "VertexCount: " + std::string(mesh ? "4" : "0") + "\n";
        for (int i = 0; mesh && i < 4; ++i)
            t += "-1 -1 ";
        t += "\nIndexCount: " + std::string(mesh ? "6" : "0") + "\n";
        for (int i = 0; mesh && i < 6; ++i)
            t += std::to_string(kPrintMeshIndices[i]) + " ";
        t += "\nTrianglePointListSize: " + std::string(mesh ? "4" : "0") + "\n";
        for (int i = 0; mesh && i < 4; ++i)
            t += "0 0 1 2 " + Number(kPrintMeshWeights[i][0]) + " " + Number(kPrintMeshWeights[i][1]) + " "
                + Number(kPrintMeshWeights[i][2]) + " ";
        t += "\n";
    }
    return t + OldTextOutline(v, print.outline, 0.0f, print.translation, true);
}

std::string OldTextPattern(const OldPieceFields& f)
{
    const int v = f.version;
    std::string t;
    if (v >= 44)
        t += "DynamicsProperties: \"Linen\" 2 ";
    else if (v >= 36)
        t += "DynamicsProperties: 2 ";
    else
        t += "DynamicsProperties: ";
    t += "4e-4 2e5 3e5 2e4 50 5e-4 1.25 0.75 0.6 1 1 3.5\n";
    if (v >= 37)
        t += "Draped: 1\nMeshResolution: 15\n";
    if (v >= 32)
        t += "VisualThickness: " + Number(f.visualThickness) + "\n";
    t += OldTextMaterial(f);
    // The outline.
    t += "Color: 0 0 0\nIsHole: 0\n";
    if (v >= 43)
        t += "Folded: 1\n";
    if (v >= 34)
        t += "Bending 1 0\nBendingWingIndexCount: 0\n";
    if (v <= 30)
        t += "ModifMode: 0\n";
    t += OldTextOutline(v, f.outline, f.rotation, f.translation, f.outlineLines);
    t += "ShapeCount: 0\n";
    if (v >= 46)
        t += "DummyShapeCount: 0\n";
    if (v >= 47) {
        t += "PrintTextureCount: " + std::to_string(f.prints) + "\n";
        for (int k = 0; k < f.prints; ++k)
            t += OldTextPrint(f, k);
    }
    if (v >= 48) {
        t += "NotchPointCount: " + std::to_string(f.worldNotches.size()) + "\n";
        for (const Vector2& p : f.worldNotches)
            t += Number(p.x) + " " + Number(p.y) + " ";
        if (!f.worldNotches.empty())
            t += "\n";
    }
    t += "InitTextureSize: " + Number(f.initialTextureSize[0]) + " " + Number(f.initialTextureSize[1]) + "\n";
    t += "BoundaryPointCount: 2\n-1 0 0.5 -1 1 0.5 \n";
    t += "VertexCount: 3\n";
    for (int vertex = 0; vertex < 3; ++vertex) {
        t += std::to_string(40 + vertex) + " -1 -1 -1 -1 ";
        t += std::string(vertex == 1 ? "10" : "0") + " " + (vertex == 2 ? "10" : "0") + " ";
        t += std::to_string(vertex) + " 0 " + std::to_string(5 * (vertex + 1)) + " ";
    }
    t += "\nStartTriangleIndex: 0\nTriangleCount: 1\n0 1 2 \n";
    if (v >= 39)
        t += std::string("\"Chest\" \"\" 1 0.25 0 0 0") + (v >= 40 ? " 0 0" : "") + "\n";
    if (v >= 40) {
        for (int k = 0; k < 16; ++k)
            t += k == 12 ? "33 " : "0 ";
        t += "\n";
    }
    return t;
}

} // namespace Tessaly::Test
