#pragma once
// A fixed-function light placed in the 3D scene: directional (its local z axis is the direction) or a
// point light (its translation is the position), drawn as a small pickable icon.

#include "Ingredient/Transformer.h"

#include <QColor>
#include <QString>

namespace Tessaly {

class Camera;

class Light : public Transformer3D
{
public:
    // position: x, y, z and w (0 directional, 1 point).
    Light(const float (&position)[4], const float (&ambientColour)[4], const float (&diffuseColour)[4],
          const float (&specularColour)[4], bool attachedOnCamera, bool castsShadow);

    void SetDefaults();
    // The GL light position: (direction, 0) or (position, 1).
    void GetLightPosition(float (&out)[4]) const;
    // Enables GL light index and sets its position and colours; a camera-attached light is placed
    // under the inverted camera placement.
    void ApplyToGL(int index, const Camera* camera) const;

    // Turns about the light's own position.
    void Rotate(const Matrix4& rotation) override;
    void Draw(int32_t pass, glShader* program) override;
    void DrawPickable();

    // ---- Scene property page ----
    QString GetTypeName() const;
    QString GetPositionText() const;
    bool IsAttachedOnCamera() const { return attachedOnCamera; }
    QColor GetAmbientColor() const { return ToColor(ambient); }
    void SetAmbientColor(const QColor& colour) { FromColor(colour, ambient); }
    QColor GetDiffuseColor() const { return ToColor(diffuse); }
    void SetDiffuseColor(const QColor& colour) { FromColor(colour, diffuse); }
    QColor GetSpecularColor() const { return ToColor(specular); }
    void SetSpecularColor(const QColor& colour) { FromColor(colour, specular); }

    bool directional = true;
    bool on = true;
    bool attachedOnCamera = false;
    bool shadow = false;
    float ambient[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    float diffuse[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    float specular[4] = { 0.5f, 0.5f, 0.5f, 1.0f };

private:
    static QColor ToColor(const float (&rgba)[4]);
    static void FromColor(const QColor& colour, float (&rgba)[4]);
};

} // namespace Tessaly
