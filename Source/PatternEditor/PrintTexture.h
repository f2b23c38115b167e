#pragma once
// A graphic print on a pattern piece: a rectangle in the piece's frame with a private fabric whose
// front materials carry the picture, one per colourway. Buttonholes derive from it.

#include "Common/Vector.h"
#include "Geometry/HashTable.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/FabricShape2D.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tessaly {

class Fabric;
class Material;
class Pattern;
class Texture;

class PrintTexture : public FabricShape2D
{
public:
    // The face the print is drawn on.
    enum FaceSide : int32_t { BothFaces = 0, FrontFace = 1, BackFace = 2 };

    // An empty print, as records are read into; a borrowed fabric is assigned by its owner.
    explicit PrintTexture(bool borrowsFabric = false);
    // The rectangle of the given size about centre, in the owner's frame (the owner may be null).
    PrintTexture(Pattern* owner, float width, float height, const Vector2& centre, bool singleGrainLineEntry,
                 bool borrowsFabric);
    // A copy for paste and edits: placed by a world offset, owned by owner, with its own fabric.
    PrintTexture(PrintTexture& source, const Vector2& position, Pattern* owner);
    // A copy without owner, as pattern copies and trim styles make them.
    PrintTexture(PrintTexture& source, const Vector2& position, bool singleGrainLineEntry, bool borrowsFabric);
    ~PrintTexture() override = default;

    void Init();

    // The corners of a print cannot be dragged one by one.
    void MoveSelectedPoints(const Vector2& /*offset*/, int32_t /*mode*/) override { }
    // Vertex positions in the print's own frame.
    void UpdateTextureCoordinates(void* parameter) override;

    // The front material of the current colourway of the print's fabric; null after a report.
    Material* GetPrintMaterial() const;
    Texture* GetColorTexture() const;

    QString GetName() const { return name; }
    void SetName(const QString& text);
    int32_t GetFace() const { return face; }
    void SetFace(int32_t value) { face = value; }

    // The print record of pattern records: name, fabric-shape section, shape record, picture
    // size, texture coordinates, triangles, triangle points and face.
    bool WriteBinary(FILE* file);
    // Binary records from version 50, the old text record before. False on a short or damaged
    // record; the print is then to be discarded. Records before 202 store no mesh positions: the
    // owner places them with PlaceOnPatternMesh once its own mesh is read.
    bool ReadBinary(FILE* file, unsigned version, Pattern* owner, const QString& folder, int32_t shapeIndexBase,
                    int32_t fabricIndexBase);

    HashTable edgeTable;
    float initTextureWidth = 0.0f;
    float initTextureHeight = 0.0f;
    int32_t face = FrontFace;

    // ---- 2D drawing ----
    // The outline in the pattern window (drawing mode 1 while pasting); nothing on the fabric.
    virtual void DrawOutline(int mode);
    // The picture over the rectangle, laid by the texture's size and angle and the grain line.
    void DrawTexture2D(bool enabled);

private:
    void CopyPlacementFrom(PrintTexture& source);
    void CopyColorTextureSize(const PrintTexture& source);
    void ApplyOutlineColour();

public:
    // ---- print mesh ----
    // Where a print vertex lies in its pattern's mesh: the source triangle a, b, c and the weights of
    // its corners. vertex is the pattern vertex a copied corner coincides with; in a clipped triangle
    // a, b or c by the vertex's place in its output triangle. Kept as the mesh's 32-byte vertex record.
    struct TrianglePoint
    {
        int32_t vertex = 0;
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
        float weightA = 0.0f;
        float weightB = 0.0f;
        float weightC = 0.0f;
        uint32_t reserved = 0;
    };
    static Mesh2D::VertexRecord ToVertexRecord(const TrianglePoint& point);
    static TrianglePoint ToTrianglePoint(const Mesh2D::VertexRecord& record);

    // Cuts the print's mesh out of the pattern mesh: the triangles under the rectangle, whole or
    // clipped and fanned, each vertex with its source triangle. Nothing changes while the pattern
    // has no triangles or no grid; the marks of the triangle boxes are 0 again afterwards.
    void BuildMesh(const std::vector<Vector2>& patternPositions, uint32_t patternTriangleCount,
                   std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid);

    // ---- old text records ----
    // Places every mesh vertex at the weighted sum of its triangle point's corners in the owner's
    // 2D mesh, then refreshes the texture coordinates: old records store no positions. False,
    // with the mesh unchanged, when a triangle point names a vertex the owner's mesh lacks or the
    // triangle points do not match the vertices.
    bool PlaceOnPatternMesh(const std::vector<Vector2>& patternPositions);

private:
    bool ReadTextRecord(FILE* file, unsigned version, Pattern* owner, const QString& folder);
    // The material record of the oldest versions, read into a reset front material.
    bool ReadOwnMaterial(FILE* file, unsigned version, const QString& folder);
    // The texture's rotation and offset become the grain line's (records that kept them there).
    void ApplyOldTexturePlacement();
    // What every read ends with: the initial size from the outline, the picture size of the
    // oldest versions, the outline colour.
    void FinishRead(unsigned version);
};

// The prints and buttonholes of a pattern. Owns its items only when told to.
class PrintTextureList : public ElementVector<PrintTexture*>
{
public:
    explicit PrintTextureList(bool ownsElements = false)
        : ElementVector<PrintTexture*>(ownsElements)
    { }

    // int32 count, then per item a kind byte (0 print, 1 buttonhole) and its record: a print's
    // own, or the buttonhole record of the trims.
    bool WriteBinary(FILE* file) const;
    // Appends the items of a record: binary with a kind byte per item from version 243, text
    // (prints only) before 50. The whole record is read before anything is appended; a damaged
    // record or an unknown kind of entry appends nothing and answers false.
    bool Read(FILE* file, unsigned version, Pattern* pattern, int32_t startIndex, const QString& folder,
              bool passThrough, const std::vector<Fabric*>& fabrics, int32_t fabricIndexOffset,
              int32_t buttonholeStyleIndexOffset, int32_t redundantFabricAnswer);

    // ---- 2D drawing ----
    // The outline of every item in the drawing mode.
    void DrawGL(int mode) const;
    // The picture of every item; nothing is drawn when the flag is clear.
    void DrawTextured(bool enabled) const;

    // ---- print mesh ----
    // PrintTexture::BuildMesh on every item, buttonholes included.
    void BuildMeshes(const std::vector<Vector2>& patternPositions, uint32_t patternTriangleCount,
                     std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid) const;
};

} // namespace Tessaly
