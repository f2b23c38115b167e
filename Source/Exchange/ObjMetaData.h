#pragma once
// The meta-data XML beside an exported garment OBJ: the fabrics' physical properties and, for
// each garment piece, the OBJ texture-coordinate numbers that belong to it and its fabric.

#include "Exchange/ObjExport.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Tessaly {

class FabricLibrary;
class MatShape;

// coat.obj gives coat_meta_data.xml beside it.
QString ObjMetaDataPath(const QString& objPath);
// shapes and exported run in parallel (the shapes the OBJ was written from).
QByteArray ObjMetaDataText(const QString& objPath, const FabricLibrary& fabrics, const std::vector<MatShape*>& shapes,
                           const std::vector<ExportShape>& exported);

} // namespace Tessaly
