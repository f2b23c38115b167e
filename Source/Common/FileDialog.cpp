#include "Common/FileDialog.h"

#include "Common/FilePath.h"

namespace Tessaly {

namespace {

FileDialogSink& sinkStorage()
{
    static FileDialogSink sink;
    return sink;
}

// With a sink installed the sink answers; otherwise the toolkit's dialog is shown.
bool answerFromSink(FileDialogRequest::Kind kind, const QString& caption, const QString& folder, const QString& filter,
                    QString* selectedFilter, QStringList& paths)
{
    const FileDialogSink& sink = sinkStorage();
    if (!sink)
        return false;
    const FileDialogAnswer answer = sink({ kind, caption, folder, filter });
    paths = answer.paths;
    if (selectedFilter && !answer.selectedFilter.isEmpty())
        *selectedFilter = answer.selectedFilter;
    return true;
}

} // namespace

void SetFileDialogSink(FileDialogSink sink)
{
    sinkStorage() = std::move(sink);
}

const FileDialogSink& GetFileDialogSink()
{
    return sinkStorage();
}

QString SaveFileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QString* selectedFilter, QFileDialog::Options options)
{
    QStringList paths;
    if (answerFromSink(FileDialogRequest::Kind::Save, caption, folder, filter, selectedFilter, paths))
        return paths.value(0);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter, options);
}

QString OpenFileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                       QString* selectedFilter, QFileDialog::Options options)
{
    QStringList paths;
    if (answerFromSink(FileDialogRequest::Kind::Open, caption, folder, filter, selectedFilter, paths))
        return paths.value(0);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, selectedFilter, options);
}

QString SelectFolderDialog(QWidget* parent, const QString& caption, const QString& folder, QFileDialog::Options options)
{
    QStringList paths;
    if (answerFromSink(FileDialogRequest::Kind::Folder, caption, folder, QString(), nullptr, paths))
        return paths.value(0);
    return QFileDialog::getExistingDirectory(parent, caption, folder, options);
}

QStringList OpenFilesDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options)
{
    QStringList paths;
    if (answerFromSink(FileDialogRequest::Kind::OpenMany, caption, folder, filter, selectedFilter, paths))
        return paths;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter, selectedFilter, options);
}

QString GetSaveFileNameWithExtension(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, const QStringList& extensions, QString* selectedFilter,
                                     QFileDialog::Options options)
{
    const QString chosen = SaveFileDialog(parent, caption, folder, filter, selectedFilter, options);
    if (chosen.isEmpty() || extensions.isEmpty())
        return chosen;
    const QString extension = GetFileExtension(chosen);
    for (const QString& allowed : extensions) {
        if (extension.compare(allowed, Qt::CaseInsensitive) == 0)
            return chosen;
    }
    return chosen + QLatin1Char('.') + extensions.first();
}

} // namespace Tessaly
