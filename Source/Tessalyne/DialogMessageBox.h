#pragma once
// The program's one message dialog. The box type (0..15) chooses caption, buttons, the code the
// caller reads afterwards, the "Do not show again" check box and whether it is a report box.

#include <QDialog>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace Tessaly {

class MessageBoxHandler;
class TitleBar;

class DialogMessageBox : public QDialog
{
    Q_OBJECT

public:
    DialogMessageBox(const QString& text, int type, QWidget* parent, const QString& key);
    DialogMessageBox(const QString& text, int type, QWidget* parent, const QString& key, const QString& errorCode,
                     const QString& reportFilePath);
    ~DialogMessageBox() override;

    // Runs the box modally. With a message sink installed the box is not shown: the sink gets
    // what the box would show and its answer becomes the result code.
    int exec() override;

    // How long a box waits before closing itself in the automated-test mode.
    static void SetAutomatedCloseDelay(int milliseconds);

    // Shows this dialog for the foundation's message functions; registered at start-up.
    static MessageBoxHandler& Handler();

    int type = 0;
    int resultCode = 0;
    QCheckBox* doNotShowAgainCheckBox = nullptr;
    QFrame* messageFrame = nullptr;
    QFrame* messageInnerFrame = nullptr;
    QFrame* buttonBoxFrame = nullptr;
    QVBoxLayout* outerLayout = nullptr;
    QVBoxLayout* messageFrameLayout = nullptr;
    QVBoxLayout* messageInnerFrameLayout = nullptr;
    QVBoxLayout* descriptionFrameLayout = nullptr;
    QHBoxLayout* buttonBoxLayout = nullptr;
    QTextEdit* messageLabel = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QString settingsKey;
    bool reportMode = false;
    QFrame* descriptionFrame = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QLabel* descriptionTitle = nullptr;
    bool descriptionCleared = false;
    QString errorCode;
    QString reportFilePath;
    TitleBar* titleBar = nullptr;

public slots:
    void OnClicked(QAbstractButton* button);
    void OnCheckDoNotShowAgain(int state);

public:
    void reject() override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build(const QString& text);
    void SetUpType();
    void BuildDescriptionFrame();
    void SendReport(bool ok);
    int ResultFor(QAbstractButton* button) const;
};

} // namespace Tessaly
