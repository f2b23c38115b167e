#include "PatternEditor/PatternList.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Common/ProgramMode.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/Shape2DList.h"

#include <QPainter>

#include <algorithm>

namespace Tessaly {

PatternList::PatternList() = default;

PatternList::PatternList(const PatternList& other) = default;

PatternList::~PatternList()
{
    // The pieces belong to whoever put them here; the base must not delete them either.
    clothVertexTable.clear();
    clothTriangleTable.clear();
    sizeNames.clear();
    currentSizeIndex = 0;
    std::vector<Pattern*>::clear();
}

void PatternList::Clear(bool /*deleteElements*/)
{
    if (owns) {
        for (Pattern*& pattern : *this) {
            delete pattern;
            pattern = nullptr;
        }
    }
    std::vector<Pattern*>::clear();
    sizeNames.clear();
}

void PatternList::CopyIndexMaps(const PatternList& other)
{
    if (&other == this)
        return;
    clothVertexTable.clear();
    clothTriangleTable.clear();
    clothVertexTable.insert(other.clothVertexTable.begin(), other.clothVertexTable.end());
    clothTriangleTable.insert(other.clothTriangleTable.begin(), other.clothTriangleTable.end());
}

void PatternList::Assign(const PatternList& other)
{
    if (&other == this)
        return;
    std::vector<Pattern*>::clear();
    std::vector<Pattern*>::insert(end(), other.begin(), other.end());
    CopyIndexMaps(other);
}

void PatternList::AddPattern(Pattern* pattern, Editor2D* editor)
{
    if (!pattern)
        return;
    push_back(pattern);
    TheLibrary().AddPattern(pattern);
    pattern->PlusRefer();
    if (editor)
        static_cast<Transformer2D*>(editor)->AddChild(pattern);
}

void PatternList::UpdateIndices()
{
    for (size_t i = 0; i < size(); ++i)
        if (Pattern* pattern = (*this)[i])
            pattern->indexInParent = int32_t(i);
}

bool PatternList::Contains(const Pattern* pattern) const
{
    return pattern && std::find(begin(), end(), pattern) != end();
}

bool PatternList::ContainsPrintTexture(const Shape2D* shape) const
{
    if (!shape)
        return false;
    for (const Pattern* pattern : *this) {
        if (pattern
            && std::find(pattern->printTextures.begin(), pattern->printTextures.end(), shape)
                != pattern->printTextures.end())
            return true;
    }
    return false;
}

int32_t PatternList::FindClothVertex(uint64_t key) const
{
    const auto found = clothVertexTable.find(SplitKey(key));
    return found == clothVertexTable.end() ? -1 : found->second;
}

int32_t PatternList::FindClothTriangle(uint64_t key) const
{
    const auto found = clothTriangleTable.find(SplitKey(key));
    return found == clothTriangleTable.end() ? -1 : found->second;
}

Pattern* PatternList::FindPatternByGid(ElementTag identity) const
{
    for (Pattern* pattern : *this) {
        if (!pattern)
            continue;
        const ElementTag own = pattern->GetTag();
        if (own.gid == identity.gid && own.subGid == identity.subGid && own.flagA == identity.flagA)
            return pattern;
    }
    return nullptr;
}

bool PatternList::HasOutlineLineGids() const
{
    for (const Pattern* pattern : *this) {
        if (!pattern)
            continue;
        for (const Line* line : pattern->lines)
            if (line && (line->label.gid != 0 || line->label.subGid != 0))
                return true;
    }
    return false;
}

void PatternList::SetSizeIndex(int32_t sizeIndex)
{
    for (Pattern* pattern : *this) {
        if (!pattern)
            continue;
        pattern->SetSizeIndex(sizeIndex);
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                shape->SetSizeIndex(sizeIndex);
        for (DummyShape2D* shape : pattern->dummyShapes)
            if (shape)
                shape->SetSizeIndex(sizeIndex);
    }
}

Vector3 PatternList::GetAverageCenter() const
{
    Vector3 sum;
    size_t count = 0;
    for (const Pattern* pattern : *this) {
        if (!pattern)
            continue;
        sum += pattern->GetCenter();
        ++count;
    }
    if (count == 0)
        return Vector3();
    const float n = float(count);
    return Vector3 { sum.x / n, sum.y / n, sum.z / n };
}

void PatternList::CollectSelected(std::vector<Element*>& out) const
{
    for (Pattern* pattern : *this)
        if (pattern && pattern->IsSelected())
            out.push_back(pattern);
    for (Pattern* pattern : *this) {
        if (!pattern || pattern->IsFullySelected(true))
            continue;
        for (Transformer* child : pattern->children)
            if (child && child->IsSelected())
                out.push_back(child);
    }
}

Pattern* PatternList::PickPattern(const Vector2& viewPoint, float tolerance, float pixelSize) const
{
    for (Pattern* pattern : *this)
        if (pattern && pattern->PickChild(viewPoint, tolerance, true, 16, pixelSize))
            return pattern;
    return nullptr;
}

void PatternList::RemoveSelectedPatterns()
{
    std::vector<Pattern*> removals;
    for (Pattern* pattern : *this) {
        if (!pattern)
            continue;
        const bool deleted
            = pattern->IsFullySelected(false) || (HasSelectedOutlinePart(*pattern) && WouldOutlineCollapse(*pattern));
        if (!deleted)
            continue;
        if (!pattern->deactivated)
            removals.push_back(pattern);
        auto* twin = dynamic_cast<Pattern*>(pattern->twin);
        if (twin && !twin->deactivated)
            removals.push_back(twin);
    }
    for (Pattern* pattern : removals) {
        const auto found = std::find(begin(), end(), pattern);
        if (found == end())
            continue;
        pattern->DetachFromParent();
        erase(found);
    }
}

bool PatternList::AreMostPatternsOverlapping() const
{
    const size_t n = size();
    const double needed = 0.7 * double(n);
    size_t count = 0;
    for (size_t j = 0; j < n; ++j) {
        const Pattern* a = (*this)[j];
        if (!a)
            continue;
        for (size_t k = j + 1; k < n; ++k) {
            const Pattern* b = (*this)[k];
            if (!b || !a->OutlinesIntersect(*b, b->GetWorldMatrix()))
                continue;
            if (double(++count) >= needed)
                return true;
        }
    }
    return false;
}

void PatternList::ArrangeInGrid(uint32_t first, uint32_t piecesPerRow)
{
    // A row length of 0 has no meaning; one piece per row is the nearest sound layout.
    const size_t perRow = std::max<uint32_t>(piecesPerRow, 1);
    const size_t n = size();
    if (first >= n)
        return;
    for (size_t i = first; i < n; ++i)
        if ((*this)[i])
            (*this)[i]->Select();

    const auto box = [this](size_t i) -> const BoundingRectangle& {
        return (*this)[i]->boundingRectangle;
    };
    const auto moveBy = [this](size_t i, const Vector2& offset) {
        Pattern* pattern = (*this)[i];
        pattern->Translate(offset, false);
        pattern->UpdateGeometry(true);
    };
    for (size_t i = first; i < n; ++i) {
        Pattern* pattern = (*this)[i];
        if (!pattern)
            continue;
        pattern->UpdateBoundingBox(true);
        const BoundingRectangle& b = pattern->boundingRectangle;
        moveBy(i, Vector2 { -(b.minX + b.maxX) * 0.5f, -(b.minY + b.maxY) * 0.5f });
    }

    float dx = 0.0f;
    float dy = 0.0f;
    for (size_t i = first + 1; i < n; ++i) {
        if (!(*this)[i] || !(*this)[i - 1])
            continue;
        if (i % perRow == 0) {
            dx = 0.0f;
            dy = box(i - 1).maxY + (box(i).maxY - box(i).minY);
        } else {
            dx = box(i - 1).maxX + (box(i).maxX - box(i).minX) * 0.5f;
        }
        moveBy(i, Vector2 { dx, dy });
    }

    for (size_t i = first; i < n; ++i)
        if ((*this)[i])
            (*this)[i]->Deselect();
}

bool PatternList::ValidateAll()
{
    for (Pattern* pattern : *this)
        if (pattern && !pattern->Validate(true))
            return false;
    return true;
}

void PatternList::MapAllLinesToMesh()
{
    for (Pattern* pattern : *this)
        if (pattern)
            pattern->MapLinesToMesh();
}

void PatternList::CollectFabricImages(std::set<Image*>& images) const
{
    for (const Pattern* pattern : *this) {
        if (!pattern)
            continue;
        if (const Fabric* fabric = pattern->GetFabric())
            fabric->CollectImages(images);
        for (const PrintTexture* print : pattern->printTextures)
            if (const Fabric* fabric = print ? print->GetFabric() : nullptr)
                fabric->CollectImages(images);
    }
}

bool PatternList::AddClothTriangle(uint64_t key, int32_t clothTriangle)
{
    const ClothKey split = SplitKey(key);
    if (split.first < 0 || size_t(split.first) >= size() || split.second < 0)
        return false;
    const Pattern* pattern = (*this)[size_t(split.first)];
    if (!pattern || uint32_t(split.second) >= pattern->GetTriangleCount()
        || pattern->IsTriangleDegenerate(uint32_t(split.second)))
        return false;
    return clothTriangleTable.emplace(split, clothTriangle).second;
}

void PatternList::DrawPatterns2D(uint32_t flags, bool stateColours, int style, bool outlineFirst, const Camera* view,
                                 bool suppressLinks, bool fill, bool printTextureFill)
{
    if (ProgramMode != kPlacementOnFabricMode && !suppressLinks) {
        const float box[4] = { 0.353f, 0.667f, 1.0f, 0.2f };
        const float link[4] = { 0.0f, 0.0f, 1.0f, 0.1f };
        for (Pattern* pattern : *this)
            if (pattern)
                pattern->DrawSymmetryLink(box, link);
    }
    for (Pattern* pattern : *this)
        if (pattern && !pattern->IsPipingPattern() && !dynamic_cast<ButtonHead*>(pattern))
            pattern->Draw3D(flags, stateColours, style, outlineFirst, view, fill, printTextureFill);
    for (Pattern* pattern : *this)
        if (dynamic_cast<ButtonHead*>(pattern))
            pattern->Draw3D(flags, stateColours, style, outlineFirst, view, fill, printTextureFill);
}

void PatternList::PaintPatterns(QPainter& painter, bool first, bool second, uint32_t /*value*/, int32_t mode)
{
    for (Pattern* pattern : *this)
        if (pattern)
            pattern->Paint(painter, first, second, true, mode);
}

} // namespace Tessaly
