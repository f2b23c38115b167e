#pragma once
// The one dialog that sizes images taken from the 3D window: a single snapshot (mode 0), a
// multiview of 2 to 8 camera positions (mode 1) or one view per colourway (mode 2), at a paper,
// video or custom size in pixels, inches, millimetres or centimetres and a resolution.

#include "Common/Matrix.h"
#include "KTWidget/KTDialog.h"

#include <QImage>
#include <QSettings>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

class KTCustomDoubleSpinBox;

namespace Tessaly {

class PreviewListWidget;
class TitleBar;

// The settings of the dialog: section "Multiview Dialog".
QSettings MultiviewSettings();

class PreviewItemWidget : public QWidget
{
    Q_OBJECT

public:
    PreviewItemWidget(PreviewListWidget* list, int row, int column, int index, double captureWidth,
                      double captureHeight);

    void LoadSettings(QSettings& settings, bool ignoreStoredMatrix);
    void SaveMatrix(QSettings& settings) const;
    void LoadMatrix(QSettings& settings, bool ignoreStoredMatrix);
    void FitPreviewSize();
    void ShowPreviewImage();
    void ApplyCameraPosition();
    void Capture(bool final, bool separate, bool transparent, const QString& fileName);
    QString MakeOutputFileName(const QString& file);
    QImage TakeFinalImage(bool keepFile);
    void ConnectControls();
    void DisconnectControls();

    bool shown = false;
    int column = -1;
    int row = -1;
    int index = -1;
    double captureWidth = 100.0;
    double captureHeight = 130.0;
    double previewWidth = 100.0;
    double previewHeight = 130.0;
    Matrix4 cameraMatrix;
    int cameraPosition = 7;
    QString previewImage;
    QString outputFile;
    bool loaded = true;
    QComboBox* cameraPositionComboBox = nullptr;
    QPushButton* cameraBtn = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PreviewListWidget* list = nullptr;
};

class PreviewListWidget : public QWidget
{
    Q_OBJECT

public:
    PreviewListWidget(QWidget* ownerDialog);
    ~PreviewListWidget() override;

    void SetViewLayout(int count, int kind);
    void CreateItems(bool ignoreStoredMatrices);
    void SaveAndClearItems(bool forgetMatrices);
    void LayoutItems(double pixelWidth, double pixelHeight, int mode);
    void UpdateItemVisibility();
    void AssignGridPositions();
    std::vector<PreviewItemWidget*> GetItems() const { return items; }
    void RenderPreviews(int mode);
    void RenderFinalViews(bool separate, bool transparent, const QString& fileName, int mode);
    void HideItemControls(PreviewItemWidget* except);

    QWidget* ownerDialog = nullptr;
    std::vector<PreviewItemWidget*> items;
    int columns = 8;
    int rows = 1;
    int count = 0;
    bool hover = false;
    int layoutKind = 0;
    QGridLayout* grid = nullptr;

public slots:
    void OnSetupCameraPosition(int position);
    void OnCaptureScreen();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

class DialogMultiview : public KTDialog
{
    Q_OBJECT

public:
    enum Mode { kWindow = 0, kMultiview = 1, kColorway = 2 };

    explicit DialogMultiview(QWidget* mainWindow);
    ~DialogMultiview() override;

    void SetMode(int mode);
    void InitDefaults();
    void LoadSettings();
    void RebuildPreviews(bool forgetMatrices, bool rebuild);
    void ApplyStoredPreset();
    void SetOutputFileName(const QString& path) { outputFile = path; }
    void DisconnectControls();
    void ConnectControls();
    void RenderFinalViews();
    // False when the composed picture could not be written (the user was told).
    bool SaveMultiviewImage();
    void RefreshPreviews();
    void FillLayoutCombo();

    // ---- the size group ----
    void ApplyOrientation();
    void ConvertSizeUnit(int to);
    void UpdateUnitFactor();
    void UpdatePixelSize();
    void UpdateCaptureFrame();
    QString GetUnitName() const;
    void CommitTypedSize();
    bool CheckImageSize();

    // The composition the main window runs: renders every shown view into its file, then draws
    // them into the cleared target at their grid cells.
    void ComposeViews(QImage& target, const QString& file, bool colourway);

    QWidget* mainWindow = nullptr;
    int mode = kMultiview;
    int presetToApply = 12;
    double windowWidth = -1.0;
    double windowHeight = -1.0;
    double pixelWidth = 0.0;
    double pixelHeight = 0.0;
    double customWidth = 0.0;
    double customHeight = 0.0;
    int lastAppliedPreset = 0;
    float unitFactor = 1.0f;
    int unit = 0;
    int customUnit = 0;
    int customPpi = 72;
    int ppi = 72;
    bool transparent = false;
    bool separate = false;
    int viewCount = 4;
    int layoutKind = 0;
    PreviewListWidget* previewList = nullptr;
    double lastAppliedWidth = 0.0;
    double lastAppliedHeight = 0.0;
    Matrix4 savedCamera;
    int saved3DTool = 0;
    QString outputFile;
    // The composed image written by the last SAVE in modes 1 and 2 (kept for the caller's report).
    QImage lastComposed;

    TitleBar* titleBar = nullptr;
    QComboBox* SizeComB = nullptr;
    QComboBox* directionComboBox = nullptr;
    KTCustomDoubleSpinBox* WidthDoubleSpinBox = nullptr;
    KTCustomDoubleSpinBox* HeightDoubleSpinBox = nullptr;
    QLabel* pixelLabel_width = nullptr;
    QLabel* pixelLabel_height = nullptr;
    QComboBox* unit_combo = nullptr;
    QSpinBox* ppi_spinbox = nullptr;
    QCheckBox* transparentCheckBox = nullptr;
    QCheckBox* FileCheckBox = nullptr;
    QComboBox* viewCountComboBox = nullptr;
    QComboBox* layoutComboBox = nullptr;
    QRadioButton* rowRadioButton = nullptr;
    QRadioButton* columnRadioButton = nullptr;
    QSpinBox* rowSpinBox = nullptr;
    QSpinBox* columnSpinBox = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QFrame* previewGroup = nullptr;
    QFrame* layoutGroup = nullptr;
    QFrame* optionsGroup = nullptr;
    QFrame* sizeGroup = nullptr;
    QFrame* countFrame = nullptr;
    QFrame* rowColumnFrame = nullptr;

public slots:
    void OnAcceptedDialog();
    void OnCloseDialog();
    void OnResetDialog();
    void OnSetTransparent();
    void OnClickRadioButton();
    void OnRowValueChange(int value);
    void OnColValueChange(int value, bool rebuild = false);
    void OnChangePresetSize(int index);
    void OnUpdateChangedWindowValue();
    void OnChangeUnit(int index);
    void OnChangedWindowSizeDirection(int index);
    void OnChangePPI();
    void OnChangePreviewCount(int index);
    void OnChangePreviewLayout(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePreviewArea();
    void RestoreWindowAfterCapture(bool restoreCamera);
    QScrollArea* scrollArea = nullptr;
    QGridLayout* mainGrid = nullptr;
};

} // namespace Tessaly
