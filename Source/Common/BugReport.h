#pragma once
// The bug-report file: every failed check and reported error appends the place in the source to
// "BugReport_<yyyy_MM_dd_hh_mm_ss>.txt" in the private temporary folder.

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <functional>

namespace Tessaly {

// Appends "ktAssert filePath = <file>, line = <line>" and gives the file's path, also when the
// file could not be written.
QString WriteBugReport(const char* sourceFile, int line);

// Writes more of the report after each "ktAssert" line (the 2D editor's command stack); an empty
// function writes nothing more.
void SetBugReportAppendix(std::function<void(FILE*)> appendix);

// The clock that names the file; tests set their own, an empty function restores the real one.
void SetBugReportClock(std::function<QDateTime()> clock);

} // namespace Tessaly
