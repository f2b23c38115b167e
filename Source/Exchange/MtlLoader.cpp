#include "Exchange/MtlLoader.h"

#include "Common/FilePath.h"
#include "Exchange/ObjText.h"

#include <QFile>

namespace Tessaly {

namespace {

using ObjText::Cursor;

// Looks only as far as the deciding character; what follows the keyword stays unread.
MtlKeyword ReadMtlKeyword(Cursor& in)
{
    in.SkipSpace();
    while (!in.AtEnd()) {
        const char c = in.Peek();
        ++in.at;
        switch (c) {
        case '#':
            return MtlKeyword::Comment;
        case 'i':
            return in.TakeWord("llum") ? MtlKeyword::Illum : MtlKeyword::Other;
        case 'K':
            if (in.Take('a'))
                return MtlKeyword::Ka;
            if (in.Take('d'))
                return MtlKeyword::Kd;
            if (in.Take('s'))
                return MtlKeyword::Ks;
            return MtlKeyword::Other;
        case 'N':
            if (in.Take('s'))
                return MtlKeyword::Ns;
            if (in.Take('i'))
                return MtlKeyword::Ni;
            return MtlKeyword::Other;
        case 'n':
            return in.TakeWord("ewmtl") ? MtlKeyword::Newmtl : MtlKeyword::Other;
        case 'm':
            if (!in.TakeWord("ap_"))
                return MtlKeyword::Other;
            if (in.Take('K')) {
                if (in.Take('a'))
                    return MtlKeyword::MapKa;
                if (in.Take('d'))
                    return MtlKeyword::MapKd;
                if (in.Take('s'))
                    return MtlKeyword::MapKs;
                return MtlKeyword::Other;
            }
            return in.Take('d') ? MtlKeyword::MapD : MtlKeyword::Other;
        case 'd':
            return MtlKeyword::D;
        case 'T':
            if (in.Take('r'))
                return MtlKeyword::Tr;
            if (in.Take('f'))
                return MtlKeyword::Tf;
            return MtlKeyword::Other;
        default:
            if (c >= 'A' && c <= 'z')
                return MtlKeyword::Other;
            // Digits, punctuation and stray bytes are passed over.
            break;
        }
    }
    return MtlKeyword::Other;
}

bool ReadFloats(Cursor& in, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!in.ReadFloat(values[i]))
            return false;
    return true;
}

} // namespace

MtlMaterial::MtlMaterial(const MtlMaterial& other)
    : name(other.name)
    , material(other.material)
    , ambientMap(other.ambientMap)
    , diffuseMap(other.diffuseMap)
    , specularMap(other.specularMap)
    , opacityMap(other.opacityMap)
    , folder(other.folder)
{
    material.name = other.material.name;
}

MtlMaterial& MtlMaterial::operator=(const MtlMaterial& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    material = other.material;
    material.name = other.material.name;
    ambientMap = other.ambientMap;
    diffuseMap = other.diffuseMap;
    specularMap = other.specularMap;
    opacityMap = other.opacityMap;
    folder = other.folder;
    return *this;
}

QString MtlMaterial::ResolveMap(const QString& mapName) const
{
    if (mapName.isEmpty() || folder.isEmpty())
        return QString();
    return ResolveFileInsideFolder(mapName, folder);
}

void MtlLoader::Load(const QString& path)
{
    loaded = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    LoadText(bytes.constData(), bytes.constData() + bytes.size(), GetFolderOfFile(path));
}

void MtlLoader::LoadText(const char* begin, const char* end, const QString& folder)
{
    loaded = false;
    Cursor in { begin, end };
    // Statements before the first "newmtl" have no material to go to: they are read and dropped.
    MtlMaterial* current = nullptr;
    while (true) {
        in.SkipSpace();
        if (in.AtEnd())
            break;
        const MtlKeyword keyword = ReadMtlKeyword(in);
        float v[3] = { 0.0f, 0.0f, 0.0f };
        switch (keyword) {
        case MtlKeyword::Newmtl: {
            MtlMaterial record;
            record.name = in.ReadLineText();
            record.material.name = record.name;
            record.folder = folder;
            materials.push_back(std::move(record));
            current = &materials.back();
            break;
        }
        case MtlKeyword::Ka:
        case MtlKeyword::Kd:
        case MtlKeyword::Ks:
        case MtlKeyword::Tf:
            if (!ReadFloats(in, v, 3))
                return;
            if (!current)
                break;
            if (keyword == MtlKeyword::Ka) {
                Material& m = current->material;
                for (int i = 0; i < 3; ++i)
                    m.frontAmbient[i] = m.backAmbient[i] = v[i];
                m.frontAmbient[3] = m.backAmbient[3] = 1.0f;
            } else if (keyword == MtlKeyword::Kd) {
                Material& m = current->material;
                for (int i = 0; i < 3; ++i)
                    m.frontDiffuse[i] = m.backDiffuse[i] = v[i];
            } else if (keyword == MtlKeyword::Ks) {
                Material& m = current->material;
                for (int i = 0; i < 3; ++i)
                    m.frontSpecular[i] = m.backSpecular[i] = v[i];
                m.frontSpecular[3] = m.backSpecular[3] = 1.0f;
            } else if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) {
                current->material.frontDiffuse[3] = 0.0f;
                current->material.opacitySet = true;
            }
            break;
        case MtlKeyword::Ns:
        case MtlKeyword::D:
        case MtlKeyword::Tr:
            if (!ReadFloats(in, v, 1))
                return;
            if (!current)
                break;
            if (keyword == MtlKeyword::Ns) {
                const float shininess = v[0] <= 0.0f ? 1.0f : (v[0] >= 128.0f ? 128.0f : v[0]);
                current->material.frontShininess = current->material.backShininess = shininess;
            } else if (keyword == MtlKeyword::D) {
                current->material.frontDiffuse[3] = v[0];
                current->material.opacitySet = true;
            } else if (!current->material.opacitySet) {
                // Tr is the transparency: the opacity is what it leaves.
                current->material.frontDiffuse[3] = 1.0f - v[0];
                current->material.opacitySet = true;
            }
            break;
        case MtlKeyword::MapKa:
        case MtlKeyword::MapKd:
        case MtlKeyword::MapKs:
        case MtlKeyword::MapD: {
            const QString text = in.ReadLineText();
            if (!current)
                break;
            if (keyword == MtlKeyword::MapKa)
                current->ambientMap = text;
            else if (keyword == MtlKeyword::MapKd)
                current->diffuseMap = text;
            else if (keyword == MtlKeyword::MapKs)
                current->specularMap = text;
            else
                current->opacityMap = text;
            break;
        }
        default:
            in.SkipLine();
            break;
        }
    }
    loaded = true;
}

} // namespace Tessaly
