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
        form.lbNone->show();
        form.lbEdit->hide();
        form.doubleSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        form.doubleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
        form.doubleSpinBox->installEventFilter(this);
        if (QLineEdit* edit = form.doubleSpinBox->findChild<QLineEdit*>())
            edit->installEventFilter(this);
        form.lbNone->installEventFilter(this);
        form.doubleSpinBox->setStyleSheet(QStringLiteral("border-color: transparent;"));
        ConnectSignals(true);
        form.label->setText(label);
    }

    void ConnectSignals(bool on) override
    {
        if (on == connected)
            return;
        connected = on;
        if (on)
            connection = QObject::connect(form.doubleSpinBox, &QDoubleSpinBox::valueChanged, this,
                                          [this] { this->OnEditingFinished(); });
        else
            QObject::disconnect(connection);
    }

    T GetValue() override { return T(form.doubleSpinBox->value()); }
    virtual void SetEditable(bool on) { Q_UNUSED(on); }
    virtual void ApplyShownValue() { }

    // Sets the box from code without committing.
    void SetShownValue(double value)
    {
        const bool was = connected;
        ConnectSignals(false);
        form.doubleSpinBox->setValue(value);
        ConnectSignals(was);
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
    QString textColour;
    bool wheelArmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form.doubleSpinBox) {
            switch (event->type()) {
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Escape) {
                    form.doubleSpinBox->setValue(savedValue);
                    return false;
                }
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    const double before = form.doubleSpinBox->value();
                    form.doubleSpinBox->interpretText();
                    this->focusNextChild();
                    // Only an untouched field confirms the shown value.
                    if (form.doubleSpinBox->value() == before && before == savedValue)
                        ApplyShownValue();
                    return true;
                }
                return false;
            }
            case QEvent::FocusIn:
                form.lbNone->hide();
                form.lbEdit->show();
                wheelArmed = true;
                savedValue = form.doubleSpinBox->value();
                textColour = KTPropertyWidget::FindTextColour(form.doubleSpinBox->styleSheet());
                form.doubleSpinBox->setStyleSheet(KTPropertyWidget::FocusedBoxStyle(QStringLiteral("QDoubleSpinBox"), textColour));
                return false;
            case QEvent::FocusOut:
                form.doubleSpinBox->setStyleSheet(KTPropertyWidget::IdleBoxStyle(QStringLiteral("QDoubleSpinBox"), textColour));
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
                StepByWheel(wheel);
                return true;
            }
            default:
                return false;
            }
        }
        if (watched->objectName() == QLatin1String("qt_spinbox_lineedit") && event->type() == QEvent::MouseButtonPress) {
            auto* edit = static_cast<QLineEdit*>(watched);
            if (!form.doubleSpinBox->isReadOnly() && !edit->hasSelectedText()) {
                edit->selectAll();
                return true;
            }
            return false;
        }
        if (watched == form.lbNone && event->type() == QEvent::MouseButtonPress && form.lbNone->isEnabled()) {
            form.doubleSpinBox->setFocus();
            form.doubleSpinBox->selectAll();
        }
        return false;
    }

    virtual void StepByWheel(QWheelEvent* wheel)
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

    bool connected = false;
    QMetaObject::Connection connection;
};

template<typename X, typename T> class KTDoubleSpinboxT : public KTDoubleSpinbox<X, T>
{
public:
    KTDoubleSpinboxT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                     bool zeroAllowed, const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTDoubleSpinbox<X, T>(label, parent)
    {
        this->setter = std::move(set);
        this->getter = std::move(get);
        this->allowZero = zeroAllowed;
        this->undo = recordUndo;
        this->syncLevel = level;
        this->ConnectSignals(false);
        this->form.doubleSpinBox->setRange(-1e9, 1e9);
        this->ConnectSignals(true);
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        this->ConnectSignals(false);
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
        this->ConnectSignals(true);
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
        this->ConnectSignals(false);
        const T value = this->GetValue();
        this->template SetValue<X, T>(this->getter, this->setter, value, this->undo, this->syncLevel);
        this->RebindDependents();
        this->ConnectSignals(true);
        if (!SameValue(double(value), this->savedValue))
            emit this->ktEditingFinishedWithChanges();
        else
            emit this->ktEditingFinished();
    }

    void ApplyShownValue() override
    {
        if (!this->CheckNonZero() || this->objects.size() < 2 || !this->mixed)
            return;
        this->ConnectSignals(false);
        const T value = this->GetValue();
        std::vector<T> values;
        this->template CollectValues<X, T>(values, this->objects, this->getter);
        for (const T& held : values)
            if (!SameValue(held, value)) {
                this->template SetValue<X, T>(this->getter, this->setter, value, this->undo, this->syncLevel);
                break;
            }
        this->ConnectSignals(true);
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
        ConnectSignals(false);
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
        ConnectSignals(true);
    }

    void SetEditable(bool on) override
    {
        form.doubleSpinBox->setEnabled(on);
        form.doubleSpinBox->setReadOnly(!on);
        editable = on;
    }

    void OnEditingFinished() override
    {
        ConnectSignals(false);
        const float value = GetValue();
        SetLineValues([this, value](Shape2D* shape) { fill(shape, value); }, undo, syncLevel);
        emit ktEditingFinished();
        ConnectSignals(true);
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
                    ConnectSignals(false);
                    SetLineValues([this, shown](Shape2D* s) { fill(s, shown); }, undo, syncLevel);
                    ConnectSignals(true);
                    return;
                }
            }
    }

    Fill fill;
    VectorGetter lineGetter;
};

} // namespace Tessaly
