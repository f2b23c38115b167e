#include "GuiBase/GarmentWriter.h"

#include "Common/AppInfo.h"
#include "Common/BinaryFile.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/PrivateTemporaryFolder.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace Tessaly {

namespace {

// The editor state a save through the main frame records.
constexpr int32_t kSavedEditorState = 3;

struct FileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};

void reportProgress(const QString& text, int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgressText(text, percent);
}

PatternEditor* patternEditorOf(MainFrameBase& frame)
{
    View2DBase* view = frame.Get2DView();
    return view ? view->editor : nullptr;
}

} // namespace

bool SaveClothFile(MainFrameBase& frame, const QString& pacPath, std::set<QString>& members)
{
    Q_UNUSED(members);
    PatternEditor* editor = patternEditorOf(frame);
    if (!editor)
        return false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(QFile::encodeName(pacPath).constData(), "wb"));
    if (!file)
        return false;
    reportProgress(QStringLiteral("Saving Cloth file"), 1);
    Library& library = TheLibrary();
    FILE* f = file.get();
    bool ok = WriteValue(f, kGarmentFileVersion) && WriteValue(f, kSavedEditorState)
        && WriteLengthPrefixedString(f, QStringLiteral("Default"));

    AddSaveToHistory(frame.fileHistory, QString(), int(editor->patterns.size()),
                     AppInfo::Instance().GetVersionNumberText());
    ok = ok && WriteValue(f, int32_t(frame.fileHistory.size()));
    for (const ClothFileInfo& record : frame.fileHistory)
        ok = ok && record.Write(f);
    // The editor's description texts.
    ok = ok && editor->garmentDescription.Write(f);

    // Colourways: their count and the current one.
    ok = ok && WriteValue(f, int32_t(library.colorwayList.size())) && WriteValue(f, int32_t(library.currentColorwayIndex));
    // Fabrics, each as its own record.
    ok = ok && WriteValue(f, int32_t(library.fabricList.size()));
    for (Fabric* fabric : library.fabricList)
        ok = ok && fabric && fabric->WriteToStream(f);
    // Button-head, buttonhole and top-stitch styles: none are written beside the cloth file yet.
    ok = ok && WriteValue(f, int32_t(0)) && WriteValue(f, int32_t(0)) && WriteValue(f, int32_t(0));
    if (!ok || !editor->WriteGarmentSection(f))
        return false;
    reportProgress(QStringLiteral("Saving Cloth file"), 50);
    // The avatar's size data: none is kept, so the flag is 0 with or without an avatar.
    ok = ok && WriteValue(f, uint8_t(0));
    frame.UpdateSketchWidget(editor);
    // Sketches: none, no current one.
    ok = ok && WriteValue(f, int32_t(0)) && WriteValue(f, int32_t(-1));
    if (!ok)
        return false;
    return std::fclose(file.release()) == 0;
}

bool SaveGarment(MainFrameBase& frame, const QString& path)
{
    if (!frame.Get2DView() || !patternEditorOf(frame))
        return false;
    const QString root = PrivateTemporaryFolder();
    if (root.isEmpty()) {
        ShowMessageBox(QStringLiteral("Failed to save PAC file."));
        return false;
    }
    // A folder of its own for this save, so members never meet another save's files.
    QTemporaryDir work(QDir(root).filePath(QStringLiteral("garment-XXXXXX")));
    if (!work.isValid()) {
        ShowMessageBox(QStringLiteral("Failed to save PAC file."));
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    const QString pacPath = work.filePath(ChangeFileExtension(name, QStringLiteral("pac")));
    std::set<QString> members;
    if (!SaveClothFile(frame, pacPath, members)) {
        ShowMessageBox(QStringLiteral("Failed to save PAC file."));
        return false;
    }
    members.insert(pacPath);

    const QString archive = work.filePath(QStringLiteral("body.zip"));
    if (!MakeZipFile(archive, members)) {
        ShowMessageBox(QStringLiteral("Failed to save ZPAC file on Compression") + QStringLiteral(" : ") + path);
        return false;
    }
    // A target the user made read-only stays as it is, whoever runs the program.
    const QFileInfo target(path);
    if (target.exists() && !(target.permissions() & QFile::WriteOwner)) {
        ShowMessageBox(QStringLiteral("Failed to save ZPAC file on Header Creation") + QStringLiteral(" : ") + path);
        return false;
    }
    TypedFile typed(path, TypedFile::QFileBackEnd, kGarmentTypedKind, QStringLiteral("w"));
    if (!typed.TakeBodyFromFile(archive) || !typed.WriteWithQFile()) {
        ShowMessageBox(QStringLiteral("Failed to save ZPAC file on Header Creation") + QStringLiteral(" : ") + path);
        return false;
    }
    if (View3DBase* view = frame.Get3DView()) {
        const int width = view->GetWidth();
        const int height = view->GetHeight();
        if (width > 0 && height > 0 && !SaveThumbnailBesideFile(path, width, height))
            ShowMessageBox(QStringLiteral("Failed to save thumbnail image file"));
    }
    reportProgress(QLatin1String(kSaveCompleteText), 100);
    return true;
}

} // namespace Tessaly
