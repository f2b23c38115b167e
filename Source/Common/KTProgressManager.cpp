#include "Common/KTProgressManager.h"

#include "Common/FrameHandler.h"
#include "Common/KTMessage.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tessaly {

KTProgressManager* g_progressManager = nullptr;

namespace {

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KTProgressBar::KTProgressBar(QWidget* parent, QPoint position)
    : QWidget(parent)
{
    leftImage = QPixmap::fromImage(QImage(QStringLiteral(":/Tessalyne/Resources/Common/progress_left.png")));
    middleImage = QPixmap::fromImage(QImage(QStringLiteral(":/Tessalyne/Resources/Common/progress_middle.png")));
    rightImage = QPixmap::fromImage(QImage(QStringLiteral(":/Tessalyne/Resources/Common/progress_right.png")));
    leftX = 14;
    middleX = 14 + leftImage.width();
    rightX = 14 + leftImage.width() + middleImage.width();
    imageY = 41;
    middleWidth = middleImage.width();
    middleHeight = middleImage.height();

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    formLayout = new QVBoxLayout(this);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    label = new QLabel(this);
    label->setAlignment(Qt::AlignHCenter);
    label->setGeometry(9, 10, 320, 15);
    formLayout->addWidget(label);

    background = new QPixmap(QStringLiteral(":/Tessalyne/Resources/Common/progress_bg.png"));
    setGeometry(0, 0, background->width(), background->height());

    const int w = background->width();
    const int h = background->height();
    if (parent)
        move(parent->width() / 2 - w / 2 + position.x(), parent->height() / 2 - h / 2 + position.y());
    else
        move(position.x() - w / 2, position.y() - h / 2);
}

KTProgressBar::~KTProgressBar()
{
    delete background;
}

void KTProgressBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    pressX = global.x();
    pressY = global.y();
    geometryAtPress = geometry();
}

void KTProgressBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    const QPoint topLeft = geometryAtPress.topLeft() + QPoint(global.x() - pressX, global.y() - pressY);
    setGeometry(QRect(topLeft, background->size()));
}

void KTProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, *background);
    if (middleWidth > 0) {
        painter.drawPixmap(leftX, imageY, leftImage);
        painter.drawPixmap(QRect(middleX, imageY, middleWidth, middleHeight), middleImage);
        painter.drawPixmap(rightX, imageY, rightImage);
    }
}

void SetProgressBarValue(KTProgressBar* bar, const QString& text, int percent, bool show)
{
    if (!bar)
        return;
    if (show && bar->isHidden())
        bar->show();
    bar->label->setText(text + QStringLiteral("... %1%").arg(percent));
    const double length = percent * 3.25;
    bar->rightX = length < 22.0 ? 22 : int(length);
    bar->middleWidth = int(length - bar->middleX);
    bar->repaint();
    bar->update();
}

KTProgressManager::KTProgressManager(QWidget* parent)
    : QObject(nullptr)
    , m_pParentWidget(parent)
{ }

KTProgressManager::~KTProgressManager()
{
    ktAssert(m_statusStack.empty(), "..\\Source\\Common\\KTProgressManager", 50);
    m_statusStack.clear();
}

QWidget* KTProgressManager::FindFocusWidget(QWidget* root)
{
    if (!root)
        return nullptr;
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (widget->hasFocus())
            return widget;
        if (QWidget* found = FindFocusWidget(widget))
            return found;
    }
    return nullptr;
}

void KTProgressManager::Begin(bool pause)
{
    m_pFocusWidget = FindFocusWidget(m_pParentWidget);
    if (m_statusStack.empty() && !m_bAcceptBegin)
        m_bAcceptBegin = true;
    else if (!m_statusStack.empty() && !m_bAcceptBegin)
        return;

    ProgressBarStatus saved;
    saved.m_bViewRunning = m_bViewRunning;
    saved.m_bPauseView = m_bPauseView;
    saved.m_bDrawEnabled = m_bDrawEnabled;
    m_statusStack.push_back(saved);

    if (g_frameHandler) {
        m_bPauseView = pause;
        m_bDrawEnabled = g_drawEnabled;
        m_bViewRunning = g_frameHandler->Is3DViewTimerRunning();
        if (pause) {
            g_frameHandler->Set3DViewTimer(false);
            g_drawEnabled = false;
        }
        if (!m_pProgressBar)
            m_pProgressBar = new KTProgressBar(m_pParentWidget, m_position);
    }
    if (m_pProgressBar)
        m_pProgressBar->show();
    processPendingEvents();
}

void KTProgressManager::End()
{
    const size_t depth = m_statusStack.size();
    if (depth == 0 && m_bAcceptBegin) {
        if (m_pProgressBar)
            m_pProgressBar->hide();
        return;
    }
    if (depth > 0 && m_bAcceptBegin)
        m_bAcceptBegin = false;
    else if (depth == 0 && !m_bAcceptBegin)
        m_bAcceptBegin = true;

    if (depth > 0) {
        if (g_frameHandler)
            g_frameHandler->Set3DViewTimer(m_bViewRunning);
        g_drawEnabled = m_bDrawEnabled;
        const ProgressBarStatus top = m_statusStack.back();
        m_bViewRunning = top.m_bViewRunning;
        m_bPauseView = top.m_bPauseView;
        m_bDrawEnabled = top.m_bDrawEnabled;
        m_statusStack.pop_back();
    }
    if (m_pProgressBar && g_frameHandler && m_statusStack.empty())
        m_pProgressBar->hide();
    if (m_pFocusWidget) {
        if (QWidget* parent = m_pFocusWidget->parentWidget())
            parent->activateWindow();
        m_pFocusWidget->setFocus();
        m_pFocusWidget = nullptr;
    }
}

void KTProgressManager::SetProgress(int percent)
{
    SetProgressText(QString(), percent);
}

void KTProgressManager::SetProgressText(const QString& text, int percent)
{
    if (percent > 100)
        percent = 100;
    if (!m_pProgressBar)
        return;
    SetProgressBarValue(m_pProgressBar, text, percent, false);
    if (m_bPauseView && g_frameHandler)
        processPendingEvents();
}

bool KTProgressManager::IsShown() const
{
    return (m_pNoticeProgressWidget && m_pNoticeProgressWidget->isVisible())
        || (m_pProgressBar && m_pProgressBar->isVisible());
}

} // namespace Tessaly
