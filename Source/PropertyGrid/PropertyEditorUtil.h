#pragma once
// The page mixin: lays a property page out (optionally in a scroll area), adds its titles, rows and
// sub-rows, and hands the selection, without duplicates, to every registered field.

#include <QString>

#include <cstdint>
#include <vector>

class KTPropertyItem;
class KTSubPropertyItemT;
class QBoxLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QHBoxLayout;
class QWidget;

namespace Tessaly {

class Element;

class PropertyEditorUtil
{
public:
    PropertyEditorUtil() = default;
    virtual ~PropertyEditorUtil() = default;
    PropertyEditorUtil(const PropertyEditorUtil&) = delete;
    PropertyEditorUtil& operator=(const PropertyEditorUtil&) = delete;

    void SetupLayout(QWidget* page, const QString& objectName, bool withScrollArea);
    // SetupLayout, a grid layout where the page still has none, and the frameless flag.
    void InitPage(QWidget* page, const QString& objectName, bool withScrollArea);
    void AddSpacer(QBoxLayout* layout);
    static void AddToLayout(QWidget* widget, QBoxLayout* layout);
    KTPropertyItem* AddItem(QWidget* widget, QBoxLayout* layout, bool registerIt);
    KTPropertyItem* AddSubItem(KTPropertyItem* group, QWidget* widget, bool registerIt);
    KTPropertyItem* AddPlainSubItem(KTPropertyItem* group, QWidget* widget);
    KTPropertyItem* AddTitle(const QString& title, const QString& colour = QString());
    KTPropertyItem* CreateTitleItem(QBoxLayout* layout, const QString& title, QWidget* parent, const QString& colour);

    // Keeps the selection; hides the page and answers false when it is empty, else shows the page.
    bool TakeSelection(QWidget* page, const std::vector<Element*>& elements);
    // Draws the page's style-sheet background, as a frameless page does not draw it itself.
    static void PaintBackground(QWidget* page);

    // Hands the de-duplicated selection to every registered field; an empty one reaches none.
    virtual void SetObjects(const std::vector<Element*>& elements);
    // Ascending address order, each pointer once.
    static void RemoveDuplicates(std::vector<Element*>& elements);
    // A group row whose sub-rows follow a check box: open in the user's state when checked,
    // else closed with its no-children marker.
    static void RefreshGroupItem(KTPropertyItem* group, KTSubPropertyItemT* check);

    QHBoxLayout* horizontalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* baseLayout = nullptr;
    QVBoxLayout* spacerLayout = nullptr;
    QSpacerItem* spacer = nullptr;
    std::vector<KTSubPropertyItemT*> registeredItems;
    std::vector<Element*> selection;
    QWidget* itemParent = nullptr;
    int subItemLeftMargin = 0;
    int subItemRightMargin = 0;
    bool useSubItemMargins = false;
};

} // namespace Tessaly
