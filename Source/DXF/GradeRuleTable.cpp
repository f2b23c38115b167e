#include "DXF/GradeRuleTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Tessaly {

namespace {

// A RUL file is at most a few hundred kilobytes; a larger one is no rule table.
constexpr qint64 kMaxRulFileSize = 16 << 20;

QStringList SplitNonEmpty(const QString& text, const QString& separator)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

int32_t ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

float ToFloat(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

} // namespace

Vector2 GradeRule::Delta(const QString& size) const
{
    const auto it = sizeDelta.find(size);
    return it == sizeDelta.end() ? Vector2 {} : it->second;
}

const GradeRule* GradeRuleTable::FindRule(int32_t number) const
{
    const auto it = rules.find(number);
    return it == rules.end() ? nullptr : &it->second;
}

int32_t GradeRuleTable::SampleSizeIndex() const
{
    for (int i = 0; i < sizes.size(); ++i)
        if (sizes[i].compare(sampleSize, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void GradeRuleTable::AppendSizes(const QStringList& list)
{
    for (const QString& size : list)
        if (!size.isEmpty())
            sizes.append(size);
}

void ParseRules(GradeRuleTable& table, const QString& section)
{
    const qsizetype n = table.sizes.size();
    for (QString chunk : SplitNonEmpty(section, QStringLiteral("RULE"))) {
        chunk.replace(QLatin1Char(','), QLatin1Char(' '))
            .replace(QLatin1Char(':'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QStringList tokens = SplitNonEmpty(chunk, QStringLiteral(" "));
        if (tokens.size() < 2 + 2 * n)
            continue;
        GradeRule rule;
        for (qsizetype j = 0; j < n; ++j)
            rule.sizeDelta[table.sizes[j]] = { ToFloat(tokens[2 + 2 * j]), ToFloat(tokens[3 + 2 * j]) };
        table.rules[ToInt(tokens[1])] = rule;
    }
}

bool ReadRulText(GradeRuleTable& table, const QByteArray& bytes)
{
    const QString text = QString::fromLocal8Bit(bytes);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        auto valueOf = [&](QString& out) {
            const QStringList parts = SplitNonEmpty(line, QStringLiteral(":"));
            if (parts.size() >= 2) {
                out = parts[1];
                return true;
            }
            return false;
        };
        QString value;
        if (line.contains(QLatin1String("UNITS"), Qt::CaseInsensitive)) {
            if (valueOf(value))
                table.units = value.trimmed();
        } else if (line.contains(QLatin1String("NUMBER OF SIZES"), Qt::CaseInsensitive)) {
        } else if (line.contains(QLatin1String("SIZE LIST"), Qt::CaseInsensitive)) {
            if (valueOf(value))
                for (const QString& size : SplitNonEmpty(value, QStringLiteral(" ")))
                    table.sizes.append(size);
        } else if (line.contains(QLatin1String("SAMPLE SIZE"), Qt::CaseInsensitive)) {
            if (valueOf(value))
                table.sampleSize = value.trimmed();
        } else if (line.contains(QLatin1String("RULE:"), Qt::CaseInsensitive)
                   || line.contains(QLatin1String("RULE :"), Qt::CaseInsensitive)) {
            ParseRules(table, lines.mid(i).join(QLatin1Char('\n')));
            break;
        }
    }
    return true;
}

bool ReadRulFile(GradeRuleTable& table, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRulFileSize)
        return false;
    return ReadRulText(table, file.readAll());
}

QString FindRulFile(const QString& dxfPath, const QString& tableName)
{
    const QFileInfo info(dxfPath);
    const QDir folder = info.dir();
    const QString base = info.completeBaseName();
    // The extension may be written in any letter case.
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString& entry : entries) {
        const QFileInfo candidate(entry);
        if (candidate.completeBaseName() == base && candidate.suffix().compare(QLatin1String("rul"), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // A name from the drawing resolves inside the drawing's folder only.
    const QString name = QDir::fromNativeSeparators(tableName.trimmed());
    if (!name.isEmpty() && !QDir::isAbsolutePath(name) && !name.split(QLatin1Char('/')).contains(QStringLiteral(".."))
        && !name.contains(QLatin1Char(':'))) {
        const QString named = folder.filePath(name + QStringLiteral(".rul"));
        if (QFileInfo(named).isFile())
            return named;
    }
    return {};
}

} // namespace Tessaly
