#pragma once

#include <QString>

namespace Tessaly::Test {

// A file of the hand-made fixtures under tests/data/<format>/.
inline QString testDataPath(const QString& relative)
{
    return QStringLiteral(TESSALYNE_TEST_DATA_DIR "/") + relative;
}

// The shipped asset folder of the source tree.
inline QString assetSourcePath(const QString& relative = QString())
{
    return QStringLiteral(TESSALYNE_ASSET_SOURCE_DIR "/") + relative;
}

} // namespace Tessaly::Test
