#include "KTWidget/KTSubInnerFrame.h"

#include "Common/ColorAndStyleSheet.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

namespace Tessaly {

namespace {

const char* const sectionOpenPicture = ":/Tessalyne/Resources/Popup/pop_btn_section_open_none";
const char* const sectionClosePicture = ":/Tessalyne/Resources/Popup/pop_btn_section_close_none";

QLabel* MakeSubLabel(QWidget* parent, const char* picture)
{
    auto* label = new QLabel(parent);
    label->QObject::setObjectName(QStringLiteral("subLabel"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setMinimumSize(15, 10);
    label->setMaximumSize(20, 12);
    label->setPixmap(QPixmap(QLatin1String(picture)));
    return label;
}

} // namespace

void ApplySubInnerFrameStyle(QFrame* frame)
{
    if (!frame)
        return;
    frame->QObject::setObjectName(QStringLiteral("frame_SubInner"));
    frame->setStyleSheet(QStringLiteral("QFrame#%1 {background: %2; border: 1px solid; border-color: %3; "
                                        "border-bottom-color: %4; border-right-color: %4;}")
                             .arg(frame->objectName(), g_colorAndStyleSheet.KT_BG_BASE_2DEPTH_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_TOP_POPUP_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_BOTTOM_POPUP_COLOR));
}

KTSubInnerFrame::KTSubInnerFrame(QWidget* parent)
    : QFrame(parent)
{
    ApplySubInnerFrameStyle(this);
}

KTGroupBox::KTGroupBox(QWidget* parent)
    : QFrame(parent)
{
    QObject::setObjectName(QStringLiteral("KTGroupBox"));
    setStyleSheet(QStringLiteral("QFrame#%1 {border: none;}").arg(objectName()));
    titleCheckBox = new QCheckBox(this);
    titleCheckBox->setObjectName(QStringLiteral("titleCheckBox"));
    titleCheckBox->setMinimumSize(150, 15);
    titleCheckBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    titleCheckBox->setChecked(false);
    connect(titleCheckBox, &QCheckBox::stateChanged, this, &KTGroupBox::OnChangeCheckStatus);
}

void KTGroupBox::SetTitle(const QString& title)
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box)
        return;
    QObject::setObjectName(title);
    auto* titleLayout = new QHBoxLayout();
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    titleLayout->setSpacing(6);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleCheckBox->setText(title);
    titleLayout->addWidget(titleCheckBox);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel* subLabel = MakeSubLabel(this, sectionOpenPicture);
    titleLayout->addWidget(subLabel);
    SetSectionOpen(bSectionOpen);
    subLabel->installEventFilter(this);
    box->insertLayout(0, titleLayout);
}

void KTGroupBox::SetSectionOpen(bool open)
{
    for (QObject* child : children()) {
        if (auto* label = qobject_cast<QLabel*>(child))
            label->setPixmap(QPixmap(QLatin1String(open ? sectionClosePicture : sectionOpenPicture)));
        else if (auto* frame = qobject_cast<QFrame*>(child))
            frame->setVisible(open);
    }
    bSectionOpen = open;
}

void KTGroupBox::OnChangeCheckStatus(int state)
{
    emit ChangeCheckStatus(state);
}

bool KTGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("subLabel")) {
        SetSectionOpen(!bSectionOpen);
        emit ChangeVisibleStatus(bSectionOpen);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

KTGroupFrame::KTGroupFrame(QWidget* parent)
    : QFrame(parent)
{
    QObject::setObjectName(QStringLiteral("KTGroupFrame"));
    setStyleSheet(QStringLiteral("QFrame#%1 {border: none;}").arg(objectName()));
}

void KTGroupFrame::SetTitle(const QString& title)
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box)
        return;
    auto* titleLayout = new QHBoxLayout();
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    titleLayout->setSpacing(6);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* imgLabel = new QLabel(this);
    imgLabel->QObject::setObjectName(QStringLiteral("imgLabel"));
    imgLabel->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/pop_icon_titlename.png")));
    auto* titleLabel = new QLabel(title, this);
    titleLabel->QObject::setObjectName(QStringLiteral("titleLabel"));
    QFont font;
    font.setPointSize(9);
    font.setWeight(QFont::Bold);
    titleLabel->setFont(font);
    titleLayout->addWidget(imgLabel);
    titleLayout->addWidget(titleLabel);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel* subLabel = MakeSubLabel(this, sectionClosePicture);
    titleLayout->addWidget(subLabel);
    bSectionOpen = true;
    ShowSections(true);
    subLabel->installEventFilter(this);
    box->insertLayout(0, titleLayout);
}

void KTGroupFrame::ShowSections(bool show)
{
    for (QObject* child : children())
        if (auto* frame = qobject_cast<QFrame*>(child); frame && !qobject_cast<QLabel*>(child))
            frame->setVisible(show);
}

bool KTGroupFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("subLabel")) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            label->setPixmap(QPixmap(QLatin1String(bSectionOpen ? sectionOpenPicture : sectionClosePicture)));
        bSectionOpen = !bSectionOpen;
        ShowSections(bSectionOpen);
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Tessaly
