#include "Dialog/DialogAvatarEditor.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyleSheet.h"
#include "Common/FileDialog.h"
#include "Common/FrameHandler.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "Dialog/AvatarPresetLists.h"
#include "Dialog/DialogAvatarListWidget.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/TitleBar.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace Tessaly {

namespace {

const char kContext[] = "DialogAvatarEditor";
const char kWrongPreset[] = "Failed to load the DAE file. Please reexamine the DAE file.";

QSettings EditorSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("AvatarEditor"));
}

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

QFrame* MakeLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QPushButton* MakeSmallButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(15, 10);
    button->setIconSize(QSize(15, 10));
    return button;
}

struct SliderRow
{
    const char* label;
    const char* text;
    const char* slider;
};

const SliderRow kHeightRows[] = {
    { "label_Height_ToNeck", "To Neck", "horizontalSliderToNeck" },
    { "label_Height_ToWaist", "To Waist", "horizontalSliderToWaist" },
    { "label_Height_ToHip", "To Hip", "horizontalSliderToHip" },
    { "label_Height_ToKnee", "To Knee", "horizontalSliderToKnee" },
};
const SliderRow kLengthRows[] = {
    { "label_Length_Neck", "Neck", "horizontalSliderNeckLength" },
    { "label_Length_Shoulder", "Shoulder", "horizontalSliderShoulderWidth" },
    { "label_Length_Arm", "Arm", "horizontalSliderArmLength" },
    { "label_Length_UpperArm", "Upper Arm", "horizontalSliderUpperArmLength" },
};
const SliderRow kWidthRows[] = {
    { "label_Width_Head", "Head", "horizontalSliderHead" },
    { "label_Width_Neck", "Neck", "horizontalSliderNeck" },
    { "label_Width_UpperChest", "Upper Chest", "horizontalSliderUpperChest" },
    { "label_Width_UpperBack", "Upper Back", "horizontalSliderUpperBack" },
    { "label_Width_Chest", "Chest", "horizontalSliderChest" },
    { "label_Width_Waist", "Waist", "horizontalSliderWaist" },
    { "label_Width_Hip", "Hip", "horizontalSliderHip" },
    { "label_Width_Bicep", "Bicep", "horizontalSliderBicep" },
    { "label_Width_Elbow", "Elbow", "horizontalSliderElbow" },
    { "label_Width_Forearm", "Forearm", "horizontalSliderForearm" },
    { "label_Width_Wrist", "Wrist", "horizontalSliderWrist" },
    { "label_Width_Hand", "Hand", "horizontalSliderHand" },
    { "label_Width_Thigh", "Thigh", "horizontalSliderThigh" },
    { "label_Width_Knee", "Knee", "horizontalSliderKnee" },
    { "label_Width_Calf", "Calf", "horizontalSliderCalf" },
    { "label_Width_Ankle", "Ankle", "horizontalSliderAnkle" },
    { "label_Width_Foot", "Foot", "horizontalSliderFoot" },
};
const char* const kHeightLines[] = { "line_15", "line_13", "line_16" };
const char* const kLengthLines[] = { "line_29", "line_28", "line_27" };
const char* const kWidthLines[] = { "line_2",  "line_3",  "line_5",  "line_7",  "line_6",  "line_8",
                                    "line_9",  "line_10", "line_11", "line_26", "line_22", "line_25",
                                    "line_24", "line_23", "line_12", "line_14" };

const char* const kOpenSection
    = "QPushButton {border-image: none; border-width: 0px; border: transparent; background-repeat: no-repeat; "
      "background: url(:Tessalyne/Resources/Popup/pop_btn_section_open_none.png);}QPushButton:hover {background: "
      "url(:Tessalyne/Resources/Popup/pop_btn_section_open_over.png);}";
const char* const kCloseSection
    = "QPushButton {border-image: none; border-width: 0px; border: transparent; background-repeat: no-repeat; "
      "background: url(:Tessalyne/Resources/Popup/pop_btn_section_close_none.png);}QPushButton:hover {background: "
      "url(:Tessalyne/Resources/Popup/pop_btn_section_close_over.png);}";

// The tags of the hair and shoes each avatar type (the avatar row) may wear.
QStringList TagsOfType(int type)
{
    switch (type) {
    case 0:
        return { QStringLiteral("woman"), QStringLiteral("woman_east") };
    case 1:
        return { QStringLiteral("woman"), QStringLiteral("woman_west") };
    case 2:
        return { QStringLiteral("man"), QStringLiteral("man_east") };
    case 3:
        return { QStringLiteral("man"), QStringLiteral("man_west") };
    case 4:
        return { QStringLiteral("kid") };
    case 5:
        return { QStringLiteral("etc") };
    default:
        return {};
    }
}

QString PathOf(const QListWidgetItem* item) { return item ? item->data(Qt::WhatsThisRole).toString() : QString(); }
QString TagOf(const QListWidgetItem* item) { return item ? item->data(Qt::StatusTipRole).toString() : QString(); }

} // namespace

// ---- the form ----

void Ui_DialogAvatarEditor::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DialogAvatarEditor"));
    dialog->setWindowModality(Qt::NonModal);
    dialog->setModal(false);
    dialog->resize(615, 747);
    dialog->setMinimumSize(528, 621);
    dialog->setSizeGripEnabled(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(4, 10, 4, 10);
    tabLayout = new QVBoxLayout;
    tabLayout->setSpacing(0);
    avatarEditor = new QTabWidget(dialog);
    avatarEditor->setObjectName(QStringLiteral("avatarEditor"));
    avatarEditor->setDocumentMode(true);
    avatarEditor->setTabsClosable(false);
    avatarEditor->setMovable(false);
    avatarEditor->setElideMode(Qt::ElideNone);
    avatarEditor->setTabShape(QTabWidget::Rounded);
    avatarEditor->setAutoFillBackground(false);
    tabLayout->addWidget(avatarEditor);
    gridLayout->addLayout(tabLayout, 0, 0);

    auto header = [this](QWidget* parent, QBoxLayout* into, const char* iconName, const char* labelName,
                         const char* text, int width, int spacing) {
        auto* row = new QHBoxLayout;
        if (spacing >= 0)
            row->setSpacing(spacing);
        auto* icon = new QLabel(parent);
        icon->setObjectName(QLatin1String(iconName));
        icon->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
        auto* title = new QLabel(parent);
        title->setObjectName(QLatin1String(labelName));
        QFont font(QStringLiteral("굴림"));
        font.setPointSize(9);
        font.setBold(true);
        title->setFont(font);
        title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        title->setFixedHeight(13);
        title->setMinimumWidth(width);
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        headerTexts.emplace_back(title, text);
        row->addWidget(icon);
        row->addWidget(title);
        row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        into->addLayout(row);
        return std::make_pair(row, std::make_pair(icon, title));
    };

    // AVATAR STYLE
    avatarStyle = new QWidget;
    avatarStyle->setObjectName(QStringLiteral("avatarStyle"));
    auto* styleGrid = new QGridLayout(avatarStyle);
    styleGrid->setSpacing(0);
    styleGrid->setContentsMargins(20, 20, 20, 10);
    scrollArea_100 = new QScrollArea(avatarStyle);
    scrollArea_100->setObjectName(QStringLiteral("scrollArea_100"));
    scrollArea_100->setLineWidth(0);
    scrollArea_100->setFrameShape(QFrame::NoFrame);
    scrollArea_100->setWidgetResizable(true);
    scrollArea_100->setAlignment(Qt::AlignCenter);
    scrollAreaWidgetContents_100 = new QWidget;
    scrollAreaWidgetContents_100->setObjectName(QStringLiteral("scrollAreaWidgetContents_100"));
    auto* styleColumn = new QVBoxLayout(scrollAreaWidgetContents_100);
    styleColumn->setContentsMargins(0, 0, 0, 0);
    auto section = [&](const char* iconName, const char* labelName, const char* text, int width,
                       QPushButton*& button, const char* buttonName, QWidget*& container, const char* containerName,
                       QGridLayout*& grid, const char* gridName) {
        auto made = header(scrollAreaWidgetContents_100, styleColumn, iconName, labelName, text, width, -1);
        button = MakeSmallButton(scrollAreaWidgetContents_100, buttonName);
        made.first->addWidget(button);
        container = new QWidget(scrollAreaWidgetContents_100);
        container->setObjectName(QLatin1String(containerName));
        grid = new QGridLayout(container);
        grid->setObjectName(QLatin1String(gridName));
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        styleColumn->addWidget(container);
        return made.second;
    };
    std::tie(label, label_5) = section("label", "label_5", "AVATAR", 65, avatarListButton, "avatarListButton", avatar,
                                       "avatar", avatarListGridLayout, "avatarListGridLayout");
    std::tie(label_2, label_33) = section("label_2", "label_33", "HAIR", 57, hairListButton, "hairListButton", hair,
                                          "hair", hairListGridLayout, "hairListGridLayout");
    std::tie(label_3, label_35) = section("label_3", "label_35", "SHOES", 57, shoesListButton, "shoesListButton",
                                          shoes, "shoes", shoesListGridLayout, "shoesListGridLayout");
    styleColumn->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea_100->setWidget(scrollAreaWidgetContents_100);
    styleGrid->addWidget(scrollArea_100, 0, 0);
    avatarEditor->addTab(avatarStyle, QString());

    // AVATAR SIZE
    avatarSize = new QWidget;
    avatarSize->setObjectName(QStringLiteral("avatarSize"));
    auto* sizeColumn = new QVBoxLayout(avatarSize);
    sizeColumn->setSpacing(10);
    sizeColumn->setContentsMargins(20, 20, 20, 10);
    auto selectRow = header(avatarSize, sizeColumn, "label_10", "label_49", "SELECT AVATAR", 150, 6);
    avatarSelectionComboBox = new QComboBox(avatarSize);
    avatarSelectionComboBox->setObjectName(QStringLiteral("avatarSelectionComboBox"));
    avatarSelectionComboBox->setFixedSize(250, 20);
    selectRow.first->addWidget(avatarSelectionComboBox);
    header(avatarSize, sizeColumn, "label_4", "label_48", "BODY TYPE", 150, 6);
    bodySpaceScrollArea = new QScrollArea(avatarSize);
    bodySpaceScrollArea->setObjectName(QStringLiteral("bodySpaceScrollArea"));
    bodySpaceScrollArea->setFrameShape(QFrame::NoFrame);
    bodySpaceScrollArea->setWidgetResizable(true);
    bodySpaceScrollArea->setAlignment(Qt::AlignCenter);
    bodySpaceScrollArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    bodySpaceScrollArea->setMinimumSize(470, 158);
    bodySpaceScrollArea->setMaximumHeight(158);
    scrollAreaWidgetContents_5 = new QWidget;
    scrollAreaWidgetContents_5->setObjectName(QStringLiteral("scrollAreaWidgetContents_5"));
    auto* bodyGrid = new QGridLayout(scrollAreaWidgetContents_5);
    bodyGrid->setSpacing(0);
    bodyGrid->setContentsMargins(20, 10, 20, 10);
    auto* bodyRows = new QVBoxLayout;
    bodyRows->setSpacing(12);
    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(20);
    struct BodyButton
    {
        QPushButton** button;
        const char* name;
        const char* image;
    };
    for (const BodyButton& b : { BodyButton{ &slimShortPushButton, "slimShortPushButton", "01SmallThin" },
                                 BodyButton{ &heavyShortPushButton, "heavyShortPushButton", "02SmallHeavy" },
                                 BodyButton{ &slimTallPushButton, "slimTallPushButton", "03TallThin" },
                                 BodyButton{ &heavyTallPushButton, "heavyTallPushButton", "04TallHeavy" } }) {
        auto* button = new QPushButton(scrollAreaWidgetContents_5);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(92, 101);
        button->setIconSize(QSize(90, 101));
        const QString base = QStringLiteral(":/Tessalyne/Resources/Popup/pop_btn_img_avtsize_") + QLatin1String(b.image);
        QIcon icon;
        icon.addFile(base + QStringLiteral("_Nor.png"), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(base + QStringLiteral("_Sel.png"), QSize(), QIcon::Normal, QIcon::On);
        icon.addFile(base + QStringLiteral("_Over.png"), QSize(), QIcon::Active, QIcon::Off);
        button->setIcon(icon);
        presetRow->addWidget(button);
        *b.button = button;
    }
    bodyRows->addLayout(presetRow);
    auto* bodySliders = new QHBoxLayout;
    bodySliders->setSpacing(20);
    label_BodySpace_Width = new QLabel(scrollAreaWidgetContents_5);
    label_BodySpace_Width->setObjectName(QStringLiteral("label_BodySpace_Width"));
    label_BodySpace_Width->setFixedSize(40, 20);
    sliderFatness = new QSlider(Qt::Horizontal, scrollAreaWidgetContents_5);
    sliderFatness->setObjectName(QStringLiteral("sliderFatness"));
    sliderFatness->setFocusPolicy(Qt::StrongFocus);
    line_32 = MakeLine(scrollAreaWidgetContents_5, "line_32", QFrame::VLine);
    label_BodySpace_Height = new QLabel(scrollAreaWidgetContents_5);
    label_BodySpace_Height->setObjectName(QStringLiteral("label_BodySpace_Height"));
    label_BodySpace_Height->setFixedSize(40, 20);
    sliderHeight = new QSlider(Qt::Horizontal, scrollAreaWidgetContents_5);
    sliderHeight->setObjectName(QStringLiteral("sliderHeight"));
    for (QWidget* w : std::initializer_list<QWidget*>{ label_BodySpace_Width, sliderFatness, line_32,
                                                       label_BodySpace_Height, sliderHeight })
        bodySliders->addWidget(w);
    bodyRows->addLayout(bodySliders);
    bodyGrid->addLayout(bodyRows, 1, 0);
    bodySpaceScrollArea->setWidget(scrollAreaWidgetContents_5);
    sizeColumn->addWidget(bodySpaceScrollArea);

    auto sliderArea = [this](QWidget* parent, const char* areaName, const char* contentsName, QScrollArea*& area,
                             QWidget*& contents, const SliderRow* rows, size_t count, const char* const* lines) {
        area = new QScrollArea(parent);
        area->setObjectName(QLatin1String(areaName));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setAlignment(Qt::AlignCenter);
        contents = new QWidget;
        contents->setObjectName(QLatin1String(contentsName));
        auto* grid = new QGridLayout(contents);
        grid->setContentsMargins(5, 5, 5, 5);
        auto* column = new QVBoxLayout;
        column->setSpacing(5);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0)
                column->addWidget(MakeLine(contents, lines[i - 1], QFrame::HLine));
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            auto* text = new QLabel(contents);
            text->setObjectName(QLatin1String(rows[i].label));
            text->setFixedSize(70, 20);
            auto* slider = new QSlider(Qt::Horizontal, contents);
            slider->setObjectName(QLatin1String(rows[i].slider));
            slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
            slider->setMinimumHeight(15);
            row->addWidget(text);
            row->addWidget(slider);
            column->addLayout(row);
            measureLabels.push_back(text);
            measureSliders.push_back(slider);
        }
        grid->addLayout(column, 0, 0);
        area->setWidget(contents);
    };
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    header(avatarSize, left, "label_6", "label_50", "HEIGHT", 55, 6);
    sliderArea(avatarSize, "heightScrollArea", "scrollAreaWidgetContents", heightScrollArea, scrollAreaWidgetContents,
               kHeightRows, std::size(kHeightRows), kHeightLines);
    left->addWidget(heightScrollArea);
    header(avatarSize, left, "label_8", "label_56", "LENGTH", 65, 6);
    sliderArea(avatarSize, "lengthScrollArea", "scrollAreaWidgetContents_2", lengthScrollArea,
               scrollAreaWidgetContents_2, kLengthRows, std::size(kLengthRows), kLengthLines);
    left->addWidget(lengthScrollArea);
    header(avatarSize, right, "label_7", "label_61", "WIDTH", 50, 6);
    sliderArea(avatarSize, "widthScrollArea", "scrollAreaWidgetContents_4", widthScrollArea,
               scrollAreaWidgetContents_4, kWidthRows, std::size(kWidthRows), kWidthLines);
    right->addWidget(widthScrollArea);
    columns->addLayout(left);
    columns->addLayout(right);
    sizeColumn->addLayout(columns);
    line = MakeLine(avatarSize, "line", QFrame::HLine);
    sizeColumn->addWidget(line);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(1);
    label_74 = new QLabel(avatarSize);
    label_74->setObjectName(QStringLiteral("label_74"));
    label_74->setFixedSize(120, 20);
    QFont fileFont(QStringLiteral("굴림"));
    fileFont.setPointSize(10);
    label_74->setFont(fileFont);
    label_74->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fileRow->addWidget(label_74);
    fileRow->addSpacerItem(new QSpacerItem(48, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    avatarSizeOpenButton = new QPushButton(avatarSize);
    avatarSizeOpenButton->setObjectName(QStringLiteral("avatarSizeOpenButton"));
    avatarSizeSaveButton = new QPushButton(avatarSize);
    avatarSizeSaveButton->setObjectName(QStringLiteral("avatarSizeSaveButton"));
    for (QPushButton* b : { avatarSizeOpenButton, avatarSizeSaveButton }) {
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        b->setMinimumSize(73, 21);
        fileRow->addWidget(b);
    }
    avatarSizeOpenButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn2_icon_open_none.png")));
    avatarSizeSaveButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn2_icon_add_none.png")));
    avatarSizeLoaderButton = new QPushButton(avatarSize);
    avatarSizeLoaderButton->setObjectName(QStringLiteral("avatarSizeLoaderButton"));
    QIcon loaderIcon;
    loaderIcon.addFile(QStringLiteral(":/Tessalyne/Resources/Property/obj_txtbtn_icon_avatarsize_none.png"), QSize(),
                       QIcon::Normal, QIcon::Off);
    loaderIcon.addFile(QStringLiteral(":/Tessalyne/Resources/Property/obj_txtbtn_icon_avatarsize_over.png"), QSize(),
                       QIcon::Active, QIcon::Off);
    loaderIcon.addFile(QStringLiteral(":/Tessalyne/Resources/Property/obj_txtbtn_icon_avatarsize_none.png"), QSize(),
                       QIcon::Active, QIcon::On);
    avatarSizeLoaderButton->setIcon(loaderIcon);
    fileRow->addWidget(avatarSizeLoaderButton);
    sizeColumn->addLayout(fileRow);
    avatarEditor->addTab(avatarSize, QString());

    // ARRANGEMENT and MEASURE
    auto tree = [](QWidget* page, const char* name, bool sized) {
        auto* t = new QTreeWidget(page);
        t->setObjectName(QLatin1String(name));
        t->setColumnCount(1);
        auto* head = new QTreeWidgetItem;
        head->setText(0, QStringLiteral("1"));
        t->setHeaderItem(head);
        t->setHeaderHidden(true);
        if (sized) {
            t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
            t->setMinimumHeight(200);
        }
        return t;
    };
    auto buttonRow = [](QWidget* page, QBoxLayout* into, int spacerWidth,
                        std::initializer_list<std::pair<QPushButton**, const char*>> buttons) {
        auto* row = new QHBoxLayout;
        row->addSpacerItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        for (const auto& [target, name] : buttons) {
            *target = MakeSmallButton(page, name);
            row->addWidget(*target);
        }
        into->addLayout(row);
    };
    Arrangement = new QWidget;
    Arrangement->setObjectName(QStringLiteral("Arrangement"));
    auto* arrangementRow = new QHBoxLayout(Arrangement);
    auto* bvLayout = new QVBoxLayout;
    bvLayout->setObjectName(QStringLiteral("bvLayout"));
    header(Arrangement, bvLayout, "label_12", "label_11", "BOUNDING VOLUME", 65, -1);
    buttonRow(Arrangement, bvLayout, 78,
              { { &bvAddButton, "bvAddButton" }, { &bvDeleteButton, "bvDeleteButton" }, { &bvFitButton, "bvFitButton" },
                { &bvOpenButton, "bvOpenButton" }, { &bvSaveButton, "bvSaveButton" } });
    bvTreeWidget = tree(Arrangement, "bvTreeWidget", true);
    bvLayout->addWidget(bvTreeWidget);
    auto* pointLayout = new QVBoxLayout;
    pointLayout->setObjectName(QStringLiteral("pointLayout"));
    header(Arrangement, pointLayout, "label_14", "label_13", "POINT", 40, -1);
    buttonRow(Arrangement, pointLayout, 108,
              { { &pointAddButton, "pointAddButton" }, { &pointDeleteButton, "pointDeleteButton" },
                { &pointOpenButton, "pointOpenButton" }, { &pointSaveButton, "pointSaveButton" } });
    pTreeWidget = tree(Arrangement, "pTreeWidget", true);
    pointLayout->addWidget(pTreeWidget);
    arrangementRow->addLayout(bvLayout);
    arrangementRow->addLayout(pointLayout);
    avatarEditor->addTab(Arrangement, QString());

    Measure = new QWidget;
    Measure->setObjectName(QStringLiteral("Measure"));
    auto* measurePage = new QVBoxLayout(Measure);
    auto* measureLayout = new QVBoxLayout;
    measureLayout->setObjectName(QStringLiteral("measureLayout"));
    header(Measure, measureLayout, "label_15", "label_16", "MEASURE", 65, -1);
    buttonRow(Measure, measureLayout, 78,
              { { &measureDeleteButton, "measureDeleteButton" }, { &measureFitButton, "measureFitButton" },
                { &measureOpenButton, "measureOpenButton" }, { &measureSaveButton, "measureSaveButton" } });
    measureTreeWidget = tree(Measure, "measureTreeWidget", false);
    measureLayout->addWidget(measureTreeWidget);
    measurePage->addLayout(measureLayout);
    avatarEditor->addTab(Measure, QString());

    // Command row and options.
    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(1);
    commandRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    struct Command
    {
        QPushButton** button;
        const char* name;
        const char* icon;
    };
    for (const Command& c : { Command{ &openButton, "openButton", "pop_txtbtn1_icon_open_none.png" },
                              Command{ &saveButton, "saveButton", "pop_txtbtn1_icon_save_none.png" },
                              Command{ &closeButton, "closeButton", "pop_txtbtn1_icon_ok_none.png" } }) {
        auto* b = new QPushButton(dialog);
        b->setObjectName(QLatin1String(c.name));
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        b->setMinimumSize(73, 29);
        b->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/") + QLatin1String(c.icon)));
        commandRow->addWidget(b);
        *c.button = b;
    }
    openButton->setAutoDefault(true);
    openButton->setDefault(false);
    commandRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(commandRow, 1, 0);
    auto* optionColumn = new QVBoxLayout;
    optionColumn->setSpacing(0);
    optionColumn->setContentsMargins(0, 0, 6, 0);
    auto* optionRow = new QHBoxLayout;
    optionRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    DialogOpenCheckBox = new QCheckBox(dialog);
    DialogOpenCheckBox->setObjectName(QStringLiteral("DialogOpenCheckBox"));
    optionRow->addWidget(DialogOpenCheckBox);
    optionRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    optionColumn->addLayout(optionRow);
    label_9 = new QLabel(dialog);
    label_9->setObjectName(QStringLiteral("label_9"));
    label_9->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label_9->setFixedHeight(10);
    optionColumn->addWidget(label_9);
    gridLayout->addLayout(optionColumn, 2, 0);
    DefaultSettingCheckBox = new QCheckBox(dialog);
    DefaultSettingCheckBox->setObjectName(QStringLiteral("DefaultSettingCheckBox"));
    DefaultSettingCheckBox->setEnabled(false);
    DefaultSettingCheckBox->setLayoutDirection(Qt::RightToLeft);
    gridLayout->addWidget(DefaultSettingCheckBox, 3, 0);

    retranslateUi(dialog);
    avatarEditor->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_DialogAvatarEditor::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(Tr("Avatar Editor"));
    avatarEditor->setTabText(avatarEditor->indexOf(avatarStyle), Tr("AVATAR STYLE"));
    avatarEditor->setTabText(avatarEditor->indexOf(avatarSize), Tr("AVATAR SIZE"));
    avatarEditor->setTabText(avatarEditor->indexOf(Arrangement), Tr("ARRANGEMENT"));
    avatarEditor->setTabText(avatarEditor->indexOf(Measure), Tr("MEASURE"));
    for (const auto& [labelWidget, text] : headerTexts)
        labelWidget->setText(Tr(text));
    label_BodySpace_Width->setText(Tr("Width"));
    label_BodySpace_Height->setText(Tr("Height"));
    const SliderRow* groups[] = { kHeightRows, kLengthRows, kWidthRows };
    const size_t counts[] = { std::size(kHeightRows), std::size(kLengthRows), std::size(kWidthRows) };
    size_t n = 0;
    for (size_t g = 0; g < 3; ++g)
        for (size_t i = 0; i < counts[g] && n < measureLabels.size(); ++i)
            measureLabels[n++]->setText(Tr(groups[g][i].text));
    label_74->setText(Tr("Avatar Size File"));
    avatarSizeOpenButton->setText(Tr("OPEN"));
    avatarSizeSaveButton->setText(Tr("SAVE"));
    openButton->setText(Tr("OPEN"));
    saveButton->setText(Tr("SAVE"));
    closeButton->setText(Tr("OK"));
    DialogOpenCheckBox->setText(Tr("Don't show again"));
    DefaultSettingCheckBox->setText(Tr("Do you want to keep the current setting at start-up?"));
}

// ---- the dialog ----

DialogAvatarEditor::DialogAvatarEditor(MainFrameBase* frame, bool withSizeEditing)
    : KTDialog(dynamic_cast<QWidget*>(frame))
{
    setupUi(this);
    for (QSlider* slider : findChildren<QSlider*>()) {
        slider->installEventFilter(this);
        slider->setFocusPolicy(Qt::StrongFocus);
    }
    normalCursor = cursor();
    handCursor = QCursor(QPixmap::fromImage(QImage(QStringLiteral(":/Tessalyne/Resources/Cursors/Hand_Select.png"))
                                                .convertToFormat(QImage::Format_RGB32)),
                         0, 0);
    avatarList = new AvatarListWidget(scrollAreaWidgetContents_100, this);
    hairList = new HairListWidget(scrollAreaWidgetContents_100, this);
    shoesList = new ShoesListWidget(scrollAreaWidgetContents_100, this);
    avatarListGridLayout->addWidget(avatarList);
    hairListGridLayout->addWidget(hairList);
    shoesListGridLayout->addWidget(shoesList);
    for (QPushButton* b : { closeButton, openButton, saveButton }) {
        b->setEnabled(false);
        b->hide();
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    titleBar = new TitleBar(this, windowTitle(), true, true);
    gridLayout->setMenuBar(titleBar);
    mainWindow = frame;
    sizeEditing = withSizeEditing;
    if (!sizeEditing)
        avatarEditor->removeTab(avatarEditor->indexOf(avatarSize));
    setTabOrder(closeButton, openButton);
    setTabOrder(openButton, saveButton);
    DefaultSettingCheckBox->hide();

    connect(avatarEditor, &QTabWidget::currentChanged, this, &DialogAvatarEditor::OnCurrentIndexChanged);
    connect(avatarListButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnClickAvatarListButton);
    connect(hairListButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnClickHairListButton);
    connect(shoesListButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnClickShoesListButton);
    connect(DialogOpenCheckBox, &QCheckBox::stateChanged, this, &DialogAvatarEditor::OnRegistryDialogOpenCheckBoxState);
    const QString treeStyle = QStringLiteral("background: %1; border: none;").arg(g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR);
    for (QTreeWidget* t : { bvTreeWidget, pTreeWidget, measureTreeWidget })
        t->setStyleSheet(treeStyle);
    struct Small
    {
        QPushButton* button;
        const char* image;
    };
    for (const Small& s : { Small{ pointAddButton, "add" }, Small{ pointDeleteButton, "del" },
                            Small{ pointOpenButton, "open" }, Small{ pointSaveButton, "save" },
                            Small{ bvAddButton, "add" }, Small{ bvDeleteButton, "del" }, Small{ bvFitButton, "fit" },
                            Small{ bvOpenButton, "open" }, Small{ bvSaveButton, "save" },
                            Small{ measureDeleteButton, "del" }, Small{ measureFitButton, "fit" },
                            Small{ measureOpenButton, "open" }, Small{ measureSaveButton, "save" } }) {
        s.button->setFixedSize(23, 23);
        s.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        s.button->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Property/obj_txtbtn_icon_%1_none.png")
                                    .arg(QLatin1String(s.image))));
        s.button->setIconSize(QSize(19, 19));
    }
    avatarSizeLoaderButton->setFixedSize(23, 23);
    avatarSizeLoaderButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ApplyStyles();
    StyleSectionButtons();
}

DialogAvatarEditor::~DialogAvatarEditor() = default;

void DialogAvatarEditor::ApplyStyles()
{
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    for (QFrame* frame : findChildren<QFrame*>()) {
        if (!frame->objectName().startsWith(QLatin1String("line")))
            continue;
        frame->setFrameShadow(QFrame::Plain);
        if (frame == line_32)
            frame->setStyleSheet(QStringLiteral("border: none; background-image: url(:Tessalyne/Resources/Popup/"
                                                "pop_img_line.png); background-repeat: repeat-y;"));
        else
            frame->setStyleSheet(QStringLiteral("border: none; background-image: url(%1); background-repeat: repeat-x;")
                                     .arg(theme.KT_LINE_BASE_IMG_PATH));
    }
    const QString areas = QStringLiteral("QFrame#bodySpaceScrollArea {background: %1; border: none;}"
                                         "QFrame#heightScrollArea {background: %1; border: none;}"
                                         "QFrame#widthScrollArea {background: %1; border: none;}"
                                         "QFrame#lengthScrollArea {background: %1; border: none;}"
                                         "QFrame#scrollArea_100 {background: %2; border: none;}")
                              .arg(theme.KT_BG_POPUP_3DEPTH_COLOR, theme.KT_BG_BASE_1DEPTH_COLOR);
    for (QScrollArea* area : { bodySpaceScrollArea, heightScrollArea, widthScrollArea, lengthScrollArea, scrollArea_100 })
        area->setStyleSheet(areas);
    const QString contents
        = QStringLiteral(
              "QWidget#scrollAreaWidgetContents_5 {background: %1; border-top: 1px solid %2; border-left: 1px solid "
              "%2; border-bottom: 1px solid %3; border-right: 0px;}QWidget#scrollAreaWidgetContents {background: %1;  "
              "border-top: 1px solid %2; border-left: 1px solid %2; border-bottom: 1px solid %3; border-right: "
              "0px;}QWidget#scrollAreaWidgetContents_4 {background: %1; border-top: 1px solid %2; border-left: 1px "
              "solid %2; border-bottom: 1px solid %3; border-right: 0px;}QWidget#scrollAreaWidgetContents_2 "
              "{background: %1; border-top: 1px solid %2; border-left: 1px solid %2; border-bottom: 1px solid %3; "
              "border-right: 0px;}QWidget#scrollAreaWidgetContents_100 {background: %4; border: none;}")
              .arg(theme.KT_BG_POPUP_3DEPTH_COLOR, theme.KT_BORDER_TOP_POPUP_COLOR, theme.KT_BORDER_BOTTOM_POPUP_COLOR,
                   theme.KT_BG_BASE_1DEPTH_COLOR);
    for (QWidget* w : { scrollAreaWidgetContents_5, Ui_DialogAvatarEditor::scrollAreaWidgetContents, scrollAreaWidgetContents_4,
                        scrollAreaWidgetContents_2, scrollAreaWidgetContents_100 })
        w->setStyleSheet(contents);
    setStyleSheet(
        QStringLiteral(
            "QDialog {background: %1; border: 1px solid %2;}QPushButton {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_none.png) 5;}QPushButton:hover {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_over.png) 5;}QPushButton:pressed {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn1_bg_press.png) 5;}QTabWidget QPushButton {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn2_bg_none.png) 5;}QTabWidget QPushButton:hover {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn2_bg_over.png) 5;}QTabWidget QPushButton:pressed {border-image: "
            "url(:Tessalyne/Resources/Popup/pop_txtbtn2_bg_press.png) 5;}QCheckBox#DialogOpenCheckBox {background: %3; "
            "border: none;}QListView {background: %3; border-top: 1px solid %4; border-left: 1px solid %4; "
            "border-bottom: 1px solid %5; border-right: 0px;}QListView::item:selected, QListView::item:selected:hover "
            "{background-image: url(:Tessalyne/Resources/Popup/pop_btn_img_avtstyle_select.png); background-repeat: "
            "none; background-position: top;}QListView::item:hover {background-image: "
            "url(:Tessalyne/Resources/Popup/pop_btn_img_avtstyle_over.png); background-repeat: none; "
            "background-position: top;}QListView#avatarListWidget::item:selected, "
            "QListView#avatarListWidget::item:selected:hover {background-position: "
            "bottom;}QListView#avatarListWidget::item:hover {background-position: bottom;}")
            .arg(theme.KT_BG_BASE_2DEPTH_COLOR, theme.KT_BORDER_BASE_NORMAL_COLOR, theme.KT_BG_POPUP_3DEPTH_COLOR,
                 theme.KT_BORDER_TOP_POPUP_COLOR, theme.KT_BORDER_BOTTOM_POPUP_COLOR));
}

void DialogAvatarEditor::StyleSectionButtons()
{
    avatarListButton->setStyleSheet(QLatin1String(avatarCollapsed ? kOpenSection : kCloseSection));
    hairListButton->setStyleSheet(QLatin1String(hairCollapsed ? kOpenSection : kCloseSection));
    shoesListButton->setStyleSheet(QLatin1String(shoesCollapsed ? kOpenSection : kCloseSection));
}

void DialogAvatarEditor::PlaceAndReadOptions()
{
    QWidget* main = dynamic_cast<QWidget*>(mainWindow);
    if (main) {
        const int width = main->window()->width();
        const int top = parentWidget() ? parentWidget()->window()->geometry().top() : 0;
        move((width / 11) * 6, top + main->height() / 2 - height() / 2);
    }
    QSettings settings = EditorSettings();
    if (settings.value(QStringLiteral("LastAVTFilePath")).toString().isEmpty())
        settings.setValue(QStringLiteral("LastAVTFilePath"), GetAssetFolder() + QStringLiteral("Avatar/Body/"));
    keepSetting = settings.value(QStringLiteral("defaultSettingCheckBox"), DefaultSettingCheckBox->isChecked()).toBool();
    dontShowAgain = settings.value(QStringLiteral("dialogOpenCheckBox"), DialogOpenCheckBox->isChecked()).toBool();
    DefaultSettingCheckBox->setChecked(keepSetting);
    {
        const QSignalBlocker blocker(DialogOpenCheckBox);
        DialogOpenCheckBox->setChecked(dontShowAgain);
    }
    for (QPushButton* b : { slimShortPushButton, heavyShortPushButton, slimTallPushButton, heavyTallPushButton })
        b->setStyleSheet(QStringLiteral(
            "QPushButton {border-image: url(NULL); border: 0px solid transparent;} QPushButton:pressed {padding: 0px;}"));
}

// ---- show, close, keys ----

void DialogAvatarEditor::ShowTimeRefresh()
{
    Library& library = TheLibrary();
    Avatar* manager = library.currentAvatar;
    const QString page = avatarEditor->currentWidget() ? avatarEditor->currentWidget()->objectName() : QString();
    if ((page == QLatin1String("Measure") || page == QLatin1String("avatarSize")) && isVisible()) {
        if (manager)
            manager->showMeasures = true;
    } else if (manager) {
        const int tool = View3DBase::current3DMode;
        manager->showMeasures = (tool >= 2 && tool <= 5) || measureDisplayAtOpening;
    }
    if (page == QLatin1String("Arrangement") && isVisible()) {
        const QWidget* main = dynamic_cast<QWidget*>(mainWindow);
        const auto* simulation = main ? main->findChild<QAction*>(QStringLiteral("action_SimStop")) : nullptr;
        if (!simulation || !simulation->isChecked())
            library.ShowArrangements(true);
        library.ShowPans(true);
    } else {
        library.ShowArrangements(pointDisplayAtOpening);
        library.ShowPans(volumeDisplayAtOpening);
    }
    RefreshRender3D();
}

void DialogAvatarEditor::showEvent(QShowEvent* event)
{
    KTDialog::showEvent(event);
    ShowTimeRefresh();
}

void DialogAvatarEditor::closeEvent(QCloseEvent* event)
{
    QWidget* main = dynamic_cast<QWidget*>(mainWindow);
    if (auto* action = main ? main->findChild<QAction*>(QStringLiteral("action_AvatarStyle")) : nullptr)
        if (action->isChecked())
            action->setChecked(false);
    Library& library = TheLibrary();
    if (library.currentAvatar) {
        const int tool = View3DBase::current3DMode;
        library.currentAvatar->showMeasures = measureDisplayAtOpening || (tool >= 2 && tool <= 5);
    }
    library.ShowArrangements(pointDisplayAtOpening);
    library.ShowPans(volumeDisplayAtOpening);
    event->accept();
}

void DialogAvatarEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        break;
    default:
        break;
    }
}

bool DialogAvatarEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched)) {
        if (event->type() == QEvent::Wheel) {
            if (spin->focusPolicy() == Qt::WheelFocus) {
                event->accept();
                return false;
            }
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::FocusIn)
            spin->setFocusPolicy(Qt::WheelFocus);
        else if (event->type() == QEvent::FocusOut)
            spin->setFocusPolicy(Qt::StrongFocus);
    } else if (qobject_cast<QAbstractSlider*>(watched) && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DialogAvatarEditor::OnClose()
{
    OnRegistryDialogOpenCheckBoxState(0);
    hide();
}

void DialogAvatarEditor::OnRegistryDialogOpenCheckBoxState(int)
{
    dontShowAgain = DialogOpenCheckBox->isChecked();
    EditorSettings().setValue(QStringLiteral("dialogOpenCheckBox"), dontShowAgain);
}

void DialogAvatarEditor::OnCurrentIndexChanged(int) { ShowTimeRefresh(); }

void DialogAvatarEditor::OnClickAvatarListButton()
{
    avatarCollapsed = !avatarCollapsed;
    avatarList->setVisible(avatarList->isHidden());
    StyleSectionButtons();
}

void DialogAvatarEditor::OnClickHairListButton()
{
    hairCollapsed = !hairCollapsed;
    hairList->setVisible(hairList->isHidden());
    StyleSectionButtons();
}

void DialogAvatarEditor::OnClickShoesListButton()
{
    shoesCollapsed = !shoesCollapsed;
    shoesList->setVisible(shoesList->isHidden());
    StyleSectionButtons();
}

void DialogAvatarEditor::RefreshRender3D()
{
    if (!mainWindow)
        return;
    if (View3DBase* view = mainWindow->Get3DView())
        view->Repaint(false);
    if (View2DBase* view = mainWindow->Get2DView())
        view->Repaint();
}

// ---- preset choice ----

void DialogAvatarEditor::RunInModelFrame(const std::function<void()>& change)
{
    if (mainWindow) {
        mainWindow->CancelCurrentActions();
        mainWindow->Pause3DViewTimer();
    }
    const bool progress = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (progress)
        g_progressManager->Begin(true);
    change();
    if (progress)
        g_progressManager->End();
    if (mainWindow) {
        mainWindow->CancelCurrentActions();
        mainWindow->Resume3DViewTimer();
    }
}

void DialogAvatarEditor::FilterAccessoryLists(int avatarType)
{
    const QStringList tags = TagsOfType(avatarType);
    if (tags.isEmpty())
        return;
    for (QListWidget* list : std::initializer_list<QListWidget*>{ hairList, shoesList })
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            item->setSelected(false);
            item->setHidden(!tags.contains(TagOf(item)));
        }
}

void DialogAvatarEditor::ClearAvatarSelection()
{
    for (int row = 0; row < avatarList->count(); ++row)
        avatarList->item(row)->setSelected(false);
    ClearAccessorySelection();
}

void DialogAvatarEditor::ClearAccessorySelection()
{
    for (QListWidget* list : std::initializer_list<QListWidget*>{ hairList, shoesList })
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setSelected(false);
            list->item(row)->setHidden(true);
        }
}

void DialogAvatarEditor::ResetStyleSettings()
{
    QSettings settings = EditorSettings();
    settings.beginGroup(QStringLiteral("AvatarStyle"));
    for (const char* key : { "KT_Avatar_Index", "KT_Hair_Index", "KT_Shoes_Index", "KT_Glasses_Index",
                             "KT_BraceletOrWatch_Index", "KT_Neckless_Index", "KT_Earring_Index",
                             "KT_Miscellaneous_Index" })
        settings.setValue(QLatin1String(key), -1);
    for (const char* key : { "KT_Current_Avatar_Path", "KT_Current_Hair_Path", "KT_Current_Shoes_Path" })
        settings.setValue(QLatin1String(key), QStringLiteral("NULL"));
    avatarRow = hairRow = shoeRow = 99;
}

void DialogAvatarEditor::OnChoiceAvatar(QListWidgetItem*)
{
    ClearAccessorySelection();
    for (int row = 0; row < avatarList->count(); ++row)
        if (avatarList->item(row)->isSelected())
            FilterAccessoryLists(row);
}

void DialogAvatarEditor::OnSelectAvatar(QListWidgetItem* item)
{
    ResetStyleSettings();
    const QString relative = PathOf(item);
    const QString path = GetAssetFolder() + relative;
    if (relative.isEmpty()) {
        ShowTypedMessageBox(Tr(kWrongPreset), 2);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(Tr("File not found."));
        return;
    }
    RunInModelFrame([&] {
        if (loaders.loadAvatarFile)
            loaders.loadAvatarFile(path);
        if (mainWindow)
            mainWindow->SelectInObjectBrowser(nullptr);
        TheLibrary().currentFiles[CurrentAvatarFile].SetFilePath(path);
    });
}

AvatarRoot* DialogAvatarEditor::AccessoryTarget() const
{
    Avatar* manager = TheLibrary().currentAvatar;
    if (!manager || !manager->avatarNode)
        return nullptr;
    std::vector<AvatarRoot*> roots;
    manager->GetAvatarRoots(roots);
    if (roots.size() != 1)
        return nullptr;
    KT_ASSERT(manager->editedAvatar);
    return manager->editedAvatar;
}

void DialogAvatarEditor::OnSelectHair(QListWidgetItem* item)
{
    AvatarRoot* root = AccessoryTarget();
    if (!root)
        return;
    const QString relative = PathOf(item);
    const QString path = GetAssetFolder() + relative;
    if (relative.isEmpty()) {
        ShowTypedMessageBox(Tr(kWrongPreset), 2);
        return;
    }
    Library& library = TheLibrary();
    if (relative == QLatin1String("none")) {
        hairRow = 99;
        std::vector<Transformer3D*> nodes;
        root->CollectAccessoryNodes(nodes);
        for (Transformer3D* node : nodes) {
            const QString name = node->GetName();
            if (!node->accessory
                || (name != QLatin1String("KT_Hair") && name != QLatin1String("KT_Hair1") && name != QLatin1String("hair")))
                continue;
            DeleteAvatarNode(node);
            if (mainWindow) {
                if (View3DBase* view = mainWindow->Get3DView())
                    view->Repaint(false);
                mainWindow->RefreshObjectBrowser();
            }
            library.currentFiles[CurrentHairFile].SetFilePath(QStringLiteral("NULL"));
            root->hairPath = QStringLiteral("NULL");
            break;
        }
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(Tr("File not found."));
        return;
    }
    const int row = hairList->row(item);
    QSettings settings = EditorSettings();
    settings.beginGroup(QStringLiteral("AvatarStyle"));
    settings.setValue(QStringLiteral("KT_Hair_Index"), row);
    settings.setValue(QStringLiteral("KT_Current_Hair_Path"), relative);
    hairRow = row;
    RunInModelFrame([&] {
        if (loaders.loadAccessoryFile)
            loaders.loadAccessoryFile(path, root);
        if (mainWindow)
            mainWindow->SelectInObjectBrowser(nullptr);
        library.currentFiles[CurrentHairFile].SetFilePath(path);
        root->hairPath = path;
    });
}

void DialogAvatarEditor::OnSelectShoes(QListWidgetItem* item)
{
    AvatarRoot* root = AccessoryTarget();
    if (!root)
        return;
    const QString relative = PathOf(item);
    const QString leftPath = GetAssetFolder() + relative;
    // The right shoe's file keeps the case of the left one's: "_L.dae" gives "_R.dae", "_l.DAE" "_r.DAE".
    QString rightPath = leftPath;
    for (qsizetype at = rightPath.indexOf(QLatin1String("l.dae"), 0, Qt::CaseInsensitive); at >= 0;
         at = rightPath.indexOf(QLatin1String("l.dae"), at + 5, Qt::CaseInsensitive))
        rightPath[at] = rightPath.at(at) == QLatin1Char('l') ? QLatin1Char('r') : QLatin1Char('R');
    if (relative.isEmpty()) {
        ShowTypedMessageBox(Tr(kWrongPreset), 2);
        return;
    }
    Library& library = TheLibrary();
    if (relative == QLatin1String("none")) {
        shoeRow = 99;
        std::vector<Transformer3D*> nodes;
        root->CollectAccessoryNodes(nodes);
        for (Transformer3D* node : nodes) {
            const QString name = node->GetName();
            const bool left = name == QLatin1String("shoes_l") || name == QLatin1String("Shoes_l");
            const bool right = name == QLatin1String("shoes_r") || name == QLatin1String("Shoes_r");
            if (!node->accessory || !(left || right || name == QLatin1String("KT_Shoes")))
                continue;
            if (left) {
                library.currentFiles[CurrentShoeFile1].SetFilePath(QStringLiteral("NULL"));
                root->leftShoePath = QStringLiteral("NULL");
            } else if (right) {
                library.currentFiles[CurrentShoeFile2].SetFilePath(QStringLiteral("NULL"));
                root->rightShoePath = QStringLiteral("NULL");
            }
            DeleteAvatarNode(node);
            if (mainWindow) {
                if (View3DBase* view = mainWindow->Get3DView())
                    view->Repaint(false);
                mainWindow->RefreshObjectBrowser();
            }
        }
        return;
    }
    const int row = shoesList->row(item);
    QSettings settings = EditorSettings();
    settings.beginGroup(QStringLiteral("AvatarStyle"));
    settings.setValue(QStringLiteral("KT_Shoes_Index"), row);
    settings.setValue(QStringLiteral("KT_Current_Shoes_Path"), relative);
    shoeRow = row;
    RunInModelFrame([&] {
        if (loaders.loadAccessoryFile)
            loaders.loadAccessoryFile(leftPath, root);
        if (mainWindow)
            mainWindow->SelectInObjectBrowser(nullptr);
        library.currentFiles[CurrentShoeFile1].SetFilePath(leftPath);
        root->leftShoePath = leftPath;
        if (loaders.loadAccessoryFile)
            loaders.loadAccessoryFile(rightPath, root);
        if (mainWindow)
            mainWindow->SelectInObjectBrowser(nullptr);
        library.currentFiles[CurrentShoeFile2].SetFilePath(rightPath);
        root->rightShoePath = rightPath;
    });
    RefreshRender3D();
}

void DialogAvatarEditor::RestoreStyleSelection()
{
    if (!keepSetting) {
        ResetStyleSettings();
        ClearAvatarSelection();
        return;
    }
    QSettings settings = EditorSettings();
    settings.beginGroup(QStringLiteral("AvatarStyle"));
    QString avatarTag;
    const int avatarIndex = settings.value(QStringLiteral("KT_Avatar_Index"), 0).toInt();
    if (avatarIndex >= 0 && avatarIndex < avatarList->count()) {
        avatarTag = TagOf(avatarList->item(avatarIndex));
        avatarList->item(avatarIndex)->setSelected(true);
        FilterAccessoryLists(avatarIndex);
    }
    const int hairIndex = settings.value(QStringLiteral("KT_Hair_Index"), 0).toInt();
    if (hairIndex >= 0 && hairIndex < hairList->count() && TagOf(hairList->item(hairIndex)) == avatarTag)
        hairList->item(hairIndex)->setSelected(true);
    const int shoeIndex = settings.value(QStringLiteral("KT_Shoes_Index"), 0).toInt();
    if (shoeIndex >= 0 && shoeIndex < shoesList->count() && TagOf(shoesList->item(shoeIndex)) == avatarTag)
        shoesList->item(shoeIndex)->setSelected(true);
}

void DialogAvatarEditor::SelectPresetsForFiles(const QString& avatarPath, const QString& hairPath,
                                               const QString& shoePath)
{
    ClearAvatarSelection();
    const QString stem = QFileInfo(avatarPath).fileName().chopped(qMin<qsizetype>(7, QFileInfo(avatarPath).fileName().size()));
    static const char* const prefixes[] = { "woman_east_body_V0_", "woman_west_body_V0_", "man_east_body_V0_",
                                            "man_west_body_V0_", "kid_small_V0_" };
    int type = -1;
    for (int i = 0; i < 5 && type < 0; ++i)
        if (stem == QLatin1String(prefixes[i]))
            type = i;
    if (type < 0 || type >= avatarList->count())
        return;
    avatarList->item(type)->setSelected(true);
    FilterAccessoryLists(type);
    avatarRow = type;
    auto selectByName = [](QListWidget* list, const QString& path) {
        const QString name = QFileInfo(path).fileName();
        for (int row = 0; row < list->count(); ++row)
            if (QFileInfo(PathOf(list->item(row))).fileName() == name) {
                list->item(row)->setSelected(true);
                return;
            }
    };
    selectByName(hairList, hairPath);
    selectByName(shoesList, shoePath);
}

// ---- avatar files ----

void DialogAvatarEditor::OnLoadAVT()
{
    QSettings settings = EditorSettings();
    const QString path = OpenFileDialog(this, Tr("Load File"), settings.value(QStringLiteral("LastAVTFilePath")).toString(),
                                        QStringLiteral("AVT File (*.avt)"));
    RunInModelFrame([&] {
        if (path.isEmpty())
            return;
        settings.setValue(QStringLiteral("LastAVTFilePath"), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        if (loaders.loadAvatarFile)
            loaders.loadAvatarFile(path);
    });
}

void DialogAvatarEditor::OnSaveAVT()
{
    Avatar* manager = TheLibrary().currentAvatar;
    if (!manager || !manager->avatarNode)
        return;
    QSettings settings = EditorSettings();
    const QString path = GetSaveFileNameWithExtension(this, Tr("Save File"),
                                                      settings.value(QStringLiteral("LastAVTFilePath")).toString(),
                                                      QStringLiteral("AVT File (*.avt)"), { QStringLiteral("avt") });
    RunInModelFrame([&] {
        if (path.isEmpty())
            return;
        settings.setValue(QStringLiteral("LastAVTFilePath"), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        WriteChosenAvatar(path);
    });
}

void DialogAvatarEditor::WriteChosenAvatar(const QString& path)
{
    Avatar* manager = TheLibrary().currentAvatar;
    if (!manager || !manager->avatarNode)
        return;
    std::vector<AvatarRoot*> roots;
    manager->GetAvatarRoots(roots);
    AvatarRoot* chosen = nullptr;
    if (roots.size() >= 2) {
        const bool drawWas = g_drawEnabled;
        g_drawEnabled = true;
        {
            DialogAvatarListWidget dialog(dynamic_cast<QWidget*>(mainWindow), Tr("Save Avatar"), Tr("Select Avatar"));
            if (dialog.exec() == QDialog::Accepted && dialog.currentIndex >= 0
                && size_t(dialog.currentIndex) < roots.size())
                chosen = roots[size_t(dialog.currentIndex)];
            g_drawEnabled = drawWas;
            // The chosen root is written while the dialog still marks it, as its caller expects.
            if (chosen && loaders.writeAvatarFile)
                loaders.writeAvatarFile(path, chosen);
        }
        return;
    }
    if (roots.size() == 1 && loaders.writeAvatarFile)
        loaders.writeAvatarFile(path, roots.front());
}

} // namespace Tessaly
