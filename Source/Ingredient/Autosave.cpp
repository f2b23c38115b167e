// The garment's autosave after edits that changed the 3D garment.

#include "Ingredient/Autosave.h"

#include "Ingredient/Library.h"

#include "Common/FileInfoRecord.h"
#include "Common/FilePath.h"
#include "Common/ProgramMode.h"
#include "Common/TempFolder.h"
#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/Editor2D.h"

namespace Tessaly {

void AutosaveGarment()
{
    Library& library = TheLibrary();
    auto& mainFrame = library.mainFrame;
    auto& startTime = library.startTime;
    auto& currentFiles = library.currentFiles;
    if (!mainFrame || g_workingMode == kPhysicalPropertyEmulatorMode)
        return;
    const double now = library.ElapsedMilliseconds();
    if (!(now - startTime > kAutosaveIntervalMs))
        return;
    const QString folder = GetProcessAutosaveFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("autosave.zpac");
    const QString thumbnail = ChangeFileExtension(path, QStringLiteral("png"));

    // The autosave is not the user's save: the file record and the saved position come back.
    const FileInfoRecord userFile = currentFiles[CurrentGarmentFile];
    currentFiles[CurrentGarmentFile].SetFilePath(path);
    auto* editor = dynamic_cast<PatternEditor*>(library.GetPatternEditor());
    const int32_t savedPosition = editor ? editor->savedStackPos : -1;
    mainFrame->SaveGarmentFile(path, thumbnail);
    if (editor)
        editor->savedStackPos = savedPosition;
    currentFiles[CurrentGarmentFile] = userFile;
    startTime = library.ElapsedMilliseconds();
}

} // namespace Tessaly
