// Headers that most translation units include; precompiled once for the library and the tests.
// Kept to what most files use: every file pays for the whole header (GCC instantiates what the
// precompiled headers left pending in each file), so a header only a few files need costs more
// here than in those files. The model's base headers are here because most files reach them
// through Shape2D.h. Files still include what they use: configure with
// -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to check.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include "Common/KTMessage.h"
#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Common/VectorMath.h"
#include "Ingredient/Element.h"
#include "PatternEditor/Shape2D.h"
#endif
