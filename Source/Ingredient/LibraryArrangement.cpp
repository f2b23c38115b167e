// The Library's arrangement volumes and points: lookups, showing, drawing, re-placing on the avatar
// and the ".pan" and ".arr" files.

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace Tessaly {

namespace {

// Typed-file kinds and the versions this program writes.
constexpr int kArrangementFileKind = 10;
constexpr int kPanFileKind = 11;
constexpr int32_t kPanFileVersion = 3;
constexpr int32_t kArrangementFileVersion = 274;
// The smallest stored records, which bound the counts read.
constexpr uint64_t kMinPanRecordBytes = 3 * 4 + 2 * 64 + 4 + 4 * 4;
constexpr uint64_t kMinTextPanRecordBytes = 6 + 32 * 2 + 9;
constexpr uint64_t kMinArrangementRecordBytes = 2 * 4 + 4 + 4 * 4 + 2;
constexpr uint64_t kMinTextArrangementRecordBytes = 4 + 9;

template<typename T> void RemoveGiven(ElementVector<T*>& list, const std::vector<T*>& given)
{
    const size_t count = std::min(given.size(), list.size());
    for (size_t i = 0; i < count; ++i)
        list.Remove(given[i]);
}

void ReportLoadProgress(const QString& text, size_t index, size_t count)
{
    if (g_progressManager && count > 0)
        g_progressManager->SetProgressText(text, int(double(index) / double(count) * 95.0 + 5.0));
}

// The body of a typed file, or a plain (possibly gzip-compressed) file of the older form. The
// inflated copy of a gzip file is removed with the source.
class BodySource
{
public:
    BodySource(const QString& path, int kind)
        : typed(std::make_unique<TypedFile>(path, TypedFile::FileBackEnd, kind, QStringLiteral("r")))
    {
        if (typed->headerValid && typed->GetBodyFile(file) && file) {
            isTyped = true;
            return;
        }
        file = nullptr;
        typed.reset();
        GetTempFilePathFor(path, tempPath);
        bool wasGzip = false;
        plain = OpenMaybeGzipFile(path, tempPath, wasGzip);
        if (!wasGzip)
            tempPath.clear();
        file = plain;
    }
    ~BodySource()
    {
        if (plain)
            std::fclose(plain);
        typed.reset();
        if (!tempPath.isEmpty())
            QFile::remove(tempPath);
    }
    BodySource(const BodySource&) = delete;
    BodySource& operator=(const BodySource&) = delete;

    FILE* file = nullptr;
    bool isTyped = false;

private:
    std::unique_ptr<TypedFile> typed;
    FILE* plain = nullptr;
    QString tempPath;
};

QString Tr(const char* text)
{
    return QCoreApplication::translate("Library", text);
}

// Reads count records into made, each by read(record); false, deleting what it made, on any failure.
template<typename T, typename ReadOne>
bool ReadRecords(FILE* file, uint64_t count, const QString& progressText, std::vector<T*>& made, ReadOne readOne)
{
    for (uint64_t i = 0; i < count; ++i) {
        auto* record = new T;
        if (!readOne(*record)) {
            delete record;
            for (T* earlier : made)
                delete earlier;
            made.clear();
            return false;
        }
        made.push_back(record);
        ReportLoadProgress(progressText, size_t(i), size_t(count));
    }
    return true;
}

// Replaces a list's entries with the read ones; a direct load hands them to the owning store,
// whose previous entries go.
template<typename T>
void ReplaceEntries(ElementVector<T*>& list, ElementVector<T*>& store, const std::vector<T*>& read)
{
    list.Clear(false);
    if (!store.empty())
        store.Clear(true);
    for (T* entry : read) {
        list.push_back(entry);
        store.push_back(entry);
    }
}

} // namespace

void Library::RemovePans(const std::vector<Pan*>& pans)
{
    RemoveGiven(panList, pans);
    for (Pan* pan : panList)
        pan->visible = true;
}

void Library::RemoveArrangements(const std::vector<Arrangement*>& arrangements)
{
    RemoveGiven(arrangementList, arrangements);
    for (Arrangement* point : arrangementList)
        point->shown = true;
}

Pan* Library::FindPanByName(const QString& panName) const
{
    for (Pan* pan : panList) {
        if (pan && pan->name == panName)
            return pan;
    }
    return nullptr;
}

void Library::ShowPans(bool show)
{
    for (Pan* pan : panList)
        pan->visible = show;
}

bool Library::ArePansShown() const
{
    return !panList.empty() && panList.front()->visible;
}

void Library::ShowArrangements(bool show)
{
    for (Arrangement* point : arrangementList)
        point->shown = show;
}

bool Library::AreArrangementsShown() const
{
    return !arrangementList.empty() && arrangementList.front()->shown;
}

void Library::DrawPans()
{
    for (Pan* pan : panList)
        pan->Draw();
}

void Library::DrawArrangements()
{
    for (Arrangement* point : arrangementList)
        point->Draw(arrangementPointRadius);
}

void Library::ReattachPans()
{
    const Pan::JointMap joints = Pan::CollectAvatarJoints();
    for (Pan* pan : panList) {
        if (pan->jointName0 != pan->jointName1)
            pan->AttachToJoints(false, joints);
    }
}

bool Library::SavePanFile(const QString& path)
{
    TypedFile typed(path, TypedFile::FileBackEnd, kPanFileKind, QStringLiteral("w"));
    FILE* body = nullptr;
    if (!typed.GetBodyFile(body) || !body)
        return false;
    bool written = WriteValue(body, kPanFileVersion) && WriteValue(body, uint32_t(panList.size()));
    for (const Pan* pan : panList)
        written = written && pan->Write(body);
    // A failed record leaves the old file: the body is committed only when complete.
    if (!written || !typed.FinishBody(body))
        return false;
    currentFiles[CurrentPanFile].SetFilePath(path);
    return true;
}

bool Library::SaveArrangementFile(const QString& path)
{
    TypedFile typed(path, TypedFile::FileBackEnd, kArrangementFileKind, QStringLiteral("w"));
    FILE* body = nullptr;
    if (!typed.GetBodyFile(body) || !body)
        return false;
    bool written = WriteValue(body, kArrangementFileVersion) && WriteValue(body, uint32_t(arrangementList.size()));
    for (const Arrangement* point : arrangementList)
        written = written && point->Write(body);
    if (!written || !typed.FinishBody(body))
        return false;
    currentFiles[CurrentArrangementFile].SetFilePath(path);
    return true;
}

bool Library::LoadPanFile(const QString& path, bool /*undoable*/)
{
    const QString progressText = Tr("Load Arrangement Bounding Volume");
    if (g_progressManager)
        g_progressManager->SetProgressText(progressText, 5);
    BodySource source(path, kPanFileKind);
    if (!source.file)
        return false;
    int32_t version = 0;
    uint64_t count = 0;
    bool headerRead = false;
    if (source.isTyped) {
        uint32_t stored = 0;
        headerRead = ReadValue(source.file, version) && ReadValue(source.file, stored);
        count = stored;
    } else {
        // "Tesaly Pan File Format %d", its terminator, the count, the terminator.
        int32_t storedCount = -1;
        std::string word;
        headerRead = ReadTextWord(source.file, word) && word == "Tesaly" && ReadTextWord(source.file, word)
            && word == "Pan" && ReadTextWord(source.file, word) && word == "File" && ReadTextWord(source.file, word)
            && word == "Format" && ReadScannedInt(source.file, version)
            && (version <= 1 || ReadSeparator(source.file, "|^^|")) && ReadScannedInt(source.file, storedCount)
            && (version <= 1 || ReadSeparator(source.file, "|^^|")) && storedCount >= 0;
        count = uint64_t(std::max(storedCount, 0));
    }
    if (headerRead && version > kPanFileVersion) {
        ShowMessageBox(Tr("Failed to load. The file was created in a higher version."));
        return false;
    }
    const bool binary = version >= kPanFileVersion;
    if (!headerRead || !CountFits(source.file, count, binary ? kMinPanRecordBytes : kMinTextPanRecordBytes)) {
        ShowMessageBox(Tr("Failed to load. Corrupted file."));
        return false;
    }
    // Everything is read before the lists change, so a damaged file changes nothing.
    const Pan::JointMap joints = Pan::CollectAvatarJoints();
    std::vector<Pan*> read;
    if (!ReadRecords<Pan>(source.file, count, progressText, read,
                          [&](Pan& pan) { return pan.Read(source.file, version, joints); })) {
        ShowMessageBox(Tr("Failed to load. Corrupted file."));
        return false;
    }
    const bool shown = ArePansShown();
    ReplaceEntries(panList, panList2, read);
    ShowPans(shown);
    currentFiles[CurrentPanFile].SetFilePath(path);
    return true;
}

bool Library::LoadArrangementFile(const QString& path, bool /*undoable*/)
{
    const QString progressText = Tr("Load Arrangement Point");
    if (g_progressManager)
        g_progressManager->SetProgressText(progressText, 5);
    BodySource source(path, kArrangementFileKind);
    if (!source.file)
        return false;
    int32_t version = 0;
    if (!ReadValue(source.file, version)) {
        ShowMessageBox(Tr("Failed to load. Corrupted file."));
        return false;
    }
    if (version > kArrangementFileVersion) {
        ShowMessageBox(Tr("Failed to load the Arrangement file. The file was created in a higher version."));
        return false;
    }
    uint32_t count = 0;
    const uint64_t minimum = version >= 50 ? kMinArrangementRecordBytes : kMinTextArrangementRecordBytes;
    std::vector<Arrangement*> read;
    if (!ReadValue(source.file, count) || !CountFits(source.file, count, minimum)
        || !ReadRecords<Arrangement>(source.file, count, progressText, read, [&](Arrangement& point) {
               return point.Read(source.file, unsigned(std::max(version, 0)));
           })) {
        ShowMessageBox(Tr("Failed to load. Corrupted file."));
        return false;
    }
    const bool shown = AreArrangementsShown();
    ReplaceEntries(arrangementList, arrangementList2, read);
    ShowArrangements(shown);
    currentFiles[CurrentArrangementFile].SetFilePath(path);
    return true;
}

} // namespace Tessaly
