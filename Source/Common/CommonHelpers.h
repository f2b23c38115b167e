#pragma once
// Small shared helpers of the foundation: the gizmo preference and an angle helper.

namespace Tessaly {

// True when the preference "Etc/GizmoType" reads "Divided".
bool IsGizmoDivided();

// The unsigned difference of two angles in degrees, in [0, 180].
float AngleDifferenceDegrees(float a, float b);

} // namespace Tessaly
