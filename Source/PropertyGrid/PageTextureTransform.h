#pragma once
// The texture transformation sub-page of a material page: angle and repeat size of the colour
// texture of one face of the selected fabrics, the same of its normal and specular maps (when the
// graphics use shaders), and the lock that keeps width and height in ratio.

#include "PropertyGrid/PropertyEditorUtil.h"

#include <QWidget>

#include <array>

class KTPropertyItem;

namespace Tessaly {

class Fabric;
template<typename X, typename T> class KTCheckboxT;
template<typename X, typename T> class KTDoubleSpinboxT;

class PageTextureTransform : public QWidget, public PropertyEditorUtil
{
public:
    PageTextureTransform(QWidget* parent, int face);
    ~PageTextureTransform() override;

    void SetObjects(const std::vector<Element*>& elements) override;

    int face = 0;
    KTDoubleSpinboxT<Fabric, float>* angle = nullptr;
    KTDoubleSpinboxT<Fabric, float>* width = nullptr;
    KTDoubleSpinboxT<Fabric, float>* height = nullptr;
    // Normal-map angle, width, height, then the specular map's; null without shaders.
    std::array<KTDoubleSpinboxT<Fabric, float>*, 6> mapFields {};
    std::array<KTPropertyItem*, 6> mapRows {};
    KTCheckboxT<Fabric, bool>* lockAspectRatio = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Tessaly
