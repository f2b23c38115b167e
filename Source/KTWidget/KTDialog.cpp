#include "KTWidget/KTDialog.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace Tessaly {

namespace {

void installOnFrame(KTDialog* dialog, QFrame* frame)
{
    for (QObject* child : frame->children()) {
        if (auto* inner = qobject_cast<QFrame*>(child)) {
            installOnFrame(dialog, inner);
        } else if (qobject_cast<QSpinBox*>(child) || qobject_cast<QDoubleSpinBox*>(child)) {
            if (auto* edit = child->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
                edit->installEventFilter(dialog);
        }
    }
}

} // namespace

KTDialog::KTDialog(QWidget* parent)
    : QDialog(nullptr)
    , parentWidgetGiven(parent)
{
    // The plain form drops the window type; derived dialogs set their window flags afterwards.
    QWidget::setParent(parent);
}

void KTDialog::InstallSpinBoxFilters(KTDialog* dialog)
{
    if (!dialog)
        return;
    for (QObject* child : dialog->children())
        if (auto* frame = qobject_cast<QFrame*>(child))
            installOnFrame(dialog, frame);
}

bool KTDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (autoAccept && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(1000, this, &QDialog::accept);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || watched->objectName() != QLatin1String("qt_spinbox_lineedit") || !edit->isEnabled())
        return false;
    if (edit == lastSpinBoxEdit)
        return false;
    lastSpinBoxEdit = edit;
    if (edit->hasSelectedText())
        return false;
    edit->selectAll();
    return true;
}

QHBoxLayout* KTDialog::MakeResetSaveCancelRow(QPushButton*& reset, QPushButton*& save, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    reset = new QPushButton(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_btn_obj_dialog_reset.png")),
                            tr("RESET"), this);
    reset->setAutoDefault(false);
    save = new QPushButton(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png")),
                           tr("SAVE"), this);
    save->setAutoDefault(true);
    cancel = new QPushButton(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png")),
                             tr("CANCEL"), this);
    cancel->setAutoDefault(false);
    row->addWidget(reset);
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    return row;
}

} // namespace Tessaly
