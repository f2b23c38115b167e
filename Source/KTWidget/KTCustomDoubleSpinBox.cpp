#include "KTWidget/KTCustomDoubleSpinBox.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimerEvent>

KTCustomDoubleSpinBox::KTCustomDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    installEventFilter(this);
    if (QLineEdit* edit = lineEdit()) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->installEventFilter(this);
    }
}

bool KTCustomDoubleSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            if (edit->isEnabled())
                edit->selectAll();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Comma) {
        const QString text = this->text() + QLatin1Char('.');
        if (text.count(QLatin1Char('.')) == 1 && lineEdit())
            lineEdit()->setText(text);
    }
    return QDoubleSpinBox::eventFilter(watched, event);
}

KTCustomSpinBox::KTCustomSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    if (QLineEdit* edit = lineEdit())
        edit->setContextMenuPolicy(Qt::NoContextMenu);
}

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
    connect(this, &ClickLabel::clicked, this, &ClickLabel::labelClicked);
}

void ClickLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}

namespace Tessaly {

CursorMsgLabel::CursorMsgLabel(QWidget* parent)
    : QLabel(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QLabel {font: 10px; color: black;}"));
}

void CursorMsgLabel::StopFollowing()
{
    if (followTimerId) {
        killTimer(followTimerId);
        followTimerId = 0;
    }
    hide();
}

void CursorMsgLabel::StartFollowing()
{
    if (followTimerId)
        killTimer(followTimerId);
    followTimerId = startTimer(15);
    show();
}

void CursorMsgLabel::SetMessage(const QString& text)
{
    if (text.isEmpty()) {
        StopFollowing();
        return;
    }
    setText(text);
    StartFollowing();
}

void CursorMsgLabel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != followTimerId) {
        QLabel::timerEvent(event);
        return;
    }
    const QPoint p = QCursor::pos();
    setGeometry(p.x() + 20, p.y() + 2, width(), height());
}

} // namespace Tessaly
