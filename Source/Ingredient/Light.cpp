#include "Ingredient/Light.h"

#include "Common/VectorMath.h"
#include "Ingredient/SharedQuadric.h"
#include "Ingredient/Camera.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

namespace Tessaly {

namespace {

void SetColumn(Matrix4& m, int c, const Vector3& v)
{
    m.m[4 * c] = v.x;
    m.m[4 * c + 1] = v.y;
    m.m[4 * c + 2] = v.z;
}

} // namespace

Light::Light(const float (&position)[4], const float (&ambientColour)[4], const float (&diffuseColour)[4],
             const float (&specularColour)[4], bool attachedOnCamera, bool castsShadow)
{
    SetDefaults();
    directional = position[3] == 0.0f;
    on = true;
    this->attachedOnCamera = attachedOnCamera;
    shadow = castsShadow;
    std::copy(ambientColour, ambientColour + 4, ambient);
    std::copy(diffuseColour, diffuseColour + 4, diffuse);
    std::copy(specularColour, specularColour + 4, specular);
    Matrix4 placement = Matrix4::Identity();
    if (directional) {
        Vector3 d { position[0], position[1], position[2] };
        Normalize3(d);
        Vector3 x;
        Vector3 y;
        if (std::fabs(d.x) < 0.99999f) {
            y = Unit3(Cross(d, { 1.0f, 0.0f, 0.0f }));
            x = Unit3(Cross(y, d));
        } else {
            x = Unit3(Cross({ 0.0f, 1.0f, 0.0f }, d));
            y = Unit3(Cross(d, x));
        }
        SetColumn(placement, 0, x);
        SetColumn(placement, 1, y);
        SetColumn(placement, 2, d);
    }
    // Also for a directional light: its icon sits at that point.
    SetColumn(placement, 3, { position[0], position[1], position[2] });
    type = 13;
    name = QStringLiteral("Light");
    SetLocalMatrix(placement);
}

void Light::SetDefaults()
{
    directional = true;
    on = true;
    attachedOnCamera = false;
    shadow = false;
    for (float* colour : { ambient, diffuse, specular }) {
        colour[0] = colour[1] = colour[2] = 0.5f;
        colour[3] = 1.0f;
    }
}

void Light::GetLightPosition(float (&out)[4]) const
{
    const int column = directional ? 2 : 3;
    for (int i = 0; i < 3; ++i)
        out[i] = localMatrix.m[4 * column + i];
    out[3] = directional ? 0.0f : 1.0f;
}

void Light::ApplyToGL(int index, const Camera* camera) const
{
    const bool underCamera = attachedOnCamera && camera;
    if (underCamera) {
        glPushMatrix();
        glMultMatrixf(InvertRigidMatrix4(camera->localMatrix).m);
    }
    float position[4];
    GetLightPosition(position);
    const GLenum light = GLenum(GL_LIGHT0 + index);
    glEnable(light);
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    if (underCamera)
        glPopMatrix();
}

void Light::Rotate(const Matrix4& rotation)
{
    Matrix4 r = rotation;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    Matrix4 turned = worldMatrix;
    const float t[3] = { turned.m[12], turned.m[13], turned.m[14] };
    turned.m[12] = turned.m[13] = turned.m[14] = 0.0f;
    Matrix4 placed;
    MultiplyMatrix4(r, turned, placed);
    placed.m[12] = t[0];
    placed.m[13] = t[1];
    placed.m[14] = t[2];
    SetLocalMatrix(placed);
    UpdateWorldTransform();
}

// The shader's lighting switch joins once the shader programs exist.
void Light::Draw(int32_t pass, glShader* /*program*/)
{
    if (!visible || pass == 1)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.9f, 0.9f, 0.9f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    DrawPickable();
    glPopAttrib();
}

void Light::DrawPickable()
{
    if (!visible)
        return;
    GLUquadric* quadric = SharedQuadric();
    glLoadName(id);
    glPushMatrix();
    glMultMatrixf(localMatrix.m);
    if (directional) {
        // A cone whose tip lies 150 back along the direction and whose open end meets the disk.
        gluDisk(quadric, 0.0, 70.0, 10, 1);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        glTranslatef(0.0f, 0.0f, -150.0f);
        gluCylinder(quadric, 0.0, 70.0, 150.0, 10, 10);
    } else {
        gluSphere(quadric, 100.0, 20, 20);
    }
    gluQuadricNormals(quadric, GLU_SMOOTH);
    glPopMatrix();
}

QString Light::GetTypeName() const
{
    float position[4];
    GetLightPosition(position);
    return position[3] == 1.0f ? QStringLiteral("Point Light") : QStringLiteral("Directional Light");
}

QString Light::GetPositionText() const
{
    float p[4];
    GetLightPosition(p);
    return QStringLiteral("%1, %2, %3")
        .arg(double(p[0]), 1, 'f', 0)
        .arg(double(p[1]), 1, 'f', 0)
        .arg(double(p[2]), 1, 'f', 0);
}

QColor Light::ToColor(const float (&rgba)[4])
{
    return QColor(int(rgba[0] * 255.0f), int(rgba[1] * 255.0f), int(rgba[2] * 255.0f), 255);
}

void Light::FromColor(const QColor& colour, float (&rgba)[4])
{
    rgba[0] = float(colour.red()) / 255.0f;
    rgba[1] = float(colour.green()) / 255.0f;
    rgba[2] = float(colour.blue()) / 255.0f;
    rgba[3] = 1.0f;
}

} // namespace Tessaly
