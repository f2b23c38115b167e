#include "KTWidget/KTEditColor.h"

#include "KTWidget/KTColorPalette/KTColorPalette.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tessaly {

KTEditColor::KTEditColor(QString title, QWidget* parent)
    : QWidget(parent)
{
    SetupUi(title);
}

KTEditColor::KTEditColor(QString title, int type, QWidget* parent)
    : QWidget(parent)
    , colorType(type)
{
    SetupUi(title);
}

KTEditColor::~KTEditColor()
{
    delete paletteDialog;
    paletteDialog = nullptr;
}

void KTEditColor::SetupUi(const QString& title)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KTEditColor"));
    resize(141, 27);
    setMinimumSize(106, 27);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("KTEditColor"));
    baseLayout = new QGridLayout(this);
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(0);
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    lbColorName = new QLabel(this);
    lbColorName->setObjectName(QStringLiteral("lbColorName"));
    lbColorName->setAutoFillBackground(true);
    horizontalLayout->addWidget(lbColorName);
    horizontalLayout_2->addLayout(horizontalLayout);
    gridLayout = new QGridLayout();
    gridLayout->setSpacing(0);
    lbNormal = new QLabel(this);
    lbNormal->setObjectName(QStringLiteral("lbNormal"));
    lbNormal->setFixedSize(99, 19);
    lbNormal->setAutoFillBackground(true);
    gridLayout->addWidget(lbNormal, 0, 0);
    horizontalLayout_2->addLayout(gridLayout);
    verticalLayout->addLayout(horizontalLayout_2);
    baseLayout->addLayout(verticalLayout, 0, 0);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (!title.isEmpty())
        lbColorName->setText(title);
    lbNormal->installEventFilter(this);
    paletteDialog = nullptr;
    paletteAccepted = 0;
}

void KTEditColor::SetColor(QColor colour)
{
    if (!colour.isValid())
        return;
    QColor opaque = colour;
    opaque.setAlpha(255);
    QImage image(std::max(lbNormal->width(), 1), std::max(lbNormal->height(), 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), opaque);
    painter.end();
    lbNormal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lbNormal->setPixmap(QPixmap::fromImage(image));
    currentColor = opaque;
    emit colorChanged(opaque);
}

void KTEditColor::OnDoubleClicked(QColor color)
{
    paletteAccepted = 0;
    if (paletteDialog)
        return;
    colorBeforeEdit = color;
    paletteDialog = new KTColorPalette(this, color);
    const auto preview = connect(paletteDialog, &KTColorPalette::ColorChanged, this, &KTEditColor::OnChangedColor);
    if (paletteDialog->exec() == QDialog::Accepted) {
        paletteAccepted = 1;
        const QColor chosen = paletteDialog->CurrentColor();
        if (chosen.isValid()) {
            SetColor(chosen);
            OnChangedColor(chosen);
        }
    } else {
        // Puts back the colour the tries replaced.
        OnChangedColor(colorBeforeEdit);
    }
    disconnect(preview);
    paletteDialog->deleteLater();
    paletteDialog = nullptr;
}

void KTEditColor::OnChangedColor(QColor colour)
{
    emit colorChanged(colour);
}

void KTEditColor::OnChangeColorSpectrum(QColor colour)
{
    SetColor(colour);
}

bool KTEditColor::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnabled() && event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("lbNormal")) {
            OnDoubleClicked(currentColor);
        } else if (name == QLatin1String("lbOpen")) {
            emit ColorSubItemShow(true);
            emit ShowPalette(colorType);
        } else if (name == QLatin1String("lbClose")) {
            emit ColorSubItemShow(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Tessaly
