#pragma once
// The root of the model: identity, type code, names, flags and an explicit reference count.

#include "Common/Matrix.h"
#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace Tessaly {

class Material;
class MatMesh;
class SelectedElement;

// Import tag of an element: where a pattern exchange document placed it.
struct ElementTag
{
    ElementTag() = default;
    ElementTag(const QString& key, int gid, int subGid);

    void Reset();
    void Set(const QString& key, int gid, int subGid);

    QString key;
    int gid = 0;
    int subGid = 0;
    bool flagA = false;
    bool isBlank = true;
};

class Element
{
public:
    Element();
    Element(const Element& other);
    Element& operator=(const Element& other);
    virtual ~Element();

    // The registry maps the id of every live element to the element.
    static Element* FindRegistered(uint32_t id);
    // Visits live elements in ascending id (creation) order; elements deleted by the visitor are skipped.
    static void ForEachRegistered(const std::function<void(Element*)>& visit);
    static uint32_t PeekNextId();

    virtual Element* FindById(uint32_t id);
    virtual Material* GetMaterial(unsigned* face);
    virtual bool IsSelected() const;
    virtual void Select();
    virtual void Deselect();
    virtual void DeselectWithoutTwin();
    virtual bool IsHighlighted() const;
    virtual void Highlight();
    virtual void Unhighlight();
    virtual void Translate(const Vector3& delta);
    virtual void Scale(const Vector3& factors);
    virtual void Rotate(const Matrix4& rotation);
    virtual void ApplyTransform(const Matrix4& transform);
    virtual Vector3 GetCenter() const;
    virtual Vector3 GetNormal() const;
    virtual float GetRadius() const;
    virtual Vector3 GetAxis(int axis) const;
    virtual Vector3 TransformDirection(const Vector3& direction) const;
    virtual Matrix4 GetMatrix() const;
    virtual void SelectPicked();
    virtual void AppendIfSelected(std::vector<Element*>& out);
    virtual void AppendSelectedSnapshot(std::vector<SelectedElement>& out);
    virtual void AppendIfSelectedForEdit(std::vector<Element*>& out);
    virtual void ReleaseMarkedVertices();
    virtual MatMesh* GetMatMesh(unsigned* face);
    virtual void Hide();
    virtual void Show();
    virtual bool IsVisible() const;
    virtual void SetVisible(bool value);
    virtual void Fix();
    virtual void Unfix();
    virtual bool IsFixed() const;
    virtual void SetFixed(bool value);
    virtual bool IsChecked() const;
    virtual void SetChecked(bool value);
    virtual bool IsInUse() const;
    virtual void SetInUse(bool value);
    virtual void UpdatePreview();
    virtual void Reserved();
    virtual bool LoadFromFile(const QString& path);
    virtual void ApplyProperties();

    void Clear();
    void ReportReferenceError(const QString& caller) const;
    void PlusRefer() { ++referCount; }
    void MinusRefer();
    // Reads the name as the garment file version stores it; false when the file ends or is damaged.
    bool ReadName(FILE* file, unsigned version);

    QString GetName() const { return name; }
    QString GetNamePrefix() const { return namePrefix; }
    ElementTag GetTag() const { return tag; }
    void SetTag(const ElementTag& value) { tag = value; }

    uint32_t id = 0;
    ElementTag tag;
    int32_t type = 0;
    QString name;
    QString defaultName;
    QString namePrefix;
    QString auxText;
    bool selected = false;
    bool highlighted = false;
    bool visible = true;
    bool fixed = false;
    bool checked = false;
    bool inUse = false;
    uint32_t referCount = 0;

private:
    void Register();
};

// Plain accessors bound to property widgets.
void SetElementName(Element* element, const QString& text);

} // namespace Tessaly
