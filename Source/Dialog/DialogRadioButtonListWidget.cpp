#include "Dialog/DialogRadioButtonListWidget.h"

#include "GuiBase/TitleBar.h"
#include "KTWidget/KTSubFrame.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tessaly {

void Ui_DialogRadioButtonListWidget::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DialogRadioButtonListWidget"));
    dialog->resize(300, 260);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    titleLayout = new QHBoxLayout;
    iconLabel = new QLabel(dialog);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    titleLayout->addWidget(iconLabel);
    titleLayout->addWidget(label, 1);
    verticalLayout->addLayout(titleLayout);
    frame = new KTSubFrame(dialog);
    frameLayout = new QVBoxLayout(frame);
    listWidget = new QListWidget(frame);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    frameLayout->addWidget(listWidget);
    verticalLayout->addWidget(frame);
    buttonLayout = new QHBoxLayout;
    buttonLayout->setSpacing(1);
    buttonLayout->addStretch();
    okButton = new QPushButton(dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_ok_none.png")));
    cancelButton = new QPushButton(dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setIcon(QIcon(QStringLiteral(":/Tessalyne/Resources/Popup/pop_txtbtn1_icon_cancel_none.png")));
    buttonLayout->addWidget(okButton);
    buttonLayout->addWidget(cancelButton);
    verticalLayout->addLayout(buttonLayout);
    gridLayout->addLayout(verticalLayout, 0, 0);
    retranslateUi(dialog);
}

void Ui_DialogRadioButtonListWidget::retranslateUi(QDialog*)
{
    okButton->setText(QCoreApplication::translate("DialogRadioButtonListWidget", "OK"));
    cancelButton->setText(QCoreApplication::translate("DialogRadioButtonListWidget", "CANCEL"));
}

DialogRadioButtonListWidget::DialogRadioButtonListWidget(QWidget* parent, const QString& title, const QString& subTitle)
    : KTDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(title);
    label->setText(subTitle);
    titleBar = new TitleBar(this, title, true, true);
    gridLayout->setMenuBar(titleBar);
    setStyleSheet(QStringLiteral("QListWidget#listWidget {border-width: 1px; border-style: solid; padding-top: 5px; "
                                 "padding-bottom: 5px}QListWidget#listWidget::item {padding-left: 10px; "
                                 "padding-bottom: 2px;}"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(listWidget->verticalScrollBar(), &QScrollBar::valueChanged, listWidget, [this] { listWidget->updateGeometry(); });
}

void DialogRadioButtonListWidget::AddRadioButtons(const QStringList& labels, int indexToCheck)
{
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels.at(i), listWidget);
        button->setObjectName(QString::number(i));
        connect(button, &QRadioButton::toggled, this, &DialogRadioButtonListWidget::OnChangeCurrentRadio);
        auto* item = new QListWidgetItem(listWidget);
        item->setSizeHint(QSize(0, 30));
        listWidget->setItemWidget(item, button);
        if (i == indexToCheck) {
            button->setChecked(true);
            currentIndex = i;
        }
    }
}

void DialogRadioButtonListWidget::OnChangeCurrentRadio(bool checked)
{
    auto* button = qobject_cast<QRadioButton*>(sender());
    if (!button || !checked)
        return;
    bool ok = false;
    const int index = button->objectName().toInt(&ok, 10);
    if (!ok)
        return;
    currentIndex = index;
    listWidget->setCurrentRow(index);
}

} // namespace Tessaly
