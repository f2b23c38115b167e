#include "PropertyGrid/FabricSelectorWidget.h"

#include "Common/ColorAndStyleSheet.h"
#include "Ingredient/Library.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoParameterFunctions.h"
#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tessaly {

FabricSelectorWidget::FabricSelectorWidget(QWidget* parent, int chooserKind)
    : QWidget(parent)
    , kind(chooserKind)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FabricSelectorWidget"));
    resize(297, 31);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    comboBoxFabricList = new QComboBox(this);
    comboBoxFabricList->setObjectName(QStringLiteral("comboBoxFabricList"));
    comboBoxFabricList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    comboBoxFabricList->setFixedSize(106, 25);
    comboBoxFabricList->setEditable(false);
    row->addWidget(comboBoxFabricList);
    grid->addLayout(row, 0, 0);
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    comboBoxFabricList->setStyleSheet(QStringLiteral("background: %1; border: 1px solid;border-left-color: %2; "
                                                     "border-top-color: %2; border-right-color: %3; "
                                                     "border-bottom-color: %3;")
                                          .arg(g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR,
                                               g_colorAndStyleSheet.KT_BORDER_TOP_1DEPTH_COLOR,
                                               g_colorAndStyleSheet.KT_BORDER_BOTTOM_1DEPTH_COLOR));
    label->setText(kind == 51 || kind == 52 ? tr("Style") : tr("Fabric"));
    comboBoxFabricList->setCurrentIndex(-1);
    ConnectCombo(true);
}

FabricSelectorWidget::~FabricSelectorWidget()
{
    ConnectCombo(false);
}

void FabricSelectorWidget::ConnectCombo(bool on)
{
    QObject::disconnect(connection);
    if (on)
        connection = connect(comboBoxFabricList, &QComboBox::currentIndexChanged, this, &FabricSelectorWidget::OnChangeFabric);
}

std::vector<Fabric*> FabricSelectorWidget::ListedFabrics() const
{
    std::vector<Fabric*> fabrics;
    if (kind != 34)
        return fabrics;
    for (Fabric* fabric : TheLibrary().fabricList)
        if (fabric && fabric->IsVisible())
            fabrics.push_back(fabric);
    return fabrics;
}

void FabricSelectorWidget::RefillList()
{
    ConnectCombo(false);
    comboBoxFabricList->clear();
    for (Fabric* fabric : ListedFabrics())
        comboBoxFabricList->addItem(QStringLiteral(" ") + fabric->GetName());
    ConnectCombo(true);
}

void FabricSelectorWidget::SetObjects(const std::vector<Element*>& elements)
{
    if (!TakeSelection(this, elements))
        return;
    Element* first = elements.front();
    RemoveDuplicates(selection);
    if (!first)
        return;
    RefillList();
    int row = -1;
    if (auto* piece = dynamic_cast<Pattern*>(selection.front()); piece && (piece->type == 15 || piece->type == 16)) {
        const std::vector<Fabric*> fabrics = ListedFabrics();
        const auto at = std::find(fabrics.begin(), fabrics.end(), piece->GetFabric());
        if (at != fabrics.end())
            row = int(at - fabrics.begin());
    }
    ConnectCombo(false);
    comboBoxFabricList->setCurrentIndex(row);
    ConnectCombo(true);
}

void FabricSelectorWidget::OnChangeFabric(int index)
{
    if (kind != 34)
        return;
    const std::vector<Fabric*> fabrics = ListedFabrics();
    if (index < 0 || size_t(index) >= fabrics.size())
        return;
    Fabric* chosen = fabrics[size_t(index)];
    std::vector<Fabric*> oldFabrics;
    std::vector<Fabric*> newFabrics;
    std::vector<Pattern*> changed;
    // The pieces the page shows; only those using another fabric change.
    for (Element* element : selection) {
        auto* piece = dynamic_cast<Pattern*>(element);
        if (!piece || piece->type != 15 || piece->GetFabric() == chosen)
            continue;
        Fabric* previous = piece->GetFabric();
        ktAssert(previous != nullptr, "Source/PropertyGrid/FabricSelectorWidget", __LINE__);
        if (!previous)
            continue;
        piece->SetFabric(chosen);
        oldFabrics.push_back(previous);
        newFabrics.push_back(chosen);
        changed.push_back(piece);
    }
    if (!changed.empty())
        PushCommand(std::make_unique<UnReChangeFabric>(CurrentPatternEditor(), oldFabrics, newFabrics, changed));
    KTSubPropertyItemT::RepaintViews();
}

} // namespace Tessaly
