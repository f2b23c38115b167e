#pragma once
// The start-up object: checks the driver, dresses the application (style, font, theme, style
// sheet), guards the command line, checks the asset folder, then builds the framed main window.
// It lives until the program ends, as the way out for the main window.

#include <QObject>
#include <QString>

class QApplication;
class QFrame;
class QTimer;
class QVBoxLayout;

namespace Tessaly {

class ColorAndStyleSheet;
class SplashWidget;
class TitleFrame;

// Set by the automated-test forms of the command line: every message box then closes by itself.
extern bool g_automatedTestMode;

class InitializeInterface
{
public:
    virtual ~InitializeInterface() = default;
    // Ends the program.
    virtual void Quit() = 0;
};

class InitializeApplication : public QObject, public InitializeInterface
{
    Q_OBJECT

public:
    // Runs the start-up checks at once.
    InitializeApplication(int& argc, char** argv, QApplication* application, SplashWidget* splash);
    ~InitializeApplication() override;

    void Quit() override;

    // Builds the application style sheet from the theme values and installs it.
    static void BuildStyleSheet();

    // The application style sheet for the given theme values.
    static QString StyleSheetText(const ColorAndStyleSheet& theme);

    // Anti-aliased 11-pixel font of the first installed candidate family.
    static void SetApplicationFont();
    // The candidate families in order of preference for a language code.
    static QStringList FontCandidates(int languageCode);

    // Publishes the stored graphic options and, unless the user turned it off, asks for them
    // modally; in automated runs the dialog accepts itself. Runs before the main window exists,
    // whose 3D window takes its sample count from the result.
    static void OfferGraphicOptions(bool autoAccept);

    QApplication* application = nullptr;
    SplashWidget* splash = nullptr;
    TitleFrame* titleFrame = nullptr;
    QVBoxLayout* outerLayout = nullptr;
    QFrame* innerFrame = nullptr;
    QVBoxLayout* innerLayout = nullptr;
    QString commandString;
    int argc = 0;
    char** argv = nullptr;
    QTimer* initTimer = nullptr;
    bool autoAcceptGraphicOptions = false;

public slots:
    void OnInitializeTimer();

private:
    void RunStartupChecks();
    void CheckAssetFolder();
    void closeSplash();
};

} // namespace Tessaly
