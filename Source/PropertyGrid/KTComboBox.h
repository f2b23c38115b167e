#pragma once
// Choices of the selected objects: an item index whose items come from the first bound object.

#include "Common/ColorAndStyleSheet.h"
#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QWheelEvent>

namespace Tessaly {

// The entry that stands for "no choice".
inline bool IsNotAssignedText(const QString& text)
{
    return text.compare(QLatin1String("not assigned"), Qt::CaseInsensitive) == 0;
}

template<typename X> class KTComboBoxT : public KTPropertyWidgetT<X, int>
{
public:
    using ItemsGetter = std::function<QStringList(X*)>;

    KTComboBoxT(typename KTPropertyWidgetT<X, int>::Setter set, typename KTPropertyWidgetT<X, int>::Getter get,
                ItemsGetter items, const QString& label, bool recordUndo, int level, QWidget* parent)
        : KTPropertyWidgetT<X, int>(parent)
        , itemsGetter(std::move(items))
    {
        form.setupUi(this);
        form.comboBox->setFixedHeight(20);
        form.comboBox->installEventFilter(this);
        this->ConnectSignals(true);
        form.label->setText(label);
        this->Bind(std::move(set), std::move(get), recordUndo, level);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.comboBox, &QComboBox::currentIndexChanged, this,
                                  [this](int index) { this->OnCurrentIndexChanged(index); }) };
    }

    int GetValue() override { return IsNotAssignedText(form.comboBox->currentText()) ? -1 : form.comboBox->currentIndex(); }

    void SetItems(const QStringList& texts)
    {
        form.comboBox->clear();
        form.comboBox->addItems(texts);
        if (itemIcons.size() == texts.size())
            for (int i = 0; i < texts.size(); ++i)
                form.comboBox->setItemIcon(i, itemIcons[i]);
        if (separatorIndex > 0)
            form.comboBox->insertSeparator(separatorIndex);
    }

    void SetCurrentIndex(int index)
    {
        KTPropertyWidget::Quiet quiet(*this);
        if (index < 0) {
            const int notAssigned = FindNotAssigned();
            if (notAssigned >= 0)
                form.comboBox->setCurrentIndex(notAssigned);
        } else {
            form.comboBox->setCurrentIndex(index);
        }
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->objects = bound;
        if (!bound.empty())
            if (X* first = dynamic_cast<X*>(bound.front()); first && itemsGetter)
                SetItems(itemsGetter(first));
        this->mixed = this->ComputeMixed();
        SetEditable(this->editable);
        std::vector<int> values;
        this->template CollectValues<X, int>(values, this->objects, this->getter);
        if (values.empty()) {
            const int notAssigned = FindNotAssigned();
            if (notAssigned >= 0)
                form.comboBox->setCurrentIndex(notAssigned);
            this->ShowRow(notAssigned >= 0 && !this->hidden);
        } else {
            if (values.front() < 0)
                form.comboBox->setCurrentIndex(FindNotAssigned());
            else
                form.comboBox->setCurrentIndex(values.front());
            this->ShowRow(!this->hidden);
        }
    }

    void SetEditable(bool on)
    {
        form.label->setEnabled(on);
        form.comboBox->setEnabled(on);
        this->editable = on;
        const QString style = this->GetLabelStyleSheet(this->mixed);
        form.comboBox->setStyleSheet(QStringLiteral("background-color: %1; %2")
                                         .arg(g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR, style));
        form.label->setStyleSheet(style);
    }

    void OnCurrentIndexChanged(int) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        emit this->KTCurrentIndexChanged(form.comboBox->currentIndex());
        this->template SetValue<X, int>(this->getter, this->setter, form.comboBox->currentIndex(), this->undo,
                                        this->syncLevel);
        this->RebindDependents();
        if (linkedItem)
            linkedItem->SetObjects(this->objects);
    }

    Ui_KTComboBox form;
    ItemsGetter itemsGetter;
    // One icon per item, given when the items show pictures.
    QList<QIcon> itemIcons;
    int separatorIndex = 0;
    // One more receiver of the objects after a change: the page a preset field refreshes.
    KTSubPropertyItemT* linkedItem = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The wheel never changes a choice; the panel scrolls.
        if (watched == form.comboBox && event->type() == QEvent::Wheel) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    int FindNotAssigned() const
    {
        for (int i = 0; i < form.comboBox->count(); ++i)
            if (IsNotAssignedText(form.comboBox->itemText(i)))
                return i;
        return -1;
    }
};

} // namespace Tessaly
