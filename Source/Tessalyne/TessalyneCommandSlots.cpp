// Slots of the main window whose commands are carried out by the main window's command and
// file-operation work; wired by the window set-up, filled in with those commands.
#include "Tessalyne/Tessalyne.h"

namespace Tessaly {

void Tessalyne::OpenClothFileInfoBox() { }
void Tessalyne::OnEditUndo() { }
void Tessalyne::OnEditRedo() { }
void Tessalyne::OnEditCut() { }
void Tessalyne::OnSelectAll() { }
void Tessalyne::OnFocusZoom() { }
void Tessalyne::OnArrangeReverseX() { }
void Tessalyne::OnArrangeReverseY() { }
void Tessalyne::OnClearAvatar() { }
void Tessalyne::OnResetJoint() { }
void Tessalyne::OnHideAvatar() { }
void Tessalyne::OnShowAllAvatars() { }
void Tessalyne::OnActivateAvatar() { }
void Tessalyne::OnClearAllScenesProps() { }
void Tessalyne::OnFormatBackground() { }
void Tessalyne::OnLoadBackgroundTexture() { }
void Tessalyne::OnChangeBackgroundColor() { }
void Tessalyne::OnShowFrameRate() { }
void Tessalyne::OnClickedPatternLockFunction(bool) { }
void Tessalyne::OnClickedInnerShapeLockFunction(bool) { }
void Tessalyne::OnClickedDefaultWindowLayout() { }
void Tessalyne::OnChangeLanguage() { }
void Tessalyne::OnPreferenece() { }
void Tessalyne::OpenAboutBox() { }
void Tessalyne::OnEnglishManual() { }
void Tessalyne::OnKoreanManual() { }
void Tessalyne::OnEnglishTutorial() { }
void Tessalyne::OnClickedWhatsNewButton() { }
void Tessalyne::OnShow3DGrid() { }
void Tessalyne::On3DGridBrightness() { }
void Tessalyne::OnClickedCloseButton() { }

} // namespace Tessaly
