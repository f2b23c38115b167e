#pragma once
// A 2D shape cut from a fabric: the outline of Shape2D with a flat mesh, a 3D mesh that shares or
// replaces its triangulation, and one grain-line placement per colourway. The common base of
// pattern pieces, prints and button styles.

#include "Geometry/Mesh3D.h"
#include "PatternEditor/GrainLineInfo.h"
#include "PatternEditor/Mesh2D.h"
#include "PatternEditor/Shape2D.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

namespace Tessaly {

class MatShape;
class Texture;

class FabricShape2D : public Shape2D, public Mesh2D, public Mesh3D, public GrainLineInfoList
{
public:
    // Takes the Library's current fabric when the Library has fabrics.
    FabricShape2D();
    // Prints pass ownsPrintFabric, button styles ownsButtonFabric; with sharesFabric the private
    // fabric belongs to someone else and is assigned later. An auxiliary shape gets no fabric.
    FabricShape2D(bool ownsPrintFabric, bool ownsButtonFabric, bool isAuxiliaryShape, bool sharesFabric);
    ~FabricShape2D() override;

    Material* GetMaterial(unsigned* face) override;
    MatMesh* GetMatMesh(unsigned* face) override;

    // Of the 3D mesh when it holds triangles of its own, else of the 2D mesh.
    virtual uint32_t GetVertexCount() const;
    virtual uint32_t GetTriangleCount() const;
    // Null after an assertion report when no fabric is assigned.
    virtual Fabric* GetFabric() const;
    virtual void UpdateRenderMeshes() { }
    // Mirrors both meshes in the vertical line through centre.x, then moves them by offset.
    virtual bool MirrorMesh(const Vector2& centre, const Vector2& offset);
    // One texture-coordinate pair per 2D vertex for a face of the render shape; null here.
    virtual std::unique_ptr<Vector2[]> GetTransformedMeshVertices(unsigned /*face*/) { return nullptr; }
    // The 3D mesh's own triples, else the 2D mesh's: 3D vertex i is the lifted 2D vertex i.
    const uint32_t* GetData() const override;

    // Fabric
    void SetFabric(Fabric* newFabric);

    // Grain line. The grain colourway is 0 for button styles, else the current colourway.
    unsigned GetGrainColorway() const;
    // The stored angle normalised once more, so always in [0, 360): SetGrainLineAngle (-400)
    // stores -40, which reads back as 320.
    float GetGrainLineAngle() const;
    // Null after an assertion report when the list has no entry for the grain colourway.
    GrainLineInfo* SetGrainLineAngle(float angle);
    // Turns the current colourway's offset about a world centre; the angle entry stays.
    void RotateGrainLine(float degrees, float centreX, float centreY);
    // Inverse of rotation by the world rotation plus the world translation: world to frame
    // without the scale.
    Matrix3 GetInverseRigidWorldMatrix() const;
    // The texture placement of the grain colourway's grain line.
    void GetGrainLineMatrix(Matrix3& out) const;

    // Every selected fabric shape among the parent's children, this one included.
    void CollectSelectedSiblings(std::vector<FabricShape2D*>& out) const;

    // The fabric-shape section of the pattern and print records: fabric index (plain shapes),
    // grain-line block, mesh block, and the body of a private fabric the shape owns.
    bool WriteRecord(FILE* file) const;
    // readFabricIndex: the pattern record always, prints up to version 210. False on a short or
    // damaged section; the shape keeps what it had.
    bool ReadRecord(FILE* file, int version, const QString& folder, int32_t* fabricIndex, bool readFabricIndex);

    // Meshes
    void CopyFromSource(FabricShape2D& source, bool mirror, const Vector2& offset, const Vector2& mirrorCentre,
                        bool copyMeshes, bool offsetAlongNormals, float normalDistance);
    void ComputeVertexNormals3D(std::vector<Vector3>& normals) const;
    void CopyMeshes(const FabricShape2D& source);
    Vector3 GetMeshPoint3D(uint32_t triangle, float w0, float w1, float w2) const;
    // Texture coordinates are the positions without the world rotation and translation. Returns
    // false when nothing changed.
    virtual bool ComputeTextureCoordinates(bool keepImageTextures);
    bool GetTextureAxesOnTriangle(Vector3& uAxis, Vector3& vAxis, bool useGrainLine, float textureEditAngle,
                                  uint32_t triangle) const;
    // hit = (x, y, distance along the unit direction): (1 - x - y)·P0 + x·P1 + y·P2. -1 for none.
    virtual int32_t PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit);
    // tolerancePerDepth: the world size of 8 pixels at unit depth, |2·tan(fov/2)·8/h|; cameraDepth
    // the camera's depth coordinate.
    int32_t PickTriangleOrEdge(const Vector3& origin, const Vector3& direction, Vector3& hit, float tolerancePerDepth,
                               float cameraDepth) const;

    // The 3D corner positions of a triangle: own positions, or interpolated from the owning pattern
    // through the embedding records. False when they cannot be had.
    bool GetTriangleCorners3D(uint32_t triangle, Vector3 corners[3]) const;

    Fabric* fabric = nullptr;
    bool ownsPrintFabric = false;
    bool ownsButtonFabric = false;
    bool isAuxiliaryShape = false;
    MatShape* matShape = nullptr;
    bool sharesFabric = false;

    // ---- texture placement ----
    using Mesh2D::UpdateTextureCoordinates;
    // Fits a texture just assigned to a face of the fabric; nothing here.
    virtual void UpdateTextureCoordinates(unsigned /*face*/, Texture* /*texture*/) { }
    // (P1 - P0) x (P2 - P0) of the triangle's 3D corners, normalised ((1, 0, 0) when degenerate
    // or when the triangle cannot be had).
    Vector3 GetTriangleNormal3D(uint32_t triangle) const;

private:
    void AssignLibraryFabric();
    bool HasPrivateFabric() const { return ownsPrintFabric || ownsButtonFabric; }
    // The point an embedding record names on the owning pattern's meshes.
    bool EmbeddedCorner(uint32_t vertex, Vector3& position3D, Vector2& position2D) const;

    // ---- grain placement of the oldest garments ----
public:
    // Garments up to version 57 kept the current colourway's offset in world space, measured from
    // the minimum corner of the shape's box, and its angle in world degrees; these bring both into
    // the shape's frame. Only a fabric with a front colour texture had a placement to convert.
    void ConvertLegacyGrainLineOffset();
    void ConvertLegacyGrainLineAngle();
};

} // namespace Tessaly
