#include "Dialog/PatternSnapShot.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "GuiBase/TitleBar.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "VideoEditor/CaptureHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

namespace Tessaly {

namespace {

const char* const kPresetNames[] = { "A4",      "A3",    "B5 ",     "B4 ",
                                     "Letter ", "Legal", "Tabloid", "Wide-Format (24 inches)",
                                     "Wide-Format (36 inches)", "Wide-Format (44 inches)" };

QSettings SnapshotSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("pattern snapshot"));
}

bool HasFrame(const std::pair<float, float>& paper)
{
    return paper.first >= 1.0f && paper.second >= 1.0f;
}

} // namespace

PatternSnapShot::PatternSnapShot(QWidget* parent)
    : KTDialog(parent)
    , parentWindow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogPatternSnapshot"));
    resize(463, 355);
    setWindowTitle(tr("2D Snapshot"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    ApplyOutterFrameStyle(frame);
    auto* frameGrid = new QGridLayout(frame);
    frameGrid->setContentsMargins(12, 3, 12, 2);
    auto* titleRow = new QHBoxLayout;
    auto* titleIcon = new QLabel(frame);
    titleIcon->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
    titleRow->addWidget(titleIcon);
    titleRow->addWidget(new QLabel(tr("Size"), frame));
    titleRow->addStretch();
    frameGrid->addLayout(titleRow, 0, 0);
    auto* sizeFrame = new QFrame(frame);
    sizeFrame->setObjectName(QStringLiteral("frame_3"));
    sizeFrame->setMinimumHeight(130);
    ApplySubFrameStyle(sizeFrame);
    auto* sizeGrid = new QGridLayout(sizeFrame);
    sizeGrid->setSpacing(0);
    sizeGrid->setContentsMargins(0, 0, 0, 0);
    SizeComB = new QComboBox(sizeFrame);
    SizeComB->setObjectName(QStringLiteral("SizeComB"));
    for (const char* name : kPresetNames)
        SizeComB->addItem(tr(name));
    directionComboBox = new QComboBox(sizeFrame);
    directionComboBox->setObjectName(QStringLiteral("directionComboBox"));
    directionComboBox->addItems({ tr("Portrait"), tr("Landscape") });
    ppi_spinbox = new QSpinBox(sizeFrame);
    ppi_spinbox->setObjectName(QStringLiteral("ppi_spinbox"));
    ppi_spinbox->setRange(0, 1000);
    ppi_spinbox->setValue(127);
    ppi_spinbox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* presetLabel = new QLabel(tr("Preset"), sizeFrame);
    orientationLabel = new QLabel(tr("Orientation"), sizeFrame);
    orientationLabel->setObjectName(QStringLiteral("label_4"));
    auto* resolutionLabel = new QLabel(tr("Resolution"), sizeFrame);
    int row = 0;
    for (auto [label, control] : { std::pair<QLabel*, QWidget*>{ presetLabel, SizeComB },
                                   { orientationLabel, directionComboBox },
                                   { resolutionLabel, ppi_spinbox } }) {
        label->setFixedWidth(70);
        control->setFixedWidth(100);
        sizeGrid->addItem(new QSpacerItem(13, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 0);
        sizeGrid->addWidget(label, row, 1);
        sizeGrid->addWidget(control, row, 3);
        ++row;
    }
    sizeGrid->addWidget(new QLabel(tr("ppi"), sizeFrame), 2, 5);
    frameGrid->addWidget(sizeFrame, 1, 0);
    auto* optionsFrame = new QFrame(frame);
    optionsFrame->setObjectName(QStringLiteral("frame_10"));
    ApplySubFrameStyle(optionsFrame);
    auto* optionsGrid = new QGridLayout(optionsFrame);
    FabricImageCheckbox = new QCheckBox(tr("Fabric Texture"), optionsFrame);
    FabricImageCheckbox->setObjectName(QStringLiteral("FabricImageCheckbox"));
    GraphicImageCheckBox = new QCheckBox(tr("Graphic"), optionsFrame);
    GraphicImageCheckBox->setObjectName(QStringLiteral("GraphicImageCheckBox"));
    optionsGrid->addWidget(FabricImageCheckbox, 0, 0);
    optionsGrid->addWidget(GraphicImageCheckBox, 2, 0);
    frameGrid->addWidget(optionsFrame, 2, 0);
    auto* hint = new QLabel(tr("Please arrange the patterns according to the selected paper size."), frame);
    frameGrid->addWidget(hint, 3, 0);
    grid->addWidget(frame, 0, 0);
    QHBoxLayout* buttons = MakeResetSaveCancelRow(resetButton, okButton, cancelButton);
    grid->addLayout(buttons, 1, 0);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    titleBar = new TitleBar(this, windowTitle(), true, true);
    grid->setMenuBar(titleBar);
    InitPresets();
    LoadSettings();
    UpdatePaperFrame();
    connect(okButton, &QPushButton::clicked, this, &PatternSnapShot::OnAccept);
    connect(resetButton, &QPushButton::clicked, this, &PatternSnapShot::OnResetUiSettings);
    connect(cancelButton, &QPushButton::clicked, this, &PatternSnapShot::OnReject);
}

CaptureHost* PatternSnapShot::Host() const
{
    return dynamic_cast<CaptureHost*>(parentWindow);
}

void PatternSnapShot::InitPresets()
{
    presets = { { 210.0f, 297.0f },   { 297.0f, 420.0f },   { 176.0f, 250.0f }, { 250.0f, 353.0f },
                { 215.9f, 279.4f },   { 215.9f, 355.6f },   { 279.4f, 431.8f }, { 609.6f, 0.0f },
                { 914.4f, 0.0f },     { 1117.6f, 0.0f } };
    resolution = 127;
    fabricTexture = false;
    graphic = false;
    paper = { 210.0f, 297.0f };
}

std::pair<float, float> PatternSnapShot::Oriented(int preset, int orientation) const
{
    if (preset < 0 || size_t(preset) >= presets.size())
        return { 0.0f, 0.0f };
    const auto [w, h] = presets[size_t(preset)];
    if (orientation == 0)
        return { w, h };
    if (orientation == 1)
        return { h, w };
    return { 0.0f, 0.0f };
}

void PatternSnapShot::ConnectControls()
{
    connect(SizeComB, &QComboBox::currentIndexChanged, this, &PatternSnapShot::OnUpdatePaperSize);
    connect(directionComboBox, &QComboBox::currentIndexChanged, this, &PatternSnapShot::OnUpdateOrientation);
    connect(ppi_spinbox, &QSpinBox::editingFinished, this, &PatternSnapShot::OnUpdateResolution);
    connect(FabricImageCheckbox, &QCheckBox::stateChanged, this, &PatternSnapShot::OnDrawFabricImage);
    connect(GraphicImageCheckBox, &QCheckBox::stateChanged, this, &PatternSnapShot::OnDrawGraphicImage);
}

void PatternSnapShot::DisconnectControls()
{
    for (QObject* control : std::initializer_list<QObject*>{ SizeComB, directionComboBox, ppi_spinbox,
                                                             FabricImageCheckbox, GraphicImageCheckBox })
        disconnect(control, nullptr, this, nullptr);
}

void PatternSnapShot::LoadSettings()
{
    DisconnectControls();
    QSettings settings = SnapshotSettings();
    SizeComB->setCurrentIndex(std::clamp(settings.value(QStringLiteral("Preset"), 0).toInt(), 0, int(presets.size()) - 1));
    directionComboBox->setCurrentIndex(std::clamp(settings.value(QStringLiteral("Orientation"), 0).toInt(), 0, 1));
    ppi_spinbox->setValue(settings.value(QStringLiteral("Resolution"), 127).toInt());
    FabricImageCheckbox->setChecked(settings.value(QStringLiteral("FabricImage"), false).toBool());
    GraphicImageCheckBox->setChecked(settings.value(QStringLiteral("GraphicImage"), false).toBool());
    paper = presets[size_t(SizeComB->currentIndex())];
    if (!HasFrame(paper)) {
        directionComboBox->setEnabled(false);
    } else {
        directionComboBox->setEnabled(true);
        paper = Oriented(SizeComB->currentIndex(), directionComboBox->currentIndex());
    }
    resolution = ppi_spinbox->value();
    fabricTexture = FabricImageCheckbox->isChecked();
    graphic = GraphicImageCheckBox->isChecked();
    ConnectControls();
}

void PatternSnapShot::SaveSettings()
{
    DisconnectControls();
    QSettings settings = SnapshotSettings();
    settings.setValue(QStringLiteral("Preset"), SizeComB->currentIndex());
    settings.setValue(QStringLiteral("Orientation"), directionComboBox->currentIndex());
    settings.setValue(QStringLiteral("Resolution"), ppi_spinbox->value());
    settings.setValue(QStringLiteral("FabricImage"), FabricImageCheckbox->isChecked());
    settings.setValue(QStringLiteral("GraphicImage"), GraphicImageCheckBox->isChecked());
    ConnectControls();
}

void PatternSnapShot::UpdatePaperFrame()
{
    if (CaptureHost* host = Host())
        host->SetSnapshotPaper(paper.first, paper.second, fabricTexture, graphic, !HasFrame(paper));
}

void PatternSnapShot::OnDrawFabricImage(int state)
{
    fabricTexture = state != Qt::Unchecked;
    UpdatePaperFrame();
}

void PatternSnapShot::OnDrawGraphicImage(int state)
{
    graphic = state != Qt::Unchecked;
    UpdatePaperFrame();
}

void PatternSnapShot::OnUpdatePaperSize(int index)
{
    if (index < 0 || size_t(index) >= presets.size())
        return;
    paper = presets[size_t(index)];
    const bool framed = HasFrame(paper);
    directionComboBox->setEnabled(framed);
    if (framed)
        paper = Oriented(index, directionComboBox->currentIndex());
    const QString colour =
        framed ? g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR : g_colorAndStyleSheet.KT_FONT_LIST_READONLY_COLOR;
    orientationLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    directionComboBox->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    UpdatePaperFrame();
}

void PatternSnapShot::OnUpdateOrientation(int index)
{
    const int preset = SizeComB->currentIndex();
    if (preset < 0 || size_t(preset) >= presets.size() || !HasFrame(paper))
        return;
    paper = Oriented(preset, index);
    UpdatePaperFrame();
}

void PatternSnapShot::OnUpdateResolution()
{
    resolution = ppi_spinbox->value();
}

void PatternSnapShot::OnResetUiSettings()
{
    DisconnectControls();
    SizeComB->setCurrentIndex(0);
    directionComboBox->setEnabled(true);
    directionComboBox->setCurrentIndex(0);
    ppi_spinbox->setValue(127);
    FabricImageCheckbox->setChecked(false);
    GraphicImageCheckBox->setChecked(false);
    paper = Oriented(0, 0);
    resolution = ppi_spinbox->value();
    fabricTexture = false;
    graphic = false;
    ConnectControls();
    UpdatePaperFrame();
    if (CaptureHost* host = Host())
        host->RefitPatternView();
}

void PatternSnapShot::OnAccept()
{
    if (CaptureHost* host = Host()) {
        if (!host->SavePatternsScreenCapture(float(resolution) / 25.4f))
            return;
    }
    SaveSettings();
    LeaveSnapshotState();
    accept();
}

void PatternSnapShot::OnReject()
{
    LeaveSnapshotState();
    reject();
}

void PatternSnapShot::LeaveSnapshotState()
{
    if (CaptureHost* host = Host())
        host->LeavePatternSnapshot();
}

void PatternSnapShot::closeEvent(QCloseEvent* event)
{
    LeaveSnapshotState();
    reject();
    KTDialog::closeEvent(event);
}

void PatternSnapShot::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        LeaveSnapshotState();
        reject();
        return;
    }
    KTDialog::keyPressEvent(event);
}

} // namespace Tessaly
