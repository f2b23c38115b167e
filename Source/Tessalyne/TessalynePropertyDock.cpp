// The property dock of the main window and the choice of the page that shows a selection.

#include "Tessalyne/Tessalyne.h"

#include "Ingredient/Element.h"
#include "KTWidget/KTDocking/KTDockWidget.h"
#include "PatternEditor/Shape2D.h"
#include "PropertyGrid/PatternPropertyWidget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

// Pattern pieces, internal shapes and fabrics go to the pattern page.
bool IsPatternPageElement(Element* element)
{
    return element && (element->type == 15 || element->type == 17 || element->type == 34
                       || dynamic_cast<Shape2D*>(element));
}

} // namespace

void Tessalyne::CreatePropertyDock()
{
    auto* dock = new KTDockWidget(this);
    dock->setObjectName(QStringLiteral("PropertyEditorDockWidget"));
    dock->SetTitle(tr("Property Editor"));
    auto* contents = new QWidget(dock);
    contents->setObjectName(QStringLiteral("PropertyEditorContents"));
    auto* layout = new QVBoxLayout(contents);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    patternPropertyWidget = new PatternPropertyWidget(contents);
    layout->addWidget(patternPropertyWidget);
    dock->setWidget(contents);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    propertyDock = dock;
}

void Tessalyne::ChangePropertyWidget(const std::vector<Element*>& elements, bool)
{
    if (!patternPropertyWidget)
        return;
    if (elements.empty() || !IsPatternPageElement(elements.front())) {
        patternPropertyWidget->SetObjects({});
        return;
    }
    patternPropertyWidget->SetObjects(elements);
}

void Tessalyne::ShowPropertiesOfList(const std::vector<Element*>* elements)
{
    ChangePropertyWidget(elements ? *elements : std::vector<Element*>(), true);
}

void Tessalyne::ShowPropertiesOf(Element* element)
{
    ChangePropertyWidget(element ? std::vector<Element*> { element } : std::vector<Element*>(), true);
}

void Tessalyne::RefreshPropertyWidget()
{
    if (patternPropertyWidget && patternPropertyWidget->isVisible())
        patternPropertyWidget->SetObjects(std::vector<Element*>(patternPropertyWidget->selection));
}

} // namespace Tessaly
