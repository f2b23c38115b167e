// GLEW first: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The pattern window's picture: background, grid, pieces with their sewing, labels, and what a
// tool is building.

#include "PatternEditor/Editor2D.h"

#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"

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

} // namespace

void PatternEditor::DrawGrid(float left, float right, float bottom, float top, float pixelSize) const
{
    const float spacing = gridSpacing;
    if (!(spacing > 0.0f) || !(pixelSize > 0.0f))
        return;
    const float cellPixels = spacing / pixelSize;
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
}

void PatternEditor::DrawLabels(float) const
{
    if (!showPatternNames)
        return;
    for (Pattern* pattern : patterns)
        if (pattern)
            pattern->DrawName();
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
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    if (showGrid)
        DrawGrid(left, right, bottom, top, pixelSize);
    Draw2D(pixelSize);
    if (showSeamLines)
        for (SeamLinePair* pair : seamLinePairs)
            if (pair && pair->userVisible)
                pair->DrawInPattern(SeamLine::DisplaySewing, showSeamLineLength, false, &camera, false);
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
