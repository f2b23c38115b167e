#pragma once
// Conversions between the length-unit codes of the display-unit preference:
// 0 metre, 1 foot, 2 inch, 3 centimetre, any other millimetre.

#include <QList>

namespace Tessaly {

float ConvertLength(float value, int fromUnit, int toUnit);
void ConvertCentimetresToMillimetres(QList<float>& values);

} // namespace Tessaly
