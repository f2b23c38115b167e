#pragma once
// A whole-number field in a spin box without a slider; a confirmed change commits once.

#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>

namespace Tessaly {

template<typename X, typename T> class KTSpinboxT : public KTPropertyWidgetT<X, T>
{
public:
    KTSpinboxT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
               const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTPropertyWidgetT<X, T>(parent)
    {
        form.setupUi(this);
        form.lbNone->show();
        form.lbEdit->hide();
        form.spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        form.spinBox->setContextMenuPolicy(Qt::NoContextMenu);
        form.spinBox->installEventFilter(this);
        form.spinBox->setStyleSheet(QStringLiteral("border-color: transparent;"));
        form.label->setText(label);
        this->setter = std::move(set);
        this->getter = std::move(get);
        this->undo = recordUndo;
        this->syncLevel = level;
        ConnectSignals(true);
    }

    void ConnectSignals(bool on) override
    {
        if (on == connected)
            return;
        connected = on;
        if (on)
            connection = QObject::connect(form.spinBox, &QSpinBox::valueChanged, this, [this] { this->OnEditingFinished(); });
        else
            QObject::disconnect(connection);
    }

    T GetValue() override { return T(form.spinBox->value()); }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        ConnectSignals(false);
        this->objects = bound;
        this->mixed = this->template HasMixedValues<X, T>(this->objects, this->getter);
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.label->setStyleSheet(style);
        form.spinBox->setStyleSheet(QStringLiteral("border-color: transparent; %1").arg(style));
        std::vector<T> values;
        this->template CollectValues<X, T>(values, this->objects, this->getter);
        if (!values.empty()) {
            form.spinBox->setValue(int(values.front()));
            this->ShowRow(!this->hidden);
        } else {
            this->ShowRow(false);
        }
        ConnectSignals(true);
    }

    void OnEditingFinished() override
    {
        ConnectSignals(false);
        this->template SetValue<X, T>(this->getter, this->setter, GetValue(), this->undo, this->syncLevel);
        this->RebindDependents();
        ConnectSignals(true);
        emit this->ktEditingFinished();
    }

    Ui_KTSpinbox form;
    int savedValue = 0;
    bool wheelArmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form.spinBox)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                form.spinBox->setValue(savedValue);
                return false;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                form.spinBox->interpretText();
                this->focusNextChild();
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            form.lbNone->hide();
            form.lbEdit->show();
            wheelArmed = true;
            savedValue = form.spinBox->value();
            return false;
        case QEvent::FocusOut:
            form.lbNone->show();
            form.lbEdit->hide();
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
            form.spinBox->setFocus();
            form.spinBox->setValue(form.spinBox->value() + form.spinBox->singleStep() * (wheel->angleDelta().y() / 120));
            wheel->accept();
            return true;
        }
        default:
            return false;
        }
    }

    bool connected = false;
    QMetaObject::Connection connection;
};

} // namespace Tessaly
