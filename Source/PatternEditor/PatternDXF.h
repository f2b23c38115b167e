#pragma once
// The contents of an imported garment DXF piece added to a freshly built pattern: internal
// contours as internal shapes or base lines, notches, drill-hole markers and line identities.

#include <QString>

#include <cstdint>

namespace Tessaly {

class DXFLoader;
class Pattern;
class PatternEditor;
struct DXFBlock;

// trace: contours may become internal shapes (own files or auto-trace); every line that gets an
// identity advances lineCounter.
void AddDxfPieceContents(Pattern* pattern, PatternEditor* editor, DXFLoader& loader, const DXFBlock& piece,
                         bool trace, const QString& source, int32_t& lineCounter, bool autoTrace);

// Moves the pattern's outline points to the piece's outline, centred where the pattern's box centre
// was, and puts the piece's notches on it. False, with the pattern unchanged, when the outline does
// not have the pattern's lines and curve points.
bool UpdatePatternFromDxfPiece(Pattern* pattern, const DXFBlock& piece);

} // namespace Tessaly
