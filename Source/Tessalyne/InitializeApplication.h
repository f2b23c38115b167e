#pragma once
// The start-up object: dresses the application (theme, style sheet) before the first window.

#include <QObject>
#include <QString>

class QApplication;

namespace Tessaly {

class ColorAndStyleSheet;

// Set by the automated-test forms of the command line: every message box then closes by itself.
extern bool g_automatedTestMode;

class InitializeApplication : public QObject
{
    Q_OBJECT

public:
    explicit InitializeApplication(QApplication* application, QObject* parent = nullptr);

    // Builds the application style sheet from the theme values and installs it, once.
    void BuildStyleSheet();

    // The application style sheet for the given theme values.
    static QString StyleSheetText(const ColorAndStyleSheet& theme);

private:
    QApplication* application;
};

} // namespace Tessaly
