#pragma once
// Small shared helpers of the foundation: length units, the gizmo preference and an angle helper.

#include <QString>

namespace Tessaly {

// Lengths are kept in millimetres; these convert for display in a length unit, the Library's as a
// rule (0 metre, 1 foot, 2 inch, 3 centimetre, 4 millimetre).
float MillimetresToUnit(float millimetres, unsigned unit);
float UnitToMillimetres(float length, unsigned unit);
// "in", "cm", "mm"; empty for metre, foot and unknown codes.
QString GetUnitName(unsigned unit);

// True when the preference "Etc/GizmoType" reads "Divided".
bool IsGizmoDivided();

// The unsigned difference of two angles in degrees, in [0, 180].
float AngleDifferenceDegrees(float a, float b);

} // namespace Tessaly
