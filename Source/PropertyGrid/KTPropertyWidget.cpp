#include "PropertyGrid/KTPropertyWidget.h"

#include "Common/ColorAndStyleSheet.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

namespace Tessaly {

KTPropertyWidget::KTPropertyWidget(QWidget* parent)
    : QWidget(parent)
{
}

KTPropertyWidget::~KTPropertyWidget() = default;

void KTPropertyWidget::ConnectSignals(bool on)
{
    if (on == connected)
        return;
    connected = on;
    if (on) {
        connections = MakeConnections();
        return;
    }
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    connections.clear();
}

void KTPropertyWidget::InstallSpinBox(const SpinBoxParts& parts, bool plain)
{
    spinParts = parts;
    if (plain) {
        parts.box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        parts.box->setContextMenuPolicy(Qt::NoContextMenu);
        parts.box->setStyleSheet(QStringLiteral("border-color: transparent;"));
    }
    parts.box->installEventFilter(this);
    if (parts.slider)
        parts.slider->installEventFilter(this);
    if (parts.selectOnClick) {
        if (QLineEdit* edit = parts.box->findChild<QLineEdit*>())
            edit->installEventFilter(this);
        if (parts.idleMark)
            parts.idleMark->installEventFilter(this);
    }
    if (parts.idleMark)
        parts.idleMark->show();
    if (parts.editMark)
        parts.editMark->hide();
}

bool KTPropertyWidget::FilterSpinBoxEvent(QObject* watched, QEvent* event)
{
    QAbstractSpinBox* box = spinParts.box;
    if (!box)
        return false;
    if (watched == box || (watched == spinParts.slider && spinParts.slider)) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                RestoreFocusValue();
                return false;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ConfirmReturn();
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            if (spinParts.idleMark)
                spinParts.idleMark->hide();
            if (spinParts.editMark)
                spinParts.editMark->show();
            wheelArmed = true;
            KeepFocusValue();
            if (!spinParts.idleSelector.isEmpty()) {
                textColour = FindTextColour(box->styleSheet());
                box->setStyleSheet(FocusedBoxStyle(spinParts.focusSelector, textColour));
                if (spinParts.slider)
                    spinParts.slider->setStyleSheet(SliderStyle(true));
            }
            return false;
        case QEvent::FocusOut:
            if (spinParts.idleMark)
                spinParts.idleMark->show();
            if (spinParts.editMark)
                spinParts.editMark->hide();
            if (!spinParts.idleSelector.isEmpty()) {
                box->setStyleSheet(IdleBoxStyle(spinParts.idleSelector, textColour));
                if (spinParts.slider)
                    spinParts.slider->setStyleSheet(SliderStyle(false));
            }
            return false;
        case QEvent::Leave:
            wheelArmed = false;
            return false;
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (!wheelArmed) {
                wheel->ignore();
                return true;
            }
            StepByWheel(wheel);
            return true;
        }
        default:
            return false;
        }
    }
    if (!spinParts.selectOnClick || event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (!box->isReadOnly() && !edit->hasSelectedText()) {
            edit->selectAll();
            return true;
        }
        return false;
    }
    if (watched == spinParts.idleMark && spinParts.idleMark->isEnabled()) {
        box->setFocus();
        box->selectAll();
    }
    return false;
}

void KTPropertyWidget::StepByWheel(QWheelEvent* wheel)
{
    spinParts.box->setFocus();
    const int delta = wheel->angleDelta().y();
    if (auto* box = qobject_cast<QSpinBox*>(spinParts.box); box && delta != 0)
        box->setValue(box->value() + box->singleStep() * (delta / 120));
    wheel->accept();
}

QString KTPropertyWidget::FocusedBoxStyle(const QString& selector, const QString& colour)
{
    const QString body = QStringLiteral("background-color: %1;border-left-color: %2; border-top-color: %2; "
                                        "border-right-color: %3; border-bottom-color: %3;")
                             .arg(g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_TOP_1DEPTH_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_BOTTOM_1DEPTH_COLOR);
    const QString withColour = colour.isEmpty() ? body : body + QStringLiteral(" color: %1;").arg(colour);
    return selector.isEmpty() ? withColour : selector + QStringLiteral(" {") + withColour + QStringLiteral("}");
}

QString KTPropertyWidget::IdleBoxStyle(const QString& selector, const QString& colour)
{
    if (colour.isEmpty())
        return selector + QStringLiteral("{background-color: transparent; border-color: transparent;}");
    return selector + QStringLiteral("{background-color: transparent; border-color: transparent; color: %1;}").arg(colour);
}

QString KTPropertyWidget::FindTextColour(const QString& styleSheet)
{
    const QString key = QStringLiteral(" color:");
    const int at = styleSheet.indexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int end = styleSheet.indexOf(QLatin1Char(';'), start);
    return (end < 0 ? styleSheet.mid(start) : styleSheet.mid(start, end - start)).trimmed();
}

QString KTPropertyWidget::SliderStyle(bool active)
{
    const QString suffix = active ? QString() : QStringLiteral("_2");
    return QStringLiteral("QSlider::sub-page:horizontal {border-image: url(:/Tessalyne/Resources/Common/"
                          "img_control_horizontal_bar%1.png) 1; border-width: 1px;}QSlider::sub-page:vertical "
                          "{border-image: url(:/Tessalyne/Resources/Common/img_control_vertical_bar%1.png) 1; "
                          "border-width: 1px;}")
        .arg(suffix);
}

} // namespace Tessaly
