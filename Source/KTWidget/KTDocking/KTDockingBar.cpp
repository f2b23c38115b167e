#include "KTWidget/KTDocking/KTDockingBar.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/ProgramMode.h"
#include "KTWidget/KTDocking/KTDockWidget.h"
#include "KTWidget/KTDocking/KTPushButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Tessaly {

KTDockingButton::KTDockingButton(QWidget* dock, const QString& text, QObject*)
    : QWidget(nullptr)
{
    pushButton = new KTPushButton(text, this);
    pushButton->SetDock(dock);
    InitDockingButton();
}

KTDockingButton::~KTDockingButton()
{
    DeleteParts();
}

void KTDockingButton::InitDockingButton()
{
    separator = nullptr;
    layout = new QVBoxLayout(this);
    layout->setSpacing(7);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pushButton);
    pushButton->setStyleSheet(QStringLiteral("QPushButton#KTPushButton {border-image: none; border-width: 0px; "
                                             "background: transparent; font: %1; color: %2; border-style: none;}"
                                             "QPushButton#KTPushButton:hover {color: %3;}"
                                             "QPushButton#KTPushButton:pressed {padding: 0px 0px 0px 0px;}")
                                  .arg(g_colorAndStyleSheet.KT_FONT_BASE_STRENGTH_SIZE,
                                       g_colorAndStyleSheet.KT_FONT_TAB_NORMAL_COLOR,
                                       g_colorAndStyleSheet.KT_FONT_DOCK_OVER_COLOR));
    pushButton->SetOrientation(Qt::Vertical);
    pushButton->SetFlipped(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

void KTDockingButton::AddSeparator()
{
    if (separator)
        return;
    separator = new QLabel(this);
    separator->setFixedHeight(2);
    separator->setStyleSheet(
        QStringLiteral("border-image: url(:Tessalyne/Resources/HideBar/hidebar_img_bar.png) 1; border-width: 1px;"));
    layout->insertWidget(0, separator);
}

QString KTDockingButton::GetText() const
{
    return pushButton ? pushButton->text() : QString();
}

void KTDockingButton::DeleteParts()
{
    delete separator;
    separator = nullptr;
    delete pushButton;
    pushButton = nullptr;
}

void KTDockingButton::closeEvent(QCloseEvent* event)
{
    DeleteParts();
    deleteLater();
    event->accept();
}

KTDockingBar::KTDockingBar(QWidget*)
    : QDockWidget(nullptr)
{
    InitDockingBar();
}

void KTDockingBar::InitDockingBar()
{
    minimumSizes.clear();
    buttons.clear();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(25);
    setFeatures(QDockWidget::DockWidgetVerticalTitleBar);
    setContentsMargins(0, 0, 0, 0);
    hide();
    setTitleBarWidget(new QWidget(this));
    contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockingBarContents"));
    setWidget(contents);
    setStyleSheet(QStringLiteral("QWidget#dockingBarContents {border-image : "
                                 "url(:Tessalyne/Resources/HideBar/hidebar_img_bg.png) 10 1 10 1;border-top: 10px; "
                                 "border-bottom: 10px; border-left: 1px; border-right: 1px; border-style: solid; "
                                 "border-color: transparent; margin-left: 1px;}"));
    layout = new QVBoxLayout(contents);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 10, 0, 0);
    spacer = new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout->addItem(spacer);
}

bool KTDockingBar::AddDockWidget(QWidget* widget)
{
    auto* dock = qobject_cast<KTDockWidget*>(widget);
    if (!dock)
        return false;
    const QString text = dock->GetTitle().toUpper();
    if (text.isEmpty())
        return false;
    auto* button = new KTDockingButton(dock, text, this);
    minimumSizes.insert(dock->objectName(), dock->minimumSize());
    if (layout->count() > 1)
        button->AddSeparator();
    layout->insertWidget(layout->count() - 1, button, 0);
    connect(button->pushButton, &QPushButton::clicked, this, &KTDockingBar::OnDockingButtonClicked);
    buttons.append(button);
    show();
    repaint();
    dock->hide();
    return true;
}

void KTDockingBar::OnCreateDockingWidget()
{
    QObject* source = sender();
    if (!source)
        return;
    if (auto* dock = qobject_cast<KTDockWidget*>(source->parent()))
        AddDockWidget(dock);
}

void KTDockingBar::TakeOut(KTDockingButton* button)
{
    layout->removeWidget(button);
    buttons.removeOne(button);
    button->close();
}

void KTDockingBar::UpdateSeparators()
{
    if (!buttons.isEmpty()) {
        KTDockingButton* first = buttons.first();
        if (first->separator) {
            first->layout->removeWidget(first->separator);
            first->separator->hide();
        }
    } else {
        hide();
    }
    repaint();
}

void KTDockingBar::OnDockingButtonClicked()
{
    auto* push = qobject_cast<KTPushButton*>(sender());
    if (!push)
        return;
    auto* dock = qobject_cast<KTDockWidget*>(push->GetDock());
    if (dock) {
        dock->show();
        dock->SetVisibleInMode(g_workingMode, false);
        const auto found = minimumSizes.constFind(dock->objectName());
        if (found != minimumSizes.constEnd())
            dock->setMinimumSize(*found);
        else
            dock->setMinimumWidth(dock->width() - 30);
    }
    if (auto* button = qobject_cast<KTDockingButton*>(push->parent()))
        TakeOut(button);
    UpdateSeparators();
}

void KTDockingBar::RemoveDockWidget(KTDockWidget* dock)
{
    if (!dock)
        return;
    const QString title = dock->GetTitle();
    for (KTDockingButton* button : buttons) {
        if (button->GetText().compare(title, Qt::CaseInsensitive) == 0) {
            TakeOut(button);
            break;
        }
    }
    UpdateSeparators();
}

void KTDockingBar::RemoveAllButtons()
{
    for (int i = buttons.size() - 1; i >= 0; --i)
        TakeOut(buttons.at(i));
}

} // namespace Tessaly
