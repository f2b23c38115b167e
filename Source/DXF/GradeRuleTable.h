#pragma once
// The grade-rule (RUL) file beside a garment DXF: sizes, the sample size and numbered rules, each a
// displacement per size. A grade label in the drawing ("#" and a rule number) ties a rule to a point.

#include "Common/Vector.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace Tessaly {

struct GradeRule
{
    std::map<QString, Vector2> sizeDelta;
    // (0, 0) for a size the rule lacks.
    Vector2 Delta(const QString& size) const;
};

class GradeRuleTable
{
public:
    const GradeRule* FindRule(int32_t number) const;
    int32_t SampleSizeIndex() const;
    void AppendSizes(const QStringList& list);
    QStringList Sizes() const { return sizes; }

    QString tableName;
    QString units;
    QString sampleSize;
    QStringList sizes;
    std::map<int32_t, GradeRule> rules;
};

// False when the file cannot be opened (the table stays as it was).
bool ReadRulFile(GradeRuleTable& table, const QString& path);
bool ReadRulText(GradeRuleTable& table, const QByteArray& text);
void ParseRules(GradeRuleTable& table, const QString& section);
// The rule file of a drawing: beside it with the extension "rul" in any letter case, else the
// drawing's table name followed by ".rul". Empty when there is none.
QString FindRulFile(const QString& dxfPath, const QString& tableName);

} // namespace Tessaly
