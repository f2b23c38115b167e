#pragma once
// Fabric files opened into the selected fabrics, as one undoable step.

#include "PatternEditor/UndoFunctions.h"

#include <QString>

#include <memory>
#include <vector>

namespace Tessaly {

class Fabric;
class FaceMaterial;
class Material;

// What a fabric file replaces in a fabric: name, face flags, materials and physical values.
struct FabricFileState
{
    explicit FabricFileState(const Fabric& fabric);
    ~FabricFileState();
    void RestoreInto(Fabric& fabric) const;

    std::unique_ptr<Fabric> copy;
};

// The states of the fabrics before and after a fabric file was read into them.
class UnReLoadFAB : public UnReFunctionCloth
{
public:
    UnReLoadFAB(Editor2D* editor, std::vector<Fabric*> fabrics, std::vector<std::unique_ptr<FabricFileState>> before,
                std::vector<std::unique_ptr<FabricFileState>> after);
    ~UnReLoadFAB() override;

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;

    std::vector<Fabric*> fabrics;
    std::vector<std::unique_ptr<FabricFileState>> before;
    std::vector<std::unique_ptr<FabricFileState>> after;

private:
    void Apply(const std::vector<std::unique_ptr<FabricFileState>>& states);
};

// A back or side face switched between its own material and the front one, on several fabrics.
// Holds a reference to every material it may put back.
class UnReSetFaceMaterial : public UnReFunctionCloth
{
public:
    UnReSetFaceMaterial(Editor2D* editor, std::vector<Fabric*> fabrics, std::vector<FaceMaterial*> oldMaterials,
                        std::vector<FaceMaterial*> newMaterials, int face);
    ~UnReSetFaceMaterial() override;

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;

    std::vector<Fabric*> fabrics;
    std::vector<FaceMaterial*> oldMaterials;
    std::vector<FaceMaterial*> newMaterials;
    int face = 1;

private:
    void Apply(const std::vector<FaceMaterial*>& materials);
};

// Gives the face (1 back, 2 side) of every fabric its own material copied from the front (separate
// on) or shows the front material there, as one UnReSetFaceMaterial on the editor.
void SetFaceSeparateForFabrics(const std::vector<Fabric*>& fabrics, int face, bool separate, Editor2D* editor);

// Face materials of fabrics reset to the default look. Each entry keeps the face's values before
// the reset; a back or side face that had its own material keeps that material too.
class UnReResetMaterial : public UnReFunctionCloth
{
public:
    struct Entry
    {
        Fabric* fabric = nullptr;
        int face = 0;
        // The values exchanged with the face material on undo and redo.
        std::unique_ptr<Material> values;
        // A back or side face's own material, put back on undo and let go again on redo.
        FaceMaterial* ownMaterial = nullptr;
    };

    UnReResetMaterial(Editor2D* editor, std::vector<Entry> entries, Selection before, Selection after);
    ~UnReResetMaterial() override;

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;

    std::vector<Entry> entries;
    Selection selectionBefore;
    Selection selectionAfter;

private:
    void Exchange(bool undoing);
};

// Resets every face of the fabrics that differs from a new default material: a separate back or
// side face shows the front again, the others take the default values (their textures stay). One
// UnReResetMaterial on the editor; false when every face already looked default.
bool ResetFabricMaterials(const std::vector<Fabric*>& fabrics, Editor2D* editor);

// Reads the file into each fabric in turn and refreshes the pieces that use them; with undo one
// UnReLoadFAB goes on the editor for every fabric that took the file. Returns how many did; a
// fabric the reader refused is left as it was.
int LoadFabricIntoSelection(const std::vector<Fabric*>& fabrics, const QString& path, bool undo, Editor2D* editor);

} // namespace Tessaly
