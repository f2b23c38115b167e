#pragma once
// The graphic options asked at start-up, before the main window exists: shadows, the shader path,
// vertex buffer objects and the anti-aliasing samples of the 3D window. The values live in the
// settings section "Graphic Option" and are published to GraphicOptions.

#include "KTWidget/KTDialog.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

namespace Tessaly {

class KTOutterFrame;
class KTSubFrame;
class TitleBar;

// The dialog's form: non-owning pointers, named as the widgets; the dialog owns the widgets.
class Ui_DialogGraphicOption
{
public:
    QGridLayout* gridLayout = nullptr;
    KTOutterFrame* frame_Outter = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* ViewShadow = nullptr;
    QCheckBox* UseShader = nullptr;
    QCheckBox* UseVBOs = nullptr;
    QHBoxLayout* headingLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    KTSubFrame* frame_Sub = nullptr;
    QHBoxLayout* radioLayout = nullptr;
    QRadioButton* OffButton = nullptr;
    QRadioButton* XTwoButton = nullptr;
    QRadioButton* XFourButton = nullptr;
    QRadioButton* XEightButton = nullptr;
    QRadioButton* XSixTeenButton = nullptr;
    QRadioButton* XThirtyTwoButton = nullptr;
    QHBoxLayout* turnOffLayout = nullptr;
    QCheckBox* TurnOffOption = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class DialogGraphicOption : public Ui_DialogGraphicOption
{
};
} // namespace Ui

class DialogGraphicOption : public KTDialog, public Ui::DialogGraphicOption
{
    Q_OBJECT

public:
    // Always built without a parent: it runs before the main window exists.
    explicit DialogGraphicOption(QWidget* parent);

    // Loads the stored values into the form and publishes them.
    void ReadSettings();
    // Copies the form into GraphicOptions; the normal/bump flag is left alone.
    void UpdateGraphicOptions();

    // The anti-aliasing radio buttons, with their stored ids 0 to 5.
    QButtonGroup* antiAliasingGroup = nullptr;
    TitleBar* titleBar = nullptr;

public slots:
    // Stores the form (OK) and publishes it.
    void WriteSettings();
    void OnUseShader();

private:
    void WriteDefaultSettings();
};

} // namespace Tessaly
