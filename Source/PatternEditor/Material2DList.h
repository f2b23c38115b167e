#pragma once
// One Material2D per colourway: the thread materials of a stitch. Entries the list made are owned
// (`ownedEntries`); entries inserted from outside are only viewed, so colourways can be moved and
// put back without losing them.

#include "PatternEditor/Material2D.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tessaly {

class Material2DList
{
public:
    // One new entry per Library colourway.
    Material2DList();
    Material2DList(const Material2DList&) = delete;
    Material2DList& operator=(const Material2DList&) = delete;
    virtual ~Material2DList();
    virtual void Reserved1() { }
    virtual void Reserved2() { }

    void BuildEntries();
    void AddEntry();
    void Clear();
    // Null when the list is empty; an index at or beyond the count is reported and gives null.
    Material2D* GetMaterial2D(unsigned index) const;
    void InsertAt(unsigned index, Material2D* entry);
    void RemoveAt(unsigned index);
    // Entry i takes a deep copy of the source's entry i, or of its entry 0 past its end.
    void CopyColorwaysFrom(const Material2DList& source);
    static bool IsEqual(const Material2DList& a, const Material2DList& b);

    // Current colourway index, entry count, then per entry the front face (lock byte, material record).
    bool WriteToStream(FILE* file) const;
    // False on a damaged record, with the list unchanged. Entries are fitted to the colourway count.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);

    std::vector<Material2D*> entries;
    std::vector<Material2D*> ownedEntries;
};

} // namespace Tessaly
