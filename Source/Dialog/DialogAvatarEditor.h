#pragma once
// The modeless "Avatar Editor": preset avatars, hair and shoes on the AVATAR STYLE tab, the body
// size tab, and the arrangement and measure tabs. Every choice is applied to the scene at once;
// closing only hides the dialog. The main window makes one at start-up and keeps it.

#include "KTWidget/KTDialog.h"
#include "PropertyGrid/PropertyEditorUtil.h"

#include <QCursor>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace Tessaly {

class AvatarListWidget;
class AvatarRoot;
class HairListWidget;
class MainFrameBase;
class ShoesListWidget;
class TitleBar;

// The form: non-owning pointers named as the widgets; the dialog owns the widgets.
class Ui_DialogAvatarEditor
{
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* tabLayout = nullptr;
    QTabWidget* avatarEditor = nullptr;
    // AVATAR STYLE
    QWidget* avatarStyle = nullptr;
    QScrollArea* scrollArea_100 = nullptr;
    QWidget* scrollAreaWidgetContents_100 = nullptr;
    QLabel* label = nullptr;
    QLabel* label_5 = nullptr;
    QPushButton* avatarListButton = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_33 = nullptr;
    QPushButton* hairListButton = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_35 = nullptr;
    QPushButton* shoesListButton = nullptr;
    QWidget* avatar = nullptr;
    QGridLayout* avatarListGridLayout = nullptr;
    QWidget* hair = nullptr;
    QGridLayout* hairListGridLayout = nullptr;
    QWidget* shoes = nullptr;
    QGridLayout* shoesListGridLayout = nullptr;
    // AVATAR SIZE
    QWidget* avatarSize = nullptr;
    QComboBox* avatarSelectionComboBox = nullptr;
    QScrollArea* bodySpaceScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents_5 = nullptr;
    QPushButton* slimShortPushButton = nullptr;
    QPushButton* heavyShortPushButton = nullptr;
    QPushButton* slimTallPushButton = nullptr;
    QPushButton* heavyTallPushButton = nullptr;
    QLabel* label_BodySpace_Width = nullptr;
    QSlider* sliderFatness = nullptr;
    QFrame* line_32 = nullptr;
    QLabel* label_BodySpace_Height = nullptr;
    QSlider* sliderHeight = nullptr;
    QScrollArea* heightScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QScrollArea* lengthScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents_2 = nullptr;
    QScrollArea* widthScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents_4 = nullptr;
    // The 25 measure sliders and their labels, in the order of the HEIGHT, LENGTH and WIDTH groups.
    std::vector<QSlider*> measureSliders;
    std::vector<QLabel*> measureLabels;
    QFrame* line = nullptr;
    QLabel* label_74 = nullptr;
    QPushButton* avatarSizeOpenButton = nullptr;
    QPushButton* avatarSizeSaveButton = nullptr;
    QPushButton* avatarSizeLoaderButton = nullptr;
    // ARRANGEMENT and MEASURE
    QWidget* Arrangement = nullptr;
    QPushButton* bvAddButton = nullptr;
    QPushButton* bvDeleteButton = nullptr;
    QPushButton* bvFitButton = nullptr;
    QPushButton* bvOpenButton = nullptr;
    QPushButton* bvSaveButton = nullptr;
    QTreeWidget* bvTreeWidget = nullptr;
    QPushButton* pointAddButton = nullptr;
    QPushButton* pointDeleteButton = nullptr;
    QPushButton* pointOpenButton = nullptr;
    QPushButton* pointSaveButton = nullptr;
    QTreeWidget* pTreeWidget = nullptr;
    QWidget* Measure = nullptr;
    QPushButton* measureDeleteButton = nullptr;
    QPushButton* measureFitButton = nullptr;
    QPushButton* measureOpenButton = nullptr;
    QPushButton* measureSaveButton = nullptr;
    QTreeWidget* measureTreeWidget = nullptr;
    // Commands and options
    QPushButton* openButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* closeButton = nullptr;
    QCheckBox* DialogOpenCheckBox = nullptr;
    QLabel* label_9 = nullptr;
    QCheckBox* DefaultSettingCheckBox = nullptr;
    // Header texts, for the retranslation.
    std::vector<std::pair<QLabel*, const char*>> headerTexts;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class DialogAvatarEditor : public Ui_DialogAvatarEditor
{
};
} // namespace Ui

class DialogAvatarEditor : public KTDialog, public PropertyEditorUtil, public Ui::DialogAvatarEditor
{
    Q_OBJECT

public:
    // Loading and writing go through the scene's loaders, which the main window hands in.
    struct Loaders
    {
        std::function<bool(const QString& path)> loadAvatarFile;
        std::function<void(const QString& path, AvatarRoot* target)> loadAccessoryFile;
        std::function<bool(const QString& path, AvatarRoot* root)> writeAvatarFile;
    };

    DialogAvatarEditor(MainFrameBase* mainWindow, bool sizeEditing);
    ~DialogAvatarEditor() override;

    // Start-up placement beside the main window and the stored options.
    void PlaceAndReadOptions();
    void RestoreStyleSelection();
    void FilterAccessoryLists(int avatarType);
    void ClearAvatarSelection();
    void ClearAccessorySelection();
    void ResetStyleSettings();
    void SelectPresetsForFiles(const QString& avatarPath, const QString& hairPath, const QString& shoePath);
    void WriteChosenAvatar(const QString& path);

    bool eventFilter(QObject* watched, QEvent* event) override;

    MainFrameBase* mainWindow = nullptr;
    bool sizeEditing = false;
    bool measureDisplayAtOpening = false;
    bool pointDisplayAtOpening = false;
    bool volumeDisplayAtOpening = false;
    TitleBar* titleBar = nullptr;
    int sizeUnit = 3;
    AvatarListWidget* avatarList = nullptr;
    HairListWidget* hairList = nullptr;
    ShoesListWidget* shoesList = nullptr;
    bool keepSetting = false;
    bool dontShowAgain = false;
    int avatarRow = 99;
    int hairRow = 99;
    int shoeRow = 99;
    bool avatarCollapsed = false;
    bool hairCollapsed = false;
    bool shoesCollapsed = false;
    QCursor normalCursor;
    QCursor handCursor;
    Loaders loaders;

public slots:
    void OnSelectAvatar(QListWidgetItem* item);
    void OnSelectHair(QListWidgetItem* item);
    void OnSelectShoes(QListWidgetItem* item);
    void OnChoiceAvatar(QListWidgetItem* item);
    void OnSelectAvatarDoubleClick(QListWidgetItem*) { }
    void OnSelectHairDoubleClick(QListWidgetItem*) { }
    void OnSelectShoesDoubleClick(QListWidgetItem*) { }
    void OnSaveAVT();
    void OnClose();
    void OnLoadAVT();
    void OnCurrentIndexChanged(int index);
    void OnClickAvatarListButton();
    void OnClickHairListButton();
    void OnClickShoesListButton();
    void OnRegistryDialogOpenCheckBoxState(int state);
    void OnUpdateFromSlider(int) { }
    void RefreshRender3D();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowTimeRefresh();
    void StyleSectionButtons();
    void ApplyStyles();
    // The frame every model change from the editor runs in.
    void RunInModelFrame(const std::function<void()>& change);
    // The single avatar root hair and shoes go on; null (and nothing to do) otherwise.
    AvatarRoot* AccessoryTarget() const;
};

} // namespace Tessaly
