#pragma once
// The model's pointer vectors. Whether a vector owns what it points to is chosen by its owner.

#include "Common/KTMessage.h"
#include "Ingredient/Element.h"
#include "Ingredient/SelectedElement.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tessaly {

template<typename P> class SuperVector;

template<typename T> class SuperVector<T*> : public std::vector<T*>
{
public:
    using Base = std::vector<T*>;
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    explicit SuperVector(bool ownsElements = false)
        : owns(ownsElements)
    { }
    SuperVector(const SuperVector& other) = default;
    SuperVector& operator=(const SuperVector& other) = default;
    virtual ~SuperVector()
    {
        if (owns)
            DeleteAll();
    }

    virtual void Clear(bool deleteElements)
    {
        if (deleteElements || owns)
            DeleteAll();
        Base::clear();
    }

    uint32_t IndexOf(T* const& element) const
    {
        if (!element)
            return npos;
        const auto found = std::find(Base::begin(), Base::end(), element);
        return found == Base::end() ? npos : uint32_t(found - Base::begin());
    }

    void Remove(T* const& element)
    {
        const auto found = std::find(Base::begin(), Base::end(), element);
        if (found == Base::end())
            return;
        T* doomed = *found;
        Base::erase(found);
        if (owns && doomed)
            delete doomed;
    }

    bool owns = false;

private:
    void DeleteAll()
    {
        for (T*& element : *this) {
            delete element;
            element = nullptr;
        }
    }
};

template<typename P> class ElementVector;

template<typename T> class ElementVector<T*> : public SuperVector<T*>
{
public:
    explicit ElementVector(bool ownsElements = false)
        : SuperVector<T*>(ownsElements)
    { }

    // Deletes every element nobody references, owned or not; the survivors keep their order.
    void DeleteUnreferenced()
    {
        DeleteUnreferencedIf([](const T*) { return true; });
    }

    // The same for the elements not among earlier (what the vector held before a failed read).
    void DeleteUnreferencedExcept(std::vector<T*> earlier)
    {
        std::sort(earlier.begin(), earlier.end());
        DeleteUnreferencedIf([&](const T* element) {
            return !std::binary_search(earlier.begin(), earlier.end(), element);
        });
    }

private:
    template<typename Doomed> void DeleteUnreferencedIf(Doomed doomed)
    {
        auto& items = static_cast<std::vector<T*>&>(*this);
        for (size_t i = 0; i < items.size();) {
            T* element = items[i];
            if (element && static_cast<const Element*>(element)->referCount == 0 && doomed(element)) {
                items.erase(items.begin() + qsizetype(i));
                delete element;
            } else {
                ++i;
            }
        }
    }
};

template<typename P> class SceneObjectVector;
template<typename T> class SceneObjectVector<T*> : public ElementVector<T*>
{
public:
    using ElementVector<T*>::ElementVector;
};

template<typename P> class TransformerVector;
template<typename T> class TransformerVector<T*> : public SceneObjectVector<T*>
{
public:
    using SceneObjectVector<T*>::SceneObjectVector;
};

// Calls Deselect on every entry of a pointer vector.
template<typename V> void DeselectAllIn(V& elements)
{
    for (auto* element : elements) {
        if (element)
            element->Deselect();
    }
}

// Generated names are prefix + "_" + number; the highest number among the visible entries named so.
int HighestNameNumber(const std::vector<const Element*>& entries, const QString& prefix);
// The stem shared by all copies of an element: "Denim" and "Denim_Copy_3" give "Denim_Copy".
QString CopyBaseNameOf(const QString& name);
// base + "_" + one more than the highest copy number behind base among the names.
QString CopyNameAfter(const QString& base, const QStringList& namesInUse);

// A library of reusable entries (styles) with a current entry, generated names and loading from files.
template<typename T> class ElementPointerLibrary : public ElementVector<T*>
{
public:
    using Base = std::vector<T*>;
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    explicit ElementPointerLibrary(bool ownsElements)
        : ElementVector<T*>(ownsElements)
    { }

    virtual uint32_t IndexOf(T* element) const { return SuperVector<T*>::IndexOf(element); }
    virtual uint32_t FindEquivalent(T* element) const
    {
        for (size_t i = 0; i < Base::size(); ++i) {
            T* entry = Base::at(i);
            if (entry && element && entry->IsEquivalentTo(*element) && entry->name == element->name)
                return uint32_t(i);
        }
        return npos;
    }
    virtual void CollectSelectedVisible(std::vector<Element*>& out) const
    {
        for (T* entry : *this) {
            if (entry && entry->IsVisible() && entry->IsSelected())
                out.push_back(entry);
        }
    }
    virtual void SetLinkedLibrary(ElementPointerLibrary* library) { linkedLibrary = library; }
    virtual void LoadFromFiles(const QStringList& paths, std::vector<T*>& out)
    {
        for (const QString& path : paths) {
            T* entry = CreateElement();
            if (!entry)
                continue;
            if (entry->LoadFromFile(path))
                out.push_back(entry);
            else
                delete entry;
        }
    }
    virtual void LoadEntryFromFile(uint32_t, const QString&, bool) { }
    virtual void ClearChecks() { }
    virtual void UpdateInUse() { }

    // Appends a selection snapshot of every entry whose selected flag is set, in library order.
    void CollectSelectedSnapshots(std::vector<SelectedElement>& out) const
    {
        for (T* entry : *this) {
            if (entry && entry->selected)
                out.emplace_back(entry);
        }
    }

    T* CreateElement()
    {
        T* element = new T();
        element->name = MakeUniqueName(QString(), element);
        return element;
    }

    // With an empty base the name of a new entry, else the name of a copy of that entry.
    QString MakeUniqueName(const QString& baseName, const T* prototype = nullptr) const
    {
        if (baseName.isEmpty()) {
            if (Base::empty()) {
                if (prototype)
                    return prototype->defaultName;
                T probe;
                return probe.defaultName;
            }
            QString prefix;
            if (prototype) {
                prefix = prototype->namePrefix;
            } else {
                T probe;
                prefix = probe.namePrefix;
            }
            std::vector<const Element*> entries(Base::begin(), Base::end());
            return prefix + QStringLiteral("_") + QString::number(HighestNameNumber(entries, prefix) + 1);
        }
        QStringList names;
        for (const T* entry : *this) {
            if (entry && entry->IsVisible())
                names << entry->name;
        }
        return CopyNameAfter(CopyBaseNameOf(baseName), names);
    }

    void UnfixAll()
    {
        for (T* entry : *this) {
            if (entry)
                entry->Unfix();
        }
    }

    T* GetFixed() const
    {
        for (T* entry : *this) {
            if (entry && entry->IsFixed())
                return entry;
        }
        return nullptr;
    }

    void AddNew(std::vector<T*>& out)
    {
        T* entry = CreateElement();
        if (!entry)
            return;
        if (linkedLibrary)
            linkedLibrary->push_back(entry);
        Base::push_back(entry);
        out.push_back(entry);
        DeselectAllIn(*this);
        entry->Select();
        UnfixAll();
        entry->Fix();
    }

    void AddCopies(const std::vector<uint32_t>& indices, std::vector<T*>& out)
    {
        DeselectAllIn(*this);
        UnfixAll();
        for (size_t n = 0; n < indices.size(); ++n) {
            const uint32_t index = indices[n];
            T* source = index < Base::size() ? Base::at(index) : nullptr;
            T* copy = source ? CreateElement() : nullptr;
            ktAssert(source && copy, "source\\ingredient\\Element", 684);
            if (!source || !copy)
                continue;
            copy->CopyFrom(*source);
            copy->name = MakeUniqueName(source->name);
            copy->Select();
            if (n + 1 == indices.size())
                copy->Fix();
            Base::push_back(copy);
            out.push_back(copy);
            if (linkedLibrary)
                linkedLibrary->push_back(copy);
        }
    }

    void AddFiles(const QStringList& paths, std::vector<T*>& out)
    {
        std::vector<T*> loaded;
        LoadFromFiles(paths, loaded);
        UnfixAll();
        if (loaded.empty())
            return;
        out.clear();
        for (T* entry : loaded) {
            out.push_back(entry);
            entry->Select();
            entry->Fix();
            Base::push_back(entry);
            if (linkedLibrary)
                linkedLibrary->push_back(entry);
        }
    }

    ElementPointerLibrary* linkedLibrary = nullptr;
};

} // namespace Tessaly
