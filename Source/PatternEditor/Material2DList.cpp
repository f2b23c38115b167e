#include "PatternEditor/Material2DList.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"

#include <algorithm>
#include <memory>

namespace Tessaly {

namespace {

constexpr unsigned kFirstCountedListVersion = 249;
constexpr unsigned kFirstIndexFirstVersion = 269;
// A lock byte and a material record without textures.
constexpr uint64_t kSmallestEntryRecord = 213;

} // namespace

Material2DList::Material2DList()
{
    BuildEntries();
}

Material2DList::~Material2DList()
{
    Clear();
}

void Material2DList::BuildEntries()
{
    const unsigned count = std::max(1u, TheLibrary().GetColorwayCount());
    for (unsigned i = 0; i < count; ++i)
        AddEntry();
}

void Material2DList::AddEntry()
{
    auto* entry = new Material2D();
    entries.push_back(entry);
    ownedEntries.push_back(entry);
}

void Material2DList::Clear()
{
    entries.clear();
    for (Material2D* entry : ownedEntries)
        delete entry;
    ownedEntries.clear();
}

Material2D* Material2DList::GetMaterial2D(unsigned index) const
{
    if (entries.empty())
        return nullptr;
    KT_ASSERT(index < entries.size());
    return index < entries.size() ? entries[index] : nullptr;
}

void Material2DList::InsertAt(unsigned index, Material2D* entry)
{
    KT_ASSERT(index <= entries.size());
    if (index >= entries.size())
        entries.push_back(entry);
    else
        entries.insert(entries.begin() + index, entry);
}

void Material2DList::RemoveAt(unsigned index)
{
    if (index < entries.size())
        entries.erase(entries.begin() + index);
}

void Material2DList::CopyColorwaysFrom(const Material2DList& source)
{
    if (&source == this || source.entries.empty())
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Material2D* from = i < source.entries.size() ? source.entries[i] : source.entries[0];
        if (entries[i] && from)
            entries[i]->CopyFrom(from, true);
    }
}

bool Material2DList::IsEqual(const Material2DList& a, const Material2DList& b)
{
    KT_ASSERT(a.entries.size() == b.entries.size());
    if (a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const Material2D* x = a.entries[i];
        const Material2D* y = b.entries[i];
        if (!x || !y) {
            if (x != y)
                return false;
            continue;
        }
        if (!Material2D::IsEqual(*x, *y))
            return false;
    }
    return true;
}

bool Material2DList::WriteToStream(FILE* file) const
{
    if (!file || !WriteI32(file, int32_t(TheLibrary().currentColorwayIndex)) || !WriteI32(file, int32_t(entries.size())))
        return false;
    for (const Material2D* entry : entries) {
        const FaceMaterial* material = entry ? entry->faces[Material2D::Front] : nullptr;
        if (!WriteFlag(file, material && material->lockAspectRatio))
            return false;
        if (material) {
            if (!material->WriteToStream(file))
                return false;
        } else {
            const Material fallback;
            if (!fallback.WriteToStream(file))
                return false;
        }
    }
    return true;
}

bool Material2DList::ReadFromStream(FILE* file, const QString& folder, unsigned version)
{
    if (!file)
        return false;
    int32_t stored = 1;
    if (version >= kFirstCountedListVersion) {
        int32_t first = 0;
        int32_t second = 0;
        if (!ReadValue(file, first) || !ReadValue(file, second))
            return false;
        stored = version < kFirstIndexFirstVersion ? first : second;
    }
    if (stored < 0 || (stored > 0 && !CountFits(file, uint64_t(stored), kSmallestEntryRecord)))
        return false;
    std::vector<std::unique_ptr<Material2D>> read;
    for (int32_t i = 0; i < stored; ++i) {
        auto entry = std::make_unique<Material2D>();
        if (!entry->ReadFromStream(file, folder, version, false, false, false, false))
            return false;
        read.push_back(std::move(entry));
    }
    const size_t wanted = std::max(1u, TheLibrary().GetColorwayCount());
    while (read.size() < wanted) {
        auto entry = std::make_unique<Material2D>();
        if (!read.empty())
            entry->CopyFrom(read.front().get(), true);
        read.push_back(std::move(entry));
    }
    read.resize(wanted);
    Clear();
    for (auto& entry : read) {
        entries.push_back(entry.get());
        ownedEntries.push_back(entry.release());
    }
    return true;
}

} // namespace Tessaly
