// A piece's arrangement point: where and how it is laid around the avatar.

#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"

#include <QObject>

namespace Tessaly {

namespace {
const char* const kSource = "PatternArrangement.cpp";
} // namespace

void Pattern::SetArrangement(Arrangement point, const Matrix4& matrix)
{
    ktAssert(TheLibrary().currentClothController != nullptr, kSource, __LINE__);
    arrangementMatrix = matrix;
    arrangement.name = point.name;
    arrangement.panName = point.panName;
    arrangement.positionX = point.positionX;
    arrangement.positionY = point.positionY;
    arrangement.offset = point.offset;
    arrangement.wrapDirection = point.wrapDirection;
    Draped = false;
    Reset3DPosition(false);
    if (clothController)
        ktAssert(clothController == TheLibrary().currentClothController, kSource, __LINE__);
}

void Pattern::ApplyArrangementPoint(const Arrangement& point)
{
    SetArrangement(point, Matrix4::Identity());
}

void Pattern::SetArrangementPointIndex(int32_t index)
{
    const std::vector<Arrangement*>& points = TheLibrary().arrangementList;
    if (index >= 0 && size_t(index) < points.size() && points[size_t(index)]) {
        ApplyArrangementPoint(Arrangement(*points[size_t(index)]));
        return;
    }
    Arrangement none;
    none.SetDefaults(TheLibrary().arrangementType);
    ApplyArrangementPoint(none);
}

int32_t Pattern::GetArrangementPointIndex() const
{
    const std::vector<Arrangement*>& points = TheLibrary().arrangementList;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] && points[i]->name.compare(arrangement.name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

QStringList Pattern::GetArrangementPointNames() const
{
    QStringList names;
    for (const Arrangement* point : TheLibrary().arrangementList)
        names << (point ? point->name : QString());
    names << QStringLiteral("not assigned");
    return names;
}

QStringList Pattern::GetArrangementTypeNames()
{
    return { QObject::tr("Flat"), QObject::tr("Curved") };
}

void Pattern::SetArrangementType(Arrangement::ArrangementType type)
{
    arrangement.type = type;
    Draped = false;
    Reset3DPosition(false);
}

void Pattern::SetWrapDirection(int32_t direction)
{
    arrangement.wrapDirection = direction;
    Draped = false;
    Reset3DPosition(false);
}

void Pattern::SetUpDownReverse(bool reverse)
{
    arrangement.upDownReverse = reverse;
    Draped = false;
    Reset3DPosition(false);
}

void Pattern::SetLeftRightReverse(bool reverse)
{
    arrangement.leftRightReverse = reverse;
    Draped = false;
    Reset3DPosition(false);
}

Matrix4 Pattern::GetArrangementMatrix() const
{
    const Pan* volume = TheLibrary().FindPanByName(arrangement.panName);
    if (!volume)
        return Matrix4::Identity();
    // The volume itself stays as it is; the copy holds no scene references.
    Pan pan(*volume);
    pan.radiusX += arrangement.offset;
    pan.RebuildProfile();
    pan.radiusY += arrangement.offset;
    pan.RebuildProfile();
    return pan.GetSurfaceFrame({ arrangement.positionX * pan.GetPerimeter(), arrangement.positionY * pan.height });
}

} // namespace Tessaly
