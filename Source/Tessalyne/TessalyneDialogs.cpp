// The main window's avatar editor and avatar choice, and the appearance refresh.
#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyle.h"
#include "Common/FrameHandler.h"
#include "Dialog/DialogAvatarEditor.h"
#include "Dialog/DialogAvatarListWidget.h"
#include "Dialog/DialogImportOBJ.h"
#include "Common/FilePath.h"
#include "Tessalyne/InitializeApplication.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTabWidget>

#include <memory>

namespace Tessaly {

void Tessalyne::OnRefreshTextures()
{
    ColorAndStyle::ReadStyleFile(GetAssetFolder() + QStringLiteral("Preferences/style.xml"));
    if (View2DBase* view = Get2DView())
        view->Repaint();
    if (View3DBase* view = Get3DView())
        view->Repaint(true);
}

void Tessalyne::CreateAvatarEditor()
{
    avatarEditorDialog = new DialogAvatarEditor(this, true);
    DialogAvatarEditor::Loaders& loaders = avatarEditorDialog->loaders;
    // Avatar files go through the window's loader of their kind; hair and shoes through the scene's.
    loaders.loadAvatarFile = [this](const QString& path) {
        LoadFileOfKind(4, path);
        return m_LastLoadSucceeded;
    };
    loaders.loadAccessoryFile = [this](const QString& path, AvatarRoot* target) {
        if (View3DBase* view = Get3DView())
            view->LoadAccessoryFile(path, ModelParameter(), target);
    };
    loaders.writeAvatarFile = [this](const QString& path, AvatarRoot* root) {
        return WriteAvatarFile(path, root, true, false);
    };
    avatarEditorDialog->PlaceAndReadOptions();
    avatarEditorDialog->RestoreStyleSelection();
}

void Tessalyne::OnAvatarStyle()
{
    if (!avatarEditorDialog)
        return;
    if (!action_AvatarStyle || !action_AvatarStyle->isChecked()) {
        avatarEditorDialog->close();
        return;
    }
    OpenAvatarEditor();
}

void Tessalyne::OpenAvatarEditor()
{
    if (!avatarEditorDialog)
        return;
    Library& library = TheLibrary();
    avatarEditorDialog->measureDisplayAtOpening = library.currentAvatar && library.currentAvatar->showMeasures;
    avatarEditorDialog->pointDisplayAtOpening = library.AreArrangementsShown();
    avatarEditorDialog->volumeDisplayAtOpening = library.ArePansShown();
    avatarEditorDialog->DialogOpenCheckBox->hide();
    if (action_AvatarStyle && !action_AvatarStyle->isChecked()) {
        const QSignalBlocker blocker(action_AvatarStyle);
        action_AvatarStyle->setChecked(true);
    }
    avatarEditorDialog->activateWindow();
    avatarEditorDialog->show();
    avatarEditorDialog->avatarEditor->setCurrentIndex(0);
}

void Tessalyne::LoadAvatarInEditor(QString avatarPath, QString hairPath, QString shoePath)
{
    if (avatarEditorDialog)
        avatarEditorDialog->SelectPresetsForFiles(avatarPath, hairPath, shoePath);
}

int Tessalyne::ShowAvatarSelectionDialog(QString title, QString subTitle, const std::vector<AvatarRoot*>* roots)
{
    const bool drawWas = g_drawEnabled;
    g_drawEnabled = true;
    int chosen = -1;
    {
        auto dialog = roots ? std::make_unique<DialogAvatarListWidget>(this, title, subTitle, *roots)
                            : std::make_unique<DialogAvatarListWidget>(this, title, subTitle);
        if (dialog->exec() == QDialog::Accepted)
            chosen = dialog->currentIndex;
    }
    g_drawEnabled = drawWas;
    return chosen;
}

bool Tessalyne::ImportAvatarModel(const QString& path, bool add)
{
    const QString extension = GetFileExtension(path).toLower();
    const int mode = extension == QLatin1String("obj")   ? IMPORT_OBJ_AVATAR
                     : extension == QLatin1String("stl") ? IMPORT_STL_AVATAR
                                                         : IMPORT_COLLADA_AVATAR;
    DialogImportOBJ dialog(this, mode, nullptr);
    if (g_automatedTestMode) {
        dialog.autoAccept = true;
        dialog.installEventFilter(&dialog);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ModelParameter parameters;
    parameters.scale = dialog.exportOptions.scale;
    parameters.autoUnit = dialog.checkBoxAutoScale->isChecked();
    parameters.sourceAxis[0] = dialog.axisX;
    parameters.sourceAxis[1] = dialog.axisY;
    parameters.sourceAxis[2] = dialog.axisZ;
    parameters.negate[0] = dialog.checkBoxInvertX->isChecked();
    parameters.negate[1] = dialog.checkBoxInvertY->isChecked();
    parameters.negate[2] = dialog.checkBoxInvertZ->isChecked();
    View3DBase* view = Get3DView();
    const bool loaded = avatarModelLoader ? avatarModelLoader(path, parameters, add)
        : view
            && view->LoadAvatarModel(path, parameters, kDefaultSkinOffset, kDefaultStaticFriction,
                                     kDefaultKineticFriction, add, QString(), true, true);
    if (loaded) {
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
            .setValue(QStringLiteral("CurrentAvatarFilePath"), GetFolderOfFile(path));
        SelectInObjectBrowser(nullptr);
    }
    return loaded;
}

} // namespace Tessaly
