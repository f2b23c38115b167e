#pragma once
// The splash picture shown while the program starts; 50 ms into the event loop it creates the
// start-up object.

#include <QWidget>

class QApplication;
class QPixmap;
class QTimer;

namespace Tessaly {

class InitializeApplication;

class SplashWidget : public QWidget
{
    Q_OBJECT

public:
    SplashWidget(int& argc, char** argv, QApplication* application);
    ~SplashWidget() override;

    Q_INVOKABLE void OnApplicationStart();

    int argc = 0;
    char** argv = nullptr;
    QApplication* application = nullptr;
    InitializeApplication* startup = nullptr;
    QTimer* startTimer = nullptr;
    QPixmap* image = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int* argcReference = nullptr;
};

} // namespace Tessaly
