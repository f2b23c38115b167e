#include "Ingredient/Element.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Ingredient/SelectedElement.h"

#include <QCoreApplication>

#include <map>

namespace Tessaly {

namespace {
// Ids are never reused while the program runs, so a stale id can never find a newer element.
uint32_t g_nextId = 1;

std::map<uint32_t, Element*>& registry()
{
    static std::map<uint32_t, Element*> elements;
    return elements;
}

} // namespace

ElementTag::ElementTag(const QString& key, int gid, int subGid)
{
    Set(key, gid, subGid);
}

void ElementTag::Reset()
{
    key.clear();
    gid = 0;
    subGid = 0;
    flagA = false;
    isBlank = true;
}

void ElementTag::Set(const QString& newKey, int newGid, int newSubGid)
{
    key = newKey;
    gid = newGid;
    subGid = newSubGid;
    flagA = false;
    isBlank = false;
}

Element::Element()
{
    Register();
}

Element::Element(const Element& other)
{
    Register();
    *this = other;
}

void Element::Register()
{
    id = g_nextId++;
    registry()[id] = this;
}

Element& Element::operator=(const Element& other)
{
    if (&other == this)
        return *this;
    type = other.type;
    name = other.name;
    selected = other.selected;
    highlighted = other.highlighted;
    defaultName = other.defaultName;
    namePrefix = other.namePrefix;
    auxText = other.auxText;
    visible = other.visible;
    fixed = other.fixed;
    checked = other.checked;
    inUse = other.inUse;
    referCount = 0;
    return *this;
}

Element::~Element()
{
    Clear();
}

void Element::Clear()
{
    if (referCount != 0)
        ReportReferenceError(QStringLiteral("Clear() called."));
    ktAssert(referCount == 0, "..\\Source\\Ingredient\\Element", 102);
    auto& elements = registry();
    const auto found = elements.find(id);
    if (found != elements.end() && found->second == this)
        elements.erase(found);
}

void Element::ReportReferenceError(const QString& caller) const
{
    ShowMessageBox(QCoreApplication::translate("Element", "Please capture this screen. ") + caller + QStringLiteral(" ")
                   + QStringLiteral("Element Type: ") + QString::number(type) + QStringLiteral(", ")
                   + QStringLiteral("Element Name: ") + name + QStringLiteral(", ")
                   + QStringLiteral("Current ReferCount: ") + QString::number(referCount));
}

void Element::MinusRefer()
{
    if (referCount == 0) {
        ReportReferenceError(QStringLiteral("MinusRefer() called."));
        ktAssert(false, "source\\ingredient\\Element", 79);
        // A count below zero would wrap round and keep the element from ever being swept.
        return;
    }
    --referCount;
}

bool Element::ReadName(FILE* file, unsigned version)
{
    if (version <= kFirstBinaryVersion)
        return true;
    if (version <= 53) {
        char field[128];
        if (!ReadExactly(file, field, sizeof field))
            return false;
        const char* end = static_cast<const char*>(memchr(field, 0, sizeof field));
        name = QString::fromLocal8Bit(field, end ? end - field : qsizetype(sizeof field));
        return true;
    }
    QString read;
    if (!ReadLengthPrefixedString(file, read))
        return false;
    name = read;
    return true;
}

Element* Element::FindRegistered(uint32_t id)
{
    const auto& elements = registry();
    const auto found = elements.find(id);
    return found == elements.end() ? nullptr : found->second;
}

void Element::ForEachRegistered(const std::function<void(Element*)>& visit)
{
    std::vector<uint32_t> ids;
    ids.reserve(registry().size());
    for (const auto& entry : registry())
        ids.push_back(entry.first);
    for (uint32_t elementId : ids) {
        if (Element* element = FindRegistered(elementId))
            visit(element);
    }
}

uint32_t Element::PeekNextId()
{
    return g_nextId;
}

Element* Element::FindById(uint32_t wanted)
{
    return wanted == id ? this : nullptr;
}

Material* Element::GetMaterial(unsigned*)
{
    return nullptr;
}

bool Element::IsSelected() const
{
    return selected;
}

void Element::Select()
{
    selected = true;
}

void Element::Deselect()
{
    selected = false;
}

void Element::DeselectWithoutTwin()
{
    Deselect();
}

bool Element::IsHighlighted() const
{
    return highlighted;
}

void Element::Highlight()
{
    highlighted = true;
}

void Element::Unhighlight()
{
    highlighted = false;
}

void Element::Translate(const Vector3&) { }
void Element::Scale(const Vector3&) { }
void Element::Rotate(const Matrix4&) { }
void Element::ApplyTransform(const Matrix4&) { }

Vector3 Element::GetCenter() const
{
    return Vector3 { 0.0f, 0.0f, 0.0f };
}

Vector3 Element::GetNormal() const
{
    return Vector3 { 0.0f, 0.0f, 1.0f };
}

float Element::GetRadius() const
{
    return 500.0f;
}

Vector3 Element::GetAxis(int) const
{
    return Vector3 { 1.0f, 0.0f, 0.0f };
}

Vector3 Element::TransformDirection(const Vector3& direction) const
{
    return direction;
}

Matrix4 Element::GetMatrix() const
{
    return Matrix4::Identity();
}

void Element::SelectPicked()
{
    Select();
}

void Element::AppendIfSelected(std::vector<Element*>& out)
{
    if (IsSelected())
        out.push_back(this);
}

void Element::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (IsSelected())
        out.emplace_back(this);
}

void Element::AppendIfSelectedForEdit(std::vector<Element*>& out)
{
    AppendIfSelected(out);
}

void Element::ReleaseMarkedVertices() { }

MatMesh* Element::GetMatMesh(unsigned*)
{
    return nullptr;
}

void Element::Hide()
{
    Deselect();
    visible = false;
}

void Element::Show()
{
    visible = true;
}

bool Element::IsVisible() const
{
    return visible;
}

void Element::SetVisible(bool value)
{
    visible = value;
}

void Element::Fix()
{
    fixed = true;
}

void Element::Unfix()
{
    fixed = false;
}

bool Element::IsFixed() const
{
    return fixed;
}

void Element::SetFixed(bool value)
{
    fixed = value;
}

bool Element::IsChecked() const
{
    return checked;
}

void Element::SetChecked(bool value)
{
    checked = value;
}

bool Element::IsInUse() const
{
    return inUse;
}

void Element::SetInUse(bool value)
{
    inUse = value;
}

void Element::UpdatePreview() { }
void Element::Reserved() { }

bool Element::LoadFromFile(const QString&)
{
    return true;
}

void Element::ApplyProperties() { }

void SetElementName(Element* element, const QString& text)
{
    element->name = text;
}

} // namespace Tessaly
