#pragma once
// The 0-99 levels of the property sliders and the physical values they stand for, per channel:
// 0-11 the fabric physical-property rows in order, 12 the pattern pressure, 13 a fivefold scale.

namespace Tessaly {

int PhysicalValueToLevel(float value, int channel);
float LevelToPhysicalValue(int level, int channel);

} // namespace Tessaly
