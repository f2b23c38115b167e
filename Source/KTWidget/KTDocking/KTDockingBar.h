#pragma once
// The 25-pixel strips at the main window's left and right edges: each collapsed dock shows here
// as an upright button with its title in capitals; pressing the button opens the dock again.

#include <QDockWidget>
#include <QList>
#include <QMap>
#include <QSize>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace Tessaly {

class KTDockWidget;
class KTPushButton;

class KTDockingButton : public QWidget
{
    Q_OBJECT

public:
    KTDockingButton(QWidget* dock, const QString& text, QObject* dockingBar);
    ~KTDockingButton() override;

    void AddSeparator();
    QString GetText() const;

    KTPushButton* pushButton = nullptr;
    QLabel* separator = nullptr;
    QVBoxLayout* layout = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitDockingButton();
    void DeleteParts();
};

class KTDockingBar : public QDockWidget
{
    Q_OBJECT

public:
    explicit KTDockingBar(QWidget* mainWindow);

    bool AddDockWidget(QWidget* dock);
    void RemoveDockWidget(KTDockWidget* dock);
    void RemoveAllButtons();

    QWidget* contents = nullptr;
    QVBoxLayout* layout = nullptr;
    QSpacerItem* spacer = nullptr;
    QList<KTDockingButton*> buttons;
    QMap<QString, QSize> minimumSizes;

public slots:
    void OnCreateDockingWidget();

private slots:
    void OnDockingButtonClicked();

private:
    void InitDockingBar();
    void TakeOut(KTDockingButton* button);
    void UpdateSeparators();
};

} // namespace Tessaly
