#pragma once
// The "2D Snapshot" dialog: saves the pattern window as a PNG of a paper size, orientation and
// resolution, with or without fabric textures and graphics.

#include "KTWidget/KTDialog.h"

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Tessaly {

class CaptureHost;
class TitleBar;

class PatternSnapShot : public KTDialog
{
    Q_OBJECT

public:
    explicit PatternSnapShot(QWidget* parent);

    void UpdatePaperFrame();
    void LoadSettings();
    void SaveSettings();

    std::vector<std::pair<float, float>> presets;
    std::pair<float, float> paper{ 210.0f, 297.0f };
    int resolution = 127;
    bool fabricTexture = false;
    bool graphic = false;

    QComboBox* SizeComB = nullptr;
    QComboBox* directionComboBox = nullptr;
    QSpinBox* ppi_spinbox = nullptr;
    QCheckBox* FabricImageCheckbox = nullptr;
    QCheckBox* GraphicImageCheckBox = nullptr;
    QLabel* orientationLabel = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    TitleBar* titleBar = nullptr;

public slots:
    void OnDrawFabricImage(int state);
    void OnDrawGraphicImage(int state);
    void OnUpdatePaperSize(int index);
    void OnUpdateOrientation(int index);
    void OnUpdateResolution();
    void OnResetUiSettings();
    void OnAccept();
    void OnReject();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitPresets();
    void ConnectControls();
    void DisconnectControls();
    void LeaveSnapshotState();
    // The preset turned by the orientation: (width, height), (height, width), or (0, 0).
    std::pair<float, float> Oriented(int preset, int orientation) const;
    CaptureHost* Host() const;

    QWidget* parentWindow = nullptr;
};

} // namespace Tessaly
