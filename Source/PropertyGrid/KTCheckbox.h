#pragma once
// On/Off switches. A user click commits the new state and then tells the row to show or hide its
// sub-items; a state shown from code does neither.

#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace Tessaly {

template<typename X, typename T> class KTCheckbox : public KTPropertyWidgetT<X, T>
{
public:
    KTCheckbox(const QString& label, QWidget* parent)
        : KTPropertyWidgetT<X, T>(parent)
    {
        form.setupUi(this);
        ConnectSignals(true);
        QObject::connect(form.checkBox, &QCheckBox::clicked, this, [this] { this->OnClick(); });
        form.label->setText(label);
    }

    void ConnectSignals(bool on) override
    {
        if (on == connected)
            return;
        connected = on;
        if (on)
            connection = QObject::connect(form.checkBox, &QCheckBox::stateChanged, this, [this] { this->OnCheckValue(); });
        else
            QObject::disconnect(connection);
    }

    void OnCheckValue() override
    {
        ConnectSignals(false);
        UpdateOnOffText();
        emit this->CheckTriggered(form.checkBox->isChecked());
        ConnectSignals(true);
    }
    void OnClick() override { emit this->CheckTriggered(form.checkBox->isChecked()); }
    T GetValue() override { return form.checkBox->isChecked(); }
    bool IsChecked() const override { return form.checkBox->isChecked(); }
    virtual void SetEditable(bool on) { Q_UNUSED(on); }

    void UpdateOnOffText()
    {
        form.checkBox->setText(form.checkBox->isChecked() ? QCoreApplication::translate("KTCheckbox", "On")
                                                          : QCoreApplication::translate("KTCheckbox", "Off"));
    }
    // Shows a state without committing.
    void ShowState(bool on)
    {
        const bool was = connected;
        ConnectSignals(false);
        form.checkBox->setChecked(on);
        UpdateOnOffText();
        ConnectSignals(was);
    }

    Ui_KTCheckbox form;

protected:
    void UpdateTextStyle()
    {
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.label->setStyleSheet(style);
        form.checkBox->setStyleSheet(style);
        this->ApplyTextColor(form.checkBox, this->mixed);
    }

    bool connected = false;
    QMetaObject::Connection connection;
};

template<typename X, typename T> class KTCheckboxT : public KTCheckbox<X, T>
{
public:
    KTCheckboxT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTCheckbox<X, T>(label, parent)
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
            this->form.checkBox->setChecked(values.front());
            this->UpdateOnOffText();
            this->ShowRow(true);
        } else {
            this->ShowRow(false);
        }
        this->ConnectSignals(true);
    }

    void SetEditable(bool on) override
    {
        this->form.label->setEnabled(on);
        this->form.checkBox->setEnabled(on);
        this->editable = on;
        this->UpdateTextStyle();
    }

    void OnCheckValue() override
    {
        this->ConnectSignals(false);
        const bool on = this->form.checkBox->isChecked();
        this->UpdateOnOffText();
        if (applyToFirstOnly) {
            std::vector<X*> bound;
            KTSubPropertyItemT::CollectObjects<X>(this->objects, bound, false);
            if (!bound.empty())
                this->setter(bound.front(), on);
        } else {
            this->template SetValue<X, T>(this->getter, this->setter, on, this->undo, this->syncLevel);
        }
        this->RebindDependents();
        this->ConnectSignals(true);
    }

    bool applyToFirstOnly = false;
};

// The per-line kind over shapes.
class KTCheckboxVT : public KTCheckbox<Shape2D, bool>
{
public:
    using VectorGetter = std::function<std::vector<bool>(Shape2D*)>;
    using Fill = std::function<void(Shape2D*, bool)>;

    KTCheckboxVT(Fill fillSetter, VectorGetter vectorGetter, Collector lineCollector, const QString& label,
                 bool recordUndo, int level, QWidget* parent)
        : KTCheckbox<Shape2D, bool>(label, parent)
        , fill(std::move(fillSetter))
        , lineGetter(std::move(vectorGetter))
    {
        collector = std::move(lineCollector);
        undo = recordUndo;
        syncLevel = level;
        selectionKind = true;
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        ConnectSignals(false);
        objects = bound;
        mixed = LineValuesMixed<bool>(*this, lineGetter);
        SetEditable(editable);
        UpdateTextStyle();
        const std::vector<bool> flat = FlatLineValues<bool>(objects, lineGetter);
        if (!flat.empty()) {
            form.checkBox->setChecked(flat.front());
            UpdateOnOffText();
            ShowRow(true);
        } else {
            ShowRow(false);
        }
        ConnectSignals(true);
    }

    void SetEditable(bool on) override
    {
        form.checkBox->setEnabled(on);
        editable = on;
    }

    void OnCheckValue() override
    {
        ConnectSignals(false);
        const bool on = form.checkBox->isChecked();
        SetLineValues([this, on](Shape2D* shape) { fill(shape, on); }, undo, syncLevel);
        UpdateOnOffText();
        ConnectSignals(true);
    }

    Fill fill;
    VectorGetter lineGetter;
};

} // namespace Tessaly
