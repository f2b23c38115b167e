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
        form.labelNone->show();
        form.labelModif->hide();
        form.spinBox->installEventFilter(this);
        if (QLineEdit* edit = form.spinBox->findChild<QLineEdit*>())
            edit->installEventFilter(this);
        form.hSlider->installEventFilter(this);
        form.labelNone->installEventFilter(this);
        form.spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        form.spinBox->setContextMenuPolicy(Qt::NoContextMenu);
        form.spinBox->setStyleSheet(QStringLiteral("border-color: transparent;"));
        form.hSlider->setStyleSheet(KTPropertyWidget::SliderStyle(false));
        ConnectSignals(true);
        form.label->setText(label);
    }

    void ConnectSignals(bool on) override
    {
        if (on == connected)
            return;
        connected = on;
        if (on) {
            connections = { QObject::connect(form.spinBox, &QSpinBox::valueChanged, this, [this] { this->OnSetSpinValue(); }),
                            QObject::connect(form.hSlider, &QSlider::valueChanged, this, [this] { this->OnSetSliderValue(); }),
                            QObject::connect(form.hSlider, &QSlider::sliderPressed, this, [this] { this->OnSliderPress(); }),
                            QObject::connect(form.hSlider, &QSlider::sliderReleased, this, [this] { this->OnSliderRelease(); }) };
        } else {
            for (const auto& c : connections)
                QObject::disconnect(c);
            connections.clear();
        }
    }

    // Page step (max - min) / 10.
    void SetRange(int minimum, int maximum)
    {
        ConnectSignals(false);
        form.hSlider->setRange(minimum, maximum);
        form.hSlider->setPageStep((maximum - minimum) / 10);
        form.spinBox->setRange(minimum, maximum);
        ConnectSignals(true);
    }

    T GetValue() override { return T(form.spinBox->value()); }
    virtual void SetEditable(bool on) { Q_UNUSED(on); }
    virtual void ApplyShownValue() { }

    Ui_KTSpinSlider form;
    int savedValue = 0;
    QString textColour;
    bool wheelArmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form.spinBox || watched == form.hSlider) {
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
                    if (form.spinBox->value() == savedValue)
                        ApplyShownValue();
                    else
                        emit this->ktEditingFinishedWithChanges();
                    return true;
                }
                return false;
            }
            case QEvent::FocusIn:
                form.labelNone->hide();
                form.labelModif->show();
                wheelArmed = true;
                savedValue = form.spinBox->value();
                textColour = KTPropertyWidget::FindTextColour(form.spinBox->styleSheet());
                form.spinBox->setStyleSheet(KTPropertyWidget::FocusedBoxStyle(QString(), textColour));
                form.hSlider->setStyleSheet(KTPropertyWidget::SliderStyle(true));
                return false;
            case QEvent::FocusOut:
                form.labelNone->show();
                form.labelModif->hide();
                form.spinBox->setStyleSheet(KTPropertyWidget::IdleBoxStyle(QStringLiteral("QSpinBox"), textColour));
                form.hSlider->setStyleSheet(KTPropertyWidget::SliderStyle(false));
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
                const QPoint delta = wheel->angleDelta();
                if (delta.y() != 0)
                    form.spinBox->setValue(form.spinBox->value() + form.spinBox->singleStep() * (delta.y() / 120));
                wheel->accept();
                return true;
            }
            default:
                return false;
            }
        }
        if (watched->objectName() == QLatin1String("qt_spinbox_lineedit") && event->type() == QEvent::MouseButtonPress) {
            auto* edit = static_cast<QLineEdit*>(watched);
            if (!form.spinBox->isReadOnly() && !edit->hasSelectedText()) {
                edit->selectAll();
                return true;
            }
            return false;
        }
        if (watched == form.labelNone && event->type() == QEvent::MouseButtonPress) {
            form.spinBox->setFocus();
            form.spinBox->selectAll();
        }
        return false;
    }

    void UpdateTextStyle()
    {
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.label->setStyleSheet(style);
        form.spinBox->setStyleSheet(QStringLiteral("QSpinBox { border-color: transparent; %1};").arg(style));
    }
    void MoveSliderToSpin() { form.hSlider->setValue(form.spinBox->value()); }

private:
    bool connected = false;
    std::vector<QMetaObject::Connection> connections;
};

template<typename X, typename T> class KTSpinSliderT : public KTSpinSlider<X, T>
{
public:
    KTSpinSliderT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                  const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTSpinSlider<X, T>(label, parent)
    {
        this->setter = std::move(set);
        this->getter = std::move(get);
        this->undo = recordUndo;
        this->syncLevel = level;
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        this->ConnectSignals(false);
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
        this->ConnectSignals(true);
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
        if (this->objects.size() < 2 || !this->mixed)
            return;
        std::vector<T> values;
        this->template CollectValues<X, T>(values, this->objects, this->getter);
        const T shown = this->GetValue();
        for (const T& value : values)
            if (!SameValue(value, shown)) {
                OnSetSpinValue();
                return;
            }
    }

    void OnSetSpinValue() override
    {
        this->ConnectSignals(false);
        this->MoveSliderToSpin();
        this->template SetValue<X, T>(this->getter, this->setter, this->GetValue(), this->undo, this->syncLevel);
        this->RebindDependents();
        this->ConnectSignals(true);
    }

    void OnSetSliderValue() override
    {
        this->ConnectSignals(false);
        this->form.spinBox->setValue(this->form.hSlider->value());
        // A change without press and release (keys, a groove click) is a commit of its own.
        const bool dragging = this->form.hSlider->isSliderDown();
        this->template SetValue<X, T>(this->getter, this->setter, T(this->form.hSlider->value()),
                                      dragging ? false : this->undo, this->syncLevel);
        if (!dragging)
            this->RebindDependents();
        emit this->SliderChanged();
        this->ConnectSignals(true);
    }

    void OnSliderPress() override
    {
        this->ConnectSignals(false);
        this->template TakePressSnapshot<X, T>(this->getter);
        emit this->SliderChanged();
        this->ConnectSignals(true);
    }

    void OnSliderRelease() override
    {
        this->ConnectSignals(false);
        this->template CommitSliderRelease<X, T>(this->getter, this->setter, T(this->form.hSlider->value()),
                                                 this->undo, this->syncLevel);
        emit this->SliderChanged();
        this->ConnectSignals(true);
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
        this->ConnectSignals(false);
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
        this->ConnectSignals(true);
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
        this->ConnectSignals(false);
        this->MoveSliderToSpin();
        Write(this->GetValue(), this->undo);
        emit this->editingFinished();
        this->ConnectSignals(true);
    }

    void OnSetSliderValue() override
    {
        this->ConnectSignals(false);
        this->form.spinBox->setValue(this->form.hSlider->value());
        const bool dragging = this->form.hSlider->isSliderDown();
        Write(T(this->form.hSlider->value()), dragging ? false : this->undo);
        emit this->editingFinished();
        this->ConnectSignals(true);
    }

    void OnSliderPress() override
    {
        this->ConnectSignals(false);
        this->TakeLinePressSnapshot();
        this->ConnectSignals(true);
    }

    void OnSliderRelease() override
    {
        this->ConnectSignals(false);
        const T value = T(this->form.hSlider->value());
        this->CommitLineRelease([this, value](Shape2D* shape) { fill(shape, value); }, this->undo, this->syncLevel);
        emit this->editingFinished();
        this->ConnectSignals(true);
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
