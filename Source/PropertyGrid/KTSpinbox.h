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
        this->InstallSpinBox({ form.spinBox, form.lbNone, form.lbEdit, nullptr, QString(), QString(), false });
        form.label->setText(label);
        this->Bind(std::move(set), std::move(get), recordUndo, level);
        this->ConnectSignals(true);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.spinBox, &QSpinBox::valueChanged, this, [this] { this->OnEditingFinished(); }) };
    }

    T GetValue() override { return T(form.spinBox->value()); }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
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
    }

    void OnEditingFinished() override
    {
        this->CommitValue(GetValue());
        emit this->ktEditingFinished();
    }

    Ui_KTSpinbox form;
    int savedValue = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return this->FilterSpinBoxEvent(watched, event); }
    void KeepFocusValue() override { savedValue = form.spinBox->value(); }
    void RestoreFocusValue() override { form.spinBox->setValue(savedValue); }
    void ConfirmReturn() override
    {
        form.spinBox->interpretText();
        this->focusNextChild();
    }
};

} // namespace Tessaly
