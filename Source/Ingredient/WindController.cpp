#include "Ingredient/WindController.h"

#include "Common/VectorMath.h"
#include "Ingredient/SharedQuadric.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace Tessaly {

WindController::WindController()
{
    active = true;
    type = 11;
    name = QStringLiteral("Wind Controller");
    // Hidden until the user shows it; it still blows when activated.
    visible = false;
    std::srand(unsigned(std::time(nullptr)));
    random = [] { return std::rand(); };
    RebuildFrame();
}

bool WindController::Simulate(float dt, const DeforTessalProperty*)
{
    const double f = windFrequency;
    const double gust = f < 0.1 ? 1.0 : std::cos(2.0 * 3.14159265358979323846 * double(gustTime) / f) + 0.5;
    const int r = random ? random() : 0;
    gustTime += dt;
    for (int axis = 0; axis < 3; ++axis)
        currentWindDirection[axis] = windDirection[axis];
    const float disturbance = 1.0f + (float(r % 100) - 50.0f) / 50.0f * windTurbulence / 25.0f;
    currentWindStrength = float(disturbance * gust * windStrength);
    return true;
}

void WindController::RebuildFrame()
{
    const Vector3 d { windDirection[0], windDirection[1], windDirection[2] };
    const Vector3 reference = std::fabs(d.y - 1.0f) < 1e-5f ? Vector3 { 1.0f, 0.0f, 0.0f } : Vector3 { 0.0f, 1.0f, 0.0f };
    const Vector3 x = Unit3(Cross(reference, d));
    const Vector3 y = Unit3(Cross(d, x));
    frame = MatrixFromColumns(x, y, d, { windPosition[0], windPosition[1], windPosition[2] });
}

void WindController::SyncFromFrame()
{
    for (int axis = 0; axis < 3; ++axis)
        windPosition[axis] = frame.m[12 + axis];
    Vector3 direction { frame.m[8], frame.m[9], frame.m[10] };
    Normalize3(direction);
    windDirection[0] = direction.x;
    windDirection[1] = direction.y;
    windDirection[2] = direction.z;
}

void WindController::Translate(const Vector3& delta)
{
    frame.m[12] += delta.x;
    frame.m[13] += delta.y;
    frame.m[14] += delta.z;
    SyncFromFrame();
}

void WindController::Rotate(const Matrix4& rotation)
{
    Matrix4 r = rotation;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    const float t[3] = { frame.m[12], frame.m[13], frame.m[14] };
    Matrix4 placed = frame;
    placed.m[12] = placed.m[13] = placed.m[14] = 0.0f;
    MultiplyMatrix4(r, placed, frame);
    frame.m[12] = t[0];
    frame.m[13] = t[1];
    frame.m[14] = t[2];
    SyncFromFrame();
}

Vector3 WindController::GetCenter() const
{
    return { frame.m[12], frame.m[13], frame.m[14] };
}

Vector3 WindController::TransformDirection(const Vector3& d) const
{
    const Vector3 turned { frame.m[0] * d.x + frame.m[4] * d.y + frame.m[8] * d.z,
                           frame.m[1] * d.x + frame.m[5] * d.y + frame.m[9] * d.z,
                           frame.m[2] * d.x + frame.m[6] * d.y + frame.m[10] * d.z };
    return Unit3(turned);
}

QStringList WindController::GetKindNames()
{
    return { QStringLiteral("Spherical"), QStringLiteral("Planar") };
}

// The shader's lighting switch joins once the shader programs exist.
void WindController::Draw(int32_t pass, glShader* /*program*/)
{
    if (!visible || pass == 1)
        return;
    glPushAttrib(GL_ENABLE_BIT);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    const float grey[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
    const float on[4] = { 0.2f, 0.2f, 0.9f, 1.0f };
    const float off[4] = { 0.4f, 0.4f, 0.5f, 1.0f };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, windActivated ? on : off);
    DrawPickable();
    glPopAttrib();
}

void WindController::DrawPickable()
{
    if (!visible)
        return;
    GLUquadric* quadric = SharedQuadric();
    glLoadName(id);
    glPushMatrix();
    glMultMatrixf(frame.m);
    if (windPlanar) {
        // A disk facing backwards and a cone pointing along the wind.
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        gluDisk(quadric, 0.0, 70.0, 10, 1);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        glRotatef(-180.0f, 1.0f, 0.0f, 0.0f);
        gluCylinder(quadric, 70.0, 0.0, 150.0, 10, 10);
    } else {
        gluSphere(quadric, 100.0, 20, 20);
    }
    gluQuadricNormals(quadric, GLU_SMOOTH);
    glPopMatrix();
}

} // namespace Tessaly
