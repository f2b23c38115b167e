#include "Tessalyne/KTStatusBar.h"

#include "Common/AppInfo.h"
#include "Common/ColorAndStyleSheet.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace Tessaly {

KTStatusBar* g_statusBar = nullptr;

namespace {

QLabel* fixedWidthSpacer(QWidget* parent, int width)
{
    auto* label = new QLabel(parent);
    label->setFixedWidth(width);
    return label;
}

} // namespace

KTStatusBar* KTStatusBar::Instance()
{
    if (!g_statusBar)
        g_statusBar = new KTStatusBar;
    return g_statusBar;
}

KTStatusBar::KTStatusBar()
    : QDockWidget(nullptr, Qt::FramelessWindowHint)
{
    setFixedHeight(20);
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setContentsMargins(10, 0, 0, 0);
    setStyleSheet(QStringLiteral("QDockWidget{height: 10px; padding: 0px 0px 0px 0px; border: none;} QLabel "
                                 "{font-size: %1px;}")
                      .arg(10));

    auto* content = new QWidget(this);
    content->setFixedHeight(20);

    statusLabel = new QLabel(QStringLiteral("Ready"), content);
    statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel->setFixedHeight(10);
    statusLabel->setContentsMargins(0, 0, 3, 0);
    statusLabel->hide();
    userLabel = new QLabel(content);
    userLabel->setObjectName(QStringLiteral("UserIDLabel"));
    userLabel->setFixedHeight(10);
    userLabel->setContentsMargins(0, 0, 3, 0);
    userLabel->setOpenExternalLinks(true);
    userLabel->hide();
    const QString readOnly = QStringLiteral("QLabel{color:%1;}").arg(g_colorAndStyleSheet.KT_FONT_LIST_READONLY_COLOR);
    versionTitleLabel = new QLabel(QStringLiteral("Version: "), content);
    versionTitleLabel->setObjectName(QStringLiteral("VersionTitleLabel"));
    versionLabel = new QLabel(AppInfo::Instance().GetVersionText(), content);
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    for (QLabel* label : { versionTitleLabel, versionLabel }) {
        label->setFixedHeight(10);
        label->setContentsMargins(0, 0, 0, 0);
        label->setStyleSheet(readOnly);
    }
    separatorLabel = new QLabel(content);
    separatorLabel->setObjectName(QStringLiteral("SeparatorLabel1"));
    separatorLabel->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/TitleBar/titlebar_img_separate.png")));
    separatorLabel->setFixedHeight(20);

    mainLayout = new QHBoxLayout(content);
    mainLayout->setObjectName(QStringLiteral("MainLayout"));
    viewButtonLayout = new QHBoxLayout;
    viewButtonLayout->setObjectName(QStringLiteral("ViewButtonLayout"));
    for (QHBoxLayout* layout : { mainLayout, viewButtonLayout }) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    mainLayout->addWidget(versionTitleLabel, 0, Qt::AlignTop);
    mainLayout->addWidget(versionLabel, 0, Qt::AlignTop);
    mainLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    mainLayout->addLayout(viewButtonLayout);
    mainLayout->setAlignment(viewButtonLayout, Qt::AlignTop);

    auto button = [content](const char* name) {
        auto* b = new QToolButton(content);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_p3DViewButton = button("m_p3DViewButton");
    m_p2DViewButton = button("m_p2DViewButton");
    m_pAllViewButton = button("m_pAllViewButton");
    m_pDefaultLayoutButton = button("m_pDefaultLayoutButton");
    m_pDefaultLayoutButton->setFixedSize(21, 18);
    const int widths[] = { 8, 8, 8, 8, 10 };
    for (int i = 0; i < 5; ++i)
        spacers[i] = fixedWidthSpacer(content, widths[i]);
    viewButtonLayout->addWidget(m_pAllViewButton);
    viewButtonLayout->addWidget(spacers[0]);
    viewButtonLayout->addWidget(m_p3DViewButton);
    viewButtonLayout->addWidget(spacers[1]);
    viewButtonLayout->addWidget(m_p2DViewButton);
    viewButtonLayout->addWidget(spacers[2]);
    viewButtonLayout->addWidget(separatorLabel);
    viewButtonLayout->addWidget(spacers[3]);
    viewButtonLayout->addWidget(m_pDefaultLayoutButton);
    viewButtonLayout->addWidget(spacers[4]);

    setWidget(content);
    auto* noTitle = new QWidget(this);
    noTitle->setFixedHeight(0);
    setTitleBarWidget(noTitle);

    connect(m_pAllViewButton, &QToolButton::clicked, this, &KTStatusBar::OnClickedAllViewButton);
    connect(m_p3DViewButton, &QToolButton::clicked, this, &KTStatusBar::OnClick3DViewButton);
    connect(m_p2DViewButton, &QToolButton::clicked, this, &KTStatusBar::OnClick2DViewButton);
    connect(m_pDefaultLayoutButton, &QToolButton::clicked, this, &KTStatusBar::OnSetDefaultLayout);
}

KTStatusBar::~KTStatusBar()
{
    if (g_statusBar == this)
        g_statusBar = nullptr;
}

Tessalyne* KTStatusBar::mainWindow() const
{
    return dynamic_cast<Tessalyne*>(parentWidget());
}

void KTStatusBar::SetViewButtonsVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*> { m_pAllViewButton, m_p3DViewButton, m_p2DViewButton,
                                                        separatorLabel, m_pDefaultLayoutButton })
        w->setVisible(visible);
}

void KTStatusBar::LoadDefaultLayout()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
    settings.beginGroup(QStringLiteral("DefaultLayout"));
    settings.beginGroup(QStringLiteral("1"));
    if (settings.value(QStringLiteral("IsSaveDefaultLayout"), false).toBool()) {
        window3DGeometry = settings.value(QStringLiteral("3DwindowNormalGeometry")).toByteArray();
        window2DGeometry = settings.value(QStringLiteral("2DwindowNormalGeometry")).toByteArray();
        dummyWindowGeometry = settings.value(QStringLiteral("DummyWindowNormalGeometry")).toByteArray();
        dummyWindowState = settings.value(QStringLiteral("DummyWindowNormalState")).toByteArray();
    }
    if (Tessalyne* window = mainWindow()) {
        dummy3DWindowState = window->dummy3DWindow->saveState(0);
        dummy2DWindowState = window->dummy2DWindow->saveState(0);
    }
}

void KTStatusBar::SaveViewLayout(Tessalyne* w)
{
    window3DGeometry = w->window3D->saveGeometry();
    window2DGeometry = w->window2D->saveGeometry();
    dummyWindowGeometry = w->dummyWindow->saveGeometry();
    dummyWindowState = w->dummyWindow->saveState(0);
    dummy3DWindowState = w->dummy3DWindow->saveState(0);
    dummy2DWindowState = w->dummy2DWindow->saveState(0);
}

void KTStatusBar::RestoreViewLayout(Tessalyne* w)
{
    w->window3D->restoreGeometry(window3DGeometry);
    w->window2D->restoreGeometry(window2DGeometry);
    w->dummyWindow->restoreGeometry(dummyWindowGeometry);
    w->dummyWindow->restoreState(dummyWindowState, 0);
    w->dummy3DWindow->restoreState(dummy3DWindowState, 0);
    w->dummy2DWindow->restoreState(dummy2DWindowState, 0);
}

void KTStatusBar::OnClickedAllViewButton()
{
    Tessalyne* w = mainWindow();
    if (!w)
        return;
    w->window2D->show();
    w->window3D->show();
    RestoreViewLayout(w);
}

void KTStatusBar::OnClick2DViewButton()
{
    Tessalyne* w = mainWindow();
    if (!w)
        return;
    if (w->window2D->isVisible() && w->window3D->isVisible())
        SaveViewLayout(w);
    w->window2D->show();
    w->window3D->hide();
    w->window2D->raise();
}

void KTStatusBar::OnClick3DViewButton()
{
    Tessalyne* w = mainWindow();
    if (!w)
        return;
    if (w->window2D->isVisible() && w->window3D->isVisible())
        SaveViewLayout(w);
    w->window2D->hide();
    w->window3D->show();
}

void KTStatusBar::OnSetDefaultLayout()
{
    Tessalyne* w = mainWindow();
    if (!w)
        return;
    w->ApplyDefaultLayout();
    SaveViewLayout(w);
}

} // namespace Tessaly
