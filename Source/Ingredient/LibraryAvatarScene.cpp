// Clearing the avatar side of the scene before another avatar or project comes in.

#include "Ingredient/Library.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "PatternEditor/Editor2D.h"

namespace Tessaly {

void Library::ResetAvatarScene()
{
    if (currentAvatar) {
        std::vector<AvatarRoot*> roots;
        currentAvatar->GetAvatarRoots(roots);
        for (AvatarRoot* avatarRoot : roots) {
            avatarRoot->ClearAvatarData();
            DeleteAvatarNode(avatarRoot);
        }
        currentAvatar->editedAvatar = nullptr;
    }
    panList.Clear(false);
    panList2.Clear(true);
    arrangementList.Clear(false);
    arrangementList2.Clear(true);
    for (CurrentFile role : { CurrentAvatarFile, CurrentAvatarModelFile, CurrentAvatarSizeFile, CurrentPoseFile,
                              CurrentAnimationFile, CurrentPanFile, CurrentArrangementFile, CurrentHairFile,
                              CurrentShoeFile1, CurrentShoeFile2, CurrentMeasureFile, CurrentTapeFile })
        currentFiles[role].SetFilePath(QStringLiteral("NULL"));
    DeleteUnreferencedElements();
    if (Editor2D* editor = GetPatternEditor())
        editor->DropAvatarCommands(nullptr);
}

} // namespace Tessaly
