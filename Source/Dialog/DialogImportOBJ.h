#pragma once
// The one options dialog of the 3D imports and exports: unit and scale, axes, welding, frame rate,
// object type and, for exports, the objects to write. The mode decides what is shown and which
// settings group remembers the options; the caller reads the results after Accepted.

#include "Common/ExportOptions.h"
#include "KTWidget/KTDialog.h"

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class KTCustomDoubleSpinBox;

namespace Tessaly {

class KTGroupBox;
class KTGroupFrame;
class KTOutterFrame;
class KTSubFrame;
class KTSubInnerFrame;
class MatShape;
class SkinController;
class TitleBar;
class Transformer3D;

enum ImportExportMode : int {
    IMPORT_COLLADA_AVATAR = 0,
    IMPORT_OBJ_AVATAR = 1,
    IMPORT_COLLADA_ENVIRONMENT = 2,
    IMPORT_OBJ_ENVIRONMENT = 3,
    IMPORT_OBJ_MORPH_TARGET = 5,
    IMPORT_OBJ_TO_GARMENT = 6,
    IMPORT_COLLADA_ANY = 7,
    IMPORT_OBJ_ANY = 8,
    IMPORT_MAYACACHE = 10,
    IMPORT_POINTCACHE = 11,
    IMPORT_MDDCACHE = 12,
    IMPORT_STL_ANY = 13,
    IMPORT_STL_AVATAR = 14,
    IMPORT_FBX = 15,
    EXPORT_FBX = 16,
    EXPORT_OBJ = 17,
    EXPORT_OBJ_ANIMATION = 18,
    EXPORT_MAYACACHE = 19,
    EXPORT_POINTCACHE = 20,
    EXPORT_MDDCACHE = 21,
    EXPORT_OBJ_SELECTION = 22,
    EXPORT_LXO = 23,
};

class Ui_ImportOBJ
{
public:
    QVBoxLayout* verticalLayout_10 = nullptr;
    KTOutterFrame* frame_Outter = nullptr;
    KTGroupFrame* frame_Object = nullptr;
    KTSubFrame* frame_Object_Inner = nullptr;
    KTGroupBox* frame_SelectAllPatterns = nullptr;
    KTGroupBox* frame_SelectAllAvatars = nullptr;
    KTGroupBox* frame_SelectAllStitchs = nullptr;
    QListWidget* ui_SelectAllPatternsList = nullptr;
    QListWidget* ui_SelectAllAvatarsList = nullptr;
    QListWidget* ui_SelectAllStitchsList = nullptr;
    KTSubInnerFrame* frameSingleObject = nullptr;
    QRadioButton* radioButtonSingleObject = nullptr;
    QRadioButton* radioButtonMultipleObjects = nullptr;
    KTSubInnerFrame* frameWeldingType = nullptr;
    QRadioButton* radioButtonWeld = nullptr;
    QRadioButton* radioButtonUnweld = nullptr;
    QRadioButton* radioButtonWeldSelectedPatterns = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    QButtonGroup* buttonGroup_2 = nullptr;
    KTSubInnerFrame* frameThickType = nullptr;
    QRadioButton* radioButtonThin = nullptr;
    QRadioButton* radioButtonThick = nullptr;
    QCheckBox* ui_MatchingUVLayOut = nullptr;
    QCheckBox* includeInnerShape = nullptr;
    KTGroupFrame* frame_ObjectType = nullptr;
    KTSubFrame* frame_ObjectType_Inner = nullptr;
    QRadioButton* ui_Option1 = nullptr;
    QRadioButton* ui_Option2 = nullptr;
    QRadioButton* ui_Option3 = nullptr;
    QLabel* labelFrameCount = nullptr;
    QSpinBox* ui_editFrameCount = nullptr;
    KTGroupFrame* frame_FPS = nullptr;
    KTSubFrame* frame_FPS_Inner = nullptr;
    QRadioButton* radioButton24 = nullptr;
    QRadioButton* radioButton30 = nullptr;
    QRadioButton* radioButton60 = nullptr;
    KTCustomDoubleSpinBox* DirectInputBox = nullptr;
    KTGroupFrame* frame = nullptr;
    KTSubFrame* FbxOption = nullptr;
    QCheckBox* cameraCheckBox = nullptr;
    QCheckBox* lightCheckBox = nullptr;
    QCheckBox* animationCheckBox = nullptr;
    QCheckBox* cacheAnimationCheckBox = nullptr;
    KTGroupFrame* frame_Scale = nullptr;
    KTSubFrame* frame_Scale_Inner = nullptr;
    KTSubInnerFrame* frame_Unit_Inner = nullptr;
    QRadioButton* rb_mm = nullptr;
    QRadioButton* rb_cm = nullptr;
    QRadioButton* rb_inch = nullptr;
    QRadioButton* rb_feet = nullptr;
    QRadioButton* rb_m = nullptr;
    QRadioButton* rb_8feet = nullptr;
    QRadioButton* rb_8_6_feet = nullptr;
    QRadioButton* rb_scale = nullptr;
    KTCustomDoubleSpinBox* scaleSpin = nullptr;
    QCheckBox* checkBoxAutoScale = nullptr;
    KTGroupFrame* frame_AxisConversion = nullptr;
    KTSubFrame* frame_AxisConversion_Inner = nullptr;
    QComboBox* comboBoxFromXTo = nullptr;
    QComboBox* comboBoxFromYTo = nullptr;
    QComboBox* comboBoxFromZTo = nullptr;
    QCheckBox* checkBoxInvertX = nullptr;
    QCheckBox* checkBoxInvertY = nullptr;
    QCheckBox* checkBoxInvertZ = nullptr;
    KTGroupFrame* frame_Animation = nullptr;
    KTSubFrame* frame_Animation_Inner = nullptr;
    QRadioButton* EntireRegion = nullptr;
    QRadioButton* PlayRegion = nullptr;
    KTGroupFrame* frame_File = nullptr;
    KTSubFrame* frame_File_inner = nullptr;
    QCheckBox* compress_obj = nullptr;
    QCheckBox* checkBox_meta_data = nullptr;
    QCheckBox* diffuse_combined_texture = nullptr;
    QCheckBox* checkBox_modo = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class ImportOBJ : public Ui_ImportOBJ
{
};
} // namespace Ui

class DialogImportOBJ : public KTDialog, public Ui::ImportOBJ
{
    Q_OBJECT

public:
    DialogImportOBJ(QWidget* parent, int mode, Transformer3D* root);
    ~DialogImportOBJ() override;

    // The settings group that remembers the mode's options; empty for a value without a mode.
    static QString GroupOfMode(int mode);
    // OK's results without closing: the target of an import, the chosen objects and the options of
    // an export. Jobs that never show the dialog take their selection from here.
    void ComputeDefaultSelection();
    // Fills the three object lists from the root node.
    void FillObjectLists(Transformer3D* root);

    bool eventFilter(QObject* watched, QEvent* event) override;

    SkinController* target = nullptr;
    std::vector<MatShape*> chosenObjects;
    int axisX = 0;
    int axisY = 1;
    int axisZ = 2;
    ExportOptions exportOptions;
    QWidget* parentGiven = nullptr;
    TitleBar* titleBar = nullptr;
    QButtonGroup* m_MeasureUnitGroup = nullptr;
    QButtonGroup* m_FpsButtonGroup = nullptr;
    QButtonGroup* m_AnimationRegionButtonGroup = nullptr;
    QButtonGroup* objectTypeGroup = nullptr;
    std::vector<MatShape*> patternObjects;
    std::vector<MatShape*> otherObjects;
    std::vector<MatShape*> stitchObjects;
    std::vector<SkinController*> avatarMeshes;
    int mode = 0;
    bool isImport = false;

public slots:
    void OnSetValue();
    void OnSaveCurrentRegistry();
    void OnLoadCurrentRegistry();
    void OnLoadDefaultSetting();
    void UpdateFrameObjectInnerState();
    void OnSelectAllPatterns(int state);
    void OnSelectAllAvatars(int state);
    void OnSelectAllStitchs(int state);
    void OnChangeVisibleStatus(bool visible);
    void OnChangeStateListWidgetItem(QListWidgetItem* item);
    void OnChangeShapeListWidgetItem(QListWidgetItem* item);
    void OnSelectMeasureUnit();
    void OnSelectScaleSpin();
    void OnCheckAutoScale();
    void OnChangeXYZ(int index);
    void OnSelectFps();
    void OnChangeLoadObjectTypeButtonGroup(bool checked);

private:
    void SetUpMode();
    void ApplyUnitPreset(int id);
    bool IsCacheImport() const;
    bool IsExport() const { return mode >= EXPORT_FBX && mode <= EXPORT_LXO; }
    void ConnectWeldRule(bool connectIt);
};

} // namespace Tessaly
