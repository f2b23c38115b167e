#pragma once
// A frameless modal choice among labelled rows, one radio button per row; the caller reads the
// checked row from currentIndex after exec().

#include "KTWidget/KTDialog.h"

#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace Tessaly {

class KTSubFrame;
class TitleBar;

class Ui_DialogRadioButtonListWidget
{
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* titleLayout = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* label = nullptr;
    KTSubFrame* frame = nullptr;
    QVBoxLayout* frameLayout = nullptr;
    QListWidget* listWidget = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class DialogRadioButtonListWidget : public Ui_DialogRadioButtonListWidget
{
};
} // namespace Ui

class DialogRadioButtonListWidget : public KTDialog, public Ui::DialogRadioButtonListWidget
{
    Q_OBJECT

public:
    DialogRadioButtonListWidget(QWidget* parent, const QString& title, const QString& subTitle);

    // One radio row per label, named by its row number; the row equal to indexToCheck is checked.
    void AddRadioButtons(const QStringList& labels, int indexToCheck);

    TitleBar* titleBar = nullptr;
    int currentIndex = 0;

protected slots:
    virtual void OnChangeCurrentRadio(bool checked);
};

} // namespace Tessaly
