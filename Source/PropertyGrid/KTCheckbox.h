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
        this->ConnectSignals(true);
        QObject::connect(form.checkBox, &QCheckBox::clicked, this, [this] { this->OnClick(); });
        form.label->setText(label);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.checkBox, &QCheckBox::stateChanged, this, [this] { this->OnCheckValue(); }) };
    }

    void OnCheckValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        UpdateOnOffText();
        emit this->CheckTriggered(form.checkBox->isChecked());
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
        KTPropertyWidget::Quiet quiet(*this, true);
        form.checkBox->setChecked(on);
        UpdateOnOffText();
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
};

template<typename X, typename T> class KTCheckboxT : public KTCheckbox<X, T>
{
public:
    KTCheckboxT(typename KTPropertyWidgetT<X, T>::Setter set, typename KTPropertyWidgetT<X, T>::Getter get,
                const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTCheckbox<X, T>(label, parent)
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
            this->form.checkBox->setChecked(values.front());
            this->UpdateOnOffText();
            this->ShowRow(true);
        } else {
            this->ShowRow(false);
        }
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
        KTPropertyWidget::Quiet quiet(*this);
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
        KTPropertyWidget::Quiet quiet(*this);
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
    }

    void SetEditable(bool on) override
    {
        form.checkBox->setEnabled(on);
        editable = on;
    }

    void OnCheckValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        const bool on = form.checkBox->isChecked();
        SetLineValues([this, on](Shape2D* shape) { fill(shape, on); }, undo, syncLevel);
        UpdateOnOffText();
    }

    Fill fill;
    VectorGetter lineGetter;
};

} // namespace Tessaly
