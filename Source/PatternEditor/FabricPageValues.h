#pragma once
// The fabric values the fabric page binds: name, roll width, opacity and thickness, kept beside the
// fabric so the page reads and writes them through one set of accessors.

#include <QString>
#include <QStringList>

#include <vector>

namespace Tessaly {

class Fabric;
class FabricLibrary;

namespace FabricPage {

// Renames the fabric and its face materials, then refreshes what shows the name.
void SetName(Fabric* fabric, const QString& name);
// "Custom", then the six preset widths in inches.
QStringList GetRollWidthPresetNames();
int GetRollWidthPreset(const Fabric* fabric);
// Presets 1 to 6 set their width; 0 keeps the width.
void SetRollWidthPreset(Fabric* fabric, int index);
float GetRollWidth(const Fabric* fabric);
// A width equal to a preset's (within rounding) selects that preset, any other "Custom".
void SetRollWidth(Fabric* fabric, float millimetres);
float GetRollWidthInInches(const Fabric* fabric);
void SetRollWidthInInches(Fabric* fabric, float inches);
// The front material's opacity of the current colourway, in whole percent.
int GetOpacityPercent(const Fabric* fabric);
void SetOpacityPercent(Fabric* fabric, int percent);
// Into every face that shows its own material, else into the front material.
void SetOpacity(Fabric* fabric, float opacity);
float GetThickness(const Fabric* fabric);
// The pieces cut from the fabric take the new collision and rendering thickness.
void SetThickness(Fabric* fabric, float millimetres);
bool IsBackSameAsFront(const Fabric* fabric);
bool IsSideSameAsFront(const Fabric* fabric);
// Texture placement of the face material (face 0 front, 1 back, 2 side; the front one where the
// face has none) for the texture kind (0 colour, 3 specular map, 4 normal map). The angle is in
// degrees; without the texture the angle reads 0 and the size 1 mm, and setting changes nothing.
float GetTextureAngle(const Fabric* fabric, int face, int kind);
// Negative angles get 360 added, whole turns are removed; the colour texture's angle also turns the
// maps while the generated normal map is in use.
void SetTextureAngle(Fabric* fabric, int face, int kind, float degrees);
// Repeat width (or height) in the display unit.
float GetTextureSize(const Fabric* fabric, int face, int kind, bool height);
// With the lock the other size keeps the ratio the two had.
void SetTextureSize(Fabric* fabric, int face, int kind, bool height, float value);
bool GetLockAspectRatio(const Fabric* fabric, int face);
void SetLockAspectRatio(Fabric* fabric, int face, bool locked);

// The selected visible fabrics of the list, in list order.
std::vector<Fabric*> SelectedVisible(const FabricLibrary& fabrics);

} // namespace FabricPage

} // namespace Tessaly
