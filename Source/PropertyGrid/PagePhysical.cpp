#include "PropertyGrid/PagePhysical.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileDialog.h"
#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PhysicalPresets.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinSlider.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace Tessaly {

namespace {

struct FieldRow
{
    const char* label;
    const char* unit;
    bool translateUnit;
    int decimals;
    float PhysicalProperty::*value;
    void (Fabric::*setter)(float);
};

const FieldRow kRows[12] = {
    { "Stretch-Weft", "Stiffness (g/s2)", true, 0, &PhysicalProperty::stretchWeft, &Fabric::SetStretchWeft },
    { "Stretch-Warp", "Stiffness (g/s2)", true, 0, &PhysicalProperty::stretchWarp, &Fabric::SetStretchWarp },
    { "Shear", "Stiffness (g/s2)", true, 0, &PhysicalProperty::shear, &Fabric::SetShear },
    { "Bending-Weft", "", false, 0, &PhysicalProperty::bendingWeft, &Fabric::SetBendingWeft },
    { "Bending-Warp", "", false, 0, &PhysicalProperty::bendingWarp, &Fabric::SetBendingWarp },
    { "Buckling Ratio-Weft", "Length Ratio [0~1]", true, 2, &PhysicalProperty::bucklingRatioWeft, &Fabric::SetBucklingRatioWeft },
    { "Buckling Ratio-Warp", "Length Ratio [0~1]", true, 2, &PhysicalProperty::bucklingRatioWarp, &Fabric::SetBucklingRatioWarp },
    { "Buckling Stiffness-Weft", "[0~1]", false, 2, &PhysicalProperty::bucklingStiffnessWeft, &Fabric::SetBucklingStiffnessWeft },
    { "Buckling Stiffness-Warp", "[0~1]", false, 2, &PhysicalProperty::bucklingStiffnessWarp, &Fabric::SetBucklingStiffnessWarp },
    { "Internal Damping", "", false, 6, &PhysicalProperty::internalDamping, &Fabric::SetInternalDamping },
    { "Density", "(g/mm2)", false, 6, &PhysicalProperty::density, &Fabric::SetDensity },
    { "Friction Coefficient", "[0~1]", false, 2, &PhysicalProperty::friction, &Fabric::SetFriction },
};

constexpr int kDensityRow = 10;

QString ButtonStyle(const char* kind)
{
    return QStringLiteral("QToolButton {background-image: url(:/Tessalyne/Resources/Property/property_btn_%1_none.png);} "
                          "QToolButton:hover {background-repeat: no-repeat; background-image: "
                          "url(:/Tessalyne/Resources/Property/property_btn_%1_over.png); }QToolButton:pressed "
                          "{background-repeat: no-repeat; background-image: "
                          "url(:/Tessalyne/Resources/Property/property_btn_%1_on.png); }")
        .arg(QLatin1String(kind));
}

// The preset choice records the whole physical record of every fabric, so its undo gives each
// fabric exactly what it held, whether or not that matched a preset.
class PhysicalPresetField : public KTComboBoxT<Fabric>
{
public:
    PhysicalPresetField(bool partial, QWidget* parent)
        : KTComboBoxT<Fabric>(
              {}, [partial](Fabric* fabric) { return GetPhysicalPresets(partial).IndexOf(fabric->physicalProperty.name); },
              [partial](Fabric*) { return GetPhysicalPresets(partial).Names(); }, QString(), true, 0, parent)
        , partialList(partial)
    {
    }

    void OnCurrentIndexChanged(int) override
    {
        ConnectSignals(false);
        emit KTCurrentIndexChanged(form.comboBox->currentIndex());
        const PhysicalPresetList& list = GetPhysicalPresets(partialList);
        const int index = form.comboBox->currentIndex();
        if (index >= 0 && size_t(index) < list.presets.size()) {
            const PatternPhysicalProperty chosen = list.presets[size_t(index)];
            const PropertyGetter<Fabric, PatternPhysicalProperty> get = [](Fabric* f) { return f->physicalProperty; };
            const PropertySetter<Fabric, PatternPhysicalProperty> set =
                [](Fabric* f, const PatternPhysicalProperty& p) { f->SetPhysicalProperty(p); };
            SetValue<Fabric, PatternPhysicalProperty>(get, set, chosen, true, 0);
        }
        if (linkedItem)
            linkedItem->SetObjects(objects);
        ConnectSignals(true);
    }

    bool partialList = false;
};

// The page as a receiver of the preset field's objects.
class PageLink : public KTSubPropertyItemT
{
public:
    explicit PageLink(PagePhysical* owner)
        : page(owner)
    {
    }
    void SetObjects(const std::vector<Element*>& bound) override { page->SetObjects(bound); }
    PagePhysical* page;
};

} // namespace

PagePhysical::PagePhysical(QWidget* parent, int pageMode)
    : QWidget(parent)
    , mode(pageMode)
{
    InitPage(this, QStringLiteral("PhysicalProperty"), false);
    setStyleSheet(QStringLiteral("QWidget {background: %1;}QWidget QComboBox {background: %2; border: 1px solid;"
                                 "border-left-color: %3; border-top-color: %3; border-right-color: %4; "
                                 "border-bottom-color: %4;}")
                      .arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR, g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR,
                           g_colorAndStyleSheet.KT_BORDER_TOP_1DEPTH_COLOR,
                           g_colorAndStyleSheet.KT_BORDER_BOTTOM_1DEPTH_COLOR));

    auto* field = new PhysicalPresetField(mode != 0, this);
    presetField = field;
    pageLink = std::make_unique<PageLink>(this);
    presetField->linkedItem = pageLink.get();

    presetRow = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(presetRow);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* presetLabel = new QLabel(tr("Preset"), presetRow);
    presetLabel->setFixedHeight(25);
    presetLabel->setAutoFillBackground(true);
    rowLayout->addWidget(presetLabel);
    rowLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    presetField->setFixedHeight(19);
    presetField->setParent(presetRow);
    rowLayout->addWidget(presetField);
    rowLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    openButton = new QToolButton(presetRow);
    openButton->setObjectName(QStringLiteral("btnPhysicalOpen"));
    openButton->setFixedSize(19, 19);
    openButton->setIconSize(QSize(19, 19));
    openButton->setStyleSheet(ButtonStyle("open"));
    rowLayout->addWidget(openButton);
    saveButton = new QToolButton(presetRow);
    saveButton->setObjectName(QStringLiteral("btnPhysicalSave"));
    saveButton->setFixedSize(19, 19);
    saveButton->setIconSize(QSize(19, 19));
    saveButton->setStyleSheet(ButtonStyle("save"));
    rowLayout->addWidget(saveButton);
    connect(openButton, &QToolButton::clicked, this, &PagePhysical::OnPressOpen);
    connect(saveButton, &QToolButton::clicked, this, &PagePhysical::OnPressSave);

    auto* presetItem = new KTPropertyItem(presetRow);
    presetItem->AddWidget(presetRow);
    presetField->ownerRow = presetItem;
    AddToLayout(presetItem, baseLayout);
    registeredItems.push_back(presetField);

    KTPropertyItem* detail = AddTitle(tr("Detail"));
    for (int i = 0; i < 12; ++i) {
        const FieldRow& row = kRows[i];
        const QString unit = row.translateUnit ? tr(row.unit) : QString::fromLatin1(row.unit);
        auto* level = new KTDoubleSpinSliderT<Fabric>(tr(row.label), unit, this, i);
        const auto member = row.value;
        const auto store = row.setter;
        level->getter = [member](Fabric* fabric) { return fabric->physicalProperty.*member; };
        level->setter = [store](Fabric* fabric, const float& value) { (fabric->*store)(value); };
        level->undo = true;
        level->syncLevel = 0;
        level->decimals = row.decimals;
        if (i == kDensityRow)
            level->refuse = [](float value) { return !(value > 0.0f); };
        fields[size_t(i)] = level;
        AddPlainSubItem(detail, level);
    }
    detail->OpenSubItems();
}

PagePhysical::~PagePhysical() = default;

void PagePhysical::paintEvent(QPaintEvent*)
{
    PaintBackground(this);
}

void PagePhysical::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    const int type = selection.front() ? selection.front()->type : 0;
    if (type != 15 && type != 34)
        return;
    for (KTSubPropertyItemT* item : registeredItems)
        item->SetObjects(selection);
}

std::vector<Fabric*> PagePhysical::TargetFabrics() const
{
    std::vector<Fabric*> fabrics;
    for (Element* element : selection)
        if (auto* fabric = dynamic_cast<Fabric*>(element))
            if (std::find(fabrics.begin(), fabrics.end(), fabric) == fabrics.end())
                fabrics.push_back(fabric);
    if (mode == 0 && fabrics.size() > 1)
        fabrics.resize(1);
    return fabrics;
}

bool PagePhysical::OpenFile(const QString& path)
{
    const std::vector<Fabric*> fabrics = TargetFabrics();
    if (fabrics.empty())
        return false;
    const bool physicalFile = QFileInfo(path).suffix().compare(QLatin1String("psp"), Qt::CaseInsensitive) == 0;
    bool any = false;
    for (Fabric* fabric : fabrics) {
        bool read = false;
        if (physicalFile) {
            PatternPhysicalProperty preset;
            read = preset.LoadPreset(path);
            if (read)
                fabric->SetPhysicalProperty(preset);
        } else {
            // Only the physical values of a fabric file: the target keeps its name and faces.
            Fabric loaded;
            read = loaded.LoadFromFile(path, QString(), true);
            if (read)
                fabric->SetPhysicalProperty(loaded.physicalProperty);
        }
        if (!read)
            continue;
        any = true;
        std::vector<Pattern*> pieces;
        fabric->CollectSimulatedPatterns(pieces);
        for (Pattern* piece : pieces)
            if (piece)
                piece->ApplyFabricPhysicalProperties();
    }
    SetObjects(std::vector<Element*>(selection));
    return any;
}

bool PagePhysical::SaveFile(const QString& path)
{
    const std::vector<Fabric*> fabrics = TargetFabrics();
    if (fabrics.empty())
        return false;
    if (!fabrics.front()->SaveToFile(path)) {
        ShowMessageBox(tr("Failed to save ZFAB file."));
        return false;
    }
    return true;
}

void PagePhysical::OnPressOpen()
{
    OnPressOpenOrSave(false);
}

void PagePhysical::OnPressSave()
{
    OnPressOpenOrSave(true);
}

void PagePhysical::OnPressOpenOrSave(bool save)
{
    MainFrameBase* frame = g_mainFrame;
    if (frame) {
        frame->CancelCurrentActions();
        frame->Pause3DViewTimer();
    }
    const int kind = mode == 0 ? 1 : 17;
    const QString folder = GetFileDialogFolder(kind);
    const char* currentKey = mode == 0 ? "CurrentPSPFilePath" : "CurrentPartialPSPFilePath";
    QString path;
    if (save)
        path = GetSaveFileNameWithExtension(this, tr("Save File"), folder, tr("Fabric Files (*.ZFAB)"),
                                            { QStringLiteral("ZFAB") });
    else
        path = OpenFileDialog(this, tr("Open File"), folder, tr("Fabric Files (*.ZFAB *.PSP)"));
    if (!path.isEmpty()) {
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
            .setValue(QLatin1String(currentKey), QFileInfo(path).absolutePath());
        if (save)
            SaveFile(path);
        else
            OpenFile(path);
    }
    if (frame)
        frame->Resume3DViewTimer();
}

} // namespace Tessaly
