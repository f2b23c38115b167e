#pragma once
// The base of the program's dialogs: a press into a spin box selects its number, and in
// automated runs a dialog accepts itself a second after it becomes active.

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace Tessaly {

class KTDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KTDialog(QWidget* parent);

    // Makes this dialog the press filter of the spin boxes that lie in chains of frames.
    static void InstallSpinBoxFilters(KTDialog* dialog);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The capture dialogs' bottom row: RESET on the left, SAVE (the default) and CANCEL on the right.
    QHBoxLayout* MakeResetSaveCancelRow(QPushButton*& reset, QPushButton*& save, QPushButton*& cancel);

    QWidget* parentWidgetGiven = nullptr;
    QLineEdit* lastSpinBoxEdit = nullptr;
    bool autoAccept = false;
};

} // namespace Tessaly
