#pragma once
// The secondary base of every bound property widget: the model objects it edits, the flags a page
// sets, the mixed state, and the member templates that read values and commit one edit as one
// undoable command.

#include "Common/KTMessage.h"
#include "Ingredient/Element.h"
#include "Ingredient/SymmetricElement.h"
#include "PatternEditor/UndoParameterFunctions.h"

#include <QColor>
#include <QString>

#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

class KTPropertyItem;
class QWidget;

namespace Tessaly {

class Editor2D;
class Material;
class Shape2D;

template<typename X, typename T> using PropertyGetter = std::function<T(X*)>;
template<typename X, typename T> using PropertySetter = std::function<void(X*, const T&)>;

// The source name of the framework's consistency checks.
inline constexpr const char* kPropertyItemSource = "PropertyGrid/KTSubPropertyItemT";

// The current pattern editor, or null.
Editor2D* CurrentPatternEditor();
// Pushes on the current pattern editor's stack; without an editor the command is dropped.
void PushCommand(std::unique_ptr<UnReFunction> command);

// Plain equality for the value types of the fields; a float that is not a number equals nothing.
template<typename T> bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return !std::isnan(a) && !std::isnan(b) && a == b;
    else
        return a == b;
}

// A value shown as a whole number: truncated after a small epsilon, so that a stored 0.9 x 100
// shows 90 rather than 89, while 85.7 still shows 85.
template<typename T> int ShownWhole(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return int(value + (value >= T(0) ? T(1e-3) : T(-1e-3)));
    else
        return int(value);
}

} // namespace Tessaly

class KTSubPropertyItemT
{
public:
    enum SliderEventType { SliderMoved = 0, SliderPressed = 1, SliderReleased = 3 };

    KTSubPropertyItemT();
    virtual ~KTSubPropertyItemT();
    KTSubPropertyItemT(const KTSubPropertyItemT&) = delete;
    KTSubPropertyItemT& operator=(const KTSubPropertyItemT&) = delete;

    // Binds the widget to a new selection; the kinds override it.
    virtual void SetObjects(const std::vector<Tessaly::Element*>& objects) { Q_UNUSED(objects); }
    virtual bool IsChecked() const { return false; }

    // "color: %1;" with the colour of the state: mixed, normal or read-only.
    QString GetLabelStyleSheet(bool isMixed) const;
    // A fresh palette; with on, text and window text in the mixed colour.
    void ApplyTextColor(QWidget* widget, bool on) const;
    void ApplyTextColor(QWidget* first, QWidget* second, bool on) const;
    // Shows or hides the owner row unless the row's visibility is fixed or its page hid it.
    void ShowRow(bool show);
    // Asks the main frame's 2D and 3D views to repaint.
    static void RepaintViews();
    // Appends each element's material for the selector, skipping none.
    static void CollectMaterials(std::vector<Tessaly::Material*>& out, const std::vector<Tessaly::Element*>& elements,
                                 unsigned selector);
    // Loads the image once per material first; only when every load worked are the textures set on
    // the materials, with undo as one command. False, and nothing touched, when a load fails.
    bool AssignTexture(const std::vector<Tessaly::Material*>& materials,
                       const std::vector<Tessaly::Material*>& sameImageMaterials, const QString& path, int faceIndex,
                       bool undo, int textureKind);

    // Every bound element that is an X, then (with includeTwins) the twin of each that has one.
    template<typename X> static void CollectObjects(std::vector<Tessaly::Element*> bound, std::vector<X*>& out,
                                                    bool withTwins);
    template<typename X, typename T>
    void CollectValues(std::vector<T>& out, const std::vector<Tessaly::Element*>& bound,
                       const Tessaly::PropertyGetter<X, T>& getter) const;
    template<typename X, typename T>
    bool HasMixedValues(const std::vector<Tessaly::Element*>& bound,
                        const Tessaly::PropertyGetter<X, T>& getter) const;
    // Sets the value on every collected object; with undo, records one parameter command. False
    // when nothing was collected.
    template<typename X, typename T>
    bool SetValue(const Tessaly::PropertyGetter<X, T>& getter, const Tessaly::PropertySetter<X, T>& setter,
                  const T& value, bool undo, int syncLevel);
    // The values before a slider drag, one per collected object (twins included).
    template<typename X, typename T> void TakePressSnapshot(const Tessaly::PropertyGetter<X, T>& getter);
    // The release of a drag: sets the value once more and records one command from the snapshot.
    template<typename X, typename T>
    void CommitSliderRelease(const Tessaly::PropertyGetter<X, T>& getter,
                             const Tessaly::PropertySetter<X, T>& setter, const T& value, bool undo,
                             int syncLevel);

    // Per-line values of the bound shapes and their twins: fill on every target, with undo one
    // command that keeps the lines' raw values by index.
    bool SetLineValues(const std::function<void(Tessaly::Shape2D*)>& fill, bool undo, int syncLevel);
    void TakeLinePressSnapshot();
    void CommitLineRelease(const std::function<void(Tessaly::Shape2D*)>& fill, bool undo, int syncLevel);
    // The bound shapes followed by their twins, each once.
    std::vector<Tessaly::Shape2D*> LineTargets() const;

    KTPropertyItem* ownerRow = nullptr;
    std::vector<Tessaly::Element*> objects;
    bool editable = true;
    bool readOnlyNormalColour = false;
    bool includeTwins = true;
    bool hidden = false;
    bool rowVisibilityFixed = false;
    bool mixed = false;
    // The press snapshot of a slider drag: the collected objects and their values.
    std::any pressTargets;
    std::any pressValues;
    int pressValueCount = 0;
    QColor mixedColour;
    // Widgets that read their objects again after this one committed.
    std::vector<KTSubPropertyItemT*> dependents;

protected:
    void RebindDependents();

private:
    std::vector<Tessaly::Shape2D*> linePressTargets;
    std::vector<Tessaly::ShapeLineValues> linePressValues;
};

template<typename X>
void KTSubPropertyItemT::CollectObjects(std::vector<Tessaly::Element*> bound, std::vector<X*>& out, bool withTwins)
{
    using namespace Tessaly;
    for (Element* element : bound)
        if (X* object = dynamic_cast<X*>(element))
            out.push_back(object);
    if (!withTwins)
        return;
    for (Element* element : bound) {
        auto* symmetric = dynamic_cast<SymmetricElement*>(element);
        if (!dynamic_cast<X*>(element) || !symmetric || !symmetric->twin)
            continue;
        if (X* twin = dynamic_cast<X*>(symmetric->twin))
            out.push_back(twin);
        else
            ktAssert(false, kPropertyItemSource, 165);
    }
}

template<typename X, typename T>
void KTSubPropertyItemT::CollectValues(std::vector<T>& out, const std::vector<Tessaly::Element*>& bound,
                                       const Tessaly::PropertyGetter<X, T>& getter) const
{
    if (!getter)
        return;
    for (Tessaly::Element* element : bound)
        if (X* object = dynamic_cast<X*>(element))
            out.push_back(getter(object));
}

template<typename X, typename T>
bool KTSubPropertyItemT::HasMixedValues(const std::vector<Tessaly::Element*>& bound,
                                        const Tessaly::PropertyGetter<X, T>& getter) const
{
    std::vector<T> values;
    CollectValues<X, T>(values, bound, getter);
    for (size_t i = 1; i < values.size(); ++i)
        if (!(values[i] == values[0]))
            return true;
    return false;
}

template<typename X, typename T>
bool KTSubPropertyItemT::SetValue(const Tessaly::PropertyGetter<X, T>& getter,
                                  const Tessaly::PropertySetter<X, T>& setter, const T& value, bool undo,
                                  int syncLevel)
{
    using namespace Tessaly;
    std::vector<X*> targets;
    CollectObjects<X>(objects, targets, includeTwins);
    if (targets.empty() || !targets.front()) {
        ktAssert(false, kPropertyItemSource, 890);
        return false;
    }
    std::vector<T> oldValues;
    for (X* target : targets)
        oldValues.push_back(getter(target));
    for (X* target : targets)
        setter(target, value);
    if (undo)
        PushCommand(std::make_unique<UnReSetParameter<X, T>>(CurrentPatternEditor(), targets, oldValues, getter,
                                                             setter, syncLevel));
    RepaintViews();
    return true;
}

template<typename X, typename T>
void KTSubPropertyItemT::TakePressSnapshot(const Tessaly::PropertyGetter<X, T>& getter)
{
    std::vector<X*> targets;
    CollectObjects<X>(objects, targets, includeTwins);
    std::vector<T> values;
    for (X* target : targets)
        values.push_back(getter(target));
    pressValueCount = int(values.size());
    pressTargets = targets;
    pressValues = std::move(values);
}

template<typename X, typename T>
void KTSubPropertyItemT::CommitSliderRelease(const Tessaly::PropertyGetter<X, T>& getter,
                                             const Tessaly::PropertySetter<X, T>& setter, const T& value,
                                             bool undo, int syncLevel)
{
    using namespace Tessaly;
    // The targets are the ones of the press: a selection change in between cannot mismatch them.
    const auto* targets = std::any_cast<std::vector<X*>>(&pressTargets);
    const auto* oldValues = std::any_cast<std::vector<T>>(&pressValues);
    if (!targets || !oldValues || targets->size() != oldValues->size() || targets->empty() || !targets->front()) {
        ktAssert(false, kPropertyItemSource, 1213);
        return;
    }
    for (X* target : *targets)
        setter(target, value);
    if (undo)
        PushCommand(std::make_unique<UnReSetParameter<X, T>>(CurrentPatternEditor(), *targets, *oldValues, getter,
                                                             setter, syncLevel));
    pressTargets.reset();
    pressValues.reset();
    pressValueCount = 0;
    RepaintViews();
}
