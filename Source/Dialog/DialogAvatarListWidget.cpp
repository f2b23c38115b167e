#include "Dialog/DialogAvatarListWidget.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Renderer/MatShape.h"

namespace Tessaly {

namespace {

std::vector<AvatarRoot*> SceneAvatarRoots()
{
    std::vector<AvatarRoot*> roots;
    if (Avatar* avatar = TheLibrary().currentAvatar; avatar && avatar->avatarNode)
        avatar->GetAvatarRoots(roots);
    return roots;
}

// Every shape of the root and the nodes below it, keyed by element id.
std::map<uint32_t, MatShape*> ShapesOf(AvatarRoot* root)
{
    std::map<uint32_t, MatShape*> shapes;
    root->CollectMatShapes(shapes, false);
    return shapes;
}

bool OwnsSelected(const ElementVector<Measure*>& measures)
{
    for (const Measure* measure : measures)
        if (measure && measure->IsSelected())
            return true;
    return false;
}

} // namespace

DialogAvatarListWidget::DialogAvatarListWidget(QWidget* parent, const QString& title, const QString& subTitle)
    : DialogAvatarListWidget(parent, title, subTitle, SceneAvatarRoots())
{
}

DialogAvatarListWidget::DialogAvatarListWidget(QWidget* parent, const QString& title, const QString& subTitle,
                                               const std::vector<AvatarRoot*>& roots)
    : DialogRadioButtonListWidget(parent, title, subTitle)
{
    SetAvatarList(roots);
}

DialogAvatarListWidget::~DialogAvatarListWidget()
{
    if (currentIndex >= 0 && size_t(currentIndex) < avatarRoots.size() && avatarRoots[size_t(currentIndex)]) {
        AvatarRoot* root = avatarRoots[size_t(currentIndex)];
        const std::vector<int32_t>& saved = savedDisplayValues[root];
        size_t n = 0;
        for (const auto& [id, shape] : ShapesOf(root))
            if (n < saved.size())
                shape->SetMeshesDisplayFlag(saved[n++]);
    }
    avatarRoots.clear();
    savedDisplayValues.clear();
}

std::vector<AvatarRoot*> DialogAvatarListWidget::SelectedAvatarRoots()
{
    std::vector<AvatarRoot*> selected;
    for (AvatarRoot* root : SceneAvatarRoots())
        if (root && (root->IsSelected() || OwnsSelected(root->measures) || OwnsSelected(root->tapes)))
            selected.push_back(root);
    return selected;
}

void DialogAvatarListWidget::SetAvatarList(const std::vector<AvatarRoot*>& roots)
{
    AvatarRoot* preferred = roots.empty() ? nullptr : roots.back();
    const std::vector<AvatarRoot*> selected = SelectedAvatarRoots();
    if (!selected.empty())
        preferred = selected.front();
    int indexToCheck = 0;
    QStringList labels;
    std::map<AvatarRoot*, std::vector<int32_t>> saved;
    for (size_t i = 0; i < roots.size(); ++i) {
        AvatarRoot* root = roots[i];
        KT_ASSERT(root);
        if (!root) {
            labels << QString();
            continue;
        }
        labels << root->GetName();
        if (root == preferred)
            indexToCheck = int(i);
        std::vector<int32_t>& values = saved[root];
        for (const auto& [id, shape] : ShapesOf(root))
            values.push_back(shape->GetMeshesDisplayFlag());
    }
    avatarRoots = roots;
    savedDisplayValues = std::move(saved);
    AddRadioButtons(labels, indexToCheck);
    HighlightCurrentAvatar(true);
}

void DialogAvatarListWidget::HighlightCurrentAvatar(bool on)
{
    if (!avatarRoots.empty() && currentIndex >= 0 && size_t(currentIndex) < avatarRoots.size()) {
        if (AvatarRoot* root = avatarRoots[size_t(currentIndex)]) {
            const std::vector<int32_t>& saved = savedDisplayValues[root];
            size_t n = 0;
            for (const auto& [id, shape] : ShapesOf(root)) {
                if (on)
                    shape->SetMeshesDisplayFlag(5);
                else if (n < saved.size())
                    shape->SetMeshesDisplayFlag(saved[n++]);
            }
        }
    }
    if (g_mainFrame)
        if (View3DBase* view = g_mainFrame->Get3DView())
            view->Repaint(true);
}

void DialogAvatarListWidget::OnChangeCurrentRadio(bool checked)
{
    DialogRadioButtonListWidget::OnChangeCurrentRadio(checked);
    HighlightCurrentAvatar(checked);
}

} // namespace Tessaly
