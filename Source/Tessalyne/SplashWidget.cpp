#include "Tessalyne/SplashWidget.h"

#include "Tessalyne/InitializeApplication.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QApplication>

namespace Tessaly {

SplashWidget::SplashWidget(int& argc, char** argv, QApplication* application)
    : QWidget(nullptr, Qt::FramelessWindowHint)
    , argc(argc)
    , argv(argv)
    , application(application)
    , argcReference(&argc)
{
    setObjectName(QStringLiteral("SplashFrame"));
    image = new QPixmap(QStringLiteral(":/Tessalyne/Resources/Install/splash.png"));
    setFixedSize(image->size());
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocus();
    startTimer = new QTimer(this);
    startTimer->setInterval(50);
    connect(startTimer, &QTimer::timeout, this, &SplashWidget::OnApplicationStart);
    startTimer->start();
}

SplashWidget::~SplashWidget()
{
    delete image;
}

void SplashWidget::OnApplicationStart()
{
    startTimer->stop();
    disconnect(startTimer, nullptr, this, nullptr);
    startup = new InitializeApplication(*argcReference, argv, application, this);
}

void SplashWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, *image);
}

} // namespace Tessaly
