#pragma once
// Whole-number fields with a spin box and a slider that show the same value. Typing, keys and the
// armed wheel commit at once; a slider drag previews live and records one command at release.

#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

namespace Tessaly {

template<typename X, typename T> class KTSpinSlider : public KTPropertyWidgetT<X, T>
{
public:
    KTSpinSlider(const QString& label, QWidget* parent)
        : KTPropertyWidgetT<X, T>(parent)
    {
        form.setupUi(this);
        this->InstallSpinBox({ form.spinBox, form.labelNone, form.labelModif, form.hSlider, QString(),
                               QStringLiteral("QSpinBox"), true });
        form.hSlider->setStyleSheet(KTPropertyWidget::SliderStyle(false));
        this->ConnectSignals(true);
        form.label->setText(label);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.spinBox, &QSpinBox::valueChanged, this, [this] { this->OnSetSpinValue(); }),
                 QObject::connect(form.hSlider, &QSlider::valueChanged, this, [this] { this->OnSetSliderValue(); }),
                 QObject::connect(form.hSlider, &QSlider::sliderPressed, this, [this] { this->OnSliderPress(); }),
                 QObject::connect(form.hSlider, &QSlider::sliderReleased, this, [this] { this->OnSliderRelease(); }) };
    }

    // Page step (max - min) / 10.
    void SetRange(int minimum, int maximum)
    {
        KTPropertyWidget::Quiet quiet(*this);
        form.hSlider->setRange(minimum, maximum);
        form.hSlider->setPageStep((maximum - minimum) / 10);
        form.spinBox->setRange(minimum, maximum);
    }

    T GetValue() override { return T(form.spinBox->value()); }
    virtual void SetEditable(bool on) { Q_UNUSED(on); }
    virtual void ApplyShownValue() { }

    Ui_KTSpinSlider form;
    int savedValue = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return this->FilterSpinBoxEvent(watched, event); }
    void KeepFocusValue() override { savedValue = form.spinBox->value(); }
    void RestoreFocusValue() override { form.spinBox->setValue(savedValue); }
    void ConfirmReturn() override
    {
        form.spinBox->interpretText();
        this->focusNextChild();
        if (form.spinBox->value() == savedValue)
            ApplyShownValue();
        else
            emit this->ktEditingFinishedWithChanges();
    }

    void UpdateTextStyle()
    {
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.label->setStyleSheet(style);
        form.spinBox->setStyleSheet(QStringLiteral("QSpinBox { border-color: transparent; %1};").arg(style));
    }
    void MoveSliderToSpin() { form.hSlider->setValue(form.spinBox->value()); }
};

template<typename X, typename T> class KTSpinSliderT : public KTSpinSlider<X, T>
{
public:
    KTSpinSliderT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                  const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTSpinSlider<X, T>(label, parent)
    {
        this->Bind(std::move(set), std::move(get), recordUndo, level);
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->objects = bound;
        this->mixed = this->ComputeMixed();
        SetEditable(this->editable);
        std::vector<T> values;
        this->template CollectValues<X, T>(values, this->objects, this->getter);
        if (!values.empty()) {
            this->form.spinBox->setValue(ShownWhole(values.front()));
            this->ShowRow(true);
        } else {
            this->ShowRow(false);
        }
        this->MoveSliderToSpin();
    }

    void SetEditable(bool on) override
    {
        this->form.label->setEnabled(on);
        this->form.hSlider->setEnabled(on);
        this->form.spinBox->setEnabled(on);
        this->form.spinBox->setReadOnly(!on);
        this->editable = on;
        this->UpdateTextStyle();
    }

    // Return on an untouched field sets the shown value only on a mixed selection.
    void ApplyShownValue() override
    {
        if (this->MixedAndDiffers(this->GetValue()))
            OnSetSpinValue();
    }

    void OnSetSpinValue() override
    {
        {
            KTPropertyWidget::Quiet quiet(*this);
            this->MoveSliderToSpin();
        }
        this->CommitValue(this->GetValue());
    }

    void OnSetSliderValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->form.spinBox->setValue(this->form.hSlider->value());
        // A change without press and release (keys, a groove click) is a commit of its own.
        const bool dragging = this->form.hSlider->isSliderDown();
        this->template SetValue<X, T>(this->getter, this->setter, T(this->form.hSlider->value()),
                                      dragging ? false : this->undo, this->syncLevel);
        if (!dragging)
            this->RebindDependents();
        emit this->SliderChanged();
    }

    void OnSliderPress() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->template TakePressSnapshot<X, T>(this->getter);
        emit this->SliderChanged();
    }

    void OnSliderRelease() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->template CommitSliderRelease<X, T>(this->getter, this->setter, T(this->form.hSlider->value()),
                                                 this->undo, this->syncLevel);
        emit this->SliderChanged();
    }
};

// The per-line kind over shapes: reads one value per selected line, writes one value into all.
template<typename T> class KTSpinSliderVT : public KTSpinSlider<Shape2D, T>
{
public:
    using VectorGetter = std::function<std::vector<T>(Shape2D*)>;
    using Fill = std::function<void(Shape2D*, T)>;

    KTSpinSliderVT(Fill fillSetter, VectorGetter vectorGetter,
                   typename KTPropertyWidgetT<Shape2D, T>::Collector lineCollector, const QString& label,
                   bool recordUndo, int level, QWidget* parent)
        : KTSpinSlider<Shape2D, T>(label, parent)
        , fill(std::move(fillSetter))
        , lineGetter(std::move(vectorGetter))
    {
        this->collector = std::move(lineCollector);
        this->undo = recordUndo;
        this->syncLevel = level;
        this->selectionKind = true;
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->objects = bound;
        this->mixed = LineValuesMixed(*this, lineGetter);
        SetEditable(this->editable);
        this->UpdateTextStyle();
        const std::vector<T> flat = FlatLineValues(this->objects, lineGetter);
        if (!flat.empty()) {
            this->form.spinBox->setValue(ShownWhole(flat.front()));
            this->ShowRow(true);
        } else {
            this->ShowRow(false);
        }
        this->MoveSliderToSpin();
    }

    void SetEditable(bool on) override
    {
        this->form.hSlider->setEnabled(on);
        this->form.spinBox->setEnabled(on);
        this->form.spinBox->setReadOnly(!on);
        this->editable = on;
    }

    void ApplyShownValue() override
    {
        if (this->objects.size() < 2 || !this->mixed)
            return;
        const T shown = this->GetValue();
        for (Element* element : this->objects)
            if (auto* shape = dynamic_cast<Shape2D*>(element)) {
                const std::vector<T> values = lineGetter(shape);
                if (!values.empty() && !SameValue(T(values.front()), shown)) {
                    OnSetSpinValue();
                    return;
                }
            }
    }

    void OnSetSpinValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->MoveSliderToSpin();
        Write(this->GetValue(), this->undo);
        emit this->editingFinished();
    }

    void OnSetSliderValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->form.spinBox->setValue(this->form.hSlider->value());
        const bool dragging = this->form.hSlider->isSliderDown();
        Write(T(this->form.hSlider->value()), dragging ? false : this->undo);
        emit this->editingFinished();
    }

    void OnSliderPress() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->TakeLinePressSnapshot();
    }

    void OnSliderRelease() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        const T value = T(this->form.hSlider->value());
        this->CommitLineRelease([this, value](Shape2D* shape) { fill(shape, value); }, this->undo, this->syncLevel);
        emit this->editingFinished();
    }

    Fill fill;
    VectorGetter lineGetter;

private:
    void Write(T value, bool withUndo)
    {
        this->SetLineValues([this, value](Shape2D* shape) { fill(shape, value); }, withUndo, this->syncLevel);
    }
};

} // namespace Tessaly
