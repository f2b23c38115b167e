#include "Dialog/DialogMultiview.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "Common/TempFolder.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/TitleBar.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "VideoEditor/CaptureHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace Tessaly {

namespace {

struct Preset
{
    const char* text;
    double width, height;
    int unit;
};
// Units: 0 Pixels, 1 Inches, 2 Millimeters, 3 Centimeters.
const Preset kPresets[12] = { { "A4", 210, 297, 2 },
                              { "A3", 297, 420, 2 },
                              { "B5 ", 176, 250, 2 },
                              { "B4 ", 250, 353, 2 },
                              { "Letter ", 8.5, 11, 1 },
                              { "Legal", 8.5, 14, 1 },
                              { "Tabloid", 11, 17, 1 },
                              { "1920 x 1080 (16:9)", 1920, 1080, 0 },
                              { "1280 x 720 (16:9)", 1280, 720, 0 },
                              { "640 x 480 (4:3)", 640, 480, 0 },
                              { "720 x 480 (3:2, NTSC)", 720, 480, 0 },
                              { "720 x 576 (5:4, PAL)", 720, 576, 0 } };
constexpr int kCustomPreset = 12;
constexpr double kMaxPixels = 15000.0;
const char* const kUnitLabels[] = { "Pixels", "Inches", "Millimeters", "Centimeters" };
const char* const kCameraPositions[] = { "Front ", "Right", "Left", "Back ", "3/4 View", "Top", "Bottom", "Custom" };

float FactorFor(int unit, int ppi)
{
    switch (unit) {
    case 1:
        return float(ppi);
    case 2:
        return float(ppi) / 25.4f;
    case 3:
        return float(ppi) / 2.54f;
    default:
        return 1.0f;
    }
}

MainFrameBase* FrameOf(QWidget* window)
{
    return dynamic_cast<MainFrameBase*>(window);
}

CaptureHost* HostOf(QWidget* window)
{
    return dynamic_cast<CaptureHost*>(window);
}

View3DBase* ViewOf(QWidget* window)
{
    MainFrameBase* frame = FrameOf(window);
    return frame ? frame->Get3DView() : nullptr;
}

DialogMultiview* DialogOf(PreviewListWidget* list)
{
    return list ? dynamic_cast<DialogMultiview*>(list->ownerDialog) : nullptr;
}

} // namespace

QSettings MultiviewSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Multiview Dialog"));
}

// ---------------------------------------------------------------- PreviewItemWidget

PreviewItemWidget::PreviewItemWidget(PreviewListWidget* owner, int r, int c, int i, double w, double h)
    : QWidget(owner)
    , shown(true)
    , column(c)
    , row(r)
    , index(i)
    , captureWidth(w)
    , captureHeight(h)
    , previewImage(QStringLiteral(":/Tessalyne/Resources/Popup/pop_img_noimage.png"))
    , list(owner)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setObjectName(QStringLiteral("item_%1").arg(index));
    ShowPreviewImage();
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(5, 2, 5, 2);
    grid->setAlignment(Qt::AlignTop);
    cameraPositionComboBox = new QComboBox(this);
    cameraPositionComboBox->setAutoFillBackground(false);
    cameraPositionComboBox->setStyleSheet(QStringLiteral("background-image: url(:None);"));
    for (const char* text : kCameraPositions)
        cameraPositionComboBox->addItem(tr(text));
    cameraPositionComboBox->setCurrentIndex(7);
    grid->addWidget(cameraPositionComboBox, 0, 0);
    grid->addItem(new QSpacerItem(40, 80, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    auto* buttonRow = new QHBoxLayout;
    cameraBtn = new QPushButton(this);
    cameraBtn->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_btn_screenshot_none.png")));
    cameraBtn->setStyleSheet(QStringLiteral("background-image: url(:None);background: transparent;"));
    buttonRow->addWidget(cameraBtn);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttonRow, 2, 0);
    cameraPositionComboBox->hide();
    cameraBtn->hide();
    ConnectControls();
}

void PreviewItemWidget::ConnectControls()
{
    connect(cameraPositionComboBox, &QComboBox::currentIndexChanged, list, &PreviewListWidget::OnSetupCameraPosition);
    connect(cameraBtn, &QPushButton::clicked, list, &PreviewListWidget::OnCaptureScreen);
}

void PreviewItemWidget::DisconnectControls()
{
    disconnect(cameraPositionComboBox, nullptr, list, nullptr);
    disconnect(cameraBtn, nullptr, list, nullptr);
}

void PreviewItemWidget::LoadSettings(QSettings& settings, bool ignoreStoredMatrix)
{
    DisconnectControls();
    settings.beginGroup(objectName());
    if (settings.contains(QStringLiteral("camera_position")))
        cameraPosition = std::clamp(settings.value(QStringLiteral("camera_position")).toInt(), 0, 7);
    else
        cameraPosition = index >= 0 && index <= 3 ? index : 7;
    cameraPositionComboBox->setCurrentIndex(cameraPosition);
    LoadMatrix(settings, ignoreStoredMatrix);
    settings.endGroup();
    ConnectControls();
}

void PreviewItemWidget::SaveMatrix(QSettings& settings) const
{
    QStringList values;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            values << QString::number(double(cameraMatrix.m[4 * c + r]), 'g', 6);
    settings.setValue(QStringLiteral("matrix"), values);
}

void PreviewItemWidget::LoadMatrix(QSettings& settings, bool ignoreStoredMatrix)
{
    if (settings.contains(QStringLiteral("matrix")) && !ignoreStoredMatrix) {
        const QStringList values = settings.value(QStringLiteral("matrix")).toStringList();
        // A short list fills what it holds; the rest keeps the identity.
        for (int k = 0; k < 16 && k < values.size(); ++k) {
            bool ok = false;
            const float value = values[k].toFloat(&ok);
            if (ok)
                cameraMatrix.m[4 * (k % 4) + k / 4] = value;
        }
        return;
    }
    if (DialogMultiview* dialog = DialogOf(list))
        cameraMatrix = dialog->savedCamera;
}

void PreviewItemWidget::FitPreviewSize()
{
    const double oldWidth = previewWidth > 0.0 ? previewWidth : 100.0;
    previewHeight = double(int(100.0 / oldWidth * previewHeight));
    previewWidth = 100.0;
    setMinimumSize(int(previewWidth), int(previewHeight));
    setMaximumSize(int(previewWidth), int(previewHeight));
}

void PreviewItemWidget::ShowPreviewImage()
{
    setStyleSheet(QStringLiteral("QWidget {background-image: url(%1);}").arg(previewImage));
    update();
}

void PreviewItemWidget::ApplyCameraPosition()
{
    DialogMultiview* dialog = DialogOf(list);
    View3DBase* view = dialog ? ViewOf(dialog->mainWindow) : nullptr;
    if (!view)
        return;
    Camera& camera = view->camera;
    switch (cameraPosition) {
    case 0: camera.SetFrontView(3000.0f); break;
    case 1: camera.SetRightView(3000.0f); break;
    case 2: camera.SetLeftView(3000.0f); break;
    case 3: camera.SetBackView(3000.0f); break;
    case 4: camera.SetFrontRightView(3000.0f); break;
    case 5: camera.SetTopView(); break;
    case 6: camera.SetBottomView(); break;
    default: camera.localMatrix = cameraMatrix; break;
    }
    view->Repaint(false);
}

void PreviewItemWidget::Capture(bool final, bool, bool transparent, const QString& fileName)
{
    DialogMultiview* dialog = DialogOf(list);
    QWidget* window = dialog ? dialog->mainWindow : nullptr;
    View3DBase* view = ViewOf(window);
    CaptureHost* host = HostOf(window);
    if (!view || !host)
        return;
    ApplyCameraPosition();
    QString path;
    int width = 0;
    int height = 0;
    if (final) {
        path = MakeOutputFileName(fileName);
        width = int(captureWidth);
        height = int(captureHeight);
    } else {
        // Previews are scratch pictures: the process's own temporary folder, never the assets.
        path = GetProcessTempFolder() + objectName() + QStringLiteral(".png");
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        width = int(previewWidth);
        height = int(previewHeight);
        host->SetCaptureFrame(true, true, width, height);
    }
    const bool overlay = view->showStatus;
    view->showStatus = false;
    view->Repaint(false);
    const QImage image = host->RenderTiled3DImage(width, height, final && transparent, false);
    view->showStatus = overlay;
    if (!final && QFileInfo::exists(path)) {
        QFile::remove(path);
        if (QFileInfo::exists(path))
            path = QFileInfo(path).absolutePath() + QLatin1Char('/') + objectName()
                + QTime::currentTime().toString(QStringLiteral("hhmmss")) + QStringLiteral(".png");
    }
    image.save(path, "PNG");
    if (!final) {
        previewImage = path;
        ShowPreviewImage();
        // The style sheet keeps its own copy of the picture.
        QPixmap keep(path);
        QFile::remove(path);
        previewImage = QString();
        QPalette palette;
        palette.setBrush(backgroundRole(), keep);
        setPalette(palette);
    }
}

QString PreviewItemWidget::MakeOutputFileName(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString base = info.baseName();
    const int number = index + 1;
    const QString numberText = number <= 9 ? QStringLiteral("0%1").arg(number) : QString::number(number);
    QString name = folder + base + QLatin1Char('_') + numberText + QStringLiteral(".png");
    while (QFileInfo::exists(name))
        name = folder + QFileInfo(name).baseName() + QStringLiteral("_(1)") + QStringLiteral(".png");
    outputFile = name;
    return name;
}

QImage PreviewItemWidget::TakeFinalImage(bool keepFile)
{
    QImage image(outputFile);
    if (outputFile.isEmpty() || image.isNull()) {
        loaded = false;
        return QImage();
    }
    loaded = true;
    if (!keepFile)
        QFile::remove(outputFile);
    outputFile.clear();
    return image;
}

void PreviewItemWidget::mouseMoveEvent(QMouseEvent*)
{
    DialogMultiview* dialog = DialogOf(list);
    if (dialog && dialog->mode == DialogMultiview::kColorway)
        return;
    if (cameraPositionComboBox->isHidden()) {
        cameraPositionComboBox->show();
        cameraBtn->show();
    }
    list->HideItemControls(this);
    list->hover = true;
}

// ---------------------------------------------------------------- PreviewListWidget

PreviewListWidget::PreviewListWidget(QWidget* owner)
    : QWidget(owner)
    , ownerDialog(owner)
{
    setMouseTracking(true);
    grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignHCenter);
}

PreviewListWidget::~PreviewListWidget()
{
    SaveAndClearItems(false);
}

void PreviewListWidget::SetViewLayout(int n, int kind)
{
    count = n;
    layoutKind = kind;
    switch (kind) {
    case 0: columns = n; rows = 1; break;
    case 1: columns = 1; rows = n; break;
    case 2: columns = 2; rows = 2; break;
    case 3: columns = n - n / 2; rows = 2; break;
    case 4: columns = 2; rows = n - n / 2; break;
    default: break;
    }
}

void PreviewListWidget::CreateItems(bool ignoreStoredMatrices)
{
    QSettings settings = MultiviewSettings();
    settings.beginGroup(QStringLiteral("items"));
    DialogMultiview* dialog = DialogOf(this);
    const double w = dialog ? dialog->pixelWidth : 100.0;
    const double h = dialog ? dialog->pixelHeight : 130.0;
    int running = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto* item = new PreviewItemWidget(this, r, c, running++, w, h);
            item->LoadSettings(settings, ignoreStoredMatrices);
            item->FitPreviewSize();
            items.push_back(item);
        }
    }
    settings.endGroup();
}

void PreviewListWidget::SaveAndClearItems(bool forgetMatrices)
{
    QSettings settings = MultiviewSettings();
    settings.beginGroup(QStringLiteral("items"));
    for (PreviewItemWidget* item : items) {
        settings.beginGroup(item->objectName());
        if (forgetMatrices) {
            settings.remove(QStringLiteral("matrix"));
        } else {
            settings.setValue(QStringLiteral("camera_position"), item->cameraPositionComboBox->currentIndex());
            item->SaveMatrix(settings);
        }
        settings.endGroup();
        grid->removeWidget(item);
    }
    settings.endGroup();
    for (PreviewItemWidget* item : items)
        delete item;
    items.clear();
}

void PreviewListWidget::UpdateItemVisibility()
{
    for (PreviewItemWidget* item : items) {
        item->shown = item->index <= count - 1;
        item->setVisible(item->shown);
    }
}

void PreviewListWidget::AssignGridPositions()
{
    size_t next = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (int(next) >= count || next >= items.size())
                return;
            items[next]->row = r;
            items[next]->column = c;
            ++next;
        }
    }
}

void PreviewListWidget::LayoutItems(double pixelWidth, double pixelHeight, int mode)
{
    UpdateItemVisibility();
    AssignGridPositions();
    for (PreviewItemWidget* item : items)
        grid->removeWidget(item);
    for (PreviewItemWidget* item : items) {
        if (!item->shown)
            continue;
        if (mode == DialogMultiview::kColorway)
            item->cameraPosition = 7;
        item->captureWidth = pixelWidth;
        item->captureHeight = pixelHeight;
        item->previewWidth = pixelWidth;
        item->previewHeight = pixelHeight;
        item->FitPreviewSize();
        grid->addWidget(item, item->row, item->column, 1, 1);
    }
    grid->setContentsMargins(9, 9, 9, 9);
    grid->setAlignment(Qt::AlignHCenter);
}

void PreviewListWidget::RenderPreviews(int mode)
{
    Library& library = TheLibrary();
    const unsigned remembered = library.currentColorwayIndex;
    size_t position = 0;
    for (PreviewItemWidget* item : items) {
        if (!item->shown) {
            ++position;
            continue;
        }
        if (mode == DialogMultiview::kColorway)
            library.currentColorwayIndex = unsigned(position);
        item->Capture(false, false, false, QString());
        ++position;
    }
    if (mode == DialogMultiview::kColorway)
        library.currentColorwayIndex = remembered;
}

void PreviewListWidget::RenderFinalViews(bool separate, bool transparent, const QString& fileName, int mode)
{
    Library& library = TheLibrary();
    const unsigned remembered = library.currentColorwayIndex;
    size_t position = 0;
    for (PreviewItemWidget* item : items) {
        if (item->shown) {
            if (mode == DialogMultiview::kColorway)
                library.currentColorwayIndex = unsigned(position);
            item->Capture(true, separate, transparent, fileName);
        }
        ++position;
    }
    if (mode == DialogMultiview::kColorway)
        library.currentColorwayIndex = remembered;
}

void PreviewListWidget::HideItemControls(PreviewItemWidget* except)
{
    for (PreviewItemWidget* item : items) {
        if (item == except)
            continue;
        item->cameraPositionComboBox->hide();
        item->cameraBtn->hide();
    }
}

void PreviewListWidget::mouseMoveEvent(QMouseEvent*)
{
    if (!hover)
        return;
    HideItemControls(nullptr);
    hover = false;
}

void PreviewListWidget::OnSetupCameraPosition(int position)
{
    auto* item = qobject_cast<PreviewItemWidget*>(sender() ? sender()->parent() : nullptr);
    if (!item)
        return;
    item->cameraPosition = position;
    item->Capture(false, false, false, QString());
    if (DialogMultiview* dialog = DialogOf(this))
        dialog->UpdateCaptureFrame();
}

void PreviewListWidget::OnCaptureScreen()
{
    auto* item = qobject_cast<PreviewItemWidget*>(sender() ? sender()->parent() : nullptr);
    if (!item)
        return;
    item->DisconnectControls();
    DialogMultiview* dialog = DialogOf(this);
    if (View3DBase* view = dialog ? ViewOf(dialog->mainWindow) : nullptr)
        item->cameraMatrix = view->camera.localMatrix;
    item->cameraPosition = 7;
    item->cameraPositionComboBox->setCurrentIndex(7);
    item->Capture(false, false, false, QString());
    if (dialog)
        dialog->UpdateCaptureFrame();
    item->ConnectControls();
    item->cameraBtn->move(4, item->height() - 25);
}

// ---------------------------------------------------------------- DialogMultiview

DialogMultiview::DialogMultiview(QWidget* parent)
    : KTDialog(parent)
    , mainWindow(parent)
{
    setObjectName(QStringLiteral("DialogMultiview"));
    resize(599, 631);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    mainGrid = new QGridLayout(this);

    auto titled = [&](const char* frameName, const QString& title, QFrame*& inner, const char* innerName) {
        auto* group = new QFrame(this);
        group->setObjectName(QLatin1String(frameName));
        ApplyOutterFrameStyle(group);
        auto* layout = new QVBoxLayout(group);
        auto* titleRow = new QHBoxLayout;
        auto* icon = new QLabel(group);
        icon->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
        titleRow->addWidget(icon);
        titleRow->addWidget(new QLabel(title, group));
        titleRow->addStretch();
        layout->addLayout(titleRow);
        inner = new QFrame(group);
        inner->setObjectName(QLatin1String(innerName));
        ApplySubFrameStyle(inner);
        layout->addWidget(inner);
        return group;
    };
    QFrame* previewInner = nullptr;
    previewGroup = titled("frame_4", tr("Preview"), previewInner, "frame_2");
    QFrame* sizeInner = nullptr;
    sizeGroup = titled("frame_7", tr("3D Garment Window Size"), sizeInner, "frame_3");
    QFrame* optionsInner = nullptr;
    optionsGroup = titled("frame_9", tr("Options"), optionsInner, "frame_10");
    QFrame* layoutInner = nullptr;
    layoutGroup = titled("frame_8", tr("Layout"), layoutInner, "frame_11");

    auto* sizeGrid = new QGridLayout(sizeInner);
    auto addRow = [&](int r, const QString& label, QWidget* control, QWidget* after = nullptr) {
        auto* text = new QLabel(label, sizeInner);
        text->setFixedWidth(70);
        control->setFixedWidth(100);
        sizeGrid->addWidget(text, r, 0);
        sizeGrid->addWidget(control, r, 1);
        if (after)
            sizeGrid->addWidget(after, r, 2);
    };
    SizeComB = new QComboBox(sizeInner);
    SizeComB->setObjectName(QStringLiteral("SizeComB"));
    for (const Preset& preset : kPresets)
        SizeComB->addItem(tr(preset.text));
    SizeComB->addItem(tr("Custom"));
    directionComboBox = new QComboBox(sizeInner);
    directionComboBox->setObjectName(QStringLiteral("directionComboBox"));
    directionComboBox->addItems({ tr("Portrait"), tr("Landscape") });
    WidthDoubleSpinBox = new KTCustomDoubleSpinBox(sizeInner);
    WidthDoubleSpinBox->setObjectName(QStringLiteral("WidthDoubleSpinBox"));
    HeightDoubleSpinBox = new KTCustomDoubleSpinBox(sizeInner);
    HeightDoubleSpinBox->setObjectName(QStringLiteral("HeightDoubleSpinBox"));
    for (KTCustomDoubleSpinBox* box : { WidthDoubleSpinBox, HeightDoubleSpinBox }) {
        box->setDecimals(2);
        // Paper sizes in inches lie below 10: the smallest size is checked in pixels instead.
        box->setRange(0.01, 15000.0);
        box->setValue(10.0);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    pixelLabel_width = new QLabel(QStringLiteral("Pixels"), sizeInner);
    pixelLabel_height = new QLabel(QStringLiteral("Pixels"), sizeInner);
    unit_combo = new QComboBox(sizeInner);
    unit_combo->setObjectName(QStringLiteral("unit_combo"));
    for (const char* name : kUnitLabels)
        unit_combo->addItem(tr(name));
    ppi_spinbox = new QSpinBox(sizeInner);
    ppi_spinbox->setObjectName(QStringLiteral("ppi_spinbox"));
    ppi_spinbox->setRange(0, 1000);
    ppi_spinbox->setValue(72);
    ppi_spinbox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    addRow(0, tr("Preset"), SizeComB);
    addRow(1, tr("Orientation"), directionComboBox);
    addRow(2, tr("Width "), WidthDoubleSpinBox, pixelLabel_width);
    addRow(3, tr("Height"), HeightDoubleSpinBox, pixelLabel_height);
    addRow(4, tr("Unit"), unit_combo);
    addRow(5, tr("Resolution"), ppi_spinbox, new QLabel(tr("ppi"), sizeInner));

    auto* optionsLayout = new QVBoxLayout(optionsInner);
    transparentCheckBox = new QCheckBox(tr("Transparent Background"), optionsInner);
    transparentCheckBox->setObjectName(QStringLiteral("transparentCheckBox"));
    FileCheckBox = new QCheckBox(tr("Save Separate Images"), optionsInner);
    FileCheckBox->setObjectName(QStringLiteral("FileCheckBox"));
    optionsLayout->addWidget(transparentCheckBox);
    optionsLayout->addWidget(FileCheckBox);

    auto* layoutLayout = new QVBoxLayout(layoutInner);
    countFrame = new QFrame(layoutInner);
    countFrame->setObjectName(QStringLiteral("frame_5"));
    auto* countGrid = new QGridLayout(countFrame);
    viewCountComboBox = new QComboBox(countFrame);
    viewCountComboBox->setObjectName(QStringLiteral("viewCountComboBox"));
    for (int n = 2; n <= 8; ++n)
        viewCountComboBox->addItem(QString::number(n));
    layoutComboBox = new QComboBox(countFrame);
    layoutComboBox->setObjectName(QStringLiteral("layoutComboBox"));
    layoutComboBox->addItems({ tr("Horizontal"), tr("Vertical"), tr("Box"), tr("Box Horizontal"), tr("Box Vertical") });
    countGrid->addWidget(new QLabel(tr("View Count"), countFrame), 0, 0);
    countGrid->addWidget(viewCountComboBox, 0, 1);
    countGrid->addWidget(new QLabel(tr("Layout"), countFrame), 1, 0);
    countGrid->addWidget(layoutComboBox, 1, 1);
    rowColumnFrame = new QFrame(layoutInner);
    rowColumnFrame->setObjectName(QStringLiteral("frame_6"));
    auto* rowColumnGrid = new QGridLayout(rowColumnFrame);
    rowRadioButton = new QRadioButton(tr("Row"), rowColumnFrame);
    columnRadioButton = new QRadioButton(tr("Column"), rowColumnFrame);
    rowSpinBox = new QSpinBox(rowColumnFrame);
    columnSpinBox = new QSpinBox(rowColumnFrame);
    for (QSpinBox* box : { rowSpinBox, columnSpinBox })
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    rowColumnGrid->addWidget(rowRadioButton, 0, 0);
    rowColumnGrid->addWidget(rowSpinBox, 0, 1);
    rowColumnGrid->addWidget(columnRadioButton, 1, 0);
    rowColumnGrid->addWidget(columnSpinBox, 1, 1);
    layoutLayout->addWidget(countFrame);
    layoutLayout->addWidget(rowColumnFrame);

    QHBoxLayout* buttons = MakeResetSaveCancelRow(resetButton, okButton, cancelButton);
    mainGrid->addWidget(previewGroup, 0, 0, 1, 2);
    mainGrid->addWidget(sizeGroup, 1, 0);
    mainGrid->addWidget(layoutGroup, 1, 1);
    mainGrid->addWidget(optionsGroup, 2, 1);
    mainGrid->addLayout(buttons, 4, 0, 1, 2);

    titleBar = new TitleBar(this, windowTitle(), true, false);
    mainGrid->setMenuBar(titleBar);
    connect(okButton, &QPushButton::clicked, this, &DialogMultiview::OnAcceptedDialog);
    connect(cancelButton, &QPushButton::clicked, this, &DialogMultiview::reject);
    connect(cancelButton, &QPushButton::clicked, this, &DialogMultiview::OnCloseDialog);
    DisconnectControls();
    mode = kMultiview;
    InitDefaults();
    CreatePreviewArea();
    LoadSettings();
    ConnectControls();
}

DialogMultiview::~DialogMultiview() = default;

void DialogMultiview::CreatePreviewArea()
{
    auto* inner = previewGroup->findChild<QFrame*>(QStringLiteral("frame_2"));
    auto* grid = new QGridLayout(inner);
    grid->setSpacing(0);
    grid->setContentsMargins(9, 9, 9, 9);
    scrollArea = new QScrollArea(inner);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setMinimumSize(400, 150);
    scrollArea->setMouseTracking(true);
    previewList = new PreviewListWidget(this);
    scrollArea->setWidget(previewList);
    grid->addWidget(scrollArea, 0, 0);
}

void DialogMultiview::SetMode(int newMode)
{
    mode = newMode;
    resetButton->setVisible(mode != kColorway);
    titleBar->titleLabel->setText(mode == kMultiview ? tr("3D Multiview")
                                  : mode == kColorway ? tr("Colorway")
                                                      : tr("3D Window"));
    mainGrid->removeWidget(previewGroup);
    mainGrid->removeWidget(optionsGroup);
    mainGrid->removeWidget(layoutGroup);
    if (mode == kWindow) {
        previewGroup->hide();
        layoutGroup->hide();
        FileCheckBox->hide();
        mainGrid->addWidget(optionsGroup, 3, 0);
    } else {
        countFrame->setVisible(mode == kMultiview);
        rowColumnFrame->setVisible(mode == kColorway);
        previewGroup->show();
        layoutGroup->show();
        FileCheckBox->show();
        mainGrid->addWidget(previewGroup, 0, 0, 1, 2);
        mainGrid->addWidget(layoutGroup, 1, 1);
        mainGrid->addWidget(optionsGroup, 2, 1);
    }
    adjustSize();
}

void DialogMultiview::InitDefaults()
{
    SizeComB->setCurrentIndex(kCustomPreset);
    presetToApply = kCustomPreset;
    directionComboBox->setCurrentIndex(0);
    View3DBase* view = ViewOf(mainWindow);
    const double w = view ? view->GetWidth() : 600.0;
    const double h = view ? view->GetHeight() : 400.0;
    WidthDoubleSpinBox->setValue(w);
    HeightDoubleSpinBox->setValue(h);
    customUnit = 0;
    customWidth = w;
    customHeight = h;
    unit_combo->setCurrentIndex(0);
    ppi_spinbox->setValue(72);
    transparentCheckBox->setChecked(false);
    FileCheckBox->setChecked(false);
    FillLayoutCombo();
    layoutComboBox->setCurrentIndex(0);
    transparent = false;
    separate = false;
    ppi = ppi_spinbox->value();
    unit = 0;
    layoutKind = 0;
    customPpi = 72;
    lastAppliedPreset = 0;
    saved3DTool = 0;
    lastAppliedWidth = WidthDoubleSpinBox->value();
    lastAppliedHeight = HeightDoubleSpinBox->value();
    UpdateUnitFactor();
    UpdatePixelSize();
    if (mode == kColorway) {
        viewCountComboBox->setCurrentIndex(0);
        viewCount = 0;
        OnColValueChange(int(TheLibrary().colorwayList.size()), false);
    } else {
        viewCountComboBox->setCurrentIndex(2);
        viewCount = 4;
    }
}

void DialogMultiview::LoadSettings()
{
    QSettings settings = MultiviewSettings();
    settings.beginGroup(QStringLiteral("garment_window_size"));
    auto has = [&](const char* key) { return settings.contains(QLatin1String(key)); };
    auto get = [&](const char* key) { return settings.value(QLatin1String(key)); };
    if (has("size_preset")) {
        SizeComB->setCurrentIndex(std::clamp(get("size_preset").toInt(), 0, kCustomPreset));
        presetToApply = SizeComB->currentIndex();
    }
    if (has("size_direction"))
        directionComboBox->setCurrentIndex(std::clamp(get("size_direction").toInt(), 0, 1));
    if (has("size_width"))
        WidthDoubleSpinBox->setValue(get("size_width").toDouble());
    if (has("size_height"))
        HeightDoubleSpinBox->setValue(get("size_height").toDouble());
    customWidth = has("size_custom_width") ? get("size_custom_width").toDouble() : windowWidth;
    customHeight = has("size_custom_height") ? get("size_custom_height").toDouble() : windowHeight;
    if (has("size_custom_unit"))
        customUnit = std::clamp(get("size_custom_unit").toInt(), 0, 3);
    if (has("size_custom_ppi"))
        customPpi = get("size_custom_ppi").toInt();
    lastAppliedWidth = WidthDoubleSpinBox->value();
    lastAppliedHeight = HeightDoubleSpinBox->value();
    if (has("size_unit")) {
        unit_combo->setCurrentIndex(std::clamp(get("size_unit").toInt(), 0, 3));
        unit = unit_combo->currentIndex();
    }
    if (has("size_resolution")) {
        ppi_spinbox->setValue(get("size_resolution").toInt());
        ppi = ppi_spinbox->value();
    }
    settings.endGroup();
    settings.beginGroup(QStringLiteral("save_as"));
    if (settings.contains(QStringLiteral("save_transparent"))) {
        transparent = settings.value(QStringLiteral("save_transparent")).toBool();
        transparentCheckBox->setChecked(transparent);
    }
    if (settings.contains(QStringLiteral("save_separated"))) {
        separate = settings.value(QStringLiteral("save_separated")).toBool();
        FileCheckBox->setChecked(separate);
    }
    settings.endGroup();
    settings.beginGroup(QStringLiteral("layout"));
    if (settings.contains(QStringLiteral("layout")))
        layoutKind = settings.value(QStringLiteral("layout")).toInt();
    if (settings.contains(QStringLiteral("preview_count"))) {
        viewCount = std::clamp(settings.value(QStringLiteral("preview_count")).toInt(), 2, 8);
        viewCountComboBox->setCurrentIndex(viewCount - 2);
        FillLayoutCombo();
    }
    settings.endGroup();
    UpdateUnitFactor();
    UpdatePixelSize();
    previewList->SetViewLayout(viewCount, layoutKind);
    settings.beginGroup(QStringLiteral("items"));
    for (PreviewItemWidget* item : previewList->items)
        item->LoadSettings(settings, false);
    settings.endGroup();
}

void DialogMultiview::RebuildPreviews(bool forgetMatrices, bool rebuild)
{
    previewList->SaveAndClearItems(forgetMatrices);
    if (!rebuild)
        return;
    previewList->CreateItems(forgetMatrices);
    previewList->LayoutItems(pixelWidth, pixelHeight, mode);
}

void DialogMultiview::ApplyStoredPreset()
{
    DisconnectControls();
    SizeComB->setCurrentIndex(presetToApply);
    OnChangePresetSize(presetToApply);
    ConnectControls();
}

void DialogMultiview::DisconnectControls()
{
    for (QObject* control : std::initializer_list<QObject*>{
             SizeComB, unit_combo, directionComboBox, ppi_spinbox, transparentCheckBox, WidthDoubleSpinBox,
             HeightDoubleSpinBox, viewCountComboBox, layoutComboBox, resetButton, rowRadioButton, columnRadioButton,
             rowSpinBox, columnSpinBox })
        disconnect(control, nullptr, this, nullptr);
    // The two dialog buttons stay connected.
    connect(okButton, &QPushButton::clicked, this, &DialogMultiview::OnAcceptedDialog, Qt::UniqueConnection);
}

void DialogMultiview::ConnectControls()
{
    DisconnectControls();
    connect(SizeComB, &QComboBox::currentIndexChanged, this, &DialogMultiview::OnChangePresetSize);
    connect(unit_combo, &QComboBox::currentIndexChanged, this, &DialogMultiview::OnChangeUnit);
    connect(directionComboBox, &QComboBox::currentIndexChanged, this, &DialogMultiview::OnChangedWindowSizeDirection);
    connect(ppi_spinbox, &QSpinBox::editingFinished, this, &DialogMultiview::OnChangePPI);
    connect(transparentCheckBox, &QCheckBox::clicked, this, &DialogMultiview::OnSetTransparent);
    connect(WidthDoubleSpinBox, &QDoubleSpinBox::editingFinished, this, &DialogMultiview::OnUpdateChangedWindowValue);
    connect(HeightDoubleSpinBox, &QDoubleSpinBox::editingFinished, this, &DialogMultiview::OnUpdateChangedWindowValue);
    connect(viewCountComboBox, &QComboBox::currentIndexChanged, this, &DialogMultiview::OnChangePreviewCount);
    connect(layoutComboBox, &QComboBox::currentTextChanged, this, &DialogMultiview::OnChangePreviewLayout);
    connect(resetButton, &QPushButton::clicked, this, &DialogMultiview::OnResetDialog);
    connect(rowRadioButton, &QRadioButton::clicked, this, &DialogMultiview::OnClickRadioButton);
    connect(columnRadioButton, &QRadioButton::clicked, this, &DialogMultiview::OnClickRadioButton);
    connect(rowSpinBox, &QSpinBox::valueChanged, this, &DialogMultiview::OnRowValueChange);
    connect(columnSpinBox, &QSpinBox::valueChanged, this, [this](int value) { OnColValueChange(value, false); });
}

// ---- size group ----

void DialogMultiview::OnChangePresetSize(int index)
{
    DisconnectControls();
    if (lastAppliedPreset == kCustomPreset) {
        customWidth = WidthDoubleSpinBox->value();
        customHeight = HeightDoubleSpinBox->value();
    }
    int presetUnit = 0;
    if (index >= 0 && index < kCustomPreset) {
        WidthDoubleSpinBox->setValue(kPresets[index].width);
        HeightDoubleSpinBox->setValue(kPresets[index].height);
        presetUnit = kPresets[index].unit;
        unit_combo->setCurrentIndex(presetUnit);
    } else if (index == kCustomPreset) {
        const bool usable = customWidth > 0.0 && customHeight > 0.0;
        WidthDoubleSpinBox->setValue(usable ? customWidth : windowWidth);
        HeightDoubleSpinBox->setValue(usable ? customHeight : windowHeight);
        presetUnit = customUnit;
        unit_combo->setCurrentIndex(customUnit);
        ppi_spinbox->setValue(customPpi);
    }
    lastAppliedPreset = index;
    lastAppliedWidth = WidthDoubleSpinBox->value();
    lastAppliedHeight = HeightDoubleSpinBox->value();
    ApplyOrientation();
    unit = presetUnit;
    ConvertSizeUnit(presetUnit);
    UpdateUnitFactor();
    UpdatePixelSize();
    UpdateCaptureFrame();
    RefreshPreviews();
    ConnectControls();
}

void DialogMultiview::ApplyOrientation()
{
    const double w = WidthDoubleSpinBox->value();
    const double h = HeightDoubleSpinBox->value();
    const bool portrait = directionComboBox->currentIndex() == 0;
    if ((portrait && w > h) || (!portrait && h > w)) {
        WidthDoubleSpinBox->setValue(h);
        HeightDoubleSpinBox->setValue(double(float(w)));
        lastAppliedWidth = WidthDoubleSpinBox->value();
        lastAppliedHeight = HeightDoubleSpinBox->value();
    }
}

void DialogMultiview::ConvertSizeUnit(int to)
{
    const float p = float(ppi);
    auto convert = [&](float v) -> float {
        if (unit == to)
            return v;
        float inches = v;
        switch (unit) {
        case 0: inches = p > 0.0f ? v / p : 0.0f; break;
        case 2: inches = v / 25.4f; break;
        case 3: inches = v / 2.54f; break;
        default: break;
        }
        switch (to) {
        case 0: return inches * p;
        case 2: return unit == 3 ? v * 10.0f : inches * 25.4f;
        case 3: return unit == 2 ? v / 10.0f : inches * 2.54f;
        default: return inches;
        }
    };
    WidthDoubleSpinBox->setValue(convert(float(WidthDoubleSpinBox->value())));
    HeightDoubleSpinBox->setValue(convert(float(HeightDoubleSpinBox->value())));
    const QString label = QLatin1String(kUnitLabels[std::clamp(to, 0, 3)]);
    pixelLabel_width->setText(label);
    pixelLabel_height->setText(label);
    if (SizeComB->currentIndex() == kCustomPreset)
        customUnit = to;
}

void DialogMultiview::UpdateUnitFactor()
{
    ppi = ppi_spinbox->value();
    unitFactor = FactorFor(unit, ppi);
}

void DialogMultiview::UpdatePixelSize()
{
    pixelWidth = WidthDoubleSpinBox->value() * double(unitFactor);
    pixelHeight = HeightDoubleSpinBox->value() * double(unitFactor);
}

void DialogMultiview::UpdateCaptureFrame()
{
    CaptureHost* host = HostOf(mainWindow);
    View3DBase* view = ViewOf(mainWindow);
    if (!host || !view)
        return;
    host->SetCaptureFrame(true, true, int(pixelWidth), int(pixelHeight));
    view->Repaint(false);
}

QString DialogMultiview::GetUnitName() const
{
    switch (unit) {
    case 0: return tr("pixels");
    case 1: return tr("inches");
    case 2: return tr("millimeters");
    case 3: return tr("centimeters");
    default: return QString();
    }
}

void DialogMultiview::OnChangeUnit(int index)
{
    DisconnectControls();
    ConvertSizeUnit(index);
    unit = index;
    UpdateUnitFactor();
    UpdatePixelSize();
    UpdateCaptureFrame();
    RefreshPreviews();
    ConnectControls();
}

void DialogMultiview::OnChangedWindowSizeDirection(int)
{
    DisconnectControls();
    ApplyOrientation();
    UpdatePixelSize();
    UpdateCaptureFrame();
    RefreshPreviews();
    ConnectControls();
}

void DialogMultiview::OnChangePPI()
{
    if (ppi_spinbox->value() == ppi)
        return;
    DisconnectControls();
    UpdateUnitFactor();
    if (SizeComB->currentIndex() == kCustomPreset)
        customPpi = ppi;
    UpdatePixelSize();
    UpdateCaptureFrame();
    RefreshPreviews();
    ConnectControls();
}

void DialogMultiview::OnUpdateChangedWindowValue()
{
    const QObject* from = sender();
    if (from == WidthDoubleSpinBox && WidthDoubleSpinBox->value() == lastAppliedWidth)
        return;
    if (from == HeightDoubleSpinBox && HeightDoubleSpinBox->value() == lastAppliedHeight)
        return;
    if (!from && WidthDoubleSpinBox->value() == lastAppliedWidth && HeightDoubleSpinBox->value() == lastAppliedHeight)
        return;
    DisconnectControls();
    SizeComB->setCurrentIndex(kCustomPreset);
    UpdatePixelSize();
    if (pixelWidth < 10.0 || pixelHeight < 10.0) {
        ShowMessageBox(tr("Insert a value higher than 10."));
        if (pixelWidth < 10.0)
            WidthDoubleSpinBox->setValue(lastAppliedWidth);
        if (pixelHeight < 10.0)
            HeightDoubleSpinBox->setValue(lastAppliedHeight);
        UpdatePixelSize();
    } else {
        lastAppliedWidth = WidthDoubleSpinBox->value();
        lastAppliedHeight = HeightDoubleSpinBox->value();
        UpdateCaptureFrame();
        RefreshPreviews();
    }
    ConnectControls();
}

void DialogMultiview::CommitTypedSize()
{
    if (WidthDoubleSpinBox->value() == lastAppliedWidth && HeightDoubleSpinBox->value() == lastAppliedHeight) {
        OnChangePPI();
        return;
    }
    DisconnectControls();
    SizeComB->setCurrentIndex(kCustomPreset);
    customWidth = WidthDoubleSpinBox->value();
    customHeight = HeightDoubleSpinBox->value();
    customUnit = unit_combo->currentIndex();
    customPpi = ppi_spinbox->value();
    UpdatePixelSize();
    ConnectControls();
    OnChangePPI();
}

bool DialogMultiview::CheckImageSize()
{
    const float w = float(pixelWidth);
    const float h = float(pixelHeight);
    // A physical size at no resolution would make an empty picture.
    if (unit != 0 && ppi_spinbox->value() < 1) {
        ShowMessageBox(tr("Please set a resolution of at least 1 ppi."));
        return false;
    }
    if (!(w > float(kMaxPixels)) && !(h > float(kMaxPixels)))
        return true;
    const float d = h > w ? h : w;
    const int maximum = int(float(kMaxPixels) / unitFactor);
    const float f = FactorFor(unit, ppi_spinbox->value());
    int r = int(std::floor(float(kMaxPixels) / (d / f) + 0.5f));
    if (unit == 2)
        r = int(float(r) * 25.4f);
    else if (unit == 3)
        r = int(float(r) * 2.54f);
    ShowMessageBox(tr("Please adjust the width value below") + QString::number(maximum) + GetUnitName()
                   + tr(", or modify the resolution below ") + QString::number(r) + QStringLiteral(" ppi"));
    return false;
}

void DialogMultiview::OnSetTransparent()
{
    transparent = transparentCheckBox->isChecked();
}

// ---- views ----

void DialogMultiview::FillLayoutCombo()
{
    DisconnectControls();
    layoutComboBox->clear();
    QStringList entries{ tr("Horizontal"), tr("Vertical") };
    if (viewCount == 3 || viewCount == 4)
        entries << tr("Box");
    else if (viewCount != 2)
        entries << tr("Box Horizontal") << tr("Box Vertical");
    layoutComboBox->addItems(entries);
    int entry = -1;
    if (layoutKind <= 1)
        entry = layoutKind;
    else if (layoutKind == 2 && (viewCount == 3 || viewCount == 4))
        entry = 2;
    else if (layoutKind >= 3 && layoutKind <= 4 && viewCount > 4)
        entry = layoutKind - 1;
    if (entry < 0) {
        layoutKind = 0;
        entry = 0;
    }
    layoutComboBox->setCurrentIndex(entry);
}

void DialogMultiview::OnChangePreviewCount(int index)
{
    DisconnectControls();
    viewCount = index + 2;
    FillLayoutCombo();
    previewList->SetViewLayout(viewCount, layoutKind);
    RebuildPreviews(false, true);
    RefreshPreviews();
    ConnectControls();
}

void DialogMultiview::OnChangePreviewLayout(const QString& text)
{
    const QStringList kinds{ tr("Horizontal"), tr("Vertical"), tr("Box"), tr("Box Horizontal"), tr("Box Vertical") };
    const qsizetype kind = kinds.indexOf(text);
    if (kind >= 0)
        layoutKind = int(kind);
    previewList->SetViewLayout(viewCount, layoutKind);
    previewList->LayoutItems(pixelWidth, pixelHeight, mode);
}

void DialogMultiview::OnRowValueChange(int value)
{
    DisconnectControls();
    // No colourway lays out no view.
    const int total = int(TheLibrary().colorwayList.size());
    const int rows = total > 0 ? std::min(value == 0 ? 1 : value, total) : 0;
    const int columns = total > 0 ? (total + rows - 1) / rows : 0;
    previewList->count = total;
    previewList->rows = rows;
    previewList->columns = columns;
    previewList->LayoutItems(pixelWidth, pixelHeight, mode);
    rowRadioButton->setChecked(true);
    rowSpinBox->setValue(rows);
    rowSpinBox->setEnabled(true);
    columnRadioButton->setChecked(false);
    columnSpinBox->setValue(columns);
    columnSpinBox->setEnabled(false);
    ConnectControls();
}

void DialogMultiview::OnColValueChange(int value, bool rebuild)
{
    DisconnectControls();
    // No colourway lays out no view.
    const int total = int(TheLibrary().colorwayList.size());
    const int columns = total > 0 ? std::min(value == 0 ? 1 : value, total) : 0;
    const int rows = total > 0 ? (total + columns - 1) / columns : 0;
    previewList->count = total;
    previewList->rows = rows;
    previewList->columns = columns;
    if (rebuild) {
        RebuildPreviews(true, true);
        SizeComB->setCurrentIndex(0);
        OnChangePresetSize(0);
        DisconnectControls();
    } else {
        previewList->LayoutItems(pixelWidth, pixelHeight, mode);
    }
    columnRadioButton->setChecked(true);
    columnSpinBox->setValue(columns);
    columnSpinBox->setEnabled(true);
    rowRadioButton->setChecked(false);
    rowSpinBox->setValue(rows);
    rowSpinBox->setEnabled(false);
    ConnectControls();
}

void DialogMultiview::OnClickRadioButton()
{
    if (rowRadioButton->isChecked())
        OnRowValueChange(rowSpinBox->value());
    else
        OnColValueChange(columnSpinBox->value(), false);
}

void DialogMultiview::RefreshPreviews()
{
    View3DBase* view = ViewOf(mainWindow);
    if (mode == kWindow || !view)
        return;
    const bool status = view->showStatus;
    view->showStatus = false;
    view->Repaint(false);
    previewList->SaveAndClearItems(false);
    previewList->CreateItems(false);
    previewList->LayoutItems(pixelWidth, pixelHeight, mode);
    previewList->RenderPreviews(mode);
    UpdateCaptureFrame();
    view->showStatus = status;
    view->camera.localMatrix = savedCamera;
    view->Repaint(false);
}

void DialogMultiview::OnResetDialog()
{
    if (mode == kColorway)
        return;
    InitDefaults();
    previewList->SaveAndClearItems(false);
    QSettings settings = MultiviewSettings();
    for (const char* group : { "garment_window_size", "items", "save_as", "layout" })
        settings.remove(QLatin1String(group));
    OnChangePreviewCount(viewCount - 2);
    layoutComboBox->setCurrentIndex(0);
    SizeComB->setCurrentIndex(presetToApply);
    OnChangePresetSize(presetToApply);
}

// ---- output ----

void DialogMultiview::RenderFinalViews()
{
    previewList->RenderFinalViews(separate, transparent, outputFile, mode);
    hide();
}

void DialogMultiview::ComposeViews(QImage& target, const QString& file, bool colourway)
{
    if (colourway)
        outputFile = file;
    RenderFinalViews();
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(target.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (PreviewItemWidget* item : previewList->GetItems()) {
        if (!item->shown)
            continue;
        if (g_progressManager && g_progressManager->IsShown())
            g_progressManager->SetProgressText(tr("Composition Image"), 50);
        const QImage image = item->TakeFinalImage(separate);
        if (!image.isNull())
            painter.drawImage(item->column * image.width(), item->row * image.height(), image);
    }
}

bool DialogMultiview::SaveMultiviewImage()
{
    MainFrameBase* frame = FrameOf(mainWindow);
    CaptureHost* host = HostOf(mainWindow);
    View3DBase* view = ViewOf(mainWindow);
    if ((mode != kMultiview && mode != kColorway) || !frame || !host)
        return true;
    frame->SetIconPanelState(false);
    const bool status = view ? view->showStatus : false;
    if (view) {
        view->showStatus = false;
        view->Repaint(false);
    }
    frame->CancelCurrentActions();
    frame->Pause3DViewTimer();
    QImage composed(int(previewList->columns * pixelWidth), int(previewList->rows * pixelHeight),
                    QImage::Format_ARGB32_Premultiplied);
    if (!transparent && view && view->HasTransparentBackground())
        transparent = true;
    host->ComposeMultiviewImage(outputFile, composed, mode == kMultiview, mode == kColorway);
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report)
        g_progressManager->Begin(true);
    lastComposed = QImage();
    bool saved = true;
    if (!composed.isNull()) {
        const int dotsPerMetre = int(float(ppi) * 39.37008f);
        composed.setDotsPerMeterX(dotsPerMetre);
        composed.setDotsPerMeterY(dotsPerMetre);
        saved = composed.save(outputFile);
        if (!saved)
            ShowMessageBox(tr("Failed to save the image file."));
        lastComposed = composed;
    }
    if (report)
        g_progressManager->End();
    frame->CancelCurrentActions();
    frame->Resume3DViewTimer();
    if (view)
        view->showStatus = status;
    return saved;
}

void DialogMultiview::RestoreWindowAfterCapture(bool restoreCamera)
{
    MainFrameBase* frame = FrameOf(mainWindow);
    CaptureHost* host = HostOf(mainWindow);
    View3DBase* view = ViewOf(mainWindow);
    if (!frame)
        return;
    if (restoreCamera && view)
        view->camera.localMatrix = savedCamera;
    frame->SetIconPanelState(true);
    if (host) {
        host->SetCaptureFrame(false, true, int(pixelWidth), int(pixelHeight));
        host->SetCaptureLock(false);
    }
    if (view)
        view->SetAction(saved3DTool);
}

void DialogMultiview::OnAcceptedDialog()
{
    CommitTypedSize();
    if (!CheckImageSize())
        return;
    DisconnectControls();
    QSettings settings = MultiviewSettings();
    auto writeSize = [&] {
        settings.beginGroup(QStringLiteral("garment_window_size"));
        settings.setValue(QStringLiteral("size_preset"), SizeComB->currentIndex());
        settings.setValue(QStringLiteral("size_direction"), directionComboBox->currentIndex());
        settings.setValue(QStringLiteral("size_width"), WidthDoubleSpinBox->value());
        settings.setValue(QStringLiteral("size_height"), HeightDoubleSpinBox->value());
        settings.setValue(QStringLiteral("size_unit"), unit_combo->currentIndex());
        settings.setValue(QStringLiteral("size_resolution"), ppi_spinbox->value());
        settings.setValue(QStringLiteral("size_custom_width"), customWidth);
        settings.setValue(QStringLiteral("size_custom_height"), customHeight);
        settings.setValue(QStringLiteral("size_custom_unit"), customUnit);
        settings.setValue(QStringLiteral("size_custom_ppi"), customPpi);
        settings.endGroup();
    };
    if (mode == kMultiview || mode == kColorway) {
        if (mode == kMultiview)
            writeSize();
        ppi = ppi_spinbox->value();
        unit = unit_combo->currentIndex();
        if (mode == kMultiview) {
            settings.setValue(QStringLiteral("save_as/save_transparent"), transparentCheckBox->isChecked());
            settings.setValue(QStringLiteral("save_as/save_separated"), FileCheckBox->isChecked());
        }
        transparent = transparentCheckBox->isChecked();
        separate = FileCheckBox->isChecked();
        if (mode == kMultiview) {
            settings.setValue(QStringLiteral("layout/layout"), layoutKind);
            settings.setValue(QStringLiteral("layout/preview_count"), viewCount);
        }
        settings.beginGroup(QStringLiteral("items"));
        for (PreviewItemWidget* item : previewList->items) {
            settings.beginGroup(item->objectName());
            settings.setValue(QStringLiteral("camera_position"), item->cameraPositionComboBox->currentIndex());
            item->SaveMatrix(settings);
            settings.endGroup();
        }
        settings.endGroup();
    } else {
        writeSize();
        settings.setValue(QStringLiteral("save_as/save_transparent"), transparentCheckBox->isChecked());
        transparent = transparentCheckBox->isChecked();
    }
    settings.sync();
    if (mode == kMultiview || mode == kColorway) {
        UpdatePixelSize();
        // A picture that could not be written leaves the dialog open for another try.
        if (!SaveMultiviewImage()) {
            ConnectControls();
            show();
            return;
        }
        RestoreWindowAfterCapture(true);
    }
    accept();
}

void DialogMultiview::OnCloseDialog()
{
    if (mode == kWindow)
        return;
    RestoreWindowAfterCapture(mode == kMultiview);
}

void DialogMultiview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OnCloseDialog();
        KTDialog::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        for (QWidget* field : std::initializer_list<QWidget*>{ WidthDoubleSpinBox, HeightDoubleSpinBox, ppi_spinbox,
                                                               rowSpinBox, columnSpinBox }) {
            if (focus == field || (focus && field->isAncestorOf(focus))) {
                event->accept();
                return;
            }
        }
    }
    KTDialog::keyPressEvent(event);
}

void DialogMultiview::closeEvent(QCloseEvent* event)
{
    OnCloseDialog();
    KTDialog::closeEvent(event);
}

} // namespace Tessaly
