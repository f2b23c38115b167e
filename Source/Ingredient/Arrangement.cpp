#include "Ingredient/Arrangement.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/LengthPrefixedString.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"
#include "Ingredient/Pan.h"
#include "Ingredient/SharedQuadric.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace Tessaly {

namespace {

constexpr unsigned kFirstWrapVersion = 88;
constexpr unsigned kFirstTextReverseVersion = 40;

// The line break that ends a text record; blanks before it are skipped.
void SkipLineEnd(FILE* file)
{
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r')
        c = std::fgetc(file);
    if (c != '\n' && c != EOF)
        std::ungetc(c, file);
}

// The placement fields both forms hold, in their stored order; the type is stored as a number.
template<typename A, typename Type, typename Field> bool VisitPlacement(A& a, Type& type, Field&& field)
{
    return field(type) && field(a.positionX) && field(a.positionY) && field(a.offset) && field(a.orientation);
}

// Numbers of the exchange element: six significant digits, the shorter of fixed and exponent form.
QString ExchangeNumber(float value)
{
    return QString::number(double(value), 'g', 6);
}

} // namespace

Arrangement::Arrangement()
    : Arrangement(TheLibrary().arrangementType)
{ }

Arrangement::Arrangement(int32_t defaultType)
{
    SetDefaults(defaultType);
}

void Arrangement::SetDefaults(int32_t defaultType)
{
    Element::type = 41;
    name = QStringLiteral("Arrangement Point");
    panName.clear();
    type = static_cast<ArrangementType>(defaultType);
    positionX = positionY = offset = orientation = 0.0f;
    shown = true;
    upDownReverse = leftRightReverse = false;
    wrapDirection = 1;
}

void Arrangement::Draw(float diskRadius) const
{
    if (!shown)
        return;
    const Pan* volume = TheLibrary().FindPanByName(panName);
    if (!volume)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glLoadName(id);
    if (IsSelected())
        glColor4f(0.74f, 1.0f, 0.0f, 1.0f);
    else
        glColor4f(0.149f, 0.506f, 1.0f, 0.7f);
    const Matrix4 frame
        = volume->GetSurfaceFrame({ positionX * volume->GetPerimeter(), positionY * volume->height });
    glMultMatrixf(frame.m);
    glTranslatef(0.0f, 0.0f, offset + 1.0f);
    gluDisk(SharedQuadric(), 0.0, double(diskRadius), 30, 1);
    glPopMatrix();
    glPopAttrib();
}

void Arrangement::WritePacxXml(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("Arrangement"));
    xml.writeAttribute(QStringLiteral("Name"), name);
    xml.writeAttribute(QStringLiteral("Type"), QString::number(int32_t(type)));
    xml.writeAttribute(QStringLiteral("UpDownReverse"), upDownReverse ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("LeftRightReverse"),
                       leftRightReverse ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("PositionX"), ExchangeNumber(positionX * 100.0f + 50.0f));
    xml.writeAttribute(QStringLiteral("PositionY"), ExchangeNumber(positionY * 100.0f + 50.0f));
    xml.writeAttribute(QStringLiteral("Orientation"), ExchangeNumber(orientation + 180.0f));
    xml.writeAttribute(QStringLiteral("Offset"), ExchangeNumber(offset * 0.5f + 50.0f));
    xml.writeAttribute(QStringLiteral("ForceToUpdate"), QStringLiteral("true"));
    xml.writeEndElement();
}

int Arrangement::GetPanIndex() const
{
    const auto& pans = TheLibrary().panList;
    for (size_t i = 0; i < pans.size(); ++i) {
        if (pans[i] && pans[i]->name == panName)
            return int(i);
    }
    return -1;
}

void Arrangement::SetPanIndex(int index)
{
    const auto& pans = TheLibrary().panList;
    if (index < 0)
        return;
    if (size_t(index) < pans.size())
        panName = pans[size_t(index)] ? pans[size_t(index)]->name : QString();
    else
        panName.clear();
}

QStringList Arrangement::ListPanNames()
{
    QStringList names;
    for (const Pan* pan : TheLibrary().panList)
        names << (pan ? pan->name : QString());
    names << QStringLiteral("not assigned");
    return names;
}

int Arrangement::GetPositionXSlider() const
{
    return 50 - int(std::trunc(positionX * -100.0f));
}

void Arrangement::SetPositionXSlider(int value)
{
    positionX = float(value - 50) / 100.0f;
}

int Arrangement::GetPositionYSlider() const
{
    return 50 - int(std::trunc(positionY * -100.0f));
}

void Arrangement::SetPositionYSlider(int value)
{
    positionY = float(value - 50) / 100.0f;
}

int Arrangement::GetOffsetSlider() const
{
    return (int(std::trunc(offset)) + 100) / 2;
}

void Arrangement::SetOffsetSlider(int value)
{
    offset = float((value - 50) * 2);
}

QStringList Arrangement::ListWrapDirections()
{
    return { QCoreApplication::translate("Arrangement", "Down"), QCoreApplication::translate("Arrangement", "Up") };
}

bool Arrangement::Write(FILE* file) const
{
    const int32_t storedType = type;
    return file && WriteLengthPrefixedString(file, name) && WriteLengthPrefixedString(file, panName)
        && VisitPlacement(*this, storedType, [file](const auto& value) { return WriteValue(file, value); })
        && WriteFlag(file, upDownReverse) && WriteFlag(file, leftRightReverse) && WriteI32(file, wrapDirection);
}

bool Arrangement::Read(FILE* file, unsigned version)
{
    if (!file)
        return false;
    Arrangement read(*this);
    int32_t readType = type;
    if (version >= kFirstBinaryVersion) {
        if (!ReadLengthPrefixedString(file, read.name) || !ReadLengthPrefixedString(file, read.panName)
            || !VisitPlacement(read, readType, [file](auto& value) { return ReadValue(file, value); })
            || !ReadFlag(file, read.upDownReverse) || !ReadFlag(file, read.leftRightReverse))
            return false;
        if (version >= kFirstWrapVersion && !ReadI32(file, read.wrapDirection))
            return false;
    } else {
        ReadQuotedString(file, read.name);
        ReadQuotedString(file, read.panName);
        if (!VisitPlacement(read, readType, [file](auto& value) { return ReadTextField(file, value); }))
            return false;
        if (version >= kFirstTextReverseVersion) {
            int32_t upDown = 0;
            int32_t leftRight = 0;
            if (!ReadTextInt(file, upDown) || !ReadTextInt(file, leftRight))
                return false;
            read.upDownReverse = upDown != 0;
            read.leftRightReverse = leftRight != 0;
        }
        SkipLineEnd(file);
    }
    if (!std::isfinite(read.positionX) || !std::isfinite(read.positionY) || !std::isfinite(read.offset)
        || !std::isfinite(read.orientation))
        return false;
    read.type = static_cast<ArrangementType>(readType);
    *this = read;
    return true;
}

} // namespace Tessaly
