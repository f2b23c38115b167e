#pragma once
// A property field bound to one parameter of the selected objects of class X: the accessors, the
// commit settings a page gives, and the right-click "Select All with Same Property".

#include "Ingredient/Library.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Shape2D.h"
#include "PropertyGrid/KTPropertyWidget.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <set>

namespace Tessaly {

// Shows the one-action menu at the point; true when the action was chosen. Tests replace it.
using SelectSameMenuHandler = std::function<bool(QWidget* parent, const QPoint& globalPoint)>;
void SetSelectSameMenuHandler(SelectSameMenuHandler handler);
bool RunSelectSameMenu(QWidget* parent, const QPoint& globalPoint);

template<typename X, typename T> class KTPropertyWidgetT : public KTPropertyWidget, public KTSubPropertyItemT
{
public:
    using Getter = PropertyGetter<X, T>;
    using Setter = PropertySetter<X, T>;
    // Fills the set with the values the mixed test counts.
    using Collector = std::function<void(KTSubPropertyItemT*, std::set<T>&, const std::vector<Element*>&)>;

    explicit KTPropertyWidgetT(QWidget* parent)
        : KTPropertyWidget(parent)
    {
    }

    // The value the field shows.
    virtual T GetValue() { return T(); }

    // The accessors and commit settings the typed constructors take.
    void Bind(Setter set, Getter get, bool recordUndo, int level)
    {
        setter = std::move(set);
        getter = std::move(get);
        undo = recordUndo;
        syncLevel = level;
    }

    // Sets the value into the bound objects with the form quiet, then rebinds the dependent rows.
    void CommitValue(const T& value)
    {
        Quiet quiet(*this);
        this->template SetValue<X, T>(getter, setter, value, undo, syncLevel);
        this->RebindDependents();
    }

    // Over a mixed selection of two or more, whether a bound object holds another value than shown.
    bool MixedAndDiffers(const T& shown) const
    {
        if (objects.size() < 2 || !mixed)
            return false;
        std::vector<T> values;
        this->template CollectValues<X, T>(values, objects, getter);
        for (const T& value : values)
            if (!SameValue(value, shown))
                return true;
        return false;
    }

    // Mixed through the collector when one is set, else through the getter.
    bool ComputeMixed() const
    {
        if (collector) {
            std::set<T> values;
            collector(const_cast<KTPropertyWidgetT*>(this), values, objects);
            return values.size() > 1;
        }
        return HasMixedValues<X, T>(objects, getter);
    }

    // Selects every live X whose value equals the first bound object's stored value, as one
    // undoable selection change. False when nothing of class X is bound.
    bool SelectAllWithSameValue()
    {
        std::vector<T> values;
        CollectValues<X, T>(values, objects, getter);
        if (values.empty())
            return false;
        const T shown = values.front();
        Selection before;
        TheLibrary().CollectSelectedElements(before);
        DeselectAll();
        Element::ForEachRegistered([&](Element* element) {
            if (X* object = dynamic_cast<X*>(element))
                if (SameValue(getter(object), shown))
                    element->Select();
        });
        Selection after;
        TheLibrary().CollectSelectedElements(after);
        if (!IsSameSelection(before, after))
            PushCommand(std::make_unique<UnReSelection>(CurrentPatternEditor(), before, after));
        RepaintViews();
        return true;
    }

    Getter getter;
    Setter setter;
    Collector collector;
    bool undo = false;
    bool allowZero = false;
    int syncLevel = 0;
    // The per-line kinds offer no menu.
    bool selectionKind = false;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (event->isAccepted() && selectionKind)
            return;
        event->accept();
        if (selectionKind || event->button() != Qt::RightButton || !getter)
            return;
        if (RunSelectSameMenu(this, event->globalPosition().toPoint()))
            SelectAllWithSameValue();
    }
};

// The per-line values of the bound shapes, shape after shape.
template<typename T>
std::vector<T> FlatLineValues(const std::vector<Element*>& bound, const std::function<std::vector<T>(Shape2D*)>& get)
{
    std::vector<T> flat;
    for (Element* element : bound)
        if (auto* shape = dynamic_cast<Shape2D*>(element)) {
            const std::vector<T> values = get(shape);
            flat.insert(flat.end(), values.begin(), values.end());
        }
    return flat;
}

// Mixed through the field's collector, else when the shapes' value vectors differ.
template<typename T>
bool LineValuesMixed(KTPropertyWidgetT<Shape2D, T>& field, const std::function<std::vector<T>(Shape2D*)>& get)
{
    if (field.collector) {
        std::set<T> values;
        field.collector(&field, values, field.objects);
        return values.size() > 1;
    }
    std::set<std::vector<T>> vectors;
    for (Element* element : field.objects)
        if (auto* shape = dynamic_cast<Shape2D*>(element))
            vectors.insert(get(shape));
    return vectors.size() > 1;
}

} // namespace Tessaly
