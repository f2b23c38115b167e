#include "PropertyGrid/FabricPropertyWidget.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileDialog.h"
#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTPropertyItem.h"
#include "KTWidget/KTTabWidget.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PatternEditor/UndoFabricFunctions.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/PageMaterial.h"
#include "PropertyGrid/PagePhysical.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QToolButton>

#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {

// The file kind of fabric files in the main frame's save.
constexpr int kFabricFileKind = 46;

QPushButton* FileButton(const QString& text, const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(73, 19);
    button->setAutoFillBackground(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(19, 19));
    return button;
}

QLabel* RowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumHeight(25);
    label->setMaximumHeight(25);
    label->setAutoFillBackground(true);
    return label;
}

// The selected visible fabrics in list order, else the fabrics the page shows.
std::vector<Fabric*> TargetFabrics(const std::vector<Element*>& shown)
{
    std::vector<Fabric*> fabrics = FabricPage::SelectedVisible(TheLibrary().fabricList);
    if (!fabrics.empty())
        return fabrics;
    for (Element* element : shown)
        if (auto* fabric = dynamic_cast<Fabric*>(element))
            fabrics.push_back(fabric);
    return fabrics;
}

} // namespace

FabricPropertyWidget::FabricPropertyWidget(QWidget* parent)
    : QWidget(parent)
{
    InitPage(this, QStringLiteral("FabricProperty"), true);
    BuildRows();
    AddSpacer(baseLayout);
    hide();
}

FabricPropertyWidget::~FabricPropertyWidget() = default;

void FabricPropertyWidget::BuildRows()
{
    const QString groupColour = g_colorAndStyleSheet.KT_HIGHLIGHT_GROUP_COLOR;

    // ---- file row ----
    auto* fileWidget = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileWidget);
    fileLayout->setSpacing(0);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(RowLabel(tr("Fabric"), fileWidget));
    fileLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    openButton = FileButton(tr("Open"), QStringLiteral("btnFabricOpen"),
                            QStringLiteral(":/Tessalyne/Resources/Property/obj_txtbtn_icon_open_overpress.png"), fileWidget);
    saveButton = FileButton(tr("Save"), QStringLiteral("btnFabricSave"),
                            QStringLiteral(":/Tessalyne/Resources/Property/property_txtbtn_icon_save_none.png"), fileWidget);
    fileLayout->addWidget(openButton);
    fileLayout->addWidget(saveButton);
    connect(openButton, &QPushButton::clicked, this, &FabricPropertyWidget::OnFabricOpen);
    connect(saveButton, &QPushButton::clicked, this, &FabricPropertyWidget::OnFabricSave);
    fileRow = new KTPropertyItem(nullptr);
    fileRow->AddWidget(fileWidget);
    AddToLayout(fileRow, baseLayout);

    // ---- name and roll width ----
    nameField = new KTEditorT<Fabric>([](Fabric* f, const QString& text) { FabricPage::SetName(f, text); },
                                      [](Fabric* f) { return f->GetName(); }, tr("Name"), true, 0, this);
    nameRow = AddItem(nameField, baseLayout, true);
    rollWidthField = new KTComboBoxT<Fabric>([](Fabric* f, const int& index) { FabricPage::SetRollWidthPreset(f, index); },
                                             [](Fabric* f) { return FabricPage::GetRollWidthPreset(f); },
                                             [](Fabric*) { return FabricPage::GetRollWidthPresetNames(); }, tr("Roll Width"),
                                             true, 0, this);
    rollWidthRow = AddItem(rollWidthField, baseLayout, true);
    auto widthView = [this](KTDoubleSpinboxT<Fabric, float>* field, int decimals) {
        KTPropertyWidget::Quiet quiet(*field);
        field->form.doubleSpinBox->setDecimals(decimals);
        field->form.doubleSpinBox->setSingleStep(1.0);
        AddSubItem(rollWidthRow, field, true);
    };
    inchField = new KTDoubleSpinboxT<Fabric, float>([](Fabric* f, const float& v) { FabricPage::SetRollWidthInInches(f, v); },
                                                    [](Fabric* f) { return FabricPage::GetRollWidthInInches(f); }, false,
                                                    QStringLiteral("(in)"), true, 0, this);
    widthView(inchField, 3);
    millimetreField = new KTDoubleSpinboxT<Fabric, float>([](Fabric* f, const float& v) { FabricPage::SetRollWidth(f, v); },
                                                          [](Fabric* f) { return FabricPage::GetRollWidth(f); }, false,
                                                          QStringLiteral("(mm)"), true, 0, this);
    widthView(millimetreField, 2);
    rollWidthRow->OpenSubItems();

    // ---- materials ----
    auto* materialWidget = new QWidget(this);
    auto* materialLayout = new QHBoxLayout(materialWidget);
    materialLayout->setSpacing(0);
    materialLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* materialLabel = RowLabel(tr("Material"), materialWidget);
    materialLabel->setStyleSheet(QStringLiteral("color: %1;").arg(groupColour));
    materialLayout->addWidget(materialLabel);
    materialLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    resetButton = new QToolButton(materialWidget);
    resetButton->setObjectName(QStringLiteral("btnMaterialReset"));
    resetButton->setFixedSize(19, 19);
    resetButton->setIconSize(QSize(19, 19));
    resetButton->setStyleSheet(QStringLiteral(
        "QToolButton {background-image: url(:/Tessalyne/Resources/Property/property_btn_reset_none.png);} "
        "QToolButton:hover {background-repeat: no-repeat; background-image: "
        "url(:/Tessalyne/Resources/Property/property_btn_reset_over.png); }QToolButton:pressed {background-repeat: "
        "no-repeat; background-image: url(:/Tessalyne/Resources/Property/property_btn_reset_on.png); }"));
    materialLayout->addWidget(resetButton);
    connect(resetButton, &QToolButton::clicked, this, &FabricPropertyWidget::OnResetMaterial);
    materialRow = new KTPropertyItem(nullptr);
    materialRow->AddWidget(materialWidget);
    AddToLayout(materialRow, baseLayout);

    frontPage = new PageMaterial(this, 0);
    backPage = new PageMaterial(this, 1);
    sidePage = new PageMaterial(this, 2);
    tabWidget = new KTTabWidget(frontPage, tr("Front"));
    tabWidget->AddTab(backPage, tr("Back"));
    tabWidget->AddTab(sidePage, tr("Side"));
    if (useSubItemMargins)
        materialRow->AddSubItemWithMargins(tabWidget, subItemLeftMargin, subItemRightMargin);
    else
        materialRow->AddSubItem(tabWidget);
    connect(tabWidget, &KTTabWidget::currentChanged, this, &FabricPropertyWidget::OnCurrentChangedOnTab);

    opacityField = new KTSpinSliderT<Fabric, int>([](Fabric* f, const int& v) { FabricPage::SetOpacityPercent(f, v); },
                                                  [](Fabric* f) { return FabricPage::GetOpacityPercent(f); }, tr("Opacity"), true,
                                                  0, this);
    opacityField->SetRange(0, 100);
    opacityRow = AddSubItem(materialRow, opacityField, true);
    materialRow->OpenSubItems();

    // ---- physical values ----
    physicalRow = AddTitle(tr("Physical Property"), groupColour);
    physicalPage = new PagePhysical(this, 0);
    if (useSubItemMargins)
        physicalRow->AddSubItemWithMargins(physicalPage, subItemLeftMargin, subItemRightMargin);
    else
        physicalRow->AddSubItem(physicalPage);
    physicalRow->OpenSubItems();

    thicknessField = new KTDoubleSpinboxT<Fabric, float>([](Fabric* f, const float& v) { FabricPage::SetThickness(f, v); },
                                                         [](Fabric* f) { return FabricPage::GetThickness(f); }, true,
                                                         tr("Thickness (mm)"), true, 0, this);
    {
        KTPropertyWidget::Quiet quiet(*thicknessField);
        thicknessField->form.doubleSpinBox->setDecimals(2);
        thicknessField->form.doubleSpinBox->setRange(double(0.01f), double(FLT_MAX));
    }
    thicknessRow = AddItem(thicknessField, baseLayout, true);
}

void FabricPropertyWidget::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    RemoveDuplicates(selection);
    // The first selected element decides; duplicates were sorted by address, so find it again.
    Element* first = elements.front();
    if (!first || (first->type != 34 && first->type != 15))
        return;
    for (KTSubPropertyItemT* item : registeredItems)
        item->SetObjects(selection);
    if (PageMaterial* page = MaterialPageOfTab(tabIndex))
        page->SetObjects(selection);
    physicalPage->SetObjects(selection);
    UpdateRowsForMode();
}

void FabricPropertyWidget::UpdateRowsForMode()
{
    const bool printLayout = ProgramMode == kPlacementOnFabricMode;
    auto apply = [](KTPropertyItem* row, bool show) {
        if (!row)
            return;
        row->bKeepHidden = !show;
        row->setVisible(show);
    };
    apply(fileRow, !printLayout);
    apply(nameRow, true);
    apply(rollWidthRow, printLayout);
    apply(materialRow, !printLayout);
    apply(opacityRow, !printLayout);
    apply(physicalRow, !printLayout);
    apply(thicknessRow, !printLayout);
}

PageMaterial* FabricPropertyWidget::MaterialPageOfTab(int index) const
{
    switch (index) {
    case 0: return frontPage;
    case 1: return backPage;
    case 2: return sidePage;
    default: return nullptr;
    }
}

void FabricPropertyWidget::OnCurrentChangedOnTab(int index)
{
    if (PageMaterial* page = MaterialPageOfTab(index)) {
        page->SetObjects(selection);
        tabIndex = index;
        return;
    }
    tabIndex = 0;
    tabWidget->SetCurrentIndex(0);
}

void FabricPropertyWidget::OpenFabricFile(const QString& path)
{
    LoadFabricIntoSelection(TargetFabrics(selection), path, true, CurrentPatternEditor());
    SetObjects(std::vector<Element*>(selection));
}

QString FabricPropertyWidget::SuggestedFileName() const
{
    const std::vector<Fabric*> fabrics = TargetFabrics(selection);
    return fabrics.empty() || !fabrics.front() ? QString() : fabrics.front()->GetName() + QStringLiteral(".zfab");
}

void FabricPropertyWidget::OnFabricOpen()
{
    MainFrameBase* frame = g_mainFrame;
    if (frame) {
        frame->CancelCurrentActions();
        frame->Pause3DViewTimer();
    }
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    QString folder = settings.value(QStringLiteral("CurrentFabricFilePath")).toString();
    if (folder.isEmpty())
        folder = GetAssetFolder() + QStringLiteral("Materials/Fabric");
    const QString path = OpenFileDialog(this, tr("Open File"), folder, QStringLiteral("Fabric Files (*.fab *.zfab)"));
    if (!path.isEmpty()) {
        settings.setValue(QStringLiteral("CurrentFabricFilePath"), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        OpenFabricFile(path);
    }
    if (frame) {
        frame->CancelCurrentActions();
        frame->Resume3DViewTimer();
    }
}

void FabricPropertyWidget::OnFabricSave()
{
    const QString name = SuggestedFileName();
    if (name.isEmpty() || !g_mainFrame)
        return;
    g_mainFrame->SaveFileByKind(kFabricFileKind, false, name, true);
}

void FabricPropertyWidget::OnResetMaterial()
{
    if (ResetFabricMaterials(TargetFabrics(selection), CurrentPatternEditor()))
        SetObjects(std::vector<Element*>(selection));
}

void FabricPropertyWidget::paintEvent(QPaintEvent*)
{
    PaintBackground(this);
}

} // namespace Tessaly
