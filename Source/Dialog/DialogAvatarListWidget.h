#pragma once
// The choice of one avatar among several: while the dialog is open the avatar of the checked row is
// marked in the 3D view (display value 5 on all its meshes); every avatar gets its own display
// values back when another row is checked and when the dialog goes.

#include "Dialog/DialogRadioButtonListWidget.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tessaly {

class AvatarRoot;

class DialogAvatarListWidget : public DialogRadioButtonListWidget
{
    Q_OBJECT

public:
    // Every avatar root of the scene, in the avatar node's child order.
    DialogAvatarListWidget(QWidget* parent, const QString& title, const QString& subTitle);
    DialogAvatarListWidget(QWidget* parent, const QString& title, const QString& subTitle,
                           const std::vector<AvatarRoot*>& roots);
    ~DialogAvatarListWidget() override;

    void SetAvatarList(const std::vector<AvatarRoot*>& roots);
    void HighlightCurrentAvatar(bool on);

    // Roots that are selected or own a selected measure or tape, in the avatar node's order.
    static std::vector<AvatarRoot*> SelectedAvatarRoots();

    std::vector<AvatarRoot*> avatarRoots;
    // Per root, the display value of each of its shapes in ascending element-id order.
    std::map<AvatarRoot*, std::vector<int32_t>> savedDisplayValues;

protected slots:
    void OnChangeCurrentRadio(bool checked) override;
};

} // namespace Tessaly
