#pragma once
// Answers every file dialog with one path while it lives, as a user picking that file would, and
// counts the dialogs asked.

#include "Common/FileDialog.h"

#include <QString>

namespace Tessaly::Test {

class AnswerFileDialogs
{
public:
    explicit AnswerFileDialogs(const QString& path)
        : previous(GetFileDialogSink())
    {
        SetFileDialogSink([this, path](const FileDialogRequest&) {
            ++asked;
            FileDialogAnswer answer;
            answer.paths << path;
            return answer;
        });
    }
    ~AnswerFileDialogs() { SetFileDialogSink(previous); }
    AnswerFileDialogs(const AnswerFileDialogs&) = delete;
    AnswerFileDialogs& operator=(const AnswerFileDialogs&) = delete;

    int asked = 0;

private:
    FileDialogSink previous;
};

} // namespace Tessaly::Test
