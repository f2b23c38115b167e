#include "KTWidget/KTColorPalette/KTSpoidColorPicker.h"

#include "Common/KTMessage.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace Tessaly {

KTSpoidColorPicker::KTSpoidColorPicker(QWidget* parentDialog)
    : QWidget(nullptr)
    , dialog(dynamic_cast<KTColorPalette*>(parentDialog))
{
    KT_ASSERT(dialog != nullptr);
    setObjectName(QStringLiteral("KTSpoidColorPicker"));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.1);
    samplingTimer = new QTimer(this);
    connect(samplingTimer, &QTimer::timeout, this, &KTSpoidColorPicker::OnTimer);
    samplingTimer->start();
    hint = new CursorMsgLabel(this);
    hint->SetMessage(tr("Press ESC to exit Eyedropper."));
    SetSpoidCursor();
}

KTSpoidColorPicker::~KTSpoidColorPicker()
{
    samplingTimer->stop();
    delete samplingTimer;
    samplingTimer = nullptr;
    delete hint;
    hint = nullptr;
}

void KTSpoidColorPicker::SetActive(bool on)
{
    if (on)
        samplingTimer->start();
    else
        samplingTimer->stop();
    setVisible(on);
    if (on)
        hint->StartFollowing();
    else
        hint->StopFollowing();
}

void KTSpoidColorPicker::SetSpoidCursor()
{
    QImageReader reader(QStringLiteral(":/Tessalyne/Resources/Cursors/spoid.png"));
    reader.setDecideFormatFromContent(true);
    const QPixmap picture = QPixmap::fromImage(reader.read());
    if (picture.isNull())
        return;
    setCursor(QCursor(picture, 0, picture.height() / 2));
}

void KTSpoidColorPicker::OnTimer()
{
    SampleAt(QCursor::pos());
}

void KTSpoidColorPicker::SampleAt(const QPoint& position)
{
    if (position == lastPosition)
        return;
    // Out of the way while the screen is read, so the grab shows what lies below.
    setWindowOpacity(0);
    move(position.x() - 10, position.y() - 10);
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPixmap pixel;
    if (screen) {
        const QPoint local = position - screen->geometry().topLeft();
        pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    }
    setGeometry(position.x(), position.y(), 1, 1);
    setWindowOpacity(0.1);
    const QImage image = pixel.toImage();
    if (!image.isNull()) {
        QColor sampled = image.pixelColor(0, 0);
        sampled.setAlpha(255);
        color = sampled;
    }
    lastPosition = position;
}

void KTSpoidColorPicker::mousePressEvent(QMouseEvent*)
{
    activateWindow();
    if (dialog)
        dialog->SetCurrentColor(color, QString());
}

} // namespace Tessaly
