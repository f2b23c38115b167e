#pragma once
// The material sub-page: the look of one face of the selected objects' materials. The fabric page
// builds one per face; the back and side pages start with "Use Same Material as Front".

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

class KTPropertyItem;

namespace Tessaly {

class Fabric;
class Material;
class PageTextureTransform;
template<typename X, typename T> class KTCheckboxT;
template<typename X, typename T> class KTSpinSliderT;

// The materials the objects show on the face, in order, each once.
std::vector<Element*> CollectFaceMaterials(const std::vector<Element*>& objects, int face);

class PageMaterial : public QWidget, public PropertyEditorUtil
{
    Q_OBJECT

public:
    // face 0 front, 1 back, 2 side; ownerKind 31 for general owners.
    PageMaterial(QWidget* parent, int face, int ownerKind = 31);
    ~PageMaterial() override;

    void SetObjects(const std::vector<Element*>& elements) override;

    int face = 0;
    int ownerKind = 31;
    KTCheckboxT<Fabric, bool>* sameAsFront = nullptr;
    KTCheckboxT<Material, bool>* desaturation = nullptr;
    KTSpinSliderT<Material, int>* shadowIntensity = nullptr;
    KTSpinSliderT<Material, int>* shadowBrightness = nullptr;
    KTSpinSliderT<Material, int>* ambientIntensity = nullptr;
    KTSpinSliderT<Material, int>* diffuseIntensity = nullptr;
    KTSpinSliderT<Material, int>* shininess = nullptr;
    PageTextureTransform* textureTransform = nullptr;
    // Every row below the check box: a face that shows the front material cannot be edited here.
    std::vector<KTPropertyItem*> frontLinkedRows;

signals:
    void PropertyChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void EnableFrontLinkedRows(bool enable);
    std::vector<KTSubPropertyItemT*> materialFields;
};

} // namespace Tessaly
