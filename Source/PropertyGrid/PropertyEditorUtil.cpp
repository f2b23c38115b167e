#include "PropertyGrid/PropertyEditorUtil.h"

#include "KTWidget/KTPropertyItem.h"
#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <set>

namespace Tessaly {

void PropertyEditorUtil::SetupLayout(QWidget* page, const QString& objectName, bool withScrollArea)
{
    if (page->objectName().isEmpty() && !objectName.isEmpty())
        page->setObjectName(objectName);
    page->resize(265, 10);
    page->setContextMenuPolicy(Qt::NoContextMenu);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    page->setMinimumSize(0, 0);
    if (!withScrollArea) {
        baseLayout = new QVBoxLayout(page);
        baseLayout->setObjectName(QStringLiteral("BaseLayout"));
        baseLayout->setSpacing(0);
        baseLayout->setContentsMargins(0, 0, 0, 0);
        itemParent = page;
        return;
    }
    horizontalLayout = new QHBoxLayout(page);
    horizontalLayout->setObjectName(QStringLiteral("HorizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 1, 0, 1);
    scrollArea = new QScrollArea(page);
    scrollArea->setObjectName(QStringLiteral("ScrollArea"));
    scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    scrollArea->setMinimumSize(0, 0);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("ScrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 265, 10);
    verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout->setObjectName(QStringLiteral("VerticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(8, 0, 6, 0);
    baseLayout = new QVBoxLayout();
    baseLayout->setObjectName(QStringLiteral("BaseLayout"));
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addLayout(baseLayout);
    scrollArea->setWidget(scrollAreaWidgetContents);
    horizontalLayout->addWidget(scrollArea);
    itemParent = scrollAreaWidgetContents;
}

void PropertyEditorUtil::AddSpacer(QBoxLayout* layout)
{
    spacerLayout = new QVBoxLayout();
    spacerLayout->setObjectName(QStringLiteral("SpacerLayout"));
    spacerLayout->setSpacing(0);
    spacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    spacerLayout->addItem(spacer);
    layout->addLayout(spacerLayout);
}

void PropertyEditorUtil::AddToLayout(QWidget* widget, QBoxLayout* layout)
{
    auto* box = new QVBoxLayout();
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(widget);
    layout->addLayout(box);
}

KTPropertyItem* PropertyEditorUtil::AddItem(QWidget* widget, QBoxLayout* layout, bool registerIt)
{
    auto* row = new KTPropertyItem(widget);
    row->AddWidget(widget);
    AddToLayout(row, layout);
    if (auto* field = dynamic_cast<KTSubPropertyItemT*>(widget); field && registerIt)
        registeredItems.push_back(field);
    return row;
}

KTPropertyItem* PropertyEditorUtil::AddSubItem(KTPropertyItem* group, QWidget* widget, bool registerIt)
{
    auto* row = new KTPropertyItem(widget);
    row->AddWidget(widget);
    if (useSubItemMargins)
        group->AddSubItemWithMargins(row, subItemLeftMargin, subItemRightMargin);
    else
        group->AddSubItem(row);
    if (auto* field = dynamic_cast<KTSubPropertyItemT*>(widget); field && registerIt)
        registeredItems.push_back(field);
    return row;
}

KTPropertyItem* PropertyEditorUtil::AddPlainSubItem(KTPropertyItem* group, QWidget* widget)
{
    KTPropertyItem* row = AddSubItem(group, widget, true);
    row->lbClose->hide();
    row->lbOpen->hide();
    row->lbNone->hide();
    row->bHideMarkers = true;
    return row;
}

KTPropertyItem* PropertyEditorUtil::AddTitle(const QString& title, const QString& colour)
{
    return CreateTitleItem(baseLayout, title, itemParent, colour);
}

KTPropertyItem* PropertyEditorUtil::CreateTitleItem(QBoxLayout* layout, const QString& title, QWidget* parent,
                                                    const QString& colour)
{
    auto* label = new QLabel(parent);
    label->setText(title);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumSize(0, 25);
    label->setMaximumSize(16777215, 25);
    label->setAutoFillBackground(true);
    if (!colour.isEmpty())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    auto* row = new KTPropertyItem(nullptr);
    row->AddWidget(label);
    AddToLayout(row, layout);
    return row;
}

void PropertyEditorUtil::SetObjects(const std::vector<Element*>& elements)
{
    selection = elements;
    if (selection.empty())
        return;
    RemoveDuplicates(selection);
    for (KTSubPropertyItemT* item : registeredItems)
        item->SetObjects(selection);
}

void PropertyEditorUtil::RemoveDuplicates(std::vector<Element*>& elements)
{
    const std::set<Element*> unique(elements.begin(), elements.end());
    elements.assign(unique.begin(), unique.end());
}

void PropertyEditorUtil::RefreshGroupItem(KTPropertyItem* group, KTSubPropertyItemT* check)
{
    if (!group || !check)
        return;
    if (group->isVisible() && check->IsChecked()) {
        if (group->bUserOpened) {
            group->OpenSubItems();
        } else {
            group->lbNone->hide();
            group->ShowSubItemAndTreeController(false);
        }
        return;
    }
    group->lbNone->hide();
    group->ShowSubItemAndTreeController(false);
    group->lbClose->hide();
    group->lbOpen->hide();
    group->lbNone->show();
}

void PropertyEditorUtil::InitPage(QWidget* page, const QString& objectName, bool withScrollArea)
{
    SetupLayout(page, objectName, withScrollArea);
    if (!page->layout())
        new QGridLayout(page);
    page->setWindowFlags(page->windowFlags() | Qt::FramelessWindowHint);
}

bool PropertyEditorUtil::TakeSelection(QWidget* page, const std::vector<Element*>& elements)
{
    selection = elements;
    if (selection.empty()) {
        page->hide();
        return false;
    }
    page->show();
    return true;
}

void PropertyEditorUtil::PaintBackground(QWidget* page)
{
    QStyleOption option;
    option.initFrom(page);
    QPainter painter(page);
    page->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, page);
}

} // namespace Tessaly
