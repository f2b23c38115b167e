#pragma once
// Conversions between the length-unit codes of the display-unit preference:
// 0 metre, 1 foot, 2 inch, 3 centimetre, any other millimetre.

#include <QList>
#include <QString>

namespace Tessaly {

float ConvertLength(float value, int fromUnit, int toUnit);
void ConvertCentimetresToMillimetres(QList<float>& values);
// Millimetres per display unit: 1000, 304.8, 25.4, 10, else 1.
float MillimetresPerUnit(int unit);
float MillimetresToUnit(float millimetres, int unit);
// "in", "cm", "mm" for 2, 3, 4; empty for metre and foot.
QString GetUnitName(int unit);

} // namespace Tessaly
