#include "Dialog/DialogImportOBJ.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/AppInfo.h"
#include "Common/TextReader.h"
#include "GuiBase/TitleBar.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "KTWidget/KTSubInnerFrame.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatShape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace Tessaly {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ImportOBJ", text); }

struct ModeInfo
{
    int mode;
    const char* group;
    const char* title;
    // Widgets the mode shows; "frame_Unit_Inner" stands for every unit button with the field.
    std::vector<const char*> shown;
};

const std::vector<ModeInfo>& Modes()
{
    static const char* const U = "frame_Unit_Inner";
    static const char* const A = "checkBoxAutoScale";
    static const std::vector<const char*> X = { "frame_AxisConversion_Inner", "frame_AxisConversion" };
    static const std::vector<const char*> T = { "frame_ObjectType_Inner", "frame_ObjectType", "ui_Option1", "ui_Option2" };
    static const std::vector<const char*> L = { "frame_SelectAllPatterns", "frame_SelectAllAvatars", "frame_SelectAllStitchs" };
    static const std::vector<const char*> O = { "frame_Object", "frameSingleObject", "frameWeldingType", "ui_MatchingUVLayOut" };
    static const char* const K = "frameThickType";
    static const std::vector<const char*> F = { "frame_File_inner", "frame_File" };
    static const std::vector<const char*> N = { "frame_Animation_Inner", "frame_Animation" };
    auto join = [](std::initializer_list<std::vector<const char*>> parts) {
        std::vector<const char*> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    static const std::vector<ModeInfo> modes = {
        { IMPORT_COLLADA_AVATAR, "IMPORT_COLLADA_AVATAR", "Import COLLADA Avatar", { U } },
        { IMPORT_OBJ_AVATAR, "IMPORT_OBJ_AVATAR", "Import OBJ Avatar", join({ { U, A }, X }) },
        { IMPORT_COLLADA_ENVIRONMENT, "IMPORT_COLLADA_ENVIRONMENT", "Load COLLADA Scenes/Props", { "" } },
        { IMPORT_OBJ_ENVIRONMENT, "IMPORT_OBJ_ENVIRONMENT", "Load OBJ Scenes/Props", join({ { U, A }, X }) },
        { IMPORT_OBJ_MORPH_TARGET, "IMPORT_OBJ_MORPH_TARGET", "Load Morph Target", join({ { U, A }, X }) },
        { IMPORT_OBJ_TO_GARMENT, "IMPORT_OBJ_TO_GARMENT", "Import OBJ To Garment", join({ { U, A }, X }) },
        { IMPORT_COLLADA_ANY, "IMPORT_COLLADA_ANY", "Import COLLADA", T },
        { IMPORT_OBJ_ANY, "IMPORT_OBJ_ANY", "Import OBJ", join({ T, { "ui_Option3", U, A }, X }) },
        { IMPORT_MAYACACHE, "IMPORT_MAYACACHE", "Import Maya Cache (.mc)", join({ { "frame_Object" }, L, { U }, X }) },
        { IMPORT_POINTCACHE, "IMPORT_POINTCACHE", "Import Point Cache (.pc2)",
          join({ { "frame_Object" }, L, { "frame_FPS_Inner", "frame_FPS", U }, X }) },
        { IMPORT_MDDCACHE, "IMPORT_MDDCACHE", "Import MDD Cache (.mdd)", join({ { "frame_Object" }, L, { U }, X }) },
        { IMPORT_STL_ANY, "IMPORT_STL_ANY", "Load STL", join({ T, { "ui_Option3", U }, X }) },
        { IMPORT_STL_AVATAR, "IMPORT_STL_AVATAR", "Load STL Avatar", join({ { U, A }, X }) },
        { IMPORT_FBX, "IMPORT_FBX", "Import FBX",
          { "FbxOption", "animationCheckBox", "cacheAnimationCheckBox", U, A, "cameraCheckBox" } },
        { EXPORT_FBX, "EXPORT_FBX", "Export FBX",
          join({ { "FbxOption" }, O, { U, A, "animationCheckBox", "cacheAnimationCheckBox", K } }) },
        { EXPORT_OBJ, "EXPORT_OBJ", "Export OBJ", join({ O, L, { U }, X, { "includeInnerShape" }, F, { K } }) },
        { EXPORT_OBJ_ANIMATION, "EXPORT_OBJ_ANIMATION", "Export OBJ Animation",
          join({ O, L, { U }, X, { "includeInnerShape" }, N, { K } }) },
        { EXPORT_MAYACACHE, "EXPORT_MAYACACHE", "Export Maya Cache (.mc)", join({ O, { U }, X, N, F, { K } }) },
        { EXPORT_POINTCACHE, "EXPORT_POINTCACHE", "Export Point Cache (.pc2)", join({ O, { U }, X, N, F, { K } }) },
        { EXPORT_MDDCACHE, "EXPORT_MDDCACHE", "Export MDD Cache (.mdd)", join({ O, { U }, X, N, F, { K } }) },
        { EXPORT_OBJ_SELECTION, "EXPORT_OBJ", "Export OBJ", join({ O, L, { U }, X, { "includeInnerShape" }, F, { K } }) },
        { EXPORT_LXO, "EXPORT_LXO", "Export LXO (.lxo)", join({ { "frame_Object" }, L, { U, K } }) },
    };
    return modes;
}

const ModeInfo* FindMode(int mode)
{
    for (const ModeInfo& info : Modes())
        if (info.mode == mode)
            return &info;
    return nullptr;
}

// The remembered entries of each settings group, in the order they are written and restored.
std::vector<const char*> EntriesOfGroup(const QString& group)
{
    const std::vector<const char*> xyz = { "comboBoxFromXTo", "comboBoxFromYTo", "comboBoxFromZTo",
                                           "checkBoxInvertX", "checkBoxInvertY", "checkBoxInvertZ" };
    auto with = [&xyz](std::vector<const char*> head, std::vector<const char*> tail = {}) {
        head.insert(head.end(), xyz.begin(), xyz.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<const char*> exportHead = { "radioButtonMultipleObjects", "radioButtonWeldGroup",
                                                  "ui_MatchingUVLayOut", "m_MeasureUnitGroup", "scaleSpin" };
    if (group == QLatin1String("IMPORT_COLLADA_AVATAR") || group == QLatin1String("IMPORT_COLLADA_ENVIRONMENT"))
        return { "m_MeasureUnitGroup", "scaleSpin" };
    if (group == QLatin1String("IMPORT_OBJ_AVATAR") || group == QLatin1String("IMPORT_OBJ_ENVIRONMENT")
        || group == QLatin1String("IMPORT_OBJ_MORPH_TARGET") || group == QLatin1String("IMPORT_OBJ_TO_GARMENT")
        || group == QLatin1String("IMPORT_OBJ_ANY") || group == QLatin1String("IMPORT_STL_AVATAR"))
        return with({ "m_MeasureUnitGroup", "scaleSpin", "checkBoxAutoScale" });
    if (group == QLatin1String("IMPORT_COLLADA_ANY"))
        return { "scaleSpin" };
    if (group == QLatin1String("IMPORT_MAYACACHE") || group == QLatin1String("IMPORT_MDDCACHE")
        || group == QLatin1String("IMPORT_STL_ANY"))
        return with({ "m_MeasureUnitGroup", "scaleSpin" });
    if (group == QLatin1String("IMPORT_POINTCACHE"))
        return with({ "m_FpsButtonGroup", "DirectInputBox", "m_MeasureUnitGroup", "scaleSpin" });
    if (group == QLatin1String("IMPORT_FBX"))
        return { "animationCheckBox", "cacheAnimationCheckBox", "m_MeasureUnitGroup", "scaleSpin",
                 "checkBoxAutoScale", "cameraCheckBox" };
    if (group == QLatin1String("EXPORT_FBX"))
        return exportHead;
    if (group == QLatin1String("EXPORT_OBJ"))
        return with(exportHead, { "compress_obj", "diffuse_combined_texture", "checkBox_modo", "includeInnerShape",
                                  "checkBox_meta_data" });
    if (group == QLatin1String("EXPORT_OBJ_ANIMATION"))
        return with(exportHead,
                    { "m_AnimationRegionButtonGroup", "checkBox_modo", "includeInnerShape", "checkBox_meta_data" });
    if (group == QLatin1String("EXPORT_MAYACACHE") || group == QLatin1String("EXPORT_POINTCACHE")
        || group == QLatin1String("EXPORT_MDDCACHE"))
        return with(exportHead, { "m_AnimationRegionButtonGroup", "compress_obj", "diffuse_combined_texture",
                                  "checkBox_modo", "checkBox_meta_data" });
    if (group == QLatin1String("EXPORT_LXO"))
        return { "scaleSpin", "radioButtonWeldGroup" };
    return {};
}

// Field values and decimals of the unit presets: imports give millimetres per file unit, exports
// file units per millimetre, both in per cent.
struct UnitPreset
{
    double importValue;
    int exportDecimals;
    double exportValue;
};
const UnitPreset kUnitPresets[] = {
    { 100.0, 1, 100.0 },
    { 1000.0, 3, 10.0 },
    { 2540.0, 3, double(100.0f / 25.4f) },
    { 30480.0, 6, double(100.0f / 304.8f) },
    { 100000.0, 6, 0.1 },
    { 243840.0, 6, double(100.0f / 2438.4f) },
    { 262128.0, 6, double(100.0f / 2621.28f) },
};

KTGroupFrame* MakeSection(QWidget* parent, QVBoxLayout* column, const char* name, KTSubFrame*& inner,
                          const char* innerName)
{
    auto* section = new KTGroupFrame(parent);
    section->QObject::setObjectName(QLatin1String(name));
    section->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    inner = new KTSubFrame(section);
    inner->QObject::setObjectName(QLatin1String(innerName));
    layout->addWidget(inner);
    column->addWidget(section);
    return section;
}

template <typename W>
W* Make(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QAbstractButton, W>)
        widget->setText(text);
    return widget;
}

} // namespace

// ---- the form ----

void Ui_ImportOBJ::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ImportOBJ"));
    dialog->resize(373, 1305);
    dialog->setSizeGripEnabled(true);
    verticalLayout_10 = new QVBoxLayout(dialog);
    verticalLayout_10->setObjectName(QStringLiteral("verticalLayout_10"));
    frame_Outter = new KTOutterFrame(dialog);
    auto* column = new QVBoxLayout(frame_Outter);
    column->setObjectName(QStringLiteral("verticalLayout_2"));

    // Object
    frame_Object = MakeSection(frame_Outter, column, "frame_Object", frame_Object_Inner, "frame_Object_Inner");
    auto* objectColumn = new QVBoxLayout(frame_Object_Inner);
    auto selection = [&](KTGroupBox*& box, const char* name, QListWidget*& list, const char* listName) {
        box = new KTGroupBox(frame_Object_Inner);
        box->QObject::setObjectName(QLatin1String(name));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        list = Make<QListWidget>(box, listName);
        boxLayout->addWidget(list);
        objectColumn->addWidget(box);
    };
    selection(frame_SelectAllPatterns, "frame_SelectAllPatterns", ui_SelectAllPatternsList, "ui_SelectAllPatternsList");
    selection(frame_SelectAllAvatars, "frame_SelectAllAvatars", ui_SelectAllAvatarsList, "ui_SelectAllAvatarsList");
    selection(frame_SelectAllStitchs, "frame_SelectAllStitchs", ui_SelectAllStitchsList, "ui_SelectAllStitchsList");
    auto row = [&](KTSubInnerFrame*& frame, const char* name) {
        frame = new KTSubInnerFrame(frame_Object_Inner);
        frame->QObject::setObjectName(QLatin1String(name));
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 4, 0, 4);
        objectColumn->addWidget(frame);
        return layout;
    };
    QHBoxLayout* singleRow = row(frameSingleObject, "frameSingleObject");
    radioButtonSingleObject = Make<QRadioButton>(frameSingleObject, "radioButtonSingleObject");
    radioButtonMultipleObjects = Make<QRadioButton>(frameSingleObject, "radioButtonMultipleObjects");
    singleRow->addWidget(radioButtonSingleObject);
    singleRow->addWidget(radioButtonMultipleObjects);
    buttonGroup_2 = new QButtonGroup(dialog);
    buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
    buttonGroup_2->addButton(radioButtonSingleObject);
    buttonGroup_2->addButton(radioButtonMultipleObjects);
    radioButtonSingleObject->setChecked(true);
    QHBoxLayout* weldRow = row(frameWeldingType, "frameWeldingType");
    radioButtonWeld = Make<QRadioButton>(frameWeldingType, "radioButtonWeld");
    radioButtonUnweld = Make<QRadioButton>(frameWeldingType, "radioButtonUnweld");
    radioButtonWeldSelectedPatterns = Make<QRadioButton>(frameWeldingType, "radioButtonWeldSelectedPatterns");
    for (QRadioButton* b : { radioButtonWeld, radioButtonUnweld, radioButtonWeldSelectedPatterns })
        weldRow->addWidget(b);
    buttonGroup = new QButtonGroup(dialog);
    buttonGroup->setObjectName(QStringLiteral("radioButtonWeldGroup"));
    radioButtonWeld->setChecked(true);
    QHBoxLayout* thickRow = row(frameThickType, "frameThickType");
    radioButtonThin = Make<QRadioButton>(frameThickType, "radioButtonThin");
    radioButtonThick = Make<QRadioButton>(frameThickType, "radioButtonThick");
    thickRow->addWidget(radioButtonThin);
    thickRow->addWidget(radioButtonThick);
    radioButtonThin->setChecked(true);
    ui_MatchingUVLayOut = Make<QCheckBox>(frame_Object_Inner, "ui_MatchingUVLayOut");
    includeInnerShape = Make<QCheckBox>(frame_Object_Inner, "includeInnerShape");
    objectColumn->addWidget(ui_MatchingUVLayOut);
    objectColumn->addWidget(includeInnerShape);

    // Object Type
    frame_ObjectType = MakeSection(frame_Outter, column, "frame_ObjectType", frame_ObjectType_Inner,
                                   "frame_ObjectType_Inner");
    auto* typeColumn = new QVBoxLayout(frame_ObjectType_Inner);
    ui_Option1 = Make<QRadioButton>(frame_ObjectType_Inner, "ui_Option1");
    ui_Option2 = Make<QRadioButton>(frame_ObjectType_Inner, "ui_Option2");
    ui_Option3 = Make<QRadioButton>(frame_ObjectType_Inner, "ui_Option3");
    for (QRadioButton* b : { ui_Option1, ui_Option2, ui_Option3 })
        typeColumn->addWidget(b);
    auto* countRow = new QHBoxLayout;
    labelFrameCount = Make<QLabel>(frame_ObjectType_Inner, "labelFrameCount");
    QFont countFont = labelFrameCount->font();
    countFont.setPointSize(11);
    labelFrameCount->setFont(countFont);
    ui_editFrameCount = Make<QSpinBox>(frame_ObjectType_Inner, "ui_editFrameCount");
    ui_editFrameCount->setContextMenuPolicy(Qt::NoContextMenu);
    ui_editFrameCount->setRange(0, 999);
    ui_editFrameCount->setValue(30);
    ui_editFrameCount->setMinimumHeight(20);
    countRow->addStretch();
    countRow->addWidget(labelFrameCount);
    countRow->addWidget(ui_editFrameCount);
    countRow->addStretch();
    typeColumn->addLayout(countRow);

    // FPS
    frame_FPS = MakeSection(frame_Outter, column, "frame_FPS", frame_FPS_Inner, "frame_FPS_Inner");
    auto* fpsRow = new QHBoxLayout(frame_FPS_Inner);
    radioButton24 = Make<QRadioButton>(frame_FPS_Inner, "radioButton24", QStringLiteral("24"));
    radioButton30 = Make<QRadioButton>(frame_FPS_Inner, "radioButton30", QStringLiteral("30"));
    radioButton60 = Make<QRadioButton>(frame_FPS_Inner, "radioButton60", QStringLiteral("60"));
    DirectInputBox = new KTCustomDoubleSpinBox(frame_FPS_Inner);
    DirectInputBox->setObjectName(QStringLiteral("DirectInputBox"));
    DirectInputBox->setSuffix(QStringLiteral(" FPS"));
    DirectInputBox->setRange(0.0, 999.99);
    DirectInputBox->setDecimals(2);
    DirectInputBox->setMinimumWidth(71);
    for (QWidget* w : std::initializer_list<QWidget*>{ radioButton24, radioButton30, radioButton60, DirectInputBox })
        fpsRow->addWidget(w);
    radioButton30->setChecked(true);

    // FBX
    frame = MakeSection(frame_Outter, column, "frame", FbxOption, "FbxOption");
    auto* fbxColumn = new QVBoxLayout(FbxOption);
    cameraCheckBox = Make<QCheckBox>(FbxOption, "cameraCheckBox");
    lightCheckBox = Make<QCheckBox>(FbxOption, "lightCheckBox");
    animationCheckBox = Make<QCheckBox>(FbxOption, "animationCheckBox");
    cacheAnimationCheckBox = Make<QCheckBox>(FbxOption, "cacheAnimationCheckBox");
    for (QCheckBox* b : { cameraCheckBox, lightCheckBox, animationCheckBox, cacheAnimationCheckBox })
        fbxColumn->addWidget(b);

    // Scale
    frame_Scale = MakeSection(frame_Outter, column, "frame_Scale", frame_Scale_Inner, "frame_Scale_Inner");
    auto* scaleColumn = new QVBoxLayout(frame_Scale_Inner);
    frame_Unit_Inner = new KTSubInnerFrame(frame_Scale_Inner);
    frame_Unit_Inner->QObject::setObjectName(QStringLiteral("frame_Unit_Inner"));
    auto* unitGrid = new QGridLayout(frame_Unit_Inner);
    rb_mm = Make<QRadioButton>(frame_Unit_Inner, "rb_mm");
    rb_cm = Make<QRadioButton>(frame_Unit_Inner, "rb_cm");
    rb_inch = Make<QRadioButton>(frame_Unit_Inner, "rb_inch");
    rb_m = Make<QRadioButton>(frame_Unit_Inner, "rb_m");
    rb_feet = Make<QRadioButton>(frame_Unit_Inner, "rb_feet");
    rb_8feet = Make<QRadioButton>(frame_Unit_Inner, "rb_8feet");
    rb_8_6_feet = Make<QRadioButton>(frame_Unit_Inner, "rb_8_6_feet");
    rb_scale = Make<QRadioButton>(frame_Unit_Inner, "rb_scale");
    scaleSpin = new KTCustomDoubleSpinBox(frame_Unit_Inner);
    scaleSpin->setObjectName(QStringLiteral("scaleSpin"));
    scaleSpin->setSuffix(QStringLiteral("%"));
    scaleSpin->setDecimals(6);
    scaleSpin->setRange(0.0, 100000000.0);
    scaleSpin->setValue(100.0);
    scaleSpin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    unitGrid->addWidget(rb_mm, 0, 0);
    unitGrid->addWidget(rb_cm, 1, 0);
    unitGrid->addWidget(rb_inch, 2, 0);
    unitGrid->addWidget(rb_m, 3, 0);
    unitGrid->addWidget(rb_feet, 0, 1);
    unitGrid->addWidget(rb_8feet, 1, 1);
    unitGrid->addWidget(rb_8_6_feet, 2, 1);
    auto* freeRow = new QHBoxLayout;
    freeRow->addWidget(rb_scale);
    freeRow->addWidget(scaleSpin);
    unitGrid->addLayout(freeRow, 3, 1);
    scaleColumn->addWidget(frame_Unit_Inner);
    checkBoxAutoScale = Make<QCheckBox>(frame_Scale_Inner, "checkBoxAutoScale");
    scaleColumn->addWidget(checkBoxAutoScale);

    // Axis Conversion
    frame_AxisConversion = MakeSection(frame_Outter, column, "frame_AxisConversion", frame_AxisConversion_Inner,
                                       "frame_AxisConversion_Inner");
    auto* axisGrid = new QGridLayout(frame_AxisConversion_Inner);
    comboBoxFromXTo = Make<QComboBox>(frame_AxisConversion_Inner, "comboBoxFromXTo");
    comboBoxFromYTo = Make<QComboBox>(frame_AxisConversion_Inner, "comboBoxFromYTo");
    comboBoxFromZTo = Make<QComboBox>(frame_AxisConversion_Inner, "comboBoxFromZTo");
    comboBoxFromXTo->addItems({ QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") });
    comboBoxFromYTo->addItems({ QStringLiteral("X (Up)"), QStringLiteral("Y (Up)"), QStringLiteral("Z (Up)") });
    comboBoxFromZTo->addItems({ QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") });
    checkBoxInvertX = Make<QCheckBox>(frame_AxisConversion_Inner, "checkBoxInvertX");
    checkBoxInvertY = Make<QCheckBox>(frame_AxisConversion_Inner, "checkBoxInvertY");
    checkBoxInvertZ = Make<QCheckBox>(frame_AxisConversion_Inner, "checkBoxInvertZ");
    axisGrid->addWidget(comboBoxFromXTo, 0, 0);
    axisGrid->addWidget(comboBoxFromYTo, 0, 1);
    axisGrid->addWidget(comboBoxFromZTo, 0, 2);
    axisGrid->addWidget(checkBoxInvertX, 1, 0);
    axisGrid->addWidget(checkBoxInvertY, 1, 1);
    axisGrid->addWidget(checkBoxInvertZ, 1, 2);

    // Animation
    frame_Animation = MakeSection(frame_Outter, column, "frame_Animation", frame_Animation_Inner, "frame_Animation_Inner");
    auto* regionColumn = new QVBoxLayout(frame_Animation_Inner);
    EntireRegion = Make<QRadioButton>(frame_Animation_Inner, "EntireRegion");
    PlayRegion = Make<QRadioButton>(frame_Animation_Inner, "PlayRegion");
    regionColumn->addWidget(EntireRegion);
    regionColumn->addWidget(PlayRegion);
    EntireRegion->setChecked(true);

    // File
    frame_File = MakeSection(frame_Outter, column, "frame_File", frame_File_inner, "frame_File_inner");
    auto* fileColumn = new QVBoxLayout(frame_File_inner);
    compress_obj = Make<QCheckBox>(frame_File_inner, "compress_obj");
    checkBox_meta_data = Make<QCheckBox>(frame_File_inner, "checkBox_meta_data");
    diffuse_combined_texture = Make<QCheckBox>(frame_File_inner, "diffuse_combined_texture");
    checkBox_modo = Make<QCheckBox>(frame_File_inner, "checkBox_modo");
    for (QCheckBox* b : { compress_obj, checkBox_meta_data, diffuse_combined_texture, checkBox_modo })
        fileColumn->addWidget(b);
    column->addStretch();
    verticalLayout_10->addWidget(frame_Outter);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_6"));
    buttons->setSpacing(1);
    resetButton = Make<QPushButton>(dialog, "resetButton");
    okButton = Make<QPushButton>(dialog, "okButton");
    cancelButton = Make<QPushButton>(dialog, "cancelButton");
    resetButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_btn_obj_dialog_reset.png")));
    okButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png")));
    cancelButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png")));
    for (QPushButton* b : { resetButton, okButton, cancelButton })
        b->setMinimumSize(73, 29);
    okButton->setAutoDefault(true);
    okButton->setDefault(true);
    buttons->addWidget(resetButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    verticalLayout_10->addLayout(buttons);

    QObject::connect(radioButtonSingleObject, &QRadioButton::toggled, frameWeldingType, &QWidget::setEnabled);
    QObject::connect(radioButtonMultipleObjects, &QRadioButton::toggled, radioButtonUnweld, &QRadioButton::setChecked);
    retranslateUi(dialog);
}

void Ui_ImportOBJ::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(Tr("Import OBJ"));
    const std::pair<QAbstractButton*, const char*> texts[] = {
        { radioButtonSingleObject, "Single Object" },
        { radioButtonMultipleObjects, "Multiple Objects" },
        { radioButtonWeld, "Weld" },
        { radioButtonUnweld, "Unweld" },
        { radioButtonWeldSelectedPatterns, "Weld Selected Patterns in Workspace" },
        { radioButtonThin, "Thin" },
        { radioButtonThick, "Thick" },
        { ui_MatchingUVLayOut, "Unified UV Coordinates" },
        { includeInnerShape, "Include Internal Shape" },
        { ui_Option1, "Load as Avatar" },
        { ui_Option2, "Load as Scenes && Props" },
        { ui_Option3, "Load as Morph Target" },
        { cameraCheckBox, "Camera" },
        { lightCheckBox, "Light" },
        { animationCheckBox, "Animation" },
        { cacheAnimationCheckBox, "Cache Animation(MC)" },
        { rb_mm, "mm (Default)" },
        { rb_cm, "cm (DAZ Studio)" },
        { rb_inch, "in" },
        { rb_feet, "ft" },
        { rb_m, "m" },
        { rb_8feet, "8 ft (Poser)" },
        { rb_8_6_feet, "8.6 ft (Poser)" },
        { checkBoxAutoScale, "Auto Scale" },
        { checkBoxInvertX, "Invert" },
        { checkBoxInvertY, "Invert" },
        { checkBoxInvertZ, "Invert" },
        { EntireRegion, "Entire Region" },
        { PlayRegion, "Play Region Only" },
        { compress_obj, "Save with Texture Files (.zip)" },
        { checkBox_meta_data, "Save with Meta Data (.xml)" },
        { diffuse_combined_texture, "Diffuse Color Combined on Texture" },
        { checkBox_modo, "Exclude Ambient Color (for Modo)" },
        { resetButton, "RESET" },
        { okButton, "OK" },
        { cancelButton, "CANCEL" },
    };
    for (const auto& [button, text] : texts)
        button->setText(Tr(text));
    labelFrameCount->setText(Tr("Morphing Frame Count"));
}

// ---- the dialog ----

DialogImportOBJ::DialogImportOBJ(QWidget* parent, int dialogMode, Transformer3D* root)
    : KTDialog(parent)
    , parentGiven(parent)
    , mode(dialogMode)
{
    setupUi(this);
    comboBoxFromYTo->setCurrentIndex(1);
    comboBoxFromZTo->setCurrentIndex(2);
    verticalLayout_10->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    titleBar = new TitleBar(this, windowTitle(), true, true);
    verticalLayout_10->setMenuBar(titleBar);
    scaleSpin->installEventFilter(this);
    if (QLineEdit* edit = scaleSpin->findChild<QLineEdit*>())
        edit->installEventFilter(this);
    okButton->setAutoDefault(true);
    okButton->setDefault(true);
    const std::pair<KTGroupBox*, const char*> boxTitles[] = {
        { frame_SelectAllPatterns, "Select All Patterns" },
        { frame_SelectAllAvatars, "Select All Avatars" },
        { frame_SelectAllStitchs, "Select All Graphics And Stitches" },
    };
    for (const auto& [box, title] : boxTitles)
        box->SetTitle(QCoreApplication::translate("QObject", title));
    const std::pair<KTGroupFrame*, const char*> frameTitles[] = {
        { frame_Object, "Object" },       { frame_ObjectType, "Object Type" },
        { frame_FPS, "FPS" },             { frame_Scale, "Scale" },
        { frame_AxisConversion, "Axis Conversion" }, { frame_Animation, "Animation" },
        { frame_File, "File" },
    };
    for (const auto& [section, title] : frameTitles)
        section->SetTitle(QCoreApplication::translate("QObject", title));
    buttonGroup->addButton(radioButtonUnweld, 0);
    buttonGroup->addButton(radioButtonWeld, 2);
    buttonGroup->addButton(radioButtonWeldSelectedPatterns, 3);
    objectTypeGroup = new QButtonGroup(this);
    objectTypeGroup->addButton(ui_Option1, 0);
    objectTypeGroup->addButton(ui_Option2, 1);
    objectTypeGroup->addButton(ui_Option3, 2);
    ui_Option1->setChecked(true);
    m_MeasureUnitGroup = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* b : { rb_mm, rb_cm, rb_inch, rb_feet, rb_m, rb_8feet, rb_8_6_feet, rb_scale })
        m_MeasureUnitGroup->addButton(b, id++);
    rb_mm->setChecked(true);
    m_FpsButtonGroup = new QButtonGroup(this);
    m_FpsButtonGroup->addButton(radioButton24, 0);
    m_FpsButtonGroup->addButton(radioButton30, 1);
    m_FpsButtonGroup->addButton(radioButton60, 2);
    radioButton30->setChecked(true);
    DirectInputBox->setValue(QLocale::c().toDouble(radioButton30->text()));
    m_AnimationRegionButtonGroup = new QButtonGroup(this);
    m_AnimationRegionButtonGroup->addButton(EntireRegion, 0);
    m_AnimationRegionButtonGroup->addButton(PlayRegion, 1);

    SetUpMode();
    FillObjectLists(root);
    bool anySelected = false;
    for (MatShape* shape : patternObjects)
        if (auto* pattern = shape ? dynamic_cast<Pattern*>(shape->sideElement) : nullptr)
            anySelected = anySelected || pattern->IsSelected();
    if (!anySelected || mode == EXPORT_OBJ_SELECTION)
        radioButtonWeldSelectedPatterns->setEnabled(false);
    adjustSize();
    auto allChecked = [](QListWidget* list) {
        if (list->count() == 0)
            return false;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() != Qt::Checked)
                return false;
        return true;
    };
    frame_SelectAllPatterns->titleCheckBox->setChecked(allChecked(ui_SelectAllPatternsList));
    frame_SelectAllAvatars->titleCheckBox->setChecked(allChecked(ui_SelectAllAvatarsList));
    frame_SelectAllStitchs->titleCheckBox->setChecked(allChecked(ui_SelectAllStitchsList));

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(okButton, &QPushButton::clicked, this, &DialogImportOBJ::OnSetValue);
    connect(okButton, &QPushButton::clicked, this, &DialogImportOBJ::OnSaveCurrentRegistry);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(resetButton, &QPushButton::clicked, this, &DialogImportOBJ::OnLoadDefaultSetting);
    ConnectWeldRule(true);
    connect(radioButtonThick, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
    connect(radioButtonMultipleObjects, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
    connect(frame_SelectAllPatterns, &KTGroupBox::ChangeCheckStatus, this, &DialogImportOBJ::OnSelectAllPatterns);
    connect(frame_SelectAllAvatars, &KTGroupBox::ChangeCheckStatus, this, &DialogImportOBJ::OnSelectAllAvatars);
    connect(frame_SelectAllStitchs, &KTGroupBox::ChangeCheckStatus, this, &DialogImportOBJ::OnSelectAllStitchs);
    for (KTGroupBox* box : { frame_SelectAllPatterns, frame_SelectAllAvatars, frame_SelectAllStitchs })
        connect(box, &KTGroupBox::ChangeVisibleStatus, this, &DialogImportOBJ::OnChangeVisibleStatus);
    for (QListWidget* list : { ui_SelectAllPatternsList, ui_SelectAllAvatarsList, ui_SelectAllStitchsList }) {
        if (IsCacheImport())
            connect(list, &QListWidget::itemClicked, this, &DialogImportOBJ::OnChangeShapeListWidgetItem);
        connect(list, &QListWidget::itemClicked, this, &DialogImportOBJ::OnChangeStateListWidgetItem);
    }
    for (QRadioButton* b : { rb_mm, rb_cm, rb_inch, rb_feet, rb_m, rb_8feet, rb_8_6_feet })
        connect(b, &QRadioButton::clicked, this, &DialogImportOBJ::OnSelectMeasureUnit);
    connect(rb_scale, &QRadioButton::clicked, this, &DialogImportOBJ::OnSelectScaleSpin);
    connect(checkBoxAutoScale, &QCheckBox::clicked, this, &DialogImportOBJ::OnCheckAutoScale);
    for (QComboBox* box : { comboBoxFromXTo, comboBoxFromYTo, comboBoxFromZTo })
        connect(box, &QComboBox::currentIndexChanged, this, &DialogImportOBJ::OnChangeXYZ, Qt::UniqueConnection);
    for (QRadioButton* b : { radioButton24, radioButton30, radioButton60 })
        connect(b, &QRadioButton::clicked, this, &DialogImportOBJ::OnSelectFps);
    connect(ui_Option3, &QRadioButton::toggled, this, &DialogImportOBJ::OnChangeLoadObjectTypeButtonGroup);
    InstallSpinBoxFilters(this);
    autoAccept = false;

    OnLoadCurrentRegistry();
    ClothController* cloth = TheLibrary().currentClothController;
    frameThickType->setEnabled(cloth != nullptr);
    UpdateFrameObjectInnerState();
}

DialogImportOBJ::~DialogImportOBJ() = default;

QString DialogImportOBJ::GroupOfMode(int value)
{
    const ModeInfo* info = FindMode(value);
    return info ? QLatin1String(info->group) : QString();
}

bool DialogImportOBJ::IsCacheImport() const
{
    return mode == IMPORT_MAYACACHE || mode == IMPORT_POINTCACHE || mode == IMPORT_MDDCACHE;
}

void DialogImportOBJ::ConnectWeldRule(bool connectIt)
{
    if (connectIt) {
        connect(radioButtonSingleObject, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
        connect(radioButtonThin, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
    } else {
        disconnect(radioButtonSingleObject, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
        disconnect(radioButtonThin, &QRadioButton::clicked, this, &DialogImportOBJ::UpdateFrameObjectInnerState);
    }
}

void DialogImportOBJ::SetUpMode()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             frame_Object, frame_ObjectType_Inner, frame_ObjectType, frame_AxisConversion_Inner, frame_AxisConversion,
             frame_Animation_Inner, frame_Animation, checkBoxAutoScale, frame_File, frame_FPS_Inner, frame_FPS,
             FbxOption, labelFrameCount, ui_editFrameCount, frame_SelectAllPatterns, frame_SelectAllAvatars,
             frame_SelectAllStitchs, frameSingleObject, frameWeldingType, cameraCheckBox, lightCheckBox,
             animationCheckBox, cacheAnimationCheckBox, ui_Option1, ui_Option2, ui_Option3, ui_MatchingUVLayOut,
             includeInnerShape })
        w->hide();
    for (QWidget* w : frame_Unit_Inner->findChildren<QWidget*>())
        if (w != rb_scale && w != scaleSpin && !scaleSpin->isAncestorOf(w))
            w->hide();
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return;
    for (const char* name : info->shown) {
        const QString wanted = QLatin1String(name);
        if (wanted == QLatin1String("frame_Unit_Inner")) {
            for (QWidget* w : frame_Unit_Inner->findChildren<QWidget*>())
                w->show();
            continue;
        }
        if (wanted.isEmpty())
            continue;
        for (QWidget* w : findChildren<QWidget*>())
            if (w->objectName() == wanted || (w->property("groupName").toString() == wanted))
                w->show();
        // Section frames keep the look's own object name; they are found by their member.
        const std::pair<QWidget*, const char*> frames[] = {
            { frame_Object, "frame_Object" },
            { frame_ObjectType, "frame_ObjectType" },
            { frame_ObjectType_Inner, "frame_ObjectType_Inner" },
            { frame_FPS, "frame_FPS" },
            { frame_FPS_Inner, "frame_FPS_Inner" },
            { FbxOption, "FbxOption" },
            { frame_AxisConversion, "frame_AxisConversion" },
            { frame_AxisConversion_Inner, "frame_AxisConversion_Inner" },
            { frame_Animation, "frame_Animation" },
            { frame_Animation_Inner, "frame_Animation_Inner" },
            { frame_File, "frame_File" },
            { frame_File_inner, "frame_File_inner" },
            { frame_SelectAllPatterns, "frame_SelectAllPatterns" },
            { frame_SelectAllAvatars, "frame_SelectAllAvatars" },
            { frame_SelectAllStitchs, "frame_SelectAllStitchs" },
            { frameSingleObject, "frameSingleObject" },
            { frameWeldingType, "frameWeldingType" },
            { frameThickType, "frameThickType" },
        };
        for (const auto& [w, n] : frames)
            if (wanted == QLatin1String(n))
                w->show();
    }
    const bool needsAvatar = mode == IMPORT_OBJ_AVATAR || mode == IMPORT_OBJ_ANY || mode == IMPORT_STL_ANY
        || mode == IMPORT_STL_AVATAR;
    Avatar* avatar = TheLibrary().currentAvatar;
    if (needsAvatar && !(avatar && avatar->GetCurrentAvatarRoot())) {
        ui_Option3->hide();
        labelFrameCount->hide();
        ui_editFrameCount->hide();
    }
    isImport = mode >= IMPORT_COLLADA_AVATAR && mode <= IMPORT_FBX;
    const QString title = QCoreApplication::translate("DialogImportOBJ", info->title);
    setWindowTitle(title);
    if (titleBar && titleBar->titleLabel)
        titleBar->titleLabel->setText(title);
    switch (mode) {
    case IMPORT_COLLADA_AVATAR:
    case IMPORT_OBJ_AVATAR:
    case IMPORT_FBX:
        ui_Option1->setChecked(true);
        break;
    case IMPORT_COLLADA_ENVIRONMENT:
    case IMPORT_OBJ_ENVIRONMENT:
        ui_Option2->setChecked(true);
        break;
    case IMPORT_OBJ_MORPH_TARGET:
        ui_Option3->setChecked(true);
        break;
    default:
        break;
    }
}

void DialogImportOBJ::FillObjectLists(Transformer3D* root)
{
    for (QListWidget* list : { ui_SelectAllPatternsList, ui_SelectAllAvatarsList, ui_SelectAllStitchsList })
        list->clear();
    chosenObjects.clear();
    patternObjects.clear();
    otherObjects.clear();
    stitchObjects.clear();
    avatarMeshes.clear();
    if (!root)
        return;
    auto nameOf = [](const MatShape* shape) {
        if (auto* pattern = dynamic_cast<const Pattern*>(shape->sideElement))
            return pattern->GetName();
        return shape->GetName();
    };
    if (IsExport()) {
        if (ClothController* cloth = TheLibrary().currentClothController) {
            for (Pattern* pattern : cloth->patterns)
                if (pattern && pattern->matShape) {
                    chosenObjects.push_back(pattern->matShape);
                    patternObjects.push_back(pattern->matShape);
                }
            std::sort(patternObjects.begin(), patternObjects.end(), [&nameOf](const MatShape* a, const MatShape* b) {
                return NaturalNameLess(nameOf(a), nameOf(b));
            });
            for (MatShape* shape : patternObjects) {
                auto* item = new QListWidgetItem(QString::fromLocal8Bit(nameOf(shape).toLocal8Bit()),
                                                 ui_SelectAllPatternsList);
                if (mode == EXPORT_OBJ || mode == EXPORT_OBJ_ANIMATION)
                    item->setCheckState(Qt::Checked);
                else if (mode == EXPORT_OBJ_SELECTION) {
                    auto* pattern = dynamic_cast<Pattern*>(shape->sideElement);
                    item->setCheckState(pattern && pattern->IsSelected() ? Qt::Checked : Qt::Unchecked);
                }
            }
        }
        if (mode == EXPORT_FBX || mode == EXPORT_OBJ || mode == EXPORT_OBJ_ANIMATION || mode == EXPORT_OBJ_SELECTION
            || mode == EXPORT_LXO) {
            std::map<uint32_t, MatShape*> shapes;
            root->CollectMatShapes(shapes, true);
            for (const auto& [id, shape] : shapes) {
                // The garment is offered through the pattern list.
                if (dynamic_cast<Pattern*>(shape->sideElement))
                    continue;
                chosenObjects.push_back(shape);
                otherObjects.push_back(shape);
                auto* item = new QListWidgetItem(QString::fromLocal8Bit(shape->GetName().toLocal8Bit()),
                                                 ui_SelectAllAvatarsList);
                if (mode == EXPORT_FBX || mode == EXPORT_OBJ || mode == EXPORT_OBJ_ANIMATION)
                    item->setCheckState(Qt::Checked);
                else if (mode == EXPORT_OBJ_SELECTION)
                    item->setCheckState(shape->IsSelected() ? Qt::Checked : Qt::Unchecked);
            }
        }
        return;
    }
    Avatar* avatar = TheLibrary().currentAvatar;
    if (!avatar || !avatar->avatarNode)
        return;
    std::vector<SkinController*> skins;
    avatar->avatarNode->CollectSkinMeshes(skins);
    for (SkinController* skin : skins) {
        avatarMeshes.push_back(skin);
        auto* item = new QListWidgetItem(
            QString::fromLocal8Bit((skin->GetName() + QStringLiteral("     ") + QString::number(skin->GetVertexCount()))
                                       .toLocal8Bit()),
            ui_SelectAllAvatarsList);
        item->setCheckState(Qt::Checked);
    }
}

// ---- options ----

void DialogImportOBJ::ApplyUnitPreset(int id)
{
    if (id < 0 || id > 6)
        return;
    if (isImport) {
        scaleSpin->setValue(kUnitPresets[id].importValue);
    } else {
        scaleSpin->setDecimals(kUnitPresets[id].exportDecimals);
        scaleSpin->setValue(kUnitPresets[id].exportValue);
    }
    scaleSpin->setEnabled(false);
}

void DialogImportOBJ::OnSelectMeasureUnit() { ApplyUnitPreset(m_MeasureUnitGroup->checkedId()); }

void DialogImportOBJ::OnSelectScaleSpin()
{
    scaleSpin->setEnabled(true);
    scaleSpin->setDecimals(6);
}

void DialogImportOBJ::OnCheckAutoScale()
{
    const bool on = checkBoxAutoScale->isChecked();
    if (on) {
        rb_mm->setChecked(true);
        scaleSpin->setValue(100.0);
    }
    for (QAbstractButton* b : m_MeasureUnitGroup->buttons())
        b->setEnabled(!on);
    scaleSpin->setEnabled(!on);
}

void DialogImportOBJ::OnChangeXYZ(int)
{
    auto* changed = qobject_cast<QComboBox*>(sender());
    QComboBox* boxes[3] = { comboBoxFromXTo, comboBoxFromYTo, comboBoxFromZTo };
    int* previous[3] = { &axisX, &axisY, &axisZ };
    for (QComboBox* box : boxes)
        box->blockSignals(true);
    for (int i = 0; i < 3; ++i) {
        if (boxes[i] != changed)
            continue;
        const int index = boxes[i]->currentIndex();
        // The other two in the order the rule compares them: X first, then the remaining one.
        const int first = i == 0 ? 1 : 0;
        const int second = i == 2 ? 1 : 2;
        if (boxes[first]->currentIndex() == index)
            boxes[first]->setCurrentIndex(*previous[i]);
        else if (boxes[second]->currentIndex() == index)
            boxes[second]->setCurrentIndex(*previous[i]);
    }
    for (QComboBox* box : boxes)
        box->blockSignals(false);
    axisX = comboBoxFromXTo->currentIndex();
    axisY = comboBoxFromYTo->currentIndex();
    axisZ = comboBoxFromZTo->currentIndex();
}

void DialogImportOBJ::OnSelectFps()
{
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        DirectInputBox->setValue(QLocale::c().toDouble(button->text()));
}

void DialogImportOBJ::OnChangeLoadObjectTypeButtonGroup(bool checked)
{
    labelFrameCount->setEnabled(checked);
    ui_editFrameCount->setEnabled(checked);
    labelFrameCount->setVisible(checked);
    ui_editFrameCount->setVisible(checked);
}

void DialogImportOBJ::UpdateFrameObjectInnerState()
{
    if (!radioButtonMultipleObjects->isChecked() && !radioButtonThick->isChecked()) {
        frameWeldingType->setEnabled(true);
    } else {
        radioButtonUnweld->setChecked(true);
        frameWeldingType->setEnabled(false);
    }
}

// ---- object selection ----

namespace {
void CheckAll(QListWidget* list, int state)
{
    if (state != 0 && state != 2)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(state == 2 ? Qt::Checked : Qt::Unchecked);
}
} // namespace

void DialogImportOBJ::OnSelectAllPatterns(int state) { CheckAll(ui_SelectAllPatternsList, state); }
void DialogImportOBJ::OnSelectAllAvatars(int state) { CheckAll(ui_SelectAllAvatarsList, state); }
void DialogImportOBJ::OnSelectAllStitchs(int state) { CheckAll(ui_SelectAllStitchsList, state); }

void DialogImportOBJ::OnChangeStateListWidgetItem(QListWidgetItem* item)
{
    if (!item)
        return;
    QListWidget* list = item->listWidget();
    KTGroupBox* box = list == ui_SelectAllPatternsList  ? frame_SelectAllPatterns
                      : list == ui_SelectAllAvatarsList ? frame_SelectAllAvatars
                                                        : frame_SelectAllStitchs;
    bool all = list->count() > 0;
    for (int i = 0; i < list->count(); ++i)
        all = all && list->item(i)->checkState() == Qt::Checked;
    // The title follows the items without its change spreading back to them.
    const QSignalBlocker blocker(box);
    box->titleCheckBox->blockSignals(true);
    box->titleCheckBox->setChecked(all);
    box->titleCheckBox->blockSignals(false);
}

void DialogImportOBJ::OnChangeShapeListWidgetItem(QListWidgetItem* item)
{
    if (!item)
        return;
    QListWidget* list = item->listWidget();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(list->item(i) == item ? Qt::Checked : Qt::Unchecked);
}

void DialogImportOBJ::OnChangeVisibleStatus(bool)
{
    auto* from = qobject_cast<KTGroupBox*>(sender());
    for (KTGroupBox* box : findChildren<KTGroupBox*>())
        if (box != from && box->objectName() != (from ? from->objectName() : QString())) {
            const QSignalBlocker blocker(box);
            box->SetSectionOpen(false);
        }
}

void DialogImportOBJ::ComputeDefaultSelection()
{
    axisX = comboBoxFromXTo->currentIndex();
    axisY = comboBoxFromYTo->currentIndex();
    axisZ = comboBoxFromZTo->currentIndex();
    if (isImport) {
        target = nullptr;
        for (int i = 0; i < ui_SelectAllAvatarsList->count() && size_t(i) < avatarMeshes.size(); ++i)
            if (ui_SelectAllAvatarsList->item(i)->checkState() == Qt::Checked) {
                target = avatarMeshes[size_t(i)];
                break;
            }
    }
    if (IsExport()) {
        if (mode == EXPORT_FBX || mode == EXPORT_LXO) {
            for (QListWidget* list : { ui_SelectAllPatternsList, ui_SelectAllAvatarsList, ui_SelectAllStitchsList })
                CheckAll(list, 2);
        } else if (mode == EXPORT_MAYACACHE || mode == EXPORT_POINTCACHE || mode == EXPORT_MDDCACHE) {
            CheckAll(ui_SelectAllPatternsList, 2);
            CheckAll(ui_SelectAllStitchsList, 2);
            CheckAll(ui_SelectAllAvatarsList, 0);
        }
        std::vector<MatShape*> picked;
        auto pick = [&picked](QListWidget* list, const std::vector<MatShape*>& objects) {
            for (int i = 0; i < list->count() && size_t(i) < objects.size(); ++i)
                if (list->item(i)->checkState() == Qt::Checked)
                    picked.push_back(objects[size_t(i)]);
        };
        pick(ui_SelectAllPatternsList, patternObjects);
        pick(ui_SelectAllAvatarsList, otherObjects);
        pick(ui_SelectAllStitchsList, stitchObjects);
        std::vector<MatShape*> chosen;
        for (MatShape* object : chosenObjects)
            for (MatShape* p : picked)
                if (p == object)
                    chosen.push_back(p);
        chosenObjects = std::move(chosen);
    }
    ExportOptions& o = exportOptions;
    o.scale = float(scaleSpin->value() * 0.01);
    o.autoScale = checkBoxAutoScale->isChecked();
    o.timeScale = 1.0f;
    o.weldMode = buttonGroup->checkedId() < 0 ? WeldNone : buttonGroup->checkedId();
    o.axisX = axisX;
    o.axisY = axisY;
    o.axisZ = axisZ;
    o.unifiedUV = ui_MatchingUVLayOut->isChecked();
    o.invertX = checkBoxInvertX->isChecked();
    o.invertY = checkBoxInvertY->isChecked();
    o.invertZ = checkBoxInvertZ->isChecked();
    o.mergedSpecularMap = false;
    o.mergedOpacityMap = false;
    o.dropDegenerateFaces = true;
    o.singleObject = radioButtonSingleObject->isChecked();
    o.bumpMaps = true;
    o.compress = compress_obj->isChecked();
    o.combinedDiffuse = diffuse_combined_texture->isChecked();
    o.modoOnly = checkBox_modo->isChecked();
    o.internalShapes = includeInnerShape->isChecked();
    o.selectedOnlyUV = mode == EXPORT_OBJ_SELECTION;
    o.metaData = checkBox_meta_data->isChecked();
    o.targetKind = mode == EXPORT_FBX ? 1 : mode == EXPORT_LXO ? 2 : 0;
    o.shapes = chosenObjects;
}

void DialogImportOBJ::OnSetValue() { ComputeDefaultSelection(); }

// ---- option memory ----

void DialogImportOBJ::OnSaveCurrentRegistry()
{
    const QString group = GroupOfMode(mode);
    if (group.isEmpty())
        return;
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("DialogOBJ"));
    settings.beginGroup(group);
    for (const char* entry : EntriesOfGroup(group)) {
        const QString name = QLatin1String(entry);
        if (name == QLatin1String("scaleSpin"))
            settings.setValue(QStringLiteral("ScaleUserValue"), scaleSpin->value());
        else if (name == QLatin1String("m_MeasureUnitGroup"))
            settings.setValue(QStringLiteral("ScaleOption"), m_MeasureUnitGroup->checkedId());
        else if (name == QLatin1String("checkBoxAutoScale"))
            settings.setValue(QStringLiteral("AutoScale"), checkBoxAutoScale->isChecked());
        else if (name == QLatin1String("comboBoxFromXTo"))
            settings.setValue(QStringLiteral("X Axis"), comboBoxFromXTo->currentIndex());
        else if (name == QLatin1String("comboBoxFromYTo"))
            settings.setValue(QStringLiteral("Y Axis"), comboBoxFromYTo->currentIndex());
        else if (name == QLatin1String("comboBoxFromZTo"))
            settings.setValue(QStringLiteral("Z Axis"), comboBoxFromZTo->currentIndex());
        else if (name == QLatin1String("checkBoxInvertX"))
            settings.setValue(QStringLiteral("Invert X"), checkBoxInvertX->isChecked());
        else if (name == QLatin1String("checkBoxInvertY"))
            settings.setValue(QStringLiteral("Invert Y"), checkBoxInvertY->isChecked());
        else if (name == QLatin1String("checkBoxInvertZ"))
            settings.setValue(QStringLiteral("Invert Z"), checkBoxInvertZ->isChecked());
        else if (name == QLatin1String("m_FpsButtonGroup"))
            settings.setValue(QStringLiteral("FrameValue"), m_FpsButtonGroup->checkedId());
        else if (name == QLatin1String("DirectInputBox"))
            settings.setValue(QStringLiteral("UserFrameValue"), DirectInputBox->value());
        else if (name == QLatin1String("animationCheckBox"))
            settings.setValue(QStringLiteral("Animation"), animationCheckBox->isChecked());
        else if (name == QLatin1String("cacheAnimationCheckBox"))
            settings.setValue(QStringLiteral("CacheAnimation"), cacheAnimationCheckBox->isChecked());
        else if (name == QLatin1String("radioButtonMultipleObjects"))
            settings.setValue(QStringLiteral("MultipleOption"), radioButtonMultipleObjects->isChecked());
        else if (name == QLatin1String("radioButtonWeldGroup"))
            settings.setValue(QStringLiteral("WeldOptionId"), buttonGroup->checkedId());
        else if (name == QLatin1String("ui_MatchingUVLayOut"))
            settings.setValue(QStringLiteral("UnifiedUVOption"), ui_MatchingUVLayOut->isChecked());
        else if (name == QLatin1String("compress_obj"))
            settings.setValue(QStringLiteral("FileOption Save"), compress_obj->isChecked());
        else if (name == QLatin1String("diffuse_combined_texture"))
            settings.setValue(QStringLiteral("FileOption Diffuse"), diffuse_combined_texture->isChecked());
        else if (name == QLatin1String("m_AnimationRegionButtonGroup"))
            settings.setValue(QStringLiteral("AnimationRegion"), m_AnimationRegionButtonGroup->checkedId());
        else if (name == QLatin1String("checkBox_modo"))
            settings.setValue(QStringLiteral("UseModoOnly"), checkBox_modo->isChecked());
        else if (name == QLatin1String("includeInnerShape"))
            settings.setValue(QStringLiteral("includeInnerShape"), includeInnerShape->isChecked());
        else if (name == QLatin1String("checkBox_meta_data"))
            settings.setValue(QStringLiteral("Save MetaData"), checkBox_meta_data->isChecked());
        else if (name == QLatin1String("cameraCheckBox"))
            settings.setValue(QStringLiteral("cameraCheckBox"), cameraCheckBox->isChecked());
    }
    settings.endGroup();
}

void DialogImportOBJ::OnLoadCurrentRegistry()
{
    const QString group = GroupOfMode(mode);
    if (group.isEmpty())
        return;
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("DialogOBJ"));
    ConnectWeldRule(false);
    settings.beginGroup(group);
    auto readInt = [&settings](const char* key, int fallback) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key), fallback).toInt(&ok);
        return ok ? value : 0;
    };
    auto readBool = [&settings](const char* key, bool fallback) { return settings.value(QLatin1String(key), fallback).toBool(); };
    auto readDouble = [&settings](const char* key, double fallback) {
        bool ok = false;
        const double value = settings.value(QLatin1String(key), fallback).toDouble(&ok);
        return ok ? value : 0.0;
    };
    auto clickId = [](QButtonGroup* buttons, int id) {
        if (QAbstractButton* b = buttons->button(id))
            b->click();
    };
    for (const char* entry : EntriesOfGroup(group)) {
        const QString name = QLatin1String(entry);
        if (name == QLatin1String("scaleSpin")) {
            if (readInt("ScaleOption", 0) == 7)
                scaleSpin->setValue(readDouble("ScaleUserValue", 100.0));
        } else if (name == QLatin1String("m_MeasureUnitGroup")) {
            clickId(m_MeasureUnitGroup, readInt("ScaleOption", 0));
        } else if (name == QLatin1String("checkBoxAutoScale")) {
            if (checkBoxAutoScale->isChecked() != readBool("AutoScale", false))
                checkBoxAutoScale->click();
        } else if (name == QLatin1String("comboBoxFromXTo")) {
            comboBoxFromXTo->setCurrentIndex(readInt("X Axis", 0));
        } else if (name == QLatin1String("comboBoxFromYTo")) {
            comboBoxFromYTo->setCurrentIndex(readInt("Y Axis", 1));
        } else if (name == QLatin1String("comboBoxFromZTo")) {
            comboBoxFromZTo->setCurrentIndex(readInt("Z Axis", 2));
        } else if (name == QLatin1String("checkBoxInvertX")) {
            checkBoxInvertX->setChecked(readBool("Invert X", false));
        } else if (name == QLatin1String("checkBoxInvertY")) {
            checkBoxInvertY->setChecked(readBool("Invert Y", false));
        } else if (name == QLatin1String("checkBoxInvertZ")) {
            checkBoxInvertZ->setChecked(readBool("Invert Z", false));
        } else if (name == QLatin1String("m_FpsButtonGroup")) {
            clickId(m_FpsButtonGroup, readInt("FrameValue", 1));
        } else if (name == QLatin1String("DirectInputBox")) {
            DirectInputBox->setValue(readDouble("UserFrameValue", 30.0));
        } else if (name == QLatin1String("animationCheckBox")) {
            animationCheckBox->setChecked(readBool("Animation", true));
        } else if (name == QLatin1String("cacheAnimationCheckBox")) {
            cacheAnimationCheckBox->setChecked(readBool("CacheAnimation", true));
        } else if (name == QLatin1String("radioButtonMultipleObjects")) {
            if (readBool("MultipleOption", false) && !radioButtonMultipleObjects->isChecked())
                radioButtonMultipleObjects->click();
        } else if (name == QLatin1String("radioButtonWeldGroup")) {
            const int weld = readInt("WeldOptionId", 0);
            if (weld == 0)
                radioButtonUnweld->click();
            else if (weld == 2)
                radioButtonWeld->click();
            else if (weld == 3 && !radioButtonWeldSelectedPatterns->isEnabled())
                radioButtonUnweld->click();
            else
                radioButtonWeldSelectedPatterns->click();
        } else if (name == QLatin1String("ui_MatchingUVLayOut")) {
            ui_MatchingUVLayOut->setChecked(readBool("UnifiedUVOption", false));
        } else if (name == QLatin1String("compress_obj")) {
            compress_obj->setChecked(readBool("FileOption Save", false));
        } else if (name == QLatin1String("diffuse_combined_texture")) {
            diffuse_combined_texture->setChecked(readBool("FileOption Diffuse", false));
        } else if (name == QLatin1String("m_AnimationRegionButtonGroup")) {
            clickId(m_AnimationRegionButtonGroup, readInt("AnimationRegion", 0));
        } else if (name == QLatin1String("checkBox_modo")) {
            checkBox_modo->setChecked(readBool("UseModoOnly", false));
        } else if (name == QLatin1String("includeInnerShape")) {
            includeInnerShape->setChecked(readBool("includeInnerShape", false));
        } else if (name == QLatin1String("checkBox_meta_data")) {
            checkBox_meta_data->setChecked(readBool("Save MetaData", false));
        } else if (name == QLatin1String("cameraCheckBox")) {
            cameraCheckBox->setChecked(readBool("cameraCheckBox", false));
        }
    }
    settings.endGroup();
    ConnectWeldRule(true);
}

void DialogImportOBJ::OnLoadDefaultSetting()
{
    radioButtonSingleObject->click();
    if (radioButtonWeld->isEnabled())
        radioButtonWeld->click();
    ui_Option1->setChecked(true);
    ui_MatchingUVLayOut->setChecked(false);
    if (checkBoxAutoScale->isChecked())
        checkBoxAutoScale->click();
    radioButton30->click();
    EntireRegion->click();
    bool unitShown = false;
    for (QRadioButton* b : { rb_mm, rb_cm, rb_inch, rb_feet, rb_m, rb_8feet, rb_8_6_feet })
        unitShown = unitShown || !b->isHidden();
    if (unitShown) {
        rb_mm->click();
    } else {
        scaleSpin->setValue(100.0);
        rb_scale->click();
    }
    comboBoxFromXTo->setCurrentIndex(0);
    comboBoxFromYTo->setCurrentIndex(1);
    comboBoxFromZTo->setCurrentIndex(2);
    for (QCheckBox* b : { checkBoxInvertX, checkBoxInvertY, checkBoxInvertZ, compress_obj, diffuse_combined_texture })
        b->setChecked(false);
}

bool DialogImportOBJ::eventFilter(QObject* watched, QEvent* event)
{
    if (autoAccept && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(1000, okButton, &QPushButton::click);
        return true;
    }
    if (watched == scaleSpin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return)
            return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->parent() == scaleSpin
        && event->type() == QEvent::MouseButtonPress && edit->isEnabled() && !edit->hasSelectedText()) {
        edit->selectAll();
        return true;
    }
    return KTDialog::eventFilter(watched, event);
}

} // namespace Tessaly
