#include "Tessalyne/KTTitleBar.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/KTProgressManager.h"
#include "GuiBase/MainFrameBase.h"
#include "Tessalyne/KTStyle.h"
#include "Tessalyne/TitleFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <cstdlib>

namespace Tessaly {

namespace {

TitleFrame* titleFrameOf(QWidget* frame)
{
    return qobject_cast<TitleFrame*>(frame);
}

bool frameIsMaximized(QWidget* frame)
{
    TitleFrame* f = titleFrameOf(frame);
    return f && f->maximized;
}

QLabel* spacerLabel(QWidget* parent, int width)
{
    auto* label = new QLabel(QStringLiteral(" "), parent);
    label->setFixedWidth(width);
    label->setFixedHeight(37);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// Placement on fabric needs a used fabric showing a texture; the fabrics of this build carry no
// texture, so there is none.
bool hasUsedTexturedFabric()
{
    return false;
}

} // namespace

QString KTTitleBar::ModeButtonStyle(const QString& stem)
{
    return QStringLiteral(
               "QToolButton{background-image: url(:Tessalyne/Resources/TitleBar/titlebar_mode_%2_select.png);"
               "width: 118px; height: %1px; border: none; padding-top: 0px; padding-right: 6px; margin-top: 0px;}"
               "QToolButton[popupMode=\"1\"]{border: none; padding-top: -1px; padding-right: 19px; margin-top: 0px;}"
               "QToolButton::menu-button {width: 22; height: %1; background-color: transparent; background-image: "
               "url(:Tessalyne/Resources/TitleBar/titlebar_mode_drop_nomal.png); background-repeat: none;}"
               "QToolButton::menu-button:hover {background-image: "
               "url(:Tessalyne/Resources/TitleBar/titlebar_mode_drop_over.png);}"
               "QToolButton::menu-button:pressed {background-image: "
               "url(:Tessalyne/Resources/TitleBar/titlebar_mode_drop_press.png);}"
               "QToolButton::menu-arrow {background: transparent;}")
        .arg(37)
        .arg(stem);
}

KTTitleBar::KTTitleBar(QWidget* frame)
    : QWidget(frame)
    , frame(frame)
{
    setAutoFillBackground(true);
    setMouseTracking(true);

    logoLabel = new QLabel(this);
    logoLabel->setObjectName(QStringLiteral("titleIcon"));
    logoPixmap = QPixmap::fromImage(QImage(QStringLiteral(":/Tessalyne/Resources/TitleBar/titlebar_img_logo.png")));
    logoLabel->setPixmap(logoPixmap);
    logoLabel->setFixedSize(logoPixmap.size());

    ownLayout = new QGridLayout(this);

    barFrame = new QFrame(this);
    barFrame->setObjectName(QStringLiteral("TitleBarFrame"));
    barFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    barFrame->setFixedHeight(40);
    barFrame->setStyleSheet(QStringLiteral("QFrame#TitleBarFrame{border: 0px;}"));
    logoFrame = new QFrame(barFrame);
    logoFrame->setObjectName(QStringLiteral(" TitleFrame"));
    logoFrame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    logoFrame->setFixedHeight(37);
    menuFrame = new QFrame(barFrame);
    menuFrame->setObjectName(QStringLiteral("MenuFrame"));
    menuFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    menuFrame->setFixedHeight(30);
    buttonFrame = new QFrame(barFrame);
    buttonFrame->setObjectName(QStringLiteral("ButtonFrame"));
    buttonFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    buttonFrame->setFixedHeight(37);

    struct ModeRow
    {
        QAction** action;
        const char* name;
        const char* stem;
    };
    // Menu order.
    const ModeRow rows[] = {
        { &simulationAction, "Simulation_Action", "simulation" },
        { &animationAction, "Animation_Action", "animation" },
        { &placementOnFabricAction, "Placement_On_Fabric_Action", "printlayout" },
        { &colorwayAction, "Colorway_Action", "colorway" },
        { &sketchAction, "Sketch_Action", "comment" },
        { &ppeAction, "PPE_Action", "emulator" },
    };
    modeGroup = new QActionGroup(this);
    modeGroup->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        const QString base
            = QStringLiteral(":/Tessalyne/Resources/TitleBar/titlebar_mode_") + QLatin1String(rows[i].stem);
        modeIcons[i]
            = new QIcon(QPixmap::fromImage(QImage(base + QStringLiteral("_list_normal.png"))
                                               .scaled(140, 37, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        modeIcons[i]->addFile(base + QStringLiteral("_list_over.png"), QSize(), QIcon::Active, QIcon::Off);
        auto* action = new QAction(*modeIcons[i], QString(), this);
        action->setObjectName(QLatin1String(rows[i].name));
        action->setCheckable(true);
        action->setIconVisibleInMenu(true);
        modeGroup->addAction(action);
        *rows[i].action = action;
    }
    simulationAction->setChecked(true);

    closeButton = new QToolButton(buttonFrame);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    minButton = new QToolButton(buttonFrame);
    minButton->setObjectName(QStringLiteral("MinButton"));
    maxButton = new QToolButton(buttonFrame);
    maxButton->setObjectName(QStringLiteral("MaxButton"));

    modeButton = new QToolButton(buttonFrame);
    modeButton->setObjectName(QStringLiteral("ModeButton"));
    modeButton->setPopupMode(QToolButton::MenuButtonPopup);
    modeButton->setArrowType(Qt::NoArrow);
    modeButton->setStyleSheet(ModeButtonStyle(QStringLiteral("simulation")));
    modeMenu = new QMenu(this);
    for (const ModeRow& row : rows)
        modeMenu->addAction(*row.action);
    menuStyle = new KTMenuStyle;
    modeMenu->setStyle(menuStyle);
    modeMenu->setStyleSheet(QStringLiteral(
        "QMenu { border: 0px; background-color: transparent; padding-top: 0px; margin-top: 0px;}"
        "QMenu::item { border: none; background-position: top; background-color: transparent; width: 140px; "
        "height: 37px; padding: 0px 0px 0px 0px; }QMenu::item:hover { border: none; background-color: "
        "transparent; }"));
    modeButton->setMenu(modeMenu);

    greetingLabel = new QLabel(buttonFrame);
    greetingLabel->setObjectName(QStringLiteral("UserIDLabel"));
    greetingLabel->setFixedHeight(37);
    greetingLabel->setContentsMargins(0, 0, 0, 0);
    greetingLabel->setOpenExternalLinks(true);
    const ColorAndStyleSheet& theme = g_colorAndStyleSheet;
    greetingLabel->setText(
        QStringLiteral("<html><body style=\" font-size:11px; font-weight:400; font-style:normal;\">\n<p><span "
                       "style=\" text-decoration: none; color:%1;\">Hello, </span><b><span style=\" "
                       "text-decoration: none; color:%2;\">%3</span></b></a></p></body></html>")
            .arg(theme.KT_FONT_LIST_READONLY_COLOR, theme.KT_FONT_MENU_SELECTED_COLOR, QString()));
    modeSpacer = spacerLabel(buttonFrame, 10);
    rightSpacer14 = spacerLabel(buttonFrame, 14);
    rightSpacer12 = spacerLabel(buttonFrame, 12);

    for (QLayout* layout : std::initializer_list<QLayout*> { ownLayout }) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    barLayout = new QGridLayout(barFrame);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    logoLayout = new QHBoxLayout(logoFrame);
    logoLayout->setContentsMargins(4, 3, 0, 3);
    logoLayout->setSpacing(0);
    logoLayout->addWidget(logoLabel, 0, Qt::AlignBottom);
    menuLayout = new QHBoxLayout(menuFrame);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(0);
    buttonLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(greetingLabel);
    buttonLayout->addWidget(modeSpacer);
    buttonLayout->addWidget(modeButton, 0, Qt::AlignRight);
    buttonLayout->addWidget(rightSpacer14, 0, Qt::AlignRight);
    buttonLayout->addWidget(minButton, 0, Qt::AlignRight);
    buttonLayout->addWidget(maxButton, 0, Qt::AlignRight);
    buttonLayout->addWidget(closeButton, 0, Qt::AlignRight);
    buttonLayout->addWidget(rightSpacer12, 0, Qt::AlignRight);
    barLayout->addWidget(logoFrame, 0, 0, Qt::AlignLeft);
    barLayout->addWidget(menuFrame, 0, 1, Qt::AlignLeft);
    barLayout->addWidget(buttonFrame, 0, 2, Qt::AlignRight);
    barLayout->setColumnStretch(0, 0);
    barLayout->setColumnStretch(1, 0);
    barLayout->setColumnStretch(2, 1);
    ownLayout->addWidget(barFrame, 0, 0, Qt::AlignBottom);

    if (TitleFrame* f = titleFrameOf(frame)) {
        connect(closeButton, &QToolButton::clicked, f, &QWidget::close);
        connect(minButton, &QToolButton::clicked, f, &QWidget::showMinimized);
        connect(maxButton, &QToolButton::clicked, f, &TitleFrame::ShowMaxRestore);
        for (QAction* action : modeGroup->actions())
            connect(action, &QAction::triggered, f, &TitleFrame::ToolButtonClicked);
    }
    connect(modeMenu, &QMenu::aboutToShow, this, &KTTitleBar::OnSettingModeAction);
    connect(modeButton, &QToolButton::clicked, modeButton, &QToolButton::showMenu);
}

KTTitleBar::~KTTitleBar()
{
    if (frame) {
        disconnect(closeButton, nullptr, frame, nullptr);
        disconnect(minButton, nullptr, frame, nullptr);
        disconnect(maxButton, nullptr, frame, nullptr);
        for (QAction* action : modeGroup->actions())
            disconnect(action, nullptr, frame, nullptr);
    }
    for (QIcon*& icon : modeIcons) {
        delete icon;
        icon = nullptr;
    }
    // The menu's style outlives the menu: both go with the next event loop turn, menu first.
    modeMenu->setStyle(nullptr);
    delete menuStyle;
}

void KTTitleBar::showMode(QAction* action, const char* stem)
{
    for (QAction* a : modeGroup->actions())
        a->setChecked(a == action);
    modeButton->setStyleSheet(ModeButtonStyle(QLatin1String(stem)));
}

void KTTitleBar::ShowAnimationMode()
{
    showMode(animationAction, "animation");
}
void KTTitleBar::ShowSimulationMode()
{
    showMode(simulationAction, "simulation");
}
void KTTitleBar::ShowSketchMode()
{
    showMode(sketchAction, "comment");
}
void KTTitleBar::ShowPlacementOnFabricMode()
{
    showMode(placementOnFabricAction, "printlayout");
}
void KTTitleBar::ShowColorwayMode()
{
    showMode(colorwayAction, "colorway");
}
void KTTitleBar::ShowPpeMode()
{
    showMode(ppeAction, "emulator");
}

void KTTitleBar::OnSettingModeAction()
{
    if (!g_mainFrame || !placementOnFabricAction)
        return;
    placementOnFabricAction->setEnabled(hasUsedTexturedFabric() && !g_mainFrame->IsVideoCaptureShown());
}

void KTTitleBar::HitTest(const QPoint& globalPos, bool leftDown)
{
    nearLeft = nearRight = nearTop = false;
    if (frameIsMaximized(frame)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QRect g = frame->geometry();
    nearLeft = std::abs(globalPos.x() - g.left()) <= 3;
    nearRight = std::abs(globalPos.x() - g.right()) <= 3;
    nearTop = std::abs(globalPos.y() - g.top()) <= 3;
    if (nearLeft && nearTop) {
        setCursor(Qt::SizeFDiagCursor);
        if (leftDown)
            resizing = true;
    } else if (!nearRight || !nearTop) {
        setCursor(Qt::ArrowCursor);
        if (leftDown)
            resizing = false;
    } else {
        setCursor(Qt::SizeBDiagCursor);
        if (leftDown)
            resizing = true;
    }
}

void KTTitleBar::mousePressEvent(QMouseEvent* event)
{
    pressPosition = event->position().toPoint();
    frameGeometryAtPress = frame->geometry();
    HitTest(event->globalPosition().toPoint(), event->buttons() & Qt::LeftButton);
}

void KTTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (frameIsMaximized(frame))
        return;
    const QPoint position = event->position().toPoint();
    const int dx = position.x() - pressPosition.x();
    const int dy = position.y() - pressPosition.y();
    const bool leftDown = event->buttons() & Qt::LeftButton;
    const QRect before = frame->geometry();
    if (leftDown && resizing && nearLeft && nearTop) {
        frame->resize(frame->width() - dx, frame->height() - dy);
        frame->move(before.right() - frame->width() + 1, before.bottom() - frame->height() + 1);
    } else if (leftDown && resizing && nearRight && nearTop) {
        frame->resize(frameGeometryAtPress.width() + dx, frame->height() - dy);
        frame->move(before.left(), before.bottom() - frame->height() + 1);
    } else if (leftDown && !resizing) {
        frame->move(event->globalPosition().toPoint() - pressPosition);
    } else {
        HitTest(event->globalPosition().toPoint(), false);
    }
    if (g_progressManager)
        g_progressManager->m_position = frame->geometry().topLeft();
}

void KTTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void KTTitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    TitleFrame* f = titleFrameOf(frame);
    if (!f)
        return;
    if (f->maximized)
        f->Restore();
    else
        f->Maximize();
}

void KTTitleBar::enterEvent(QEnterEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void KTTitleBar::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

} // namespace Tessaly
