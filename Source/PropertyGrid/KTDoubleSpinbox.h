#pragma once
// Real-valued fields in a spin box without buttons. A confirmed change commits once; a refused 0
// puts the value from the focus-in back and commits nothing.

#include "Common/KTMessage.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include <cfloat>

namespace Tessaly {

template<typename X, typename T> class KTDoubleSpinbox : public KTPropertyWidgetT<X, T>
{
public:
    KTDoubleSpinbox(const QString& label, QWidget* parent)
        : KTPropertyWidgetT<X, T>(parent)
    {
        form.setupUi(this);
        this->InstallSpinBox({ form.doubleSpinBox, form.lbNone, form.lbEdit, nullptr, QStringLiteral("QDoubleSpinBox"),
                               QStringLiteral("QDoubleSpinBox"), true });
        this->ConnectSignals(true);
        form.label->setText(label);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.doubleSpinBox, &QDoubleSpinBox::valueChanged, this,
                                  [this] { this->OnEditingFinished(); }) };
    }

    T GetValue() override { return T(form.doubleSpinBox->value()); }
    virtual void SetEditable(bool on) { Q_UNUSED(on); }
    virtual void ApplyShownValue() { }

    // Sets the box from code without committing.
    void SetShownValue(double value)
    {
        KTPropertyWidget::Quiet quiet(*this, true);
        form.doubleSpinBox->setValue(value);
    }

    // False, with the focus-in value back in the box and the message shown, for a refused 0.
    bool CheckNonZero()
    {
        if (this->allowZero || form.doubleSpinBox->value() != 0.0)
            return true;
        SetShownValue(savedValue);
        ShowMessageBox(QCoreApplication::translate("KTDoubleSpinbox", "Input a value higher than 0."));
        return false;
    }

    Ui_KTDoubleSpinbox form;
    double savedValue = 0.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return this->FilterSpinBoxEvent(watched, event); }
    void KeepFocusValue() override { savedValue = form.doubleSpinBox->value(); }
    void RestoreFocusValue() override { form.doubleSpinBox->setValue(savedValue); }
    void ConfirmReturn() override
    {
        const double before = form.doubleSpinBox->value();
        form.doubleSpinBox->interpretText();
        this->focusNextChild();
        // Only an untouched field confirms the shown value.
        if (form.doubleSpinBox->value() == before && before == savedValue)
            ApplyShownValue();
    }

    void StepByWheel(QWheelEvent* wheel) override
    {
        form.doubleSpinBox->setFocus();
        const int steps = wheel->angleDelta().y() / 8 / 15;
        if (wheel->angleDelta().y() != 0) {
            const float value = float(form.doubleSpinBox->value()) + float(steps) * float(form.doubleSpinBox->singleStep());
            form.doubleSpinBox->setValue(value);
            emit this->ktEditingFinishedWithChanges();
        }
        wheel->accept();
    }

    void UpdateTextStyle()
    {
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.label->setStyleSheet(style);
        form.doubleSpinBox->setStyleSheet(QStringLiteral("border-color: transparent; %1").arg(style));
    }
};

template<typename X, typename T> class KTDoubleSpinboxT : public KTDoubleSpinbox<X, T>
{
public:
    KTDoubleSpinboxT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                     bool zeroAllowed, const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTDoubleSpinbox<X, T>(label, parent)
    {
        this->Bind(std::move(set), std::move(get), recordUndo, level);
        this->allowZero = zeroAllowed;
        KTPropertyWidget::Quiet quiet(*this);
        this->form.doubleSpinBox->setRange(-1e9, 1e9);
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->objects = bound;
        this->mixed = this->template HasMixedValues<X, T>(this->objects, this->getter);
        SetEditable(this->editable);
        std::vector<T> values;
        this->template CollectValues<X, T>(values, this->objects, this->getter);
        if (!values.empty()) {
            this->form.doubleSpinBox->setValue(double(values.front()));
            this->ShowRow(!this->hidden);
        } else {
            this->ShowRow(false);
        }
    }

    void SetEditable(bool on) override
    {
        this->form.label->setEnabled(on);
        this->form.doubleSpinBox->setEnabled(on);
        this->form.doubleSpinBox->setReadOnly(!on);
        this->editable = on;
        this->UpdateTextStyle();
    }

    void OnEditingFinished() override
    {
        if (!this->CheckNonZero())
            return;
        const T value = this->GetValue();
        this->CommitValue(value);
        if (!SameValue(double(value), this->savedValue))
            emit this->ktEditingFinishedWithChanges();
        else
            emit this->ktEditingFinished();
    }

    void ApplyShownValue() override
    {
        if (!this->CheckNonZero())
            return;
        const T value = this->GetValue();
        if (!this->MixedAndDiffers(value))
            return;
        KTPropertyWidget::Quiet quiet(*this);
        this->template SetValue<X, T>(this->getter, this->setter, value, this->undo, this->syncLevel);
    }
};

// The per-line kind over shapes; it has no collector and refuses no value of its own.
class KTDoubleSpinboxVT : public KTDoubleSpinbox<Shape2D, float>
{
public:
    using VectorGetter = std::function<std::vector<float>(Shape2D*)>;
    using Fill = std::function<void(Shape2D*, float)>;

    KTDoubleSpinboxVT(Fill fillSetter, VectorGetter vectorGetter, const QString& label, QWidget* parent)
        : KTDoubleSpinbox<Shape2D, float>(label, parent)
        , fill(std::move(fillSetter))
        , lineGetter(std::move(vectorGetter))
    {
        undo = true;
        allowZero = true;
        selectionKind = true;
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        objects = bound;
        mixed = LineValuesMixed<float>(*this, lineGetter);
        SetEditable(editable);
        UpdateTextStyle();
        const std::vector<float> flat = FlatLineValues<float>(objects, lineGetter);
        if (!flat.empty()) {
            form.doubleSpinBox->setValue(double(flat.front()));
            ShowRow(true);
        } else {
            ShowRow(false);
        }
    }

    void SetEditable(bool on) override
    {
        form.doubleSpinBox->setEnabled(on);
        form.doubleSpinBox->setReadOnly(!on);
        editable = on;
    }

    void OnEditingFinished() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        const float value = GetValue();
        SetLineValues([this, value](Shape2D* shape) { fill(shape, value); }, undo, syncLevel);
        emit ktEditingFinished();
    }

    void ApplyShownValue() override
    {
        if (objects.size() < 2 || !mixed)
            return;
        const float shown = GetValue();
        for (Element* element : objects)
            if (auto* shape = dynamic_cast<Shape2D*>(element)) {
                const std::vector<float> values = lineGetter(shape);
                if (!values.empty() && !SameValue(values.front(), shown)) {
                    Quiet quiet(*this);
                    SetLineValues([this, shown](Shape2D* s) { fill(s, shown); }, undo, syncLevel);
                    return;
                }
            }
    }

    Fill fill;
    VectorGetter lineGetter;
};

} // namespace Tessaly
