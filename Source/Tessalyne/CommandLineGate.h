#pragma once
// The start-up gate of the command line: which argument lists may start the program. Batch forms
// need an access token from the settings; the automated-test forms need an existing file.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <QList>
#include <QPair>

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

// True when the argument is one of the access tokens (exactly, with regard to case); nothing else
// ("-View_Shadow" included) opens the batch switches.
bool IsAccessTokenArgument(const QString& argument, const QStringList& tokens);

// The batch run a command line asks for, collected from its switches.
struct BatchSettings
{
    QString avatarPath;
    QString garmentPath;
    QString textileCoordinationPath;
    QString imagePath;
    int imageWidth = 600;
    int imageHeight = 800;
    int cameraDistance = 0;
    int cameraHeight = 0;
    float angle = 0.0f;
    bool eightDirections = false;
    QString morphTargetPath;
    float morphFrameCount = 30.0f;
    // Groups of four characters, the last one possibly shorter ("1705" is 170.5 cm).
    QStringList sizeGroups;
    bool heightToNeck = false;
    QString posePath;
    bool hideAvatar = false;
    // The switches that act at once, in order: "-o", "-r", "-p", "-s" with their values,
    // "-clear" and "-e" with empty ones.
    QList<QPair<QString, QString>> immediate;

    // The size values in centimetres: each group's first three characters, a point and its last one.
    std::vector<float> SizeValues() const;
};

// The switches of a full argument list (entry 0 the program, the last one empty); unknown
// elements are passed over.
BatchSettings ParseBatchSwitches(const QStringList& list);

// The command string cut at every "^", keeping the empty element after the last one.
QStringList SplitCommandString(const QString& command);

} // namespace Tessaly
