#include "Ingredient/ElementVector.h"

namespace Tessaly {

namespace {
bool readNumber(const QString& text, int* value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}
} // namespace

int HighestNameNumber(const std::vector<const Element*>& entries, const QString& prefix)
{
    int highest = 0;
    for (const Element* entry : entries) {
        if (!entry || !entry->IsVisible())
            continue;
        const QString& name = entry->name;
        if (name.section(QLatin1Char('_'), 0, 0) != prefix)
            continue;
        int number = 0;
        if (readNumber(name.section(QLatin1Char('_'), 1, 1), &number))
            highest = std::max(highest, number);
    }
    return highest;
}

QString CopyBaseNameOf(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return name;
    int number = 0;
    if (parts.size() == 1 || !readNumber(parts.last(), &number))
        return name + QStringLiteral("_Copy");
    if (parts.at(parts.size() - 2) == QLatin1String("Copy"))
        return name.section(QLatin1Char('_'), 0, int(parts.size()) - 2);
    return name + QStringLiteral("_Copy");
}

QString CopyNameAfter(const QString& base, const QStringList& namesInUse)
{
    int highest = 0;
    for (const QString& name : namesInUse) {
        const QString behind = base.isEmpty() ? QString() : name.section(base, 1, 1);
        if (behind.isEmpty())
            continue;
        int number = 0;
        if (readNumber(behind.section(QLatin1Char('_'), 1, 1), &number))
            highest = std::max(highest, number);
    }
    return base + QStringLiteral("_") + QString::number(highest + 1);
}

} // namespace Tessaly
