#pragma once
// The start-up gate of the command line: which argument lists may start the program. Batch forms
// need an access token from the settings; the automated-test forms need an existing file.

#include <QString>
#include <QStringList>

#include <functional>

namespace Tessaly {

struct CommandLineDecision
{
    bool accepted = false;
    // The graphic-options dialog accepts itself (automated runs).
    bool autoAcceptGraphicOptions = false;
    // Every message box closes itself.
    bool automatedTestMode = false;
};

// The program path and the arguments up to the first empty one, from the local 8-bit encoding.
QStringList BuildArgumentList(int argc, char** argv);
// Every entry followed by "^"; empty without arguments.
QString BuildCommandString(const QStringList& arguments);

// True when the argument is one of the tokens; every token is compared in full, in constant time.
bool IsAccessToken(const QString& argument, const QStringList& tokens);

// The decision for an argument list (entry 0 is the program path).
CommandLineDecision CheckCommandLine(const QStringList& arguments, const QStringList& tokens,
                                     const std::function<bool(const QString&)>& isExistingFile);

// The access tokens of the setting "CommandLineAccessTokens" (section "preference"). On the first
// run the shipped list (asset folder + "Preferences/commandline.ini") is copied into the user's
// settings, whose file is then readable by the user alone. Malformed entries are dropped.
QStringList LoadCommandLineAccessTokens();

} // namespace Tessaly
