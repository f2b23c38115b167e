#include "PatternEditor/Material2D.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tessaly {

namespace {

constexpr unsigned kFirstLockVersion = 217;
constexpr unsigned kFirstVersionWithoutOldTransform = 227;
constexpr unsigned kFirstFabricLockVersion = 3;
constexpr unsigned kFirstFabricVersionWithoutOldTransform = 6;
constexpr unsigned kFirstCountedListVersion = 249;
constexpr unsigned kFirstIndexFirstVersion = 269;
constexpr unsigned kFirstCountedFabricListVersion = 8;
constexpr unsigned kFirstIndexFirstFabricVersion = 10;
// A material record without textures.
constexpr uint64_t kSmallestMaterialRecord = 212;

// The colour texture of a face material, or null.
Texture* ColorTextureOf(const Material* material)
{
    return material ? material->FindTexture(Texture::ColorTexture) : nullptr;
}

// The angle, width and height of the old texture transform; an angle that is not finite is damage.
bool ReadOldTransform(FILE* file, float (&old)[3])
{
    for (float& value : old)
        if (!ReadF32(file, value))
            return false;
    return std::isfinite(old[0]);
}

void ApplyOldTransform(Material& material, float angle, float width, float height, bool toDerivedMaps)
{
    for (int kind : { int(Texture::ColorTexture), int(Texture::NormalMap), int(Texture::SpecularMap) }) {
        Texture* texture = material.FindTexture(kind);
        if (!texture)
            continue;
        texture->SetRotation(angle);
        texture->scaleX = width;
        texture->scaleY = height;
        if (!toDerivedMaps)
            break;
    }
}

} // namespace

// ---- FaceMaterial ----

FaceMaterial::FaceMaterial()
{
    type = 39;
    TheLibrary().materialList.push_back(this);
}

bool FaceMaterial::ReadFromStream(FILE* file, const QString& folder, unsigned version)
{
    float old[3] = { 0.0f, 1.0f, 1.0f };
    if (version >= kFirstLockVersion) {
        if (version < kFirstVersionWithoutOldTransform && !ReadOldTransform(file, old))
            return false;
        if (!ReadFlag(file, lockAspectRatio))
            return false;
    }
    if (!Material::ReadFromStream(file, folder, version))
        return false;
    if (version >= kFirstLockVersion && version < kFirstVersionWithoutOldTransform)
        ApplyOldTransform(*this, old[0], old[1], old[2], false);
    return true;
}

bool FaceMaterial::ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool keepIntensities)
{
    float old[3] = { 0.0f, 1.0f, 1.0f };
    if (version >= kFirstFabricLockVersion) {
        if (version < kFirstFabricVersionWithoutOldTransform && !ReadOldTransform(file, old))
            return false;
        if (!ReadFlag(file, lockAspectRatio))
            return false;
    }
    if (!Material::ReadFromFabricStream(file, folder, version, keepIntensities))
        return false;
    if (version >= kFirstFabricLockVersion && version < kFirstFabricVersionWithoutOldTransform)
        ApplyOldTransform(*this, old[0], old[1], old[2], true);
    return true;
}

// ---- Material2D ----

Material2D::Material2D()
{
    SetFace(Front, new FaceMaterial());
}

Material2D::~Material2D()
{
    for (int face = 0; face < 3; ++face)
        ReleaseFace(face);
}

void Material2D::ReleaseFace(int face)
{
    if (faces[face])
        faces[face]->MinusRefer();
    faces[face] = nullptr;
}

void Material2D::SetFace(int face, FaceMaterial* material)
{
    if (face < 0 || face > 2)
        return;
    if (material)
        material->PlusRefer();
    ReleaseFace(face);
    faces[face] = material;
}

FaceMaterial* Material2D::GetFaceOrFront(int face) const
{
    if (face < 0 || face > 2)
        return faces[Front];
    return faces[face] ? faces[face] : faces[Front];
}

void Material2D::CopyFrom(const Material2D* source, bool deep)
{
    KT_ASSERT(source);
    if (!source || source == this)
        return;
    for (int face = 0; face < 3; ++face) {
        FaceMaterial* from = source->faces[face];
        if (!from) {
            ReleaseFace(face);
            continue;
        }
        if (!faces[face])
            SetFace(face, new FaceMaterial());
        if (deep)
            faces[face]->Assign(*from);
        else if (faces[face] != from)
            faces[face]->CopyProperties(*from);
        faces[face]->lockAspectRatio = from->lockAspectRatio;
    }
}

bool Material2D::IsEqual(const Material2D& a, const Material2D& b)
{
    for (int face = 0; face < 3; ++face) {
        const FaceMaterial* x = a.GetFaceOrFront(face);
        const FaceMaterial* y = b.GetFaceOrFront(face);
        if (!x || !y) {
            if (x != y)
                return false;
            continue;
        }
        if (!x->IsEqual(*y))
            return false;
    }
    for (int face = 0; face < 3; ++face) {
        const Texture* x = ColorTextureOf(a.GetFaceOrFront(face));
        const Texture* y = ColorTextureOf(b.GetFaceOrFront(face));
        if ((x ? x->rotation : 0.0f) != (y ? y->rotation : 0.0f))
            return false;
        if ((x ? x->scaleX : 1.0f) != (y ? y->scaleX : 1.0f) || (x ? x->scaleY : 1.0f) != (y ? y->scaleY : 1.0f))
            return false;
    }
    return true;
}

bool Material2D::ReadFromStream(FILE* file, const QString& folder, unsigned version, bool useFabricReader,
                                bool readBack, bool readSide, bool keepIntensities)
{
    for (int face = 0; face < 3; ++face)
        ReleaseFace(face);
    const bool wanted[3] = { true, readBack, readSide };
    for (int face = 0; face < 3; ++face) {
        if (!wanted[face])
            continue;
        auto* material = new FaceMaterial();
        SetFace(face, material);
        const bool read = useFabricReader ? material->ReadFromFabricStream(file, folder, version, keepIntensities)
                                          : material->ReadFromStream(file, folder, version);
        if (!read)
            return false;
    }
    return true;
}

bool Material2D::ReadFrontMaterial(FILE* file, const QString& folder, unsigned version)
{
    FaceMaterial* front = faces[Front];
    KT_ASSERT(front);
    if (!front)
        return false;
    front->ReleaseTextures();
    front->InitDefaults();
    front->type = 39;
    return front->Material::ReadFromStream(file, folder, version);
}

bool Material2D::ReadFrontLock(FILE* file)
{
    FaceMaterial* front = faces[Front];
    KT_ASSERT(front);
    return front && ReadFlag(file, front->lockAspectRatio);
}

// ---- Material2DList ----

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
    const unsigned count = TheLibrary().GetColorwayCount();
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
    if (index > entries.size())
        return;
    entries.insert(entries.begin() + index, entry);
}

void Material2DList::RemoveAt(unsigned index)
{
    if (index < entries.size())
        entries.erase(entries.begin() + index);
}

void Material2DList::CopyColorwaysFrom(const Material2DList& source)
{
    // A source without sets has nothing to give: the list stays as it is.
    if (&source == this || source.entries.empty())
        return;
    const unsigned count = TheLibrary().GetColorwayCount();
    for (unsigned i = 0; i < count && i < entries.size(); ++i) {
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
        if (!a.entries[i] || !b.entries[i]) {
            if (a.entries[i] != b.entries[i])
                return false;
            continue;
        }
        if (!Material2D::IsEqual(*a.entries[i], *b.entries[i]))
            return false;
    }
    return true;
}

bool Material2DList::WriteToStream(FILE* file) const
{
    if (!file || !WriteI32(file, int32_t(TheLibrary().currentColorwayIndex))
        || !WriteI32(file, int32_t(entries.size())))
        return false;
    for (const Material2D* entry : entries) {
        const FaceMaterial* front = entry ? entry->faces[Material2D::Front] : nullptr;
        if (!WriteFlag(file, front && front->lockAspectRatio))
            return false;
        if (front ? !front->WriteToStream(file) : !Material().WriteToStream(file))
            return false;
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
    if (stored < 0 || (stored > 0 && !CountFits(file, uint64_t(stored), kSmallestMaterialRecord)))
        return false;
    // A stitch always keeps one set, even before the Library has colourways.
    const size_t wanted = std::max(1u, TheLibrary().GetColorwayCount());
    std::vector<std::unique_ptr<Material2D>> read;
    for (int32_t i = 0; i < stored; ++i) {
        auto set = std::make_unique<Material2D>();
        if (!set->ReadFromStream(file, folder, version, false, false, false, false))
            return false;
        read.push_back(std::move(set));
    }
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

// ---- ColorwayInfo ----

ColorwayInfo::ColorwayInfo()
    : material(new Material2D())
{ }

ColorwayInfo::ColorwayInfo(Material2D* owned)
    : material(owned)
{ }

ColorwayInfo::~ColorwayInfo()
{
    delete material;
    material = nullptr;
}

// ---- ColorwayInfoList ----

ColorwayInfoList::ColorwayInfoList(uint8_t flag)
{
    BuildEntries();
    colorwayFlag = flag;
}

ColorwayInfoList::~ColorwayInfoList()
{
    Clear();
}

void ColorwayInfoList::BuildEntries()
{
    const unsigned count = TheLibrary().GetColorwayCount();
    for (unsigned i = 0; i < count; ++i) {
        auto* entry = new ColorwayInfo();
        entries.push_back(entry);
        ownedEntries.push_back(entry);
    }
}

void ColorwayInfoList::Clear()
{
    entries.clear();
    for (ColorwayInfo* entry : ownedEntries)
        delete entry;
    ownedEntries.clear();
}

ColorwayInfo* ColorwayInfoList::GetColorwayInfo(unsigned index) const
{
    if (entries.empty())
        return nullptr;
    KT_ASSERT(index < entries.size());
    return index < entries.size() ? entries[index] : nullptr;
}

void ColorwayInfoList::InsertAt(unsigned index, ColorwayInfo* entry)
{
    KT_ASSERT(index <= entries.size());
    if (index > entries.size())
        return;
    entries.insert(entries.begin() + index, entry);
}

void ColorwayInfoList::RemoveAt(unsigned index)
{
    if (index < entries.size())
        entries.erase(entries.begin() + index);
}

Texture* ColorwayInfoList::GetFaceColorTexture(int face) const
{
    const unsigned current = TheLibrary().currentColorwayIndex;
    if (current >= entries.size() || !entries[current] || !entries[current]->material)
        return nullptr;
    return ColorTextureOf(entries[current]->material->GetFaceOrFront(face));
}

void ColorwayInfoList::CollectImages(std::set<Image*>& images) const
{
    for (const ColorwayInfo* entry : entries) {
        if (!entry || !entry->material)
            continue;
        for (const FaceMaterial* face : entry->material->faces)
            if (face)
                face->CollectImages(images);
    }
}

void ColorwayInfoList::CopyFrom(const ColorwayInfoList& source, bool deep)
{
    colorwayFlag = source.colorwayFlag;
    if (&source == this || source.entries.empty())
        return;
    const unsigned count = TheLibrary().GetColorwayCount();
    for (unsigned i = 0; i < count && i < entries.size(); ++i) {
        const ColorwayInfo* from = i < source.entries.size() ? source.entries[i] : source.entries[0];
        if (entries[i] && entries[i]->material && from)
            entries[i]->material->CopyFrom(from->material, deep);
    }
}

bool ColorwayInfoList::IsEqual(const ColorwayInfoList& a, const ColorwayInfoList& b)
{
    KT_ASSERT(a.entries.size() == b.entries.size());
    if (a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const ColorwayInfo* x = a.entries[i];
        const ColorwayInfo* y = b.entries[i];
        if (!x || !y || !x->material || !y->material) {
            if (x != y)
                return false;
            continue;
        }
        if (!Material2D::IsEqual(*x->material, *y->material))
            return false;
    }
    return true;
}

bool ColorwayInfoList::WriteToStream(FILE* file) const
{
    bool back = false;
    bool side = false;
    for (const ColorwayInfo* entry : entries) {
        if (entry && entry->material) {
            back = back || entry->material->faces[Material2D::Back];
            side = side || entry->material->faces[Material2D::Side];
        }
    }
    return WriteFaces(file, back, side);
}

bool ColorwayInfoList::WriteFaces(FILE* file, bool writeBack, bool writeSide,
                                  const std::map<QString, QString>* storedNames) const
{
    if (!file || !WriteI32(file, int32_t(TheLibrary().currentColorwayIndex))
        || !WriteI32(file, int32_t(entries.size())))
        return false;
    const bool wanted[3] = { true, writeBack, writeSide };
    for (const ColorwayInfo* entry : entries) {
        const Material2D* set = entry ? entry->material : nullptr;
        for (int face = 0; face < 3; ++face) {
            if (!wanted[face])
                continue;
            const FaceMaterial* material = set ? set->GetFaceOrFront(face) : nullptr;
            if (!WriteFlag(file, material && material->lockAspectRatio))
                return false;
            if (material) {
                if (!material->WriteToStream(file, storedNames))
                    return false;
            } else {
                // A missing front is written as a default material so the record keeps its shape.
                const Material fallback;
                if (!fallback.WriteToStream(file))
                    return false;
            }
        }
    }
    return true;
}

bool ColorwayInfoList::ReadFromStream(FILE* file, const QString& folder, unsigned version, bool readBack, bool readSide)
{
    return ReadEntries(file, folder, version, false, readBack, readSide, false);
}

bool ColorwayInfoList::ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool readBack,
                                            bool readSide, bool keepIntensities)
{
    return ReadEntries(file, folder, version, true, readBack, readSide, keepIntensities);
}

bool ColorwayInfoList::ReadEntries(FILE* file, const QString& folder, unsigned version, bool fabricForm,
                                   bool readBack, bool readSide, bool keepIntensities)
{
    if (!file)
        return false;
    const unsigned countedGate = fabricForm ? kFirstCountedFabricListVersion : kFirstCountedListVersion;
    const unsigned swapGate = fabricForm ? kFirstIndexFirstFabricVersion : kFirstIndexFirstVersion;
    int32_t stored = 1;
    if (version >= countedGate) {
        int32_t first = 0;
        int32_t second = 0;
        if (!ReadValue(file, first) || !ReadValue(file, second))
            return false;
        stored = version < swapGate ? first : second;
    }
    const uint64_t perEntry = kSmallestMaterialRecord * (1 + (readBack ? 1 : 0) + (readSide ? 1 : 0));
    if (stored > 0 && !CountFits(file, uint64_t(stored), perEntry))
        return false;

    const unsigned wanted = TheLibrary().GetColorwayCount();
    std::vector<std::unique_ptr<ColorwayInfo>> read;
    for (int32_t i = 0; i < stored; ++i) {
        auto set = std::make_unique<Material2D>();
        if (!set->ReadFromStream(file, folder, version, fabricForm, readBack, readSide, keepIntensities))
            return false;
        read.push_back(std::make_unique<ColorwayInfo>(set.release()));
    }
    // A record without entries gives default entries; missing colourways copy the first entry and
    // surplus entries are dropped.
    while (read.size() < wanted) {
        auto entry = std::make_unique<ColorwayInfo>();
        if (!read.empty())
            entry->material->CopyFrom(read.front()->material, true);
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

bool ColorwayInfoList::ReadFrontMaterials(FILE* file, const QString& folder, unsigned version)
{
    for (ColorwayInfo* entry : entries) {
        if (!entry || !entry->material)
            continue;
        if (!entry->material->ReadFrontMaterial(file, folder, version) || !entry->material->ReadFrontLock(file))
            return false;
    }
    return true;
}

} // namespace Tessaly
