#include "Common/VectorMath.h"
#include "Solver/CollisionRecords.h"

#include <cmath>

namespace Tessaly {

void MovingTriangle::SetPicks()
{
    for (int k = 0; k < 3; ++k) {
        lowerPick[k] = std::signbit(coefficients[k]);
        upperPick[k] = !lowerPick[k];
    }
}

double MovingTriangle::Evaluate(double u) const
{
    return ((coefficients[0] * u + coefficients[1]) * u + coefficients[2]) * u + coefficients[3];
}

bool MovingTriangle::FindEarliestRoot(double a, double b, float& out) const
{
    const double c3 = coefficients[0];
    const double c2 = coefficients[1];
    const double c1 = coefficients[2];
    const double c0 = coefficients[3];
    // Each term is bounded by one end of the interval, valid since 0 <= a <= b.
    const double up3 = lowerPick[0] ? a : b;
    const double up2 = lowerPick[1] ? a : b;
    const double up1 = lowerPick[2] ? a : b;
    const double lo3 = lowerPick[0] ? b : a;
    const double lo2 = lowerPick[1] ? b : a;
    const double lo1 = lowerPick[2] ? b : a;
    const double upper = c3 * up3 * up3 * up3 + c2 * up2 * up2 + c1 * up1 + c0;
    const double lower = c3 * lo3 * lo3 * lo3 + c2 * lo2 * lo2 + c1 * lo1 + c0;
    if (upper < 0.0 || lower > 0.0)
        return false;

    const double slopeLow = 3.0 * c3 * (lowerPick[0] ? b * b : a * a) + 2.0 * c2 * (lowerPick[1] ? b : a) + c1;
    const double slopeHigh = 3.0 * c3 * (lowerPick[0] ? a * a : b * b) + 2.0 * c2 * (lowerPick[1] ? a : b) + c1;
    const double kSlope = double(1e-6f);
    const double m = (a + b) * 0.5;
    if (slopeLow > kSlope || slopeHigh < -kSlope) {
        // Strictly monotone: Newton steps from the middle with both slope bounds fence the root.
        const double fm = Evaluate(m);
        const double t1 = m - fm / slopeHigh;
        const double t2 = m - fm / slopeLow;
        const double lo = fm > 0.0 ? t2 : t1;
        const double hi = fm > 0.0 ? t1 : t2;
        if (lo > b || hi < a)
            return false;
        bool narrowed = true;
        double p = a;
        double q = b;
        if (lo > a && hi < b && hi > lo) {
            p = lo;
            q = hi;
        } else if (lo > a && hi >= b) {
            p = lo;
        } else if (lo <= a && hi < b) {
            q = hi;
        } else {
            narrowed = false;
        }
        if (narrowed) {
            if (q - p < tolerance) {
                out = float(p);
                return true;
            }
            const double r = (p + q) * 0.5;
            if (FindEarliestRoot(p, r, out) || FindEarliestRoot(r, q, out))
                return true;
        }
    }
    if (b - a < tolerance) {
        out = float(a);
        return true;
    }
    return FindEarliestRoot(a, m, out) || FindEarliestRoot(m, b, out);
}

bool MovingTriangle::FindContact(double a, double b, double shift, Vector3& out) const
{
    float root = 0.f;
    if (!FindEarliestRoot(a, b, root))
        return false;
    const float s = float(double(root) - shift);
    out.z = s;
    Vector3 moved[4];
    for (int k = 0; k < 4; ++k)
        moved[k] = start[k] + motion[k] * s;
    float w1 = 0.f;
    float w2 = 0.f;
    if (!ProjectPointToTriangle3D(moved[0], moved[1], moved[2], moved[3], w1, w2))
        return false;
    out.x = w1;
    out.y = w2;
    return true;
}

} // namespace Tessaly
