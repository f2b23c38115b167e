// GLEW first: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The pattern window's picture: background, grid, pieces with their sewing, labels, and what a
// tool is building.

#include "PatternEditor/Editor2D.h"

#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Renderer/Text.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

// Fine grid lines only when a cell is wider than this many pixels.
constexpr float kFineGridMinPixels = 10.0f;
constexpr int kCellsPerMajorLine = 10;
const float kFineGridColour[3] = { 186.0f / 255.0f, 186.0f / 255.0f, 186.0f / 255.0f };
const float kMajorGridColour[3] = { 168.0f / 255.0f, 168.0f / 255.0f, 168.0f / 255.0f };
const float kConstructionColour[3] = { 0.0f, 0.0f, 0.0f };
const float kRubberBandColour[3] = { 0.2f, 0.2f, 0.2f };
// Millimetres: the two sides of a sewing being built count as matching below one inch apart.
constexpr float kSewingLengthTolerance = 25.4f;

void gridLines(float left, float right, float bottom, float top, float spacing)
{
    if (!(spacing > 0.0f))
        return;
    glBegin(GL_LINES);
    for (float x = std::floor(left / spacing) * spacing; x <= right; x += spacing) {
        glVertex2f(x, bottom);
        glVertex2f(x, top);
    }
    for (float y = std::floor(bottom / spacing) * spacing; y <= top; y += spacing) {
        glVertex2f(left, y);
        glVertex2f(right, y);
    }
    glEnd();
}

// The window's fixed GL state: blending and smoothing, one white-grey light from the viewer, and a
// plain material for fills without a fabric material.
void initPatternWindowGL()
{
    glDepthRange(0.0, 1.0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPointSize(4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat direction[4] = { 0.0f, 0.0f, 1.0f, 0.0f };
    const GLfloat light[4] = { 0.83f, 0.83f, 0.83f, 1.0f };
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light);
    glEnable(GL_LIGHT0);
    glPopMatrix();
    const GLfloat ambient[4] = { 0.3f, 0.3f, 0.3f, 1.0f };
    const GLfloat diffuse[4] = { 0.7f, 0.7f, 0.7f, 1.0f };
    const GLfloat none[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

} // namespace

void PatternDrawKindForMode(int32_t mode, int& kind, bool& outline)
{
    switch (mode) {
    case ToolMode::SegmentSewing:
    case ToolMode::SegmentSewing1toN:
    case ToolMode::FreeSewing:
    case ToolMode::FreeSewing1toN:
    case ToolMode::SeamModify:
        kind = 2;
        outline = false;
        return;
    case ToolMode::ChangeToCurve:
    case ToolMode::TransformShape:
        kind = 5;
        break;
    case ToolMode::CreateTextureShape:
    case ToolMode::SegmentStitching:
    case ToolMode::FreeStitching:
    case ToolMode::EditStitch:
    case ToolMode::FreeHem:
    case ToolMode::SeamLineStitching:
        kind = 2;
        break;
    case ToolMode::TraceShape:
        kind = 6;
        break;
    case ToolMode::EditGrainLine:
        kind = 4;
        break;
    case ToolMode::AddPoint:
        kind = 0;
        outline = false;
        return;
    default:
        kind = 0;
        break;
    }
    outline = true;
}

void PatternEditor::DrawGrid(float left, float right, float bottom, float top, float pixelSize) const
{
    const float spacing = gridSpacing;
    if (!(spacing > 0.0f) || !(pixelSize > 0.0f))
        return;
    const float cellPixels = spacing / pixelSize;
    // Grid lines stay one crisp pixel wide.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    if (cellPixels > kFineGridMinPixels) {
        glColor3fv(kFineGridColour);
        gridLines(left, right, bottom, top, spacing);
    }
    // The major lines thin out further while they come closer than the fine limit.
    float major = spacing * float(kCellsPerMajorLine);
    while (major / pixelSize <= kFineGridMinPixels)
        major *= float(kCellsPerMajorLine);
    glColor3fv(kMajorGridColour);
    gridLines(left, right, bottom, top, major);
    glPopAttrib();
}

void PatternEditor::DrawLabels(float) const
{
    if (!showPatternNames)
        return;
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->DrawName();
}

void PatternEditor::DrawPendingSewingLength(float pixelSize) const
{
    if (sewingLines.empty() || !sewingLines.front()->firstSeamLine.IsValid())
        return;
    if (GlobalText(kLabelFontSize2D).HasError())
        return;
    float first = 0.0f;
    float second = 0.0f;
    for (const auto& pending : sewingLines) {
        if (pending->firstSeamLine.IsValid())
            first += pending->firstSeamLine.GetLength();
        if (pending->secondSeamLine.IsValid())
            second += pending->secondSeamLine.GetLength();
    }
    const float difference = first - second;
    const QString text = QStringLiteral("%1 (%2 / %3)")
                             .arg(double(difference), 0, 'f', 2)
                             .arg(double(first), 0, 'f', 2)
                             .arg(double(second), 0, 'f', 2);
    // Blue while the sides differ by less than an inch, else red.
    if (std::fabs(difference) < kSewingLengthTolerance)
        glColor3f(10.0f / 255.0f, 22.0f / 255.0f, 190.0f / 255.0f);
    else
        glColor3f(1.0f, 0.0f, 0.0f);
    Text::DrawWideText2D(cursorPos.x + 20.0f * pixelSize, cursorPos.y - 45.0f * pixelSize, text.toStdWString());
}

void PatternEditor::DrawWindow(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    camera.viewportWidth = width;
    camera.viewportHeight = height;
    camera.halfHeight = camera.halfWidth * float(height) / float(width);
    const Vector3 eye = camera.GetEye();
    const float left = eye.x - camera.halfWidth;
    const float right = eye.x + camera.halfWidth;
    const float bottom = eye.y - camera.halfHeight;
    const float top = eye.y + camera.halfHeight;
    const float pixelSize = 2.0f * camera.halfWidth / float(width);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    initPatternWindowGL();
    glViewport(0, 0, width, height);
    glClearColor(kBackgroundColour[0] / 255.0f, kBackgroundColour[1] / 255.0f, kBackgroundColour[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    if (showGrid)
        DrawGrid(left, right, bottom, top, pixelSize);
    int kind = 0;
    bool outline = true;
    PatternDrawKindForMode(toolMode, kind, outline);
    patterns.DrawPatterns2D(displayFlags, true, kind, outline, &camera, false, true, true);
    if (showSeamLines)
        for (SeamLinePair* pair : seamLinePairs)
            if (pair && pair->userVisible)
                pair->DrawInPattern(checkSewingLength ? SeamLine::DisplayLengthWarning : SeamLine::DisplayNormal,
                                    showSeamLineLength, false, &camera, true);
    DrawLabels(pixelSize);

    // What a tool is building: the polygon so far to the cursor, and the rubber band.
    if (!clickedPoints.empty() && toolMode == ToolMode::CreatePattern) {
        glColor3fv(kConstructionColour);
        glBegin(GL_LINE_STRIP);
        for (const Vector2& p : clickedPoints)
            glVertex2f(p.x, p.y);
        glVertex2f(cursorPos.x, cursorPos.y);
        glEnd();
    }
    if (IsSewingMode() && toolMode <= ToolMode::FreeSewing1toN) {
        const bool oneToMany = shiftHeld || toolMode == ToolMode::SegmentSewing1toN
            || toolMode == ToolMode::FreeSewing1toN;
        const int32_t kind = oneToMany ? 3 : 1;
        for (const auto& pending : sewingLines)
            if (pending && pending->show)
                pending->DrawInPattern(kind, false, true, &camera, false);
        DrawPendingSewingLength(pixelSize);
    }
    // The current mode's tool draws what it is building.
    ToolDraw();
    if (rubberBand) {
        glColor3fv(kRubberBandColour);
        glBegin(GL_LINE_LOOP);
        glVertex2f(rubberBandRect[0], rubberBandRect[1]);
        glVertex2f(rubberBandRect[2], rubberBandRect[1]);
        glVertex2f(rubberBandRect[2], rubberBandRect[3]);
        glVertex2f(rubberBandRect[0], rubberBandRect[3]);
        glEnd();
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace Tessaly
