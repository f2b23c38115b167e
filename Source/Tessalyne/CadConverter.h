#pragma once
// The outside converter that turns the pattern files of other CAD systems (Gerber, Lectra,
// Optitex) into PACX files: "-i" and the input, "-o" and an output folder; it writes a PACX file
// named after the input there.

#include <QString>

namespace Tessaly {

struct CadConverterConfig
{
    static constexpr int kDefaultTimeoutMs = 120000;

    // Setting "CadConverterPath" of section "preference"; the application folder's
    // "FormatBridge" unless set.
    QString program;
    // Setting "CadConverterTimeoutMs".
    int timeoutMs = kDefaultTimeoutMs;

    static CadConverterConfig Load();
};

enum class CadConversion { Converted, ConverterMissing, ConverterFailed };

// Runs the converter on the input and waits at most the time limit. An older output of the same
// name is removed first, so only a file written by this run counts; the converter must end on its
// own with exit code 0. The PACX path goes to result.
CadConversion ConvertCadFile(const CadConverterConfig& config, const QString& input, const QString& outputFolder,
                             QString& result);

// The PACX file the converter writes for an input.
QString CadConverterOutput(const QString& input, const QString& outputFolder);

} // namespace Tessaly
