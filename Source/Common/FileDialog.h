#pragma once
// The one place through which the program opens file dialogs. A test (or a batch run) installs a
// sink that answers every dialog without a window.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tessaly {

struct FileDialogRequest
{
    enum class Kind { Save, Open, Folder, OpenMany };
    Kind kind = Kind::Open;
    QString caption;
    QString folder;
    QString filter;
};

struct FileDialogAnswer
{
    QStringList paths; // empty: cancelled
    QString selectedFilter;
};

using FileDialogSink = std::function<FileDialogAnswer(const FileDialogRequest&)>;
void SetFileDialogSink(FileDialogSink sink);
const FileDialogSink& GetFileDialogSink();

QString SaveFileDialog(QWidget* parent = nullptr, const QString& caption = QString(), const QString& folder = QString(),
                       const QString& filter = QString(), QString* selectedFilter = nullptr,
                       QFileDialog::Options options = QFileDialog::Options());
QString OpenFileDialog(QWidget* parent = nullptr, const QString& caption = QString(), const QString& folder = QString(),
                       const QString& filter = QString(), QString* selectedFilter = nullptr,
                       QFileDialog::Options options = QFileDialog::Options());
QString SelectFolderDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                           const QString& folder = QString(), QFileDialog::Options options = QFileDialog::ShowDirsOnly);
QStringList OpenFilesDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                            const QString& folder = QString(), const QString& filter = QString(),
                            QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options());

// A save dialog whose answer always ends in one of the allowed extensions (given without dots).
QString GetSaveFileNameWithExtension(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, const QStringList& extensions,
                                     QString* selectedFilter = nullptr,
                                     QFileDialog::Options options = QFileDialog::Options());

} // namespace Tessaly
