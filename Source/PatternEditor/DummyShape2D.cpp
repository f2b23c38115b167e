// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "PatternEditor/DummyShape2D.h"

#include "Common/BinaryFile.h"
#include "Dialog/ColorAndStyle.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2DList.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <string_view>

namespace Tessaly {

namespace {
void copyRgb(float (&to)[3], const float (&from)[4])
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}
// The first version whose binary record holds the reserved value.
constexpr unsigned kReservedVersion = 65;

// One text line "label v1 v2 ..." with exactly count finite numbers; a trailing CR is allowed.
template<typename T> bool readLabelledLine(FILE* file, std::string_view label, T* values, int count)
{
    char buffer[256] = {};
    if (!std::fgets(buffer, sizeof(buffer), file))
        return false;
    std::string_view text(buffer);
    if (!text.starts_with(label))
        return false;
    text.remove_prefix(label.size());
    const auto skipSpaces = [&text] {
        while (!text.empty()
               && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
    };
    for (int i = 0; i < count; ++i) {
        skipSpaces();
        T value {};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(double(value)))
            return false;
        values[i] = value;
        text.remove_prefix(size_t(end - text.data()));
    }
    skipSpaces();
    return text.empty();
}
} // namespace

DummyShape2D::DummyShape2D()
{
    Init(nullptr, BaseLine);
}

void DummyShape2D::Init(Transformer* node, int32_t kind)
{
    type = 31;
    name = QString::number(id);
    isDummy = true;
    renderFold = false;
    updateLevel = 0;
    reserved = 0;
    parent = node;
    dummyKind = kind;
    if (auto* pattern = dynamic_cast<Pattern*>(node))
        ownerPattern = pattern;
    ApplyKindColour();
}

void DummyShape2D::ApplyKindColour()
{
    copyRgb(colour, isHole ? ColorAndStyle::DartColor : ColorAndStyle::BaseLineColor);
    if (dummyKind == ChalkDrawing)
        copyRgb(colour, ColorAndStyle::CHALK_DRAWING_COLOR);
    else if (dummyKind == PatternReference || dummyKind == ShapeReference)
        copyRgb(colour, ColorAndStyle::REFERENCELINE_COLOR);
}

int32_t DummyShape2D::ReferenceKindOf(const Element* source)
{
    if (!source)
        return 0;
    if (source->type == 15)
        return PatternReference;
    if (source->type == 17)
        return ShapeReference;
    const auto* dummy = dynamic_cast<const DummyShape2D*>(source);
    if (dummy && (dummy->dummyKind == PatternReference || dummy->dummyKind == ShapeReference))
        return dummy->dummyKind;
    return 0;
}

bool DummyShape2D::ReadTextHeader(FILE* file, unsigned version)
{
    float readColour[3] = {};
    int32_t kind = 0;
    int32_t hole = 0;
    int32_t folded = 0;
    if (version <= 48 && !readLabelledLine(file, "Color:", readColour, 3))
        return false;
    if (version == 49 && !readLabelledLine(file, "DummyType:", &kind, 1))
        return false;
    if (!readLabelledLine(file, "IsHole:", &hole, 1))
        return false;
    if (version >= 43 && !readLabelledLine(file, "Folded:", &folded, 1))
        return false;
    if (version <= 48) {
        for (int i = 0; i < 3; ++i)
            colour[i] = readColour[i];
    } else {
        // The kind colour is taken before the hole flag of the record is known.
        dummyKind = kind;
        ApplyKindColour();
    }
    isHole = hole != 0;
    if (version >= 43)
        renderFold = folded != 0;
    return true;
}

bool DummyShape2D::ReadKindFields(FILE* file, unsigned version)
{
    int32_t kind = 0;
    int32_t reservedValue = 0;
    if (!ReadExactly(file, &kind, sizeof(kind)))
        return false;
    if (version >= kReservedVersion && !ReadExactly(file, &reservedValue, sizeof(reservedValue)))
        return false;
    dummyKind = kind;
    reserved = reservedValue;
    return true;
}

bool DummyShape2D::WriteKindFields(FILE* file) const
{
    const int32_t fields[2] = { dummyKind, 0 };
    return WriteExactly(file, fields, sizeof(fields));
}

void DummyShape2D::DrawMarkerCross()
{
    if (!drawEnabled || dummyKind != Marker)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const Matrix3& m = localMatrix;
    const GLfloat local[16] = { m.m[0], m.m[1], 0.0f, 0.0f, m.m[3], m.m[4], 0.0f, 0.0f,
                                0.0f,   0.0f,   1.0f, 0.0f, m.m[6], m.m[7], 0.0f, 1.0f };
    glMultMatrixf(local);
    glColor3f(colour[0], colour[1], colour[2] + 0.3f);
    const Vector2 centre = TransformPoint2D(GetInverseWorldMatrix(), GetBoundingBoxCenter());
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex2f(centre.x, centre.y + 2.5f);
    glVertex2f(centre.x, centre.y - 2.5f);
    glVertex2f(centre.x - 2.5f, centre.y);
    glVertex2f(centre.x + 2.5f, centre.y);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

void DummyShape2DList::RemoveDeleted()
{
    auto& shapes = static_cast<std::vector<DummyShape2D*>&>(*this);
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                [](const DummyShape2D* shape) {
                                    return shape
                                        && (shape->lines.AreAllSelected()
                                            || (HasSelectedOutlinePart(*shape) && WouldOutlineCollapse(*shape)));
                                }),
                 shapes.end());
}

} // namespace Tessaly
