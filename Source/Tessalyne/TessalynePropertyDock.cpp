// The property dock of the main window and the choice of the page that shows a selection.

#include "Tessalyne/Tessalyne.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Cloth/Trim/Piping.h"
#include "Cloth/Trim/PipingPattern.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/ProgramMode.h"
#include "Ingredient/Element.h"
#include "Ingredient/Library.h"
#include "Ingredient/Measure.h"
#include "Ingredient/RenderProperties.h"
#include "Ingredient/SimulationProperties.h"
#include "KTWidget/KTDocking/KTDockWidget.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/TopStitchStyleProperty.h"
#include "PropertyGrid/FabricPropertyWidget.h"
#include "PropertyGrid/PatternPropertyWidget.h"
#include "PropertyGrid/PropertyEditorWidget.h"

#include <QStackedLayout>

namespace Tessaly {

namespace {

// The stack's indices.
enum PropertyPage : int {
    kEmptyPage = 0,
    kPatternPage = 1,
    kFabricPage = 3,
    kAvatarPage = 4,
    kSimulationPage = 5,
    kElementPage = 6,
    kPrintTexturePage = 7,
    kPipingPage = 8,
    kButtonHeadStylePage = 9,
    kButtonHoleStylePage = 10,
    kButtonHeadPage = 11,
    kButtonHolePage = 12,
    kBastingPage = 13,
    kRenderPage = 14,
    kAvatarEditorPage = 15,
    kDecorStitchPage = 16,
    kSeamLineStitchPage = 17,
    kSketchPage = 18,
    kTopStitchStylePage = 19,
    kPropertyPageCount = 20,
};

// The page of an element with no page class of its own, by its type code.
int PageOfTypeCode(Element* element)
{
    switch (element->type) {
    case 0:
        if (dynamic_cast<SimulationProperties*>(element))
            return kSimulationPage;
        if (dynamic_cast<Measure*>(element))
            return kAvatarEditorPage;
        if (dynamic_cast<RenderProperties*>(element))
            return kRenderPage;
        return kEmptyPage;
    case 1:
        return kElementPage;
    case 3:
    case 4:
    case 22:
    case 23:
        return kAvatarPage;
    case 11:
    case 13:
    case 14:
    case 20:
    case 26:
        return kElementPage;
    case 15:
    case 17:
    case 18:
    case 19: {
        // A piece shows its page only while it or one of its lines is selected.
        auto* shape = dynamic_cast<Shape2D*>(element);
        if ((element->type == 15 || element->type == 17) && shape && !shape->IsSelected() && !shape->HasOwnSelectedLine())
            return kEmptyPage;
        return kPatternPage;
    }
    case 24:
        return kPrintTexturePage;
    case 29:
        return kDecorStitchPage;
    case 40:
    case 41:
        return kAvatarEditorPage;
    case 42:
        return kTopStitchStylePage;
    case 55:
        return kSeamLineStitchPage;
    default:
        return kEmptyPage;
    }
}

} // namespace

void Tessalyne::CreatePropertyDock()
{
    auto* dock = new KTDockWidget(this);
    dock->setObjectName(QStringLiteral("PropertyEditorDockWidget"));
    dock->SetTitle(tr("Property Editor"));
    dock->setMinimumWidth(300);
    dock->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    auto* contents = new QWidget(dock);
    contents->setObjectName(QStringLiteral("PropertyEditorContents"));
    contents->setWindowFlags(contents->windowFlags() | Qt::FramelessWindowHint);
    propertyStack = new QStackedLayout(contents);
    const QString pageStyle = QStringLiteral("QWidget {background: %1;}QFrame#ScrollArea {border-left: 1px; "
                                             "border-right: 1px; border-bottom: 1px; border-style: solid; "
                                             "border-color: %2;}")
                                  .arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR,
                                       g_colorAndStyleSheet.KT_BORDER_BASE_NORMAL_COLOR);
    patternPropertyWidget = new PatternPropertyWidget(contents);
    fabricPropertyWidget = new FabricPropertyWidget(contents);
    elementPropertyWidget = new PropertyEditorWidget(contents);
    propertyPages.assign(kPropertyPageCount, nullptr);
    propertyPages[kPatternPage] = patternPropertyWidget;
    propertyPages[kFabricPage] = fabricPropertyWidget;
    propertyPages[kElementPage] = elementPropertyWidget;
    for (int index = 0; index < kPropertyPageCount; ++index) {
        // The pages of later features stand as plain placeholders, so the indices never shift.
        auto* page = dynamic_cast<QWidget*>(propertyPages[size_t(index)]);
        if (!page)
            page = new QWidget(contents);
        if (index != kEmptyPage && index != kAvatarEditorPage && index < kDecorStitchPage)
            page->setStyleSheet(pageStyle);
        page->hide();
        propertyStack->addWidget(page);
    }
    propertyStack->setCurrentIndex(kEmptyPage);
    dock->setWidget(contents);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    propertyDock = dock;
}

int Tessalyne::GetPropertyPageIndex(const std::vector<Element*>& elements) const
{
    if (elements.empty() || !elements.front())
        return kEmptyPage;
    return PageOfTypeCode(elements.front());
}

void Tessalyne::ChangePropertyWidget(const std::vector<Element*>& elements, bool)
{
    if (!propertyStack)
        return;
    propertyObjects = elements;
    if (ProgramMode == kPlacementOnFabricMode) {
        // The placement tool's fabric is shown whatever was asked; without the tool nothing is.
        // The placement tool is not built yet, so the list stays empty.
        propertyObjects.clear();
    }
    for (PropertyEditorUtil* page : propertyPages)
        if (auto* widget = dynamic_cast<QWidget*>(page))
            widget->hide();
    propertyStack->setCurrentIndex(kEmptyPage);

    Element* first = propertyObjects.empty() ? nullptr : propertyObjects.front();
    int index = kEmptyPage;
    if (!propertyObjects.empty()) {
        if (dynamic_cast<Fabric*>(first))
            index = kFabricPage;
        else if (ProgramMode == kSketchMode)
            index = kSketchPage;
        else if (dynamic_cast<Piping*>(first))
            index = kPipingPage;
        else if (auto* style = dynamic_cast<ButtonStyleBase*>(first))
            index = dynamic_cast<ButtonHeadStyle*>(style) ? kButtonHeadStylePage : kButtonHoleStylePage;
        else if (dynamic_cast<TopStitchStyleProperty*>(first))
            index = kTopStitchStylePage;
        else if (dynamic_cast<PipingPattern*>(first)) {
            // A piping's own piece stands for the selected pipings of the editor.
            propertyObjects.clear();
            if (auto* editor = dynamic_cast<PatternEditor*>(TheLibrary().GetPatternEditor()))
                for (Piping* piping : editor->loadedContents.pipings)
                    if (piping && piping->IsSelected())
                        propertyObjects.push_back(piping);
            index = propertyObjects.empty() ? kEmptyPage : kPipingPage;
        } else if (dynamic_cast<Basting*>(first))
            index = kBastingPage;
        else if (dynamic_cast<ButtonHead*>(first))
            index = kButtonHeadPage;
        else if (dynamic_cast<ButtonHole*>(first))
            index = kButtonHolePage;
        else
            index = GetPropertyPageIndex(propertyObjects);
    }
    if (index <= kEmptyPage || index >= kPropertyPageCount) {
        propertyStack->setCurrentIndex(kEmptyPage);
        return;
    }
    propertyStack->setCurrentIndex(index);
    if (PropertyEditorUtil* page = propertyPages[size_t(index)])
        page->SetObjects(propertyObjects);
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
    ChangePropertyWidget(std::vector<Element*>(propertyObjects), true);
}

} // namespace Tessaly
