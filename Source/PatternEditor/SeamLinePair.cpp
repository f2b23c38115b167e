#include "PatternEditor/SeamLinePair.h"

#include "PatternEditor/Shape2D.h"

namespace Tessaly {

SeamLinePair::SeamLinePair()
{
    Reset();
}

void SeamLinePair::Reset()
{
    static_cast<SeamLinePairProperty&>(*this) = SeamLinePairProperty();
    type = 20;
    name = QStringLiteral("SeamLinePair_%1").arg(id);
    firstSeamLine.ResetAsSeamAllowance();
    secondSeamLine.ResetAsSeamAllowance();
    firstSeamLine.firstSide = true;
    secondSeamLine.firstSide = false;
    foldWingStart = -1;
    merged = false;
    sewingSpringIndices.clear();
    disabled = false;
    foldWingCount = 0;
    Unhighlight();
}

bool SeamLinePair::IsSelected() const
{
    return firstSeamLine.selectedPart != 0 || secondSeamLine.selectedPart != 0;
}

void SeamLinePair::Select()
{
    if (!userVisible)
        return;
    Element::Select();
    firstSeamLine.selectedPart = 3;
    secondSeamLine.selectedPart = 3;
}

void SeamLinePair::Deselect()
{
    Element::Deselect();
    firstSeamLine.selectedPart = 0;
    secondSeamLine.selectedPart = 0;
    for (SeamLineStitchPair* stitch : stitchPairs)
        if (stitch)
            stitch->Deselect();
}

bool SeamLinePair::TouchesPattern(const Pattern* pattern) const
{
    const auto on = [&](const SeamLine& line) {
        return line.shape && line.shape->GetPattern() == pattern;
    };
    return pattern && (on(firstSeamLine) || on(secondSeamLine));
}

} // namespace Tessaly
